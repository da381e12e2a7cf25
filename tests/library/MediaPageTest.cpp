// SPDX-License-Identifier: GPL-3.0-or-later
// The media page over the real project model and resource library, with generated media.
#include "GridStage.h"
#include "MediaFixtures.h"
#include "TimelineFixture.h"
#include "dialogs/ImportProgressWndController.h"
#include "dialogs/InfoAlertController.h"
#include "dialogs/OpenPanel.h"
#include "dialogs/WindowSheet.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/ResourceViewController.h"
#include "library/VEResourceBrowserView.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/DialogService.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/FileDrop.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

using enginetest::Media;
using enginetest::mediaFile;

// The main window's side: what the library asks of it.
class RecordingHost : public ResourceViewControllerDelegate, public ResourceViewPreviewDelegate {
public:
    // Each request becomes one line of text, so a test can compare a whole sequence at once. The
    // clip and the picture sent to the track type stored as 2 give "add A clip.mp4,picture.png to
    // 2".
    void addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType) override
    {
        QStringList names;
        for (const auto& resource : resources)
            names << resource->name();
        calls << QStringLiteral("add %1 to %2").arg(names.join(QLatin1Char(','))).arg(toStored(trackType));
    }
    // The tests read "loss focus" as the sign that the page gave the focus back because nothing
    // was left selected.
    void showTimeline() override { calls << QStringLiteral("loss focus"); }
    QStringList calls;
};

// Alerts written down instead of shown.
class RecordedAlerts : public platform::DialogService {
public:
    // It stands in as the dialog service only for its own lifetime, and the destructor installs
    // null again. Create it as a local in the test that expects an alert.
    RecordedAlerts() { install(this); }
    ~RecordedAlerts() override { install(nullptr); }
    void showAlert(const platform::AlertText& alert) override
    {
        // The bar parts the message from the details, so a test can cut the details out with
        // section().
        alerts << alert.message + QLatin1Char('|') + alert.informative;
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList alerts;
};

// Each test drives a real page with mouse and key events, then checks three things: the items
// shown, the calls that reached the host, and the notes taken from notifications. The notes pile
// up in posting order, so tests clear them before the step they want to check.
class MediaPageTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        librarytest::loadSkins();
        // The page takes its filter and sort from the user defaults when it is made, so values
        // left by an earlier test must go before makePage() runs.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(MediaResourcesFilter);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(MediaResourcesSort);
        folder = testsupport::makeScratchFolder(QStringLiteral("media-page"));
        owner.setDelegate(&host);
        owner.setPreviewDelegate(&host);
        // Both filters are left empty, so record() itself has to pick out the notifications that
        // matter.
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            {}, {}, [this](const platform::Notification& note) { record(note); });
        makePage();
    }
    void TearDown() override
    {
        // The observer's lambda holds this fixture's pointer, so it goes first and nothing posted
        // while the page is torn down is recorded. The page is then destroyed before the base
        // fixture is taken down.
        platform::NotificationCenter::defaultCenter().removeObserver(observer);
        page.reset();
        LibraryFixture::TearDown();
    }

    // Calling this again acts as a restart. The new page is constructed before the assignment
    // destroys the old one, and the defaults are left as they stand.
    void makePage()
    {
        page = std::make_unique<MediaResourceViewDateSource>(&owner);
        // The tests click at widget coordinates and ask whether controls are visible, so the page
        // needs a real size and must be shown.
        page->mediaResourceView()->resize(530, 400);
        page->mediaResourceView()->show();
        page->reloadData();
    }

    void record(const platform::Notification& note)
    {
        // The payload is recognised by its type, not by the notification's name, and is null for
        // anything else. A choice without a resource is noted as "play nothing", and one that
        // should start at once ends in " now".
        if (const ResourceToPlay* choice = platform::TypedNotification<ResourceToPlay>::payloadOf(note)) {
            notes << QStringLiteral("play %1%2")
                         .arg(choice->resource ? choice->resource->name() : QStringLiteral("nothing"),
                              choice->startPlay ? QStringLiteral(" now") : QString());
        } else if (note.name == ImportFileDidStartNotification || note.name == ImportFileDidEndNotification) {
            notes << note.name;
        }
    }

    // A copy of a generated file named `name`.
    QString copyOf(Media media, const QString& name) const
    {
        QString path = folder + QLatin1Char('/') + name;
        // QFile::copy never overwrites, so a file left under the same name would make the copy
        // fail.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(mediaFile(media), path));
        return path;
    }

    // Drops the files on the grid and waits for the import's selection.
    void drop(const QStringList& files)
    {
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(testsupport::dropFiles(page->browserView(), files));
        // An end note from an earlier import would satisfy this wait at once, so clear the notes
        // before dropping a second time in one test.
        ASSERT_TRUE(testsupport::waitUntil([&] { return notes.contains(ImportFileDidEndNotification); }, 60000));
        // The selection is announced after the import ends. This waits until the last note is
        // something other than an import note, which relies on both import names beginning with
        // "Import".
        ASSERT_TRUE(testsupport::waitUntil([&] { return !notes.last().startsWith(QLatin1String("Import")); }, 5000));
    }

    // Four generated files imported in this order: a clip, a tone, a song and a picture; then
    // nothing is selected.
    void importFour()
    {
        drop({copyOf(Media::Movie, QStringLiteral("A clip.mp4")), copyOf(Media::Tone, QStringLiteral("tone.wav")),
              copyOf(Media::SongWithCover, QStringLiteral("song.mp3")),
              copyOf(Media::Picture, QStringLiteral("picture.png"))});
        // Deselecting comes before the clearing, so any note it causes is wiped along with those
        // of the import.
        page->removeAllSelectedState();
        notes.clear();
    }

    // The names of the items shown, in order, joined by commas.
    std::string names() const
    {
        QStringList shown;
        for (const auto& resource : page->items())
            shown << resource->name();
        return shown.join(QLatin1Char(',')).toStdString();
    }

    // Item frames are in the grid's own coordinates, and widgetRect() turns them into the widget
    // coordinates that mouse events need. The index must be that of an item now shown.
    QPointF thumbnailOf(int index) const
    {
        VEResourceBrowserView* grid = page->browserView();
        return grid->widgetRect(grid->items()[index]->resourceItemFrame()).center();
    }

    void click(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(page->browserView(), Qt::LeftButton, modifiers, thumbnailOf(index).toPoint());
    }

    QString folder;
    ResourceViewController owner;
    RecordingHost host;
    // It is built with a pointer to the owner, so it must not outlive it. Being declared later, it
    // would also be destroyed earlier.
    std::unique_ptr<MediaResourceViewDateSource> page;
    platform::NotificationCenter::ObserverId observer = 0;
    QStringList notes;
};

TEST_F(MediaPageTest, EmptyPageShowsTheStartUpButtonUntilTheFirstImport)
{
    EXPECT_TRUE(page->startUpButton()->isVisible());
    drop({copyOf(Media::Movie, QStringLiteral("first.mp4"))});
    EXPECT_FALSE(page->startUpButton()->isVisible());
}

TEST_F(MediaPageTest, ImportSelectsExactlyTheNewItemsAndPreviewsTheFirst)
{
    drop({copyOf(Media::Movie, QStringLiteral("old.mp4"))});
    // With the old item selected first, the check below shows that an import replaces the
    // selection instead of adding to it.
    click(0);
    notes.clear();
    // The third file holds plain text and must not turn up among the items. Should writing it
    // fail, an empty path is dropped in its place.
    drop({copyOf(Media::Tone, QStringLiteral("new.wav")), copyOf(Media::Picture, QStringLiteral("new.png")),
          testsupport::writeFile(folder + QStringLiteral("/CLIP.TXT"), "notes") ? folder + QStringLiteral("/CLIP.TXT")
                                                                                : QString()});
    EXPECT_EQ(names(), "old.mp4,new.wav,new.png");
    EXPECT_EQ(page->browserView()->resourceSelectedIndexs(), QList<int>({1, 2}));
    // The whole list is compared, so a second preview, for example of new.png, would fail the
    // test.
    EXPECT_EQ(notes, QStringList({ImportFileDidStartNotification, ImportFileDidEndNotification,
                                  QStringLiteral("play new.wav")}));
}

TEST_F(MediaPageTest, FilesAddedWithThePlusButtonAreImportedBehindTheSheetAndTheOnesThatFailAreReported)
{
    const QString document = folder + QStringLiteral("/notes.doc");
    ASSERT_TRUE(testsupport::writeFile(document, "not a movie"));
    const QString clip = copyOf(Media::Movie, QStringLiteral("beach.mp4"));
    QWidget* window = page->mediaResourceView()->window();
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    OpenPanel* panel = nullptr;
    // The panel is looked up again on every pass, because it may not exist yet or may not be
    // visible right after the click.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        panel = window->findChild<OpenPanel*>();
        return panel && panel->isVisible();
    }));
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Several files go into the one field as quoted full paths parted by a space. The unreadable
    // document comes first, so the clip also shows that one failure doesn't stop the rest.
    name->setText(QStringLiteral("\"%1\" \"%2\"").arg(document, clip));
    QTest::keyClick(name, Qt::Key_Return);

    ASSERT_TRUE(testsupport::waitUntil([&] { return notes.contains(ImportFileDidStartNotification); }));
    // The progress sheet is looked up once the start is noted and before the end is waited for,
    // while the import should still hold it open.
    auto* sheet = window->findChild<ImportProgressWndController*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(WindowSheet::attachedSheet(window), sheet) << "the import runs behind its sheet";
    ASSERT_TRUE(testsupport::waitUntil([&] { return notes.contains(ImportFileDidEndNotification); }, 60000));
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    // The alert takes the window's sheet place some time after the end note, hence a second wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return WindowSheet::attachedSheet(window) == alert; }));
    EXPECT_EQ(alert->txtMessage()->text(), QStringLiteral("Loading completed. 1 file failed to load!"));
    EXPECT_EQ(alert->textvDetails()->toPlainText(),
              QStringLiteral("notes.doc \u2014 It is not a media file the editor can read."));
    QTest::mouseClick(alert->btnFirst(), Qt::LeftButton);
    EXPECT_EQ(WindowSheet::attachedSheet(window), nullptr);
    // The list is polled because the clip need not be shown at the moment the alert closes.
    EXPECT_TRUE(testsupport::waitUntil([&] { return names() == "beach.mp4"; })) << names();
}

TEST_F(MediaPageTest, FilterAndSortAndTheirRestart)
{
    importFour();
    const std::string modelOrder = names();
    ASSERT_EQ(modelOrder, "A clip.mp4,tone.wav,song.mp3,picture.png");
    page->filterButton()->setCurrentIndex(2);
    page->menuClickAudio();
    page->sortMenu()->actions()[3]->trigger();  // Duration: the 2 s song before the 1.5 s tone
    EXPECT_EQ(names(), "song.mp3,tone.wav");
    // The sort stays in force when the filter changes. A single picture shows no order, so the
    // sort code is checked instead.
    page->menuClickImage();
    EXPECT_EQ(names(), "picture.png");
    EXPECT_EQ(page->sortCode(), 3);

    makePage();  // a restart: both come back from the defaults
    EXPECT_EQ(page->filterCode(), 4);
    EXPECT_EQ(page->sortCode(), 3);
    page->menuClickAll();
    page->sortMenu()->actions()[1]->trigger();  // Name
    EXPECT_EQ(names(), "A clip.mp4,picture.png,song.mp3,tone.wav");
    page->sortMenu()->actions()[2]->trigger();  // Kind: videos, pictures, sound
    // The first 22 characters cover "A clip.mp4,picture.png" (10 + 1 + 11), which leaves the order
    // of the two sound files open.
    EXPECT_EQ(names().substr(0, 22), "A clip.mp4,picture.png");
    page->sortMenu()->actions()[0]->trigger();  // None: the model's order
    EXPECT_EQ(names(), modelOrder);

    // What is stored is a menu index, not the code that filterCode() returns. The picture filter
    // has code 4, yet a stored 4 lies past the menu and the page comes up with code 1, showing
    // everything.
    platform::UserDefaults::standardUserDefaults().setObject(4, MediaResourcesFilter);
    platform::UserDefaults::standardUserDefaults().setObject(5, MediaResourcesSort);
    makePage();  // indexes past either menu are ignored
    EXPECT_EQ(page->filterCode(), 1);
    EXPECT_EQ(page->sortCode(), 5);
    EXPECT_EQ(names(), modelOrder);
}

TEST_F(MediaPageTest, SelectionIsKeptByPathAcrossReloads)
{
    importFour();
    click(2);
    click(0, Qt::ControlModifier);
    page->sortMenu()->actions()[1]->trigger();  // Name: A clip, picture, song, tone
    EXPECT_EQ(page->browserView()->resourceSelectedIndexs(), QList<int>({0, 2}));
}

TEST_F(MediaPageTest, DeleteReselectsOrLosesTheFocus)
{
    importFour();
    click(2);
    click(3, Qt::ControlModifier);
    notes.clear();
    QTest::keyClick(page->browserView(), Qt::Key_Delete);
    EXPECT_EQ(names(), "A clip.mp4,tone.wav");
    // Items 2 and 3 are gone, so the selection falls back to index 1, and that item is previewed.
    EXPECT_EQ(page->browserView()->resourceSelectedIndexs(), QList<int>({1}));  // the new last
    EXPECT_EQ(notes, QStringList({QStringLiteral("play tone.wav")}));
    // The model has dropped the two items as well. Those left are the clip and the tone, so the
    // list asked for by the video type holds sound too.
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Video).size(), 2);

    QTest::keyClick(page->browserView(), Qt::Key_A, Qt::ControlModifier);
    host.calls.clear();
    // Backspace deletes as Delete does. Nothing remains to reselect this time, so the host is
    // asked to show the timeline.
    QTest::keyClick(page->browserView(), Qt::Key_Backspace);
    EXPECT_TRUE(page->items().isEmpty());
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("loss focus")}));
    EXPECT_TRUE(page->startUpButton()->isVisible());
}

TEST_F(MediaPageTest, VanishedFilesAreListedFiveAtMostAndRemoved)
{
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << copyOf(Media::Picture, QStringLiteral("still %1.png").arg(i));
    drop(files);
    // File 0 stays on disk, so the test also shows that an item whose file still exists survives.
    for (int i = 1; i < 8; ++i)
        QFile::remove(files[i]);
    RecordedAlerts alerts;
    host.calls.clear();
    // Clicking one vanished item is enough for all seven missing files to be found, reported in a
    // single alert and removed.
    click(3);
    ASSERT_EQ(alerts.alerts.size(), 1);
    // The details open with a line break, which gives the empty first entry expected below. Five
    // paths follow, and "..." stands for the remaining two, files 6 and 7.
    const QStringList lines = alerts.alerts.first().section(QLatin1Char('|'), 1).split(QLatin1Char('\n'));
    EXPECT_EQ(lines, QStringList({QString(), files[1], files[2], files[3], files[4], files[5], QStringLiteral("...")}));
    EXPECT_EQ(names(), "still 0.png");
    EXPECT_TRUE(page->browserView()->resourceSelectedIndexs().isEmpty());
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("loss focus")}));
}

TEST_F(MediaPageTest, ContextMenuOnAMultipleSelection)
{
    importFour();
    click(0);
    click(3, Qt::ControlModifier);
    notes.clear();
    // The right click lands on an item that is already selected, and both items stay selected, as
    // the two "add" calls further down show.
    QTest::mouseClick(page->browserView(), Qt::RightButton, Qt::NoModifier, thumbnailOf(0).toPoint());
    EditMenu* menu = page->contextMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(notes, QStringList({QStringLiteral("play nothing"), QStringLiteral("play A clip.mp4")}));
    EXPECT_TRUE(menu->menuItemWithTitle(QStringLiteral("Add to PIP"))->isEnable());
    EXPECT_TRUE(menu->menuItemWithTitle(QStringLiteral("Show in Folder"))->isEnable());
    notes.clear();
    // Play concerns one item, even with two selected, while the two "add" commands pass on the
    // whole selection in the order shown.
    menu->menuItemWithTitle(QStringLiteral("Play"))->sendTargetAction();
    EXPECT_EQ(notes, QStringList({QStringLiteral("play A clip.mp4 now")}));
    menu->menuItemWithTitle(QStringLiteral("Add to Timeline"))->sendTargetAction();
    menu->menuItemWithTitle(QStringLiteral("Add to PIP"))->sendTargetAction();
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("add A clip.mp4,picture.png to 0"),
                                       QStringLiteral("add A clip.mp4,picture.png to 2")}));
    menu->dropDown();

    // Control adds the tone to the clip and the picture, and one sound among the three is enough
    // to disable the command for them all.
    click(1, Qt::ControlModifier);  // the tone: sound cannot go on a picture-in-picture track
    QTest::mouseClick(page->browserView(), Qt::RightButton, Qt::NoModifier, thumbnailOf(1).toPoint());
    EXPECT_FALSE(menu->menuItemWithTitle(QStringLiteral("Add to PIP"))->isEnable());
    EXPECT_TRUE(menu->menuItemWithTitle(QStringLiteral("Delete"))->isEnable());
    menu->dropDown();

    QTest::mouseClick(page->browserView(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));  // empty space
    EXPECT_FALSE(menu->menuItemWithTitle(QStringLiteral("Play"))->isEnable());
    menu->dropDown();
}

TEST_F(MediaPageTest, RenameThroughTheCaptionField)
{
    importFour();
    VEResourceBrowserView* grid = page->browserView();
    // The double-click has to land on the caption, so this uses the title's frame and not the
    // thumbnail that click() aims at.
    const QPointF caption = grid->widgetRect(grid->items()[1]->itemTitleFrame()).center();
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, caption.toPoint());
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, caption.toPoint());
    ASSERT_TRUE(page->renameField()->isVisible());
    page->renameField()->setText(QStringLiteral("Low hum"));
    QTest::keyClick(page->renameField(), Qt::Key_Return);
    // The new name is shown exactly as typed, without the old extension, and the item keeps its
    // place because no sort is set.
    EXPECT_EQ(names(), "A clip.mp4,Low hum,song.mp3,picture.png");
}

}  // namespace
