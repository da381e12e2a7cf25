// SPDX-License-Identifier: GPL-3.0-or-later
// The control gallery: every toolkit control in each of its states, reached by the events a
// user would cause, one page per family of controls.
//
//   toolkit_gallery --list               the page names
//   toolkit_gallery --out DIR [PAGE...]  shows each page (every page when none is named) and
//                                        writes DIR/<page>.png
//   toolkit_gallery --check              builds every page offscreen; fails when a control
//                                        asked for a skin slice that does not exist
//
// scripts/screenshots.sh runs it under a virtual X display.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: toolkit_gallery --list | --check | --out DIR [PAGE...]\n");
    return 2;
}

// Shows the page, puts its controls in their states and photographs it.
QPixmap photograph(GalleryPage& page)
{
    page.adjustSize();
    page.show();
    page.activateWindow();
    if (!QTest::qWaitForWindowActive(&page, 2000))
        std::fprintf(stderr, "the page did not become the active window; hover states may not show\n");
    page.applyStates();
    QTest::qWait(50);
    return page.grab();
}

}  // namespace

int main(int argc, char** argv)
{
    // The gallery writes nothing of its own to the home folder; neither may anything it loads.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/toolkit-gallery-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();

    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString mode = arguments.takeFirst();
    const QList<GalleryPageEntry> pages = galleryPages();
    if (mode == QLatin1String("--list")) {
        for (const GalleryPageEntry& page : pages)
            std::printf("%s\n", qPrintable(page.name));
        return 0;
    }
    QString outFolder;
    if (mode == QLatin1String("--out")) {
        if (arguments.isEmpty())
            return usage();
        outFolder = arguments.takeFirst();
        QDir().mkpath(outFolder);
    } else if (mode != QLatin1String("--check")) {
        return usage();
    }

    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    int written = 0;
    for (const GalleryPageEntry& entry : pages) {
        if (!arguments.isEmpty() && !arguments.contains(entry.name))
            continue;
        GalleryPage* page = entry.make();
        const QPixmap picture = photograph(*page);
        if (!outFolder.isEmpty()) {
            const QString file = QDir(outFolder).filePath(entry.name + QStringLiteral(".png"));
            if (!picture.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
        }
        delete page;
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "no such page: %s\n", qPrintable(arguments.join(QLatin1Char(' '))));
        return 1;
    }
    const QStringList missing = SlicesManager::defaultManager().missingSlices();
    for (const QString& name : missing)
        std::fprintf(stderr, "missing slice: %s\n", qPrintable(name));
    return missing.isEmpty() ? 0 : 1;
}
