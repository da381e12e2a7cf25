// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LoggedLines.h"

#include <QMutex>
#include <QMutexLocker>

namespace testsupport {
namespace {

// Keeps the lines in file-scope state, since a Qt message handler is a plain function with no
// object behind it; the mutex guards the list when several threads log at once.
QMutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_mutex);
    g_lines.append(message);
}

}  // namespace

LoggedLines::LoggedLines()
{
    clear();
    g_previous = qInstallMessageHandler(&collect);
}

LoggedLines::~LoggedLines()
{
    // Put back first, so that lines logged from here on go to the earlier handler and not into the
    // emptied list.
    qInstallMessageHandler(g_previous);
    clear();
}

QStringList LoggedLines::lines()
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void LoggedLines::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}

}  // namespace testsupport
