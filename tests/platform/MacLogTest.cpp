// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MacLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Checks how messages are split between the log file and the terminal, with a message handler that
// collects lines in a global list standing in for the terminal. Information reaches only the log,
// a warning reaches both, and a debug message reaches only the terminal.
QStringList g_terminal;

void toTerminal(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_terminal << message;
}

}  // namespace

TEST(MacLog, InformationGoesToTheLogAloneWarningsToTheTerminalToo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // This must be installed before the log becomes the sink: the log passes messages on to the
    // handler it finds in place.
    const QtMessageHandler before = qInstallMessageHandler(toTerminal);
    QString logPath;
    {
        platform::MacLog log(folder.path(), {QStringLiteral("Brand"), QStringLiteral("Product")});
        log.installAsMessageSink();
        logPath = log.filePath();
        qInfo("export to ISO:1-----");
        qWarning("the disc is full");
        qDebug("a frame late");
    }
    // Without this, messages from later tests in the same process would still go to the collecting
    // handler. The log object is already gone here, so the file read below is finished.
    qInstallMessageHandler(before);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("export to ISO:1-----"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("the disc is full"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("a frame late"))) << logged.toStdString();
    EXPECT_EQ(g_terminal, QStringList({QStringLiteral("the disc is full"), QStringLiteral("a frame late")}));
}
