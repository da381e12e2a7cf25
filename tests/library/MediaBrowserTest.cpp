// SPDX-License-Identifier: GPL-3.0-or-later
// The media browser window, its browser and its preview player over the real resource library
// and playback engine, with media made by ffmpeg at test time.
#include "GridStage.h"
#include "MediaFixtures.h"
#include "TimelineFixture.h"
#include "library/IM_MediaBrowserController.h"
#include "library/IM_Player.h"
#include "library/MediaBrowserFileModel.h"
#include "library/MediaBrowserSources.h"
#include "library/MediaBrowserWndController.h"
#include "library/MediaFileKinds.h"
#include "library/VEResourceBrowserView.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "player/PlayerSurface.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// A 2 s 320 x 240 movie with sound, made once per run under `name` in the scratch folder.
QString movie(const QString& name = QStringLiteral("clip.mp4"))
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("browser-media")) + QLatin1Char('/') + name;
    // A file already there is used again, so ffmpeg runs once for each name and repeated calls
    // give the same path.
    if (!QFile::exists(path)) {
        testsupport::runOrFail(QStringLiteral("ffmpeg"),
                               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc2=size=320x240:rate=25:duration=2"), QStringLiteral("-f"),
                                QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("sine=frequency=440:duration=2"), QStringLiteral("-c:v"),
                                QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"), path});
    }
    return path;
}

// The states MediaBrowserPlayerStateChangedNotification posted while it lives.
class StateNotes {
public:
    // Made before the action under test, because notifications posted earlier are not replayed.
    StateNotes()
    {
        _id = notice::MediaBrowserPlayerStateChanged.observe(
            {}, [this](const MediaBrowserPlayerState& state) { states.append(state.loaded); });
    }
    // The observer captured `this`; left registered, it would write into a list that is gone.
    ~StateNotes() { platform::NotificationCenter::defaultCenter().removeObserver(_id); }
    QList<bool> states;

private:
    platform::NotificationCenter::ObserverId _id = 0;
};

// Writes down what the player tells it, and whether it was told on the main thread.
class PlayerReports : public MediaBrowserPlayerDelegate {
public:
    void playerDidChangedProgress(MediaBrowserPlayer*) override
    {
        ++progressReports;
        // Or-ed in, so a single report from another thread stays visible whatever comes after it.
        offMainThread |= QThread::currentThread() != qApp->thread();
    }
    void playerDidStop(MediaBrowserPlayer*) override
    {
        ++stops;
        offMainThread |= QThread::currentThread() != qApp->thread();
    }
    int progressReports = 0;
    int stops = 0;
    bool offMainThread = false;
};

// The main window's side of the media browser window.
class AddedFiles : public MediaBrowserWndDelegate {
public:
    void mediabrowserAddFilesButtonClicked(MediaBrowserWndController*, const QStringList& files) override
    {
        // Each report becomes an entry of its own, so tests can count the reports as well as
        // compare the files.
        calls.append(files);
    }
    QList<QStringList> calls;
};

// Whether the picture has a pixel that is clearly not black.
bool hasColour(const QImage& picture)
{
    // Looks at each fourth pixel in both directions, which is enough for a test pattern. A null
    // picture has no rows and gives false.
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            if (qGray(picture.pixel(x, y)) > 40)
                return true;
        }
    }
    return false;
}

TEST(MediaFileKindsTest, TheLowerCasedExtensionMustBeOneOfTheList)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("kinds"));
    // A folder with a movie's extension; it must not count as a movie.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("holiday.mov")));
    const struct {
        QString path;
        int type;
    } cases[] = {
        {folder + QStringLiteral("/a.mp"), MediaFileKinds::Unknown},  // "mp" only occurs inside "mp4"
        {folder + QStringLiteral("/a.MP4"), MediaFileKinds::Video},
        {folder + QStringLiteral("/holiday.mov"), MediaFileKinds::Unknown},  // a folder
        {folder + QStringLiteral("/README"), MediaFileKinds::Unknown},
        {folder + QStringLiteral("/song.OGG"), MediaFileKinds::Audio},
        {folder + QStringLiteral("/photo.jpe"), MediaFileKinds::Picture},
        {folder + QStringLiteral("/missing.mkv"), MediaFileKinds::Video},
        {folder + QStringLiteral("/a.p"), MediaFileKinds::Unknown},
    };
    MediaBrowserWndController window;
    for (const auto& c : cases) {
        EXPECT_EQ(window.fileType(c.path), c.type) << qPrintable(c.path);
        // The three questions must agree with fileType(): one is true for a known kind, none for
        // an unknown one.
        EXPECT_EQ(window.isVideoFile(c.path), c.type == MediaFileKinds::Video) << qPrintable(c.path);
        EXPECT_EQ(window.isAudioFile(c.path), c.type == MediaFileKinds::Audio) << qPrintable(c.path);
        EXPECT_EQ(window.isPictureFile(c.path), c.type == MediaFileKinds::Picture) << qPrintable(c.path);
    }
}

TEST(MediaBrowserPlayerTest, ResolutionTextGivesThePictureSize)
{
    EXPECT_EQ(IM_Player::sizeOfResolution(QStringLiteral("640*360 ")), QSizeF(640, 360));
    EXPECT_EQ(IM_Player::sizeOfResolution(QStringLiteral(" 320 * 240")), QSizeF(320, 240));
    // Wrong separator, words, a missing side or a third number: anything but two numbers around
    // one "*" gives the invalid default QSizeF, not a size of zero. Spaces around the numbers are
    // allowed.
    for (const char* bad : {"", "640x360", "wide*high", "640*", "*360", "1*2*3"})
        EXPECT_EQ(IM_Player::sizeOfResolution(QString::fromLatin1(bad)), QSizeF()) << bad;
}

class MediaBrowserPlayerFixture : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        holder.resize(320, 240);
        holder.show();
        // An ASSERT that fails in SetUp() keeps the test body from running, so tests can rely on
        // the view.
        ASSERT_TRUE(player.makeView(&holder));
        player.setDelegate(&reports);
    }
    void TearDown() override
    {
        // Empties the player while the library set up by the base class and the delegate are still
        // there.
        player.setPlayFile({});
        LibraryFixture::TearDown();
    }
    // The cast is unchecked: it relies on the player's view being a PlayerSurface, and it may be
    // used only after makeView().
    playback::PlayerSurface* surface() { return static_cast<playback::PlayerSurface*>(player.playerView()); }

    // Members are destroyed from the last to the first, so the player goes before the widget in
    // which its view was made.
    QWidget holder;
    IM_Player player;
    PlayerReports reports;
};

TEST_F(MediaBrowserPlayerFixture, PlaysAFileAndEmptiesAgain)
{
    StateNotes notes;
    player.setPlayFile(movie());
    // Posted within setPlayFile() itself, as soon as a file is set and while it is still loading.
    EXPECT_EQ(notes.states, QList<bool>({true}));
    EXPECT_TRUE(player.isLoading());
    // play() is accepted before loading has finished; playback starts once the file is ready.
    ASSERT_TRUE(player.play());
    // The size becomes known only with the loaded file, so this also waits for the loading to end.
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.aspectRatio() == QSizeF(320, 240); }, 20000));
    EXPECT_NEAR(player.length(), 2.0, 0.1);
    // Playing alone is not enough: the surface must have received a picture that is not black.
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.isPlay() && hasColour(surface()->picture()); }, 20000));
    // Progress is posted to the main thread while playing: it may arrive after the first picture.
    EXPECT_TRUE(testsupport::waitUntil([&] { return reports.progressReports > 0; }, 20000));
    EXPECT_FALSE(reports.offMainThread);

    // An empty path unloads the file, which posts the second state and clears the size.
    player.setPlayFile({});
    EXPECT_EQ(notes.states, QList<bool>({true, false}));
    EXPECT_FALSE(player.isPlay());
    EXPECT_EQ(player.aspectRatio(), QSizeF());
}

TEST_F(MediaBrowserPlayerFixture, TheEndIsToldOnlyAfterPlaying)
{
    player.setPlayFile(movie());
    player.play();
    // Nobody stops the player here; the report comes from the two seconds of movie running out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return reports.stops > 0; }, 20000));
    EXPECT_EQ(reports.stops, 1);
    EXPECT_FALSE(reports.offMainThread);

    // Stopped before its end: no end is told.
    player.play();
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.isPlay(); }, 5000));
    // From here on the count must not change: a stop asked for by the caller is not an end.
    player.stop();
    // Longer than the whole movie, so an end that was still under way would have arrived.
    QTest::qWait(2600);
    EXPECT_EQ(reports.stops, 1);
}

TEST_F(MediaBrowserPlayerFixture, ABrokenOrVanishedFileLeavesItBlackWithoutHoldingTheWindow)
{
    const QString broken =
        testsupport::makeScratchFolder(QStringLiteral("browser-broken")) + QStringLiteral("/bad.mp4");
    // One repeated byte, a file that exists but holds no movie. The loop's second path does not
    // exist at all, and both must end the same way.
    ASSERT_TRUE(testsupport::writeFile(broken, QByteArray(200000, '\x17')));
    for (const QString& path : {broken, broken + QStringLiteral(".gone.mp4")}) {
        // New for each round, so that the two states expected below belong to this file alone.
        StateNotes notes;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // An interval of 0 fires on each pass of the event loop, so the ticks show whether the
        // main thread stayed free.
        timer.start(0);
        player.setPlayFile(path);
        player.play();
        // Tried on a worker: the call returns before the file was looked at.
        EXPECT_TRUE(player.isLoading());
        EXPECT_EQ(notes.states, QList<bool>({true}));
        // The failure arrives as a second state, posted after the worker has given up.
        ASSERT_TRUE(testsupport::waitUntil([&] { return notes.states.size() == 2; }, 20000)) << qPrintable(path);
        EXPECT_EQ(notes.states, QList<bool>({true, false}));
        EXPECT_GT(ticks, 0);  // the main thread went on meanwhile
        EXPECT_FALSE(player.isPlay());
        EXPECT_FALSE(player.isLoading());
        // No picture at all, and none left over from an earlier file.
        EXPECT_TRUE(surface()->picture().isNull());
        EXPECT_EQ(player.aspectRatio(), QSizeF());
    }
}

TEST_F(MediaBrowserPlayerFixture, ANewerFileSupersedesOneStillLoading)
{
    const QString broken =
        testsupport::makeScratchFolder(QStringLiteral("browser-broken")) + QStringLiteral("/bad2.mp4");
    ASSERT_TRUE(testsupport::writeFile(broken, QByteArray(200000, '\x17')));
    StateNotes notes;
    player.setPlayFile(broken);
    // Set without returning to the event loop in between, so the outcome of the first file cannot
    // have been handled yet.
    player.setPlayFile(movie());
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.aspectRatio() == QSizeF(320, 240); }, 20000));
    // Gives a late failure of the broken file time to arrive before the states are compared.
    QTest::qWait(300);
    // One `true` for each file set. A `false` would mean that the outdated load had reported its
    // failure over the newer file.
    EXPECT_EQ(notes.states, QList<bool>({true, true}));  // the broken file's failure never shows
    EXPECT_EQ(player.playFile(), movie());
}

// --- The window ------------------------------------------------------------------------------

class MediaBrowserWindowTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        librarytest::loadSkins();
        // A copy of the global preferences, put back in TearDown() because tests here change them.
        preferences = g_dicPreferences;
        videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        // Must come before the removal below: it makes sure that the movies folder is the one
        // under the test's home and not the user's own.
        ASSERT_TRUE(videos.startsWith(testsupport::homeFolder()));
        QDir(videos).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(videos + QStringLiteral("/trip")));
        for (const QString& name : {QStringLiteral("b.mp4"), QStringLiteral("trip/a.mov")})
            ASSERT_TRUE(QFile::copy(movie(), videos + QLatin1Char('/') + name));
        ASSERT_TRUE(testsupport::writeFile(videos + QStringLiteral("/notes.txt"), "not a movie"));
        // Has a movie's extension but lies in a hidden folder, so the listing has to leave it out.
        ASSERT_TRUE(testsupport::writeFile(videos + QStringLiteral("/.hidden/c.mp4"), "hidden"));
        window = std::make_unique<MediaBrowserWndController>();
        window->setDelegate(&added);
        window->resize(820, 560);
    }
    void TearDown() override
    {
        // The window goes first, while the preferences and the library it works with are still in
        // place.
        window.reset();
        g_dicPreferences = preferences;
        LibraryFixture::TearDown();
    }

    // Follows the pointer without a check, so it fits only windows that were made with a browser.
    IM_MediaBrowserController& browser() { return *window->browser(); }
    QListView* files() { return browser().fileView(); }

    // Shows the window and waits for the chosen source's files.
    void showAndList()
    {
        window->show();
        // An ASSERT in a helper ends just the helper; the test goes on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Files are listed in the background, so the rows mean nothing until the listing has
        // ended.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !browser().isListing(); }, 10000));
    }

    // In viewport coordinates, which is why the mouse events go to the viewport and not to the
    // view.
    QPoint centreOf(int row) { return files()->visualRect(browser().files()->index(row)).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, modifiers, centreOf(row));
    }

    void doubleClick(int row)
    {
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(row));
        // Built by hand to keep Qt's order for a double click: press, release, double click,
        // release. The plain click before it also makes this row the whole selection.
        QMouseEvent second(QEvent::MouseButtonDblClick, centreOf(row), files()->viewport()->mapToGlobal(centreOf(row)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(files()->viewport(), &second);
        QTest::mouseRelease(files()->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(row));
    }

    QVariantMap preferences;
    QString videos;
    AddedFiles added;
    std::unique_ptr<MediaBrowserWndController> window;
};

TEST_F(MediaBrowserWindowTest, ToolbarPagesAndTheirSources)
{
    // Shows the page that is chosen when nothing has been picked, which the checks below expect to
    // be Movies.
    showAndList();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Media Browser"));
    EXPECT_EQ(window->moviesItem()->text(), QStringLiteral("Movies"));
    EXPECT_EQ(window->audiosItem()->text(), QStringLiteral("Audios"));
    EXPECT_EQ(window->imagesItem()->text(), QStringLiteral("Images"));
    EXPECT_FALSE(window->moviesItem()->icon().isNull());
    EXPECT_TRUE(window->moviesItem()->isChecked());
    // The Movies page lists the user's movies with those of subfolders, hidden ones and other
    // kinds left out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return browser().files()->rowCount() == 2; }, 10000));
    EXPECT_EQ(browser().files()->files(),
              QStringList({videos + QStringLiteral("/b.mp4"), videos + QStringLiteral("/trip/a.mov")}));
    EXPECT_EQ(browser().sourceList()->count(), 3);
    EXPECT_EQ(browser().selectedRow(), QStringLiteral("Movies"));
    // Thumbnails are made off the main thread and arrive.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return browser().files()->hasThumbnail(videos + QStringLiteral("/b.mp4")); }, 20000));

    // Each action must change the page, its checked item and the list of sources together. Movies
    // comes last, so it is reached by a real change of page.
    const struct {
        QAction* item;
        int page;
        QStringList rows;
    } pages[] = {
        {window->audiosItem(), MediaBrowserSources::AudiosPage, {"Music"}},
        {window->imagesItem(), MediaBrowserSources::ImagesPage, {"Pictures", "Snapshots"}},
        {window->moviesItem(), MediaBrowserSources::MoviesPage, {"Movies", "Recordings", "Converted"}},
    };
    for (const auto& p : pages) {
        p.item->trigger();
        EXPECT_TRUE(p.item->isChecked());
        EXPECT_EQ(browser().page(), p.page);
        QStringList rows;
        for (int row = 0; row < browser().sourceList()->count(); ++row)
            rows << browser().sourceList()->item(row)->text();
        EXPECT_EQ(rows, p.rows);
    }
}

TEST_F(MediaBrowserWindowTest, MissingFoldersAndListsShowNothing)
{
    QDir(videos).removeRecursively();
    // The list of converted files now points to a file that does not exist, just as the movies
    // folder is gone.
    g_dicPreferences.insert(OutputPlistFilePathKey,
                            testsupport::homeFolder() + QStringLiteral("/nowhere/Output.plist"));
    showAndList();
    for (const QString& row : {QStringLiteral("Movies"), QStringLiteral("Converted")}) {
        browser().selectSpecifyPageAndRow(MediaBrowserSources::MoviesPage, row);
        // Without the wait the check could pass too early, on a model that is empty because its
        // listing is still running.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !browser().isListing(); }, 10000));
        EXPECT_EQ(browser().files()->rowCount(), 0) << qPrintable(row);
    }
}

TEST_F(MediaBrowserWindowTest, RecorderFinishedBringsTheRecordings)
{
    const QString listPath = testsupport::homeFolder() + QStringLiteral("/MediaBrowser/RecordedVideo.plist");
    g_dicPreferences.insert(RecordedVideoPlistFilePathKey, listPath);
    const QString recorded = videos + QStringLiteral("/b.mp4");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(listPath).path()));
    // The second entry was never created, so the list on disk names more files than the page may
    // show.
    ASSERT_TRUE(platform::PropertyList::write(QVariantList{recorded, videos + QStringLiteral("/gone.mp4")}, listPath));
    // Starts from another page, so that the jump to Movies is visible. This does not open the
    // window, which the notification has to do.
    window->showImagesPage();
    EXPECT_FALSE(window->isVisible());
    // Observers run before this call returns: the window, page and row are checked right after it
    // with no wait.
    platform::NotificationCenter::defaultCenter().postNotificationName(VideoRecorderDidFinishedNotification);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->moviesItem()->isChecked());
    EXPECT_EQ(browser().page(), MediaBrowserSources::MoviesPage);
    EXPECT_EQ(browser().selectedRow(), QStringLiteral("Recordings"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !browser().isListing(); }, 10000));
    EXPECT_EQ(browser().files()->files(), QStringList({recorded}));  // the vanished one left out
}

TEST_F(MediaBrowserWindowTest, AClickPreviewsAndClosingStopsIt)
{
    StateNotes notes;
    showAndList();
    window->showMoviesPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return browser().files()->rowCount() == 2; }, 10000));
    EXPECT_FALSE(window->previewPlayer());  // made on the first preview
    // Row 0 is b.mp4; a plain click both selects the file and starts its preview.
    click(0);
    ASSERT_TRUE(window->previewPlayer());
    EXPECT_EQ(window->previewPlayer()->playFile(), videos + QStringLiteral("/b.mp4"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->previewPlayer()->isPlay(); }, 20000));
    QWidget* picture = window->previewPlayer()->playerView();
    // The view lives in the browser's preview box and not in a window of its own.
    EXPECT_EQ(picture->parentWidget(), browser().previewBox());
    // Shaped like the movie (4:3) inside the preview box.
    ASSERT_TRUE(testsupport::waitUntil([&] { return qAbs(picture->width() * 3 - picture->height() * 4) <= 4; }, 5000));
    // One load and no unload: the click set the file a single time.
    EXPECT_EQ(notes.states, QList<bool>({true}));

    window->close();
    // Closing stops playback but keeps the player, which can still be asked here.
    EXPECT_FALSE(window->previewPlayer()->isPlay());
}

TEST_F(MediaBrowserWindowTest, AddingHandsTheSelectionOverInOrder)
{
    showAndList();
    window->showMoviesPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return browser().files()->rowCount() == 2; }, 10000));
    EXPECT_FALSE(browser().addButton()->isEnabled());
    // Nothing chosen: nothing is sent.
    EXPECT_FALSE(window->addMedias({}, nullptr));
    EXPECT_TRUE(added.calls.isEmpty());

    // Chosen from the bottom up, while the files are expected in the order of the rows.
    click(1);
    click(0, Qt::ControlModifier);
    // ASSERT, because a disabled button would ignore the click and the next checks would fail for
    // a less clear reason.
    ASSERT_TRUE(browser().addButton()->isEnabled());
    QTest::mouseClick(browser().addButton(), Qt::LeftButton);
    const QStringList both{videos + QStringLiteral("/b.mp4"), videos + QStringLiteral("/trip/a.mov")};
    ASSERT_EQ(added.calls.size(), 1);
    EXPECT_EQ(added.calls[0], both);

    // Adds its own row alone, although both rows were selected a moment ago.
    doubleClick(1);
    ASSERT_EQ(added.calls.size(), 2);
    EXPECT_EQ(added.calls[1], QStringList({both[1]}));
}

TEST_F(MediaBrowserWindowTest, FilesDragOutAsLocalFileUrlsThatTheLibraryGridTakes)
{
    showAndList();
    window->showMoviesPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return browser().files()->rowCount() == 2; }, 10000));
    click(0);
    // Shift extends the selection from row 0, so both files are selected.
    click(1, Qt::ShiftModifier);
    const QPoint from = centreOf(0);
    // A press on a selected row keeps the selection for a possible drag, so both files go along.
    QTest::mousePress(files()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    const QPoint to = from + QPoint(30, 30);
    for (const QPoint& at : {from + QPoint(2, 2), to}) {  // the view starts dragging, then drags
        // A move has no button of its own, hence NoButton, but it must carry the held left button
        // for the view to see a drag.
        QMouseEvent move(QEvent::MouseMove, at, files()->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(files()->viewport(), &move);
    }
    auto* drag = files()->findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    QMimeData dragged;  // a copy: the view lets go of its drag
    // Copies each format, so that the grid is tested with just what the browser offered.
    for (const QString& format : drag->mimeData()->formats())
        dragged.setData(format, drag->mimeData()->data(format));
    QTest::mouseRelease(files()->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    const QStringList both{videos + QStringLiteral("/b.mp4"), videos + QStringLiteral("/trip/a.mov")};
    EXPECT_EQ(dragged.urls(), QList<QUrl>({QUrl::fromLocalFile(both[0]), QUrl::fromLocalFile(both[1])}));

    // The library's grid (and so the media page) takes the same data as dropped files.
    librarytest::GridStage stage(3);
    const QPoint at = stage.thumbnailCentre(1).toPoint();
    // Entering and dropping are sent as separate events, since the grid decides on the first and
    // hands over the files on the second.
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage.grid(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage.grid(), &drop);
    EXPECT_EQ(stage.takeCalls(), std::vector<std::string>({"files " + both.join(QLatin1Char('|')).toStdString()}));
}

TEST(MediaBrowserWindowWithoutBrowser, StaysEmpty)
{
    // The factory returns null, so the window has to come up without a browser.
    MediaBrowserWndController window(nullptr, [] { return std::unique_ptr<IM_MediaBrowserController>(); });
    EXPECT_FALSE(window.browser());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Media Browser"));
    // Changing the page and stopping the preview must cope with the missing browser; the toolbar
    // still moves its check mark to the new page.
    window.showAudiosPage();
    window.stopMediaBrowserPlayer();
    EXPECT_TRUE(window.audiosItem()->isChecked());
}

}  // namespace
