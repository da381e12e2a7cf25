// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LookCamera.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace testsupport {

// Grabs the primary screen into a PNG file and reports the result on standard output or standard
// error. The folder is worked out once and then kept, and each result feeds the exit status of the
// whole run.
bool LookCamera::photograph(const QString& name, int settleMs, const QRect& area)
{
    if (settleMs > 0) {
        QApplication::processEvents();
        QTest::qWait(settleMs);
    }
    const QString file = QDir(folder()).filePath(name + QStringLiteral(".png"));
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the picture stays null, which counts as not saved below.
    const QPixmap picture = !screen         ? QPixmap()
                            : area.isNull() ? screen->grabWindow(0)
                                            : screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = !picture.isNull() && picture.save(file);
    if (saved)
        std::printf("%s\n", qPrintable(file));
    else
        std::fprintf(stderr, "cannot write the photograph %s\n", qPrintable(file));
    // Once false it stays false, whatever is saved later.
    _written = _written && saved;
    return saved;
}

QString LookCamera::folder()
{
    // Empty means not resolved yet; later calls return the kept folder without reading the
    // arguments again.
    if (_folder.isEmpty()) {
        const QStringList arguments = QCoreApplication::arguments();
        _folder = arguments.size() > 1 ? arguments.at(1) : qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
        QDir().mkpath(_folder);
    }
    return _folder;
}

int LookCamera::exitCode() const
{
    return _written ? 0 : 1;
}

}  // namespace testsupport
