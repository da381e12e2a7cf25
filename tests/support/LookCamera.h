// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

namespace testsupport {

// Screen photographs of a look program (scripts/screenshots.sh runs one on a virtual display).
// They go to the folder named by the program's first argument, else $SCREENSHOT_DIR, else the
// current folder; it is resolved from the application's arguments on the first photograph, so
// a camera can be made before the application is.
class LookCamera {
public:
    // Lets the screen settle for `settleMs` (0 grabs at once, without running the event loop),
    // then writes the whole screen (or `area` of it) to FOLDER/NAME.png and prints the file's
    // path; false when it cannot be written.
    bool photograph(const QString& name, int settleMs = 400, const QRect& area = {});

    // The folder the photographs go to, made when missing.
    QString folder();

    // The program's exit status: 0 when every photograph was written, else 1.
    int exitCode() const;

private:
    QString _folder;
    bool _written = true;
};

}  // namespace testsupport
