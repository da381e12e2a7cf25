// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the media page and the information window over the real resource library, for a
// person to look at (not a test): the page empty, filled with generated media and a selection,
// its context menu, its sort menu, and the information window of a video, a sound file and a
// picture; each built-in category's page with two favourites marked (the effect page with its
// download tile), the transition page's context menu, and the download tile idle, pressed and
// at 50 %.
//
//   library_look [FOLDER]    writes FOLDER/media-page-*.png, FOLDER/inspector-*.png and
//                            FOLDER/category-*.png and FOLDER/download-tile-*.png
//                            (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER library_look

#include "LookProject.h"
#include "MediaFixtures.h"

#include "engine/EngineFactories.h"
#include "library/EffectResourceViewDateSource.h"
#include "library/InspectorWindowController.h"
#include "library/IntroResourceViewDateSource.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/PIPResourceViewDateSource.h"
#include "library/ResourceListDownloadItemView.h"
#include "library/ResourceViewController.h"
#include "library/TitleResourceViewDateSource.h"
#include "library/TransitionResourceViewDateSource.h"
#include "library/VEResourceBrowserView.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "model/core/GlobalKeys.h"
#include "support/FileDrop.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/EditMenu.h"
#include "toolkit/ResourceBackgroundView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

QString g_folder;

void save(const QPixmap& picture, const char* name)
{
    const QString path = g_folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!picture.save(path))
        std::fprintf(stderr, "library_look: cannot write %s\n", qPrintable(path));
}

// The part of the screen showing `widget` and, when given, `extra` (a menu).
QPixmap screenOf(QWidget* widget, QWidget* extra = nullptr)
{
    QApplication::processEvents();
    QTest::qWait(150);
    QRect area(widget->mapToGlobal(QPoint()), widget->size());
    if (extra)
        area = area.united(QRect(extra->mapToGlobal(QPoint()), extra->size()));
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

QString copyOf(enginetest::Media media, const QString& name)
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("look")) + QLatin1Char('/') + name;
    QFile::copy(enginetest::mediaFile(media), path);
    return path;
}

// Each category's page with its second and fourth resources as favourites, the second
// selected; the transition page also with its context menu open.
void lookAtCategories(ResourceViewController& owner)
{
    std::unique_ptr<CategoryResourceViewDateSource> pages[] = {
        std::make_unique<EffectResourceViewDateSource>(&owner), std::make_unique<TitleResourceViewDateSource>(&owner),
        std::make_unique<TransitionResourceViewDateSource>(&owner),
        std::make_unique<IntroResourceViewDateSource>(&owner), std::make_unique<PIPResourceViewDateSource>(&owner)};
    const char* const names[] = {"category-effect", "category-title", "category-transition", "category-intro",
                                 "category-pip"};
    QStringList* favorites[] = {&owner.effectFavoriteArray(), &owner.textFavoriteArray(),
                                &owner.transitionFavoriteArray(), &owner.introFavoriteArray(),
                                &owner.pipFavoriteArray()};
    for (int i = 0; i < 5; ++i) {
        CategoryResourceViewDateSource& page = *pages[i];
        if (page.category().type == ResourceType::Effect)  // an address for the picture; nothing is fetched
            page.setDownloadAddress(QStringLiteral("https://example.invalid/effects.zip"), {});
        page.reloadData();
        *favorites[i] = {page.items()[1]->name(), page.items()[3]->name()};
        page.reloadData();
        page.browserView()->setResourceSelectedIndexs({1});
        QWidget* view = page.pageView();
        view->resize(530, 420);
        view->move(40, 40);
        view->show();
        save(screenOf(view), names[i]);
        if (page.category().isTransition) {
            VEResourceBrowserView* grid = page.browserView();
            const QPoint onTile = grid->widgetRect(grid->items()[1]->resourceItemFrame()).center().toPoint();
            QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, onTile);
            save(screenOf(view, page.contextMenu()), "category-transition-menu");
            page.contextMenu()->dropDown();
        }
        view->hide();
    }
}

// The tile idle, pressed (the press is never released: nothing is queued) and at 50 %, on the
// library's background.
void lookAtDownloadTile()
{
    const char* const names[] = {"download-tile-idle", "download-tile-pressed", "download-tile-half"};
    for (int i = 0; i < 3; ++i) {
        ResourceBackgroundView background;
        background.setSliceName(QStringLiteral("resource_browse_background"));
        background.setImageName(QStringLiteral("mainform"));
        background.setGeometry(40, 40, 120, 120);
        auto* tile = new ResourceListDownloadItemView(QRect(20, 16, 80, 86), &background);
        tile->setTitleColor(QColor(0xE8, 0xEA, 0xED));
        background.show();
        if (i == 1)
            QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        if (i == 2)
            tile->setDownloadingProgress(0.5);
        save(screenOf(&background), names[i]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    QDir().mkpath(g_folder);
    if (!startLookProject())
        return 1;
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();

    ResourceViewController owner;
    MediaResourceViewDateSource page(&owner);
    QWidget* view = page.mediaResourceView();
    view->resize(530, 420);
    view->move(40, 40);
    view->show();
    page.reloadData();
    save(screenOf(view), "media-page-empty");

    bool imported = false;
    platform::NotificationCenter::defaultCenter().addObserver(ResourceDidSelectedToPlayNotification, {},
                                                              [&](const platform::Notification&) { imported = true; });
    testsupport::dropFiles(
        page.browserView(),
        {copyOf(enginetest::Media::Movie, QStringLiteral("Harbour at dawn.mp4")),
         copyOf(enginetest::Media::Tone, QStringLiteral("Room tone.wav")),
         copyOf(enginetest::Media::SongWithCover, QStringLiteral("Theme song.mp3")),
         copyOf(enginetest::Media::Picture, QStringLiteral("Title card.png")),
         copyOf(enginetest::Media::Movie, QStringLiteral("Interview with the harbour master, take 2.mp4")),
         copyOf(enginetest::Media::StillGif, QStringLiteral("Logo.gif"))});
    testsupport::waitUntil([&] { return imported; }, 60000);
    page.browserView()->setResourceSelectedIndexs({0, 4});
    save(screenOf(view), "media-page-filled");

    VEResourceBrowserView* grid = page.browserView();
    const QPoint onTile = grid->widgetRect(grid->items()[4]->resourceItemFrame()).center().toPoint();
    QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, onTile);
    save(screenOf(view, page.contextMenu()), "media-page-menu");
    page.contextMenu()->dropDown();

    page.showSortMenu();
    save(screenOf(view, page.sortMenu()), "media-page-sort-menu");
    page.sortMenu()->hide();

    const char* const kinds[] = {"inspector-video", "inspector-audio", "inspector-picture"};
    const int indexes[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        InspectorWindowController inspector;
        inspector.setResourceInspectProperty(page.items()[indexes[i]]);
        inspector.resize(350, inspector.sizeHint().height());
        inspector.move(620, 60);
        inspector.show();
        save(screenOf(&inspector), kinds[i]);
    }
    view->hide();
    lookAtCategories(owner);
    lookAtDownloadTile();
    page.clearAllResouces();
    timeline.releaseObjects();
    return 0;
}
