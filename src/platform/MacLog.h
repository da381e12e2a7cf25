// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

namespace platform {

// The product's log file, "<folder>/Logs/<product name>.log". Lines written with a rate at or
// below the log's rate are kept. While a log is installed, Qt's information lines from anywhere
// in the program go into it instead of standard error, and its warnings and errors into both.
class MacLog {
public:
    // Whose log it is: the brand opens every line, the product names the file.
    struct Owner {
        QString brand;
        QString product;
    };

    MacLog(const QString& folder, const Owner& owner);
    ~MacLog();
    MacLog(const MacLog&) = delete;
    MacLog& operator=(const MacLog&) = delete;

    void setRate(int rate);
    void writeLog(const QString& text, int logRate);
    QString filePath() const { return _file.fileName(); }

    // Makes this log the one that receives Qt's warnings; the destructor undoes it.
    void installAsMessageSink();

private:
    void appendLine(const QString& text);

    QMutex _mutex;
    QFile _file;
    QString _brand;
    int _rate = 2;
    bool _installed = false;
};

}  // namespace platform
