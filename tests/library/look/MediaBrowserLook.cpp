// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the media browser window for a person to look at (not a test): the Movies page
// with its thumbnails, the Audios and Images pages, the recordings after a recorder finished,
// and a movie previewing.
//
//   media_browser_look [FOLDER]   writes FOLDER/media-browser-movies.png, -audios.png,
//                                 -images.png, -recordings.png and -preview.png
//
// Run it on a display: SCREENSHOT_DELAY=90 scripts/screenshots.sh FOLDER media_browser_look

#include "LookProject.h"
#include "MediaFixtures.h"

#include "library/IM_MediaBrowserController.h"
#include "library/IM_Player.h"
#include "library/MediaBrowserFileModel.h"
#include "library/MediaBrowserWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using enginetest::Media;

// Copies the generated file into `folder` as `name`; the copy's path.
QString place(Media media, const QString& folder, const QString& name)
{
    // The copy below does not create folders, so missing parents are made first. An existing
    // folder is fine, which lets several files go into one.
    QDir().mkpath(folder);
    QString path = folder + QLatin1Char('/') + name;
    QFile::copy(enginetest::mediaFile(media), path);
    return path;
}

// Polls until the listing has ended and each listed file has its thumbnail, for at most 30
// seconds. A timeout is not reported: the picture is then taken with whatever the page shows.
void waitForThumbnails(IM_MediaBrowserController& browser)
{
    testsupport::waitUntil(
        [&] {
            // Asked first because a list still being filled may be empty, and the loop below would
            // pass an empty list as complete.
            if (browser.isListing())
                return false;
            for (const QString& path : browser.files()->files()) {
                if (!browser.files()->hasThumbnail(path))
                    return false;
            }
            return true;
        },
        30000);
}

}  // namespace

int main(int argc, char** argv)
{
    // Declared first so that it is destroyed last: the folder is removed only after the window and
    // the application are gone.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/media-browser-look-home-XXXXXX"));
    // Comes before the application object and the folder lookups below, so that they run with the
    // private home already set.
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    if (!startLookProject())
        return 1;

    // The media files are all in place before the window is built, so its listings can find them.
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    place(Media::Movie, videos, QStringLiteral("Harbour at dawn.mp4"));
    place(Media::Movie, videos, QStringLiteral("Interview with the harbour master, take 2.mp4"));
    place(Media::Movie, videos + QStringLiteral("/Holiday"), QStringLiteral("Beach.mp4"));
    place(Media::Movie, videos + QStringLiteral("/Holiday"), QStringLiteral("Boat trip.mp4"));
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    place(Media::SongWithCover, music, QStringLiteral("Theme song.mp3"));
    place(Media::Tone, music, QStringLiteral("Room tone.wav"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    place(Media::Picture, pictures, QStringLiteral("Title card.png"));
    place(Media::StillGif, pictures, QStringLiteral("Logo.gif"));
    // This movie lies outside the Movies folder; its path gets into the property list of recorded
    // videos written next.
    const QString recorded =
        place(Media::Movie, home.path() + QStringLiteral("/Recordings"), QStringLiteral("Camera 1.mp4"));
    platform::PropertyList::write(QVariantList{recorded},
                                  g_dicPreferences.value(RecordedVideoPlistFilePathKey).toString());

    testsupport::LookCamera camera;
    MediaBrowserWndController window;
    window.move(60, 40);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    IM_MediaBrowserController& browser = *window.browser();
    const auto photograph = [&](const QString& name) {
        // The frame is read at each call, so a resized window still fits. The 20 pixel margin has
        // room at the left and top: a frame at (60, 40) gives an area from (40, 20).
        camera.photograph(name, 500, window.frameGeometry().adjusted(-20, -20, 20, 20));
    };

    window.showMoviesPage();
    waitForThumbnails(browser);
    photograph(QStringLiteral("media-browser-movies"));
    window.showAudiosPage();
    waitForThumbnails(browser);
    photograph(QStringLiteral("media-browser-audios"));
    window.showImagesPage();
    waitForThumbnails(browser);
    photograph(QStringLiteral("media-browser-images"));
    // The recordings are reached by the notice a finished recorder posts, not by a call on the
    // window.
    platform::NotificationCenter::defaultCenter().postNotificationName(VideoRecorderDidFinishedNotification);
    waitForThumbnails(browser);
    photograph(QStringLiteral("media-browser-recordings"));

    // The recordings are showing now, so the Movies page must return before a movie can be
    // clicked.
    window.showMoviesPage();
    waitForThumbnails(browser);
    QListView* files = browser.fileView();
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // list view itself. Row 1 is the second entry.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier,
                      files->visualRect(browser.files()->index(1)).center());
    // The player may be null until the preview starts, so it is tested before its progress.
    // Waiting for progress beyond 0.6 keeps the picture from being taken before playback has moved
    // on.
    testsupport::waitUntil([&] { return window.previewPlayer() && window.previewPlayer()->realProgressTime() > 0.6; },
                           20000);
    photograph(QStringLiteral("media-browser-preview"));
    return camera.exitCode();
}
