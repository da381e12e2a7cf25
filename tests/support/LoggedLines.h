// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Collects every line logged through Qt (warnings, information, debug) while it lives, from
// any thread, instead of printing it. One at a time.
class LoggedLines {
public:
    LoggedLines();
    ~LoggedLines();
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    // The lines logged so far (a copy).
    static QStringList lines();
    static void clear();
};

}  // namespace testsupport
