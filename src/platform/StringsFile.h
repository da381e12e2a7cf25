// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

namespace platform {

// Reads a strings table: lines of the form "key" = "value"; with C-style comments and the
// escapes \" \\ \n \t \r and \Uxxxx.
class StringsFile {
public:
    // The table in `text`; empty, with `ok` false, when the text is malformed.
    static QHash<QString, QString> parse(const QString& text, bool* ok = nullptr);
    // A missing or malformed file gives an empty table and a log line.
    static QHash<QString, QString> load(const QString& path);
};

}  // namespace platform
