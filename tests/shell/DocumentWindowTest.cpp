// SPDX-License-Identifier: GPL-3.0-or-later
// The project document in the real main window: the save prompt sheet driven by keys and
// clicks, the Save As and open panels typed into, the overwrite question, the import sheet of
// an open, the alerts of a failed open and of missing media, the question asked when the
// project's name leads to another file, the close box and a waiting quit;
// with real generated media saved and opened again.

#include "MainWindowFixture.h"
#include "RenderFixtures.h"
#include "SavedProject.h"

#include "dialogs/ImportProjectWndController.h"
#include "dialogs/WindowSheet.h"
#include "engine/program/Program.h"
#include "model/core/StreamKind.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "shell/DocumentSaver.h"
#include "shell/DocumentSheets.h"
#include "shell/RecentProjects.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"
#include "toolkit/TQTimeView.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

using testsupport::waitUntil;

// The tests work the real window controller through key presses, clicks and typed names, then read
// the result from four places that must agree: the window's title and modified flag, the
// document's path and pending action, the timeline model, and the bytes on disk. The prompts do
// not block, so a test goes on while a sheet is up and has to wait for whatever comes next. Files
// that a test writes go into its own temporary folder, and the answers given to a waiting quit are
// collected in a list.
class DocumentWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The Save As panel starts in this folder, so a test can type a bare name such as "Trip"
        // and look for Trip.dvproj here. The recent list is emptied so that its first entry can
        // only come from the test itself.
        g_dicPreferences.insert(LastProjectSaveFolderKey, folder.path());
        g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, QVariantList{});
        // The callback writes into this fixture object, so it must not be called once the test is
        // gone.
        controller().setTerminateReply([this](bool terminate) { replies << terminate; });
    }

    static DocumentSheets& sheets() { return controller().documents(); }
    static ProjectDocument& document() { return sheets().document(); }

    // A main-track clip over a copy (in the test's folder) of a generated movie, and the
    // edit's notice.
    QString placeRealClip(const QString& colour, int64_t position = 0)
    {
        // The clip uses a copy so that a test may delete its medium without harming the generated
        // movie. QFile::copy does not overwrite, so a second clip of the same colour in one test
        // reuses the first copy.
        QString copy = folder.filePath(colour + ".mp4");
        QFile::copy(rendertest::mediaFile(colour, 440, 1000), copy);
        // The clip is 1000 ms long. A red clip at 0 and a blue one at 1000 therefore meet without
        // a gap and make a project of 2000 ms.
        placeMediaFile(copy, 1000, position);
        // The notice goes out after the clip is in the model, so whoever hears it reads the
        // finished edit. Tests count on the window being marked as modified as soon as this helper
        // returns.
        postProjectChanged(true);
        return copy;
    }

    // Saves a project of one red clip with Save As under `name` in the test's folder; answers
    // the saved file's bytes (empty when the save did not end).
    QByteArray saveRedProjectAs(const QString& name)
    {
        placeRealClip("red");
        controller().clickSaveAsDocument();
        // An assertion that fails in this helper ends only the helper. The wait below then runs
        // out and the empty answer tells the caller, which is why callers assert that the bytes
        // are not empty.
        typeIntoPanel(name);
        const QString saved = folder.filePath(name + ".dvproj");
        // The document takes the new path when the save has succeeded, so the path serves as the
        // sign that the file can be read.
        if (!waitUntil([&] { return document().projectPath() == saved; }))
            return {};
        return testsupport::readFile(saved);
    }

    // The sheet on the main window, once it is up.
    static QDialog* sheet()
    {
        // The result of the wait is ignored on purpose: after a timeout the next line answers
        // null, and the caller's comparison reports it.
        waitUntil([] { return WindowSheet::attachedSheet(&window()) != nullptr; }, 2000);
        return WindowSheet::attachedSheet(&window());
    }

    // The whole title must match. The answer is null when there is no such button or when it is
    // not a QPushButton, so a test that is unsure should check it before clicking.
    static QPushButton* buttonTitled(QMessageBox* box, const QString& title)
    {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == title)
                return qobject_cast<QPushButton*>(button);
        return nullptr;
    }

    // Types `text` over the name field of the panel on screen and presses Return.
    static void typeIntoPanel(const QString& text)
    {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void. A failure here does not stop the calling test.
        DocumentPanel* panel = sheets().panel();
        ASSERT_NE(panel, nullptr);
        auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Selecting everything first makes the typed text replace the name already in the field.
        // Without it, a second name typed into the same panel would be added to the first.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, text);
        // Return does not always close the panel: when the name is taken, the question about
        // replacing comes up over it and the panel stays.
        QTest::keyClick(name, Qt::Key_Return);
    }

    static void waitForOpen()
    {
        // This waits for the end of the open, not for its success. A failed open ends the wait as
        // well, so callers look at the alert or the document afterwards.
        ASSERT_TRUE(waitUntil([] { return !sheets().isOpening(); }, 30'000));
    }

    // The [*] is Qt's placeholder for the modified mark, and windowTitle() gives it back
    // unchanged. The expected title is thus the same for a clean and an edited project, and the
    // tests check isWindowModified() separately.
    static QString title(const QString& name) { return name + " - Dravonix Video Editor[*]"; }

    // The clip boxes the timeline draws, each "track type: clip type x+width", row by row
    // from the top and left to right.
    static QStringList drawnBoxes()
    {
        // This reads the widgets themselves, so it shows what was really laid out. A box whose
        // parent is none of the rows is left out and shows up as a missing entry.
        const TimelineView& tracks = *controller().timelineViewController()->timelineView();
        QStringList boxes;
        for (const TrackView* row : tracks.arrTrackViews()) {
            QList<const ClipView*> onRow;
            for (const ClipView* box : tracks.arrClipViews())
                if (box->parentWidget() == row)
                    onRow << box;
            // The list of clip views is not taken to be in time order, so each row is sorted by
            // its left edge to make the result comparable with modelBoxes().
            std::sort(onRow.begin(), onRow.end(), [](const ClipView* a, const ClipView* b) { return a->x() < b->x(); });
            for (const ClipView* box : onRow)
                boxes << QStringLiteral("%1: %2 %3+%4")
                             .arg(toStored(row->trackType()))
                             .arg(toStored(box->clipType()))
                             .arg(box->x())
                             .arg(box->width());
        }
        return boxes;
    }
    // What a build of the timeline from the model draws, the same way.
    static QStringList modelBoxes()
    {
        // The timeline's own geometry is used so that both lists share one scale. Clips are not
        // sorted here, so the comparison with drawnBoxes() holds only while getAllClips() gives
        // them from left to right.
        const TimelineGeometry& geometry = controller().timelineViewController()->geometry();
        QStringList boxes;
        for (const std::shared_ptr<CommonTrack>& track : timeline().allTrack()) {
            for (const std::shared_ptr<CommonClip>& clip : track->getAllClips()) {
                const QRect frame = geometry.clipViewFrameByClip(*clip, track->trackType());
                boxes << QStringLiteral("%1: %2 %3+%4")
                             .arg(toStored(track->trackType()))
                             .arg(toStored(clip->clipType()))
                             .arg(frame.x())
                             .arg(frame.width());
            }
        }
        return boxes;
    }
    // The preview reports the timeline's player at `ms`.
    static void postPosition(qint64 ms) { notice::PlayerPosDidChanged.post({}, {ms, 0, StreamKind::Timeline}); }
    // This is the time held by the player sync. The ruler keeps a time of its own, so a test has
    // to check both.
    static qint64 playheadTime() { return controller().timelineViewController()->playerSync().currentVernierTime(); }

    // The directory and all it holds are deleted with the fixture object.
    QTemporaryDir folder;
    // One entry for each answer, in order, so a missing answer and a doubled one both show.
    QList<bool> replies;
};

TEST_F(DocumentWindowTest, ThePromptIsASheetWithSaveOnEnterAndCancelOnEscape)
{
    EXPECT_EQ(window().windowTitle(), title("Untitled"));
    placeRealClip("red");
    // The window's flag and the document's flag are checked apart, since the prompt below depends
    // on the project counting as edited.
    ASSERT_TRUE(window().isWindowModified());
    ASSERT_TRUE(document().isEdited());

    controller().clickNewDocument();
    QMessageBox* prompt = sheets().savePrompt();
    ASSERT_NE(prompt, nullptr);
    // The prompt must be the sheet attached to the main window, not merely some visible message
    // box.
    EXPECT_EQ(sheet(), prompt);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->windowModality(), Qt::WindowModal);
    EXPECT_EQ(prompt->text(), "Do you want to save the changes to the current project before creating a new one?");
    EXPECT_EQ(prompt->informativeText(), "Your changes will be lost if you don't save them.");
    EXPECT_NE(buttonTitled(prompt, "Don't Save"), nullptr);
    EXPECT_EQ(prompt->defaultButton(), buttonTitled(prompt, "Save"));

    // Escape is Cancel: nothing happens.
    QTest::keyClick(prompt, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !prompt || !prompt->isVisible(); }));
    EXPECT_GT(timeline().timelineLength(), 0);
    // Cancel also has to forget the action that was waiting, or it could still run after some
    // later save.
    EXPECT_EQ(document().pendingAction(), ProjectDocument::PendingAction::None);
    EXPECT_TRUE(window().isWindowModified());

    // Enter is Save: a never-saved project asks where, then the new project follows.
    controller().clickNewDocument();
    prompt = sheets().savePrompt();
    ASSERT_NE(prompt, nullptr);
    QTest::keyClick(prompt, Qt::Key_Return);
    // The panel comes up only after the prompt has been answered, so the test waits for it to be
    // visible before typing.
    ASSERT_TRUE(waitUntil([] { return sheets().panel() && sheets().panel()->isVisible(); }));
    EXPECT_EQ(sheet(), sheets().panel());
    EXPECT_EQ(sheets().panel()->directory().absolutePath(), QDir(folder.path()).absolutePath());
    typeIntoPanel("First Cut");
    const QString saved = folder.filePath("First Cut.dvproj");
    // The timeline is emptied by the new project, which runs after the save. Waiting for length 0
    // therefore covers the save too, and the file can be checked straight away.
    ASSERT_TRUE(waitUntil([] { return timeline().timelineLength() == 0; }));
    EXPECT_TRUE(QFileInfo(saved).isFile());
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(RecentProjects::paths().value(0), saved);
    EXPECT_EQ(window().windowTitle(), title("Untitled"));
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_EQ(window().timelineLengthLabel()->text(), "Total Time:00:00:00:00");
}

TEST_F(DocumentWindowTest, DontSaveRunsTheActionAndACancelledSaveAsPanelLeavesItUnrun)
{
    placeRealClip("red");
    controller().clickNewDocument();
    ASSERT_NE(sheets().savePrompt(), nullptr);
    QTest::mouseClick(buttonTitled(sheets().savePrompt(), "Save"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return sheets().panel() && sheets().panel()->isVisible(); }));
    QTest::keyClick(sheets().panel(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !sheets().panel(); }));
    EXPECT_GT(timeline().timelineLength(), 0) << "the new project waits for a save that never came";
    // Closing the panel without a name counts as cancelling the whole request, so the pending New
    // is dropped just as with Escape on the prompt.
    EXPECT_EQ(document().pendingAction(), ProjectDocument::PendingAction::None);
    EXPECT_TRUE(window().isWindowModified());

    controller().clickNewDocument();
    QTest::mouseClick(buttonTitled(sheets().savePrompt(), "Don't Save"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return timeline().timelineLength() == 0; }));
    EXPECT_FALSE(window().isWindowModified());
    // Files and folders are both listed, because a document can be either. Nothing may have been
    // written by the cancelled save or by Don't Save; the copied movie does not match the filter.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.dvproj"}, QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(DocumentWindowTest, ARealProjectSavedThroughThePanelOpensAgainBehindTheImportSheet)
{
    placeRealClip("red");
    placeRealClip("blue", 1000);
    controller().clickSaveDocument();  // never saved: Save As
    typeIntoPanel("Trip");
    const QString saved = folder.filePath("Trip.dvproj");
    ASSERT_TRUE(waitUntil([&] { return document().projectPath() == saved; }));
    // The snapshot is taken while the saved project is still loaded, to be compared with what the
    // reopened file gives.
    const SavedProject before(timeline());
    EXPECT_EQ(window().windowTitle(), title("Trip"));
    EXPECT_FALSE(window().isWindowModified());

    const QStringList drawnBefore = drawnBoxes();
    // The count is checked first, since two empty lists would also be equal.
    EXPECT_EQ(drawnBefore.size(), 2);
    EXPECT_EQ(drawnBefore, modelBoxes());

    controller().clickNewDocument();  // not edited: no prompt
    EXPECT_EQ(sheets().savePrompt(), nullptr);
    // No wait is needed: with nothing to ask, the new project is made before the click call
    // returns.
    ASSERT_EQ(timeline().timelineLength(), 0);
    EXPECT_EQ(drawnBoxes(), QStringList()) << "the new project's timeline is drawn empty";

    // The Open panel starts in this folder, which may not exist yet on the machine running the
    // test.
    ASSERT_TRUE(QDir().mkpath(MoviesProductFolder()));
    controller().clickOpenDocument();
    DocumentPanel* panel = sheets().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "Open");
    EXPECT_EQ(panel->directory().absolutePath(), QDir(MoviesProductFolder()).absolutePath());
    // The full path is typed because this panel does not start in the test's folder.
    typeIntoPanel(saved);
    // The read is still going on when the panel has been answered, and the import sheet covers the
    // window meanwhile.
    EXPECT_TRUE(sheets().isOpening());
    EXPECT_EQ(WindowSheet::attachedSheet(&window()), sheets().importSheet());
    waitForOpen();
    // The sheet object is still there after the open; it is hidden, not destroyed.
    EXPECT_FALSE(sheets().importSheet()->isVisible());
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_EQ(document().projectPath(), saved);
    EXPECT_EQ(window().windowTitle(), title("Trip"));
    EXPECT_FALSE(window().isWindowModified());
    // Two clips of 1000 ms end to end give 2000 ms, shown as two seconds.
    EXPECT_EQ(window().timelineLengthLabel()->text(), "Total Time:00:00:02:00");
    EXPECT_EQ(sheets().alert(), nullptr) << "every medium is there";
    EXPECT_EQ(drawnBoxes(), drawnBefore) << "the opened project's clips are drawn";
    // The preview took the timeline without its wait: its player built the graph while the
    // views were made, and shows the first clip.
    const PlayerViewController& preview = *controller().playerViewController();
    EXPECT_FALSE(preview.hasPendingResource());
    EXPECT_EQ(preview.currentPlayResourceType(), StreamKind::Timeline);
    const auto* surface = preview.playerView()->findChild<playback::PlayerSurface*>();
    ASSERT_NE(surface, nullptr);
    // Pictures reach the surface some time after the open, hence the wait. The centre is sampled
    // and compared loosely, as encoded video does not give back the exact colour. Red is expected
    // because that clip starts at 0.
    EXPECT_TRUE(
        waitUntil([&] { return rendertest::near(rendertest::colourAt(surface->picture(), 0.5, 0.5), Qt::red); }));
}

TEST_F(DocumentWindowTest, WhileAProjectOpensThePlayersPositionIsNotFollowed)
{
    placeRealClip("red");
    placeRealClip("blue", 1000);
    controller().clickSaveAsDocument();
    typeIntoPanel("Walk");
    const QString saved = folder.filePath("Walk.dvproj");
    ASSERT_TRUE(waitUntil([&] { return document().projectPath() == saved; }));
    const TQTimeView& timeDisplay = *window().playerRevealTime();
    const ScaleAndVernierView& ruler = *controller().timelineViewController()->scaleAndVernierView();
    {
        // The project's lock keeps the read from ending while the old player still reports.
        const auto reading = static_cast<engine::Program*>(timeline().program())->lock();
        controller().openDocumentWithPath(saved);
        ASSERT_TRUE(sheets().isOpening());
        // The position lies inside the saved project, so a display that still followed the player
        // would jump to 1000 rather than stay at 0.
        postPosition(1000);
        // Handling that was put off to the event loop gets its chance here; without this the zeros
        // below would prove less.
        QCoreApplication::processEvents();
        // The open must still be running at this point, or the zeros below would not have been
        // read during it.
        EXPECT_TRUE(sheets().isOpening());
        EXPECT_EQ(timeDisplay.time(), 0);
        EXPECT_EQ(playheadTime(), 0);
        EXPECT_EQ(ruler.vernierTime(), 0);
    }
    // The lock was released at the end of the block above. Waiting while it was held would keep
    // the read from ending until the limit ran out.
    waitForOpen();
    const PlayerViewController& preview = *controller().playerViewController();
    ASSERT_TRUE(waitUntil(
        [&] { return preview.currentPlayResourceType() == StreamKind::Timeline && !preview.hasPendingResource(); }));
    // Events still queued from the open are run first, so that they do not mix with the position
    // posted next.
    QTest::qWait(100);
    postPosition(1000);
    // The time display must follow within the post itself, while the playhead and the ruler are
    // given time to catch up.
    EXPECT_EQ(timeDisplay.time(), 1000) << "the position is followed again once the project is open";
    EXPECT_TRUE(waitUntil([] { return playheadTime() == 1000; }));
    EXPECT_TRUE(waitUntil([&] { return ruler.vernierTime() == 1000; }));
}

TEST_F(DocumentWindowTest, AnOlderDocumentFolderOpensFromThePanelLikeAFile)
{
    placeRealClip("red");
    const QString old = folder.filePath("Old.dvproj");
    // Making the folder beforehand is what produces the folder form: the saver then puts
    // project.xml inside it instead of writing a single file.
    ASSERT_TRUE(QDir().mkdir(old));
    ASSERT_EQ(DocumentSaver(timeline()).save(old), DocumentSaver::Result::Saved);
    const SavedProject before(timeline());
    // The saver was called directly, past the window's document, so the project still counts as
    // edited and the prompt appears.
    controller().clickNewDocument();
    QTest::mouseClick(buttonTitled(sheets().savePrompt(), "Don't Save"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return timeline().timelineLength() == 0; }));

    controller().clickOpenDocument();
    typeIntoPanel(old);  // the folder is not entered: it is the document
    waitForOpen();
    EXPECT_EQ(document().projectPath(), old);
    EXPECT_EQ(window().windowTitle(), title("Old"));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_TRUE(QFileInfo(old + "/project.xml").isFile()) << "opening changes nothing";
}

// No window is needed, as the choice is worked out from a path alone. The files hold just "x",
// which shows that their content plays no part.
TEST(DocumentPanelChoice, AProjectFileInsideAnOlderDocumentFolderStandsForTheFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(testsupport::writeFile(folder.filePath("Old.dvproj/project.xml"), "x"));
    ASSERT_TRUE(testsupport::writeFile(folder.filePath("Plain/project.xml"), "x"));
    ASSERT_TRUE(testsupport::writeFile(folder.filePath("New.dvproj"), "x"));
    // A project.xml inside a folder ending in .dvproj is turned into that folder. The same file
    // inside "Plain" stays as chosen, and so does a path that already names the document, whether
    // folder or file.
    const std::pair<QString, QString> cases[] = {
        {folder.filePath("Old.dvproj/project.xml"), folder.filePath("Old.dvproj")},
        {folder.filePath("Old.dvproj"), folder.filePath("Old.dvproj")},
        {folder.filePath("Plain/project.xml"), folder.filePath("Plain/project.xml")},
        {folder.filePath("New.dvproj"), folder.filePath("New.dvproj")},
    };
    for (const auto& [chosen, document] : cases)
        EXPECT_EQ(DocumentPanel::documentOf(chosen), document) << chosen.toStdString();
}

TEST_F(DocumentWindowTest, SavingOverAnExistingDocumentAsksFirst)
{
    const QString saved = folder.filePath("Take.dvproj");
    const QByteArray first = saveRedProjectAs("Take");
    ASSERT_FALSE(first.isEmpty());

    placeRealClip("blue", 1000);
    controller().clickSaveAsDocument();
    // The bare name already collides with Take.dvproj, so the ending is added before the check for
    // an existing file.
    typeIntoPanel("Take");
    QMessageBox* replace = sheets().panel()->replacePrompt();
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->text().contains("Take"));
    // The key goes to the question and not to the panel, so only the question is closed.
    QTest::keyClick(replace, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheets().panel()->replacePrompt(); }));
    EXPECT_TRUE(sheets().panel()->isVisible()) << "the panel stays for another name";
    EXPECT_EQ(testsupport::readFile(saved), first);

    // This time the ending is typed as well. It must not be added twice, which the listing at the
    // end of the test confirms.
    typeIntoPanel("Take.dvproj");
    replace = sheets().panel()->replacePrompt();
    ASSERT_NE(replace, nullptr);
    QTest::mouseClick(buttonTitled(replace, "Replace"), Qt::LeftButton);
    // The path cannot show the end of this save because it is the same before and after, so the
    // cleared modified flag is used instead.
    ASSERT_TRUE(waitUntil([&] { return !window().isWindowModified(); }));
    EXPECT_NE(testsupport::readFile(saved), first);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.dvproj"}, QDir::Files), QStringList{"Take.dvproj"});
}

// A read-only project is never replaced: Save shows the Save As panel, and saving over the
// read-only file there shows why it failed, the project's edits kept.
TEST_F(DocumentWindowTest, SaveOnAReadOnlyProjectAsksWhereAndSavingOverItSaysItIsReadOnly)
{
    const QString saved = folder.filePath("Take.dvproj");
    const QByteArray first = saveRedProjectAs("Take");
    ASSERT_FALSE(first.isEmpty());
    // Mode 0444 takes the write permission from everyone, the owner included. encodeName gives the
    // path in the form the system call expects.
    ASSERT_EQ(::chmod(QFile::encodeName(saved).constData(), 0444), 0);

    placeRealClip("blue", 1000);
    controller().clickSaveDocument();
    ASSERT_TRUE(waitUntil([] { return sheets().panel() && sheets().panel()->isVisible(); }));
    EXPECT_EQ(sheet(), sheets().panel());
    typeIntoPanel("Take");
    QMessageBox* replace = sheets().panel()->replacePrompt();
    ASSERT_NE(replace, nullptr);
    // Agreeing to replace the file does not lift its protection: the save is tried, fails and
    // reports through the alert.
    QTest::mouseClick(buttonTitled(replace, "Replace"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return sheets().alert() != nullptr; }));
    InfoAlertController* alert = sheets().alert();
    EXPECT_EQ(alert->txtMessage()->text(),
              "The project is read-only, so it was not changed. Please save it under another name.");
    EXPECT_EQ(alert->txtInformative()->text(), "The project file \u201c" + saved + "\u201d is read-only.");
    QTest::keyClick(alert, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return !sheets().alert(); }));
    // A failed save must leave the project edited and under its old name, so that the user can
    // still save it elsewhere.
    EXPECT_TRUE(window().isWindowModified());
    EXPECT_EQ(window().windowTitle(), title("Take"));
    EXPECT_EQ(testsupport::readFile(saved), first);
}

TEST_F(DocumentWindowTest, MissingMediaAlertListsTheFilesContinueAdoptsCancelEmpties)
{
    const QString red = placeRealClip("red");
    controller().clickSaveAsDocument();
    typeIntoPanel("Lost");
    const QString saved = folder.filePath("Lost.dvproj");
    ASSERT_TRUE(waitUntil([&] { return document().projectPath() == saved; }));
    // Only the test's copy is removed, after the save, so the document names a file that is no
    // longer there.
    ASSERT_TRUE(QFile::remove(red));
    const QString file = saved;
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(12, 0));

    // Cancel has to come first: it leaves the file as it was, so the second round opens the same
    // document. Continue writes it again.
    for (bool continueOpening : {false, true}) {
        SCOPED_TRACE(continueOpening ? "Continue" : "Cancel");
        // No prompt appears in either round: the project has just been saved in the first, and is
        // empty and untitled in the second.
        controller().clickNewDocument();
        {
            QFile document(file);
            // ReadWrite opens the file without emptying it, and setFileTime needs an open file.
            // The block closes it again before the project is opened.
            ASSERT_TRUE(document.open(QIODevice::ReadWrite));
            ASSERT_TRUE(document.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        controller().openDocumentWithPath(saved);
        waitForOpen();
        InfoAlertController* alert = sheets().alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(sheet(), alert);
        EXPECT_EQ(alert->txtMessage()->text(), "Some media files of this project cannot be found. Their clips show "
                                               "black pictures and silence until the files are back in their places.");
        EXPECT_TRUE(alert->textvDetails()->toPlainText().contains(red));
        EXPECT_EQ(alert->btnFirst()->text(), "Continue");
        EXPECT_EQ(alert->btnSecond()->text(), "Cancel");
        QTest::mouseClick(continueOpening ? alert->btnFirst() : alert->btnSecond(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return !sheets().alert(); }));
        // The time is read once the alert has gone, so the save made by Continue must be finished
        // by then.
        const QDateTime written = QFileInfo(file).lastModified();
        if (continueOpening) {
            EXPECT_EQ(document().projectPath(), saved);
            EXPECT_EQ(window().windowTitle(), title("Lost"));
            EXPECT_GT(timeline().timelineLength(), 0);
            EXPECT_GT(written, longAgo) << "Continue saves the document as it was opened";
            EXPECT_FALSE(window().isWindowModified());
        } else {
            EXPECT_TRUE(document().projectPath().isEmpty());
            EXPECT_EQ(window().windowTitle(), title("Untitled"));
            EXPECT_EQ(timeline().timelineLength(), 0);
            EXPECT_EQ(written, longAgo) << "Cancel leaves the document alone";
        }
    }
}

TEST_F(DocumentWindowTest, AFailedOpenAlertsWithTheReasonAndKeepsTheDocument)
{
    placeRealClip("red");
    controller().clickSaveAsDocument();
    typeIntoPanel("Good");
    const QString good = folder.filePath("Good.dvproj");
    ASSERT_TRUE(waitUntil([&] { return document().projectPath() == good; }));
    const SavedProject before(timeline());
    // The XML breaks off inside a tag, so the reader meets a damaged document inside a proper
    // folder.
    ASSERT_TRUE(
        testsupport::writeFile(folder.filePath("Damaged.dvproj/project.xml"), "<project version=\"3\"><tracks"));
    ASSERT_TRUE(testsupport::writeFile(folder.filePath("Empty.dvproj"), QByteArray()));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("Holiday photos")));
    // Opening a pipe for reading normally blocks until someone writes to it. The kind of file must
    // therefore be found out before any read, or this case would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("Pipe.dvproj")).constData(), 0600), 0);

    struct Case {
        const char* name;
        const char* reason;
    };
    // Gone.dvproj is the one name that is deliberately never created.
    const std::vector<Case> cases = {
        {"Damaged.dvproj", "is not a project file, or it is damaged"},
        {"Gone.dvproj", "does not exist"},
        {"Holiday photos", "holds no project"},
        {"Empty.dvproj", "is empty"},
        {"Pipe.dvproj", "is neither a project file nor a project folder"},
    };
    // Each case starts from what the failure before it left behind, so the good project has to
    // survive all of them in a row.
    for (const Case& opened : cases) {
        SCOPED_TRACE(opened.name);
        controller().openDocumentWithPath(folder.filePath(opened.name));
        waitForOpen();
        InfoAlertController* alert = sheets().alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->txtMessage()->text(), "The project could not be opened.");
        EXPECT_TRUE(alert->txtInformative()->text().contains(opened.reason))
            << alert->txtInformative()->text().toStdString();
        EXPECT_TRUE(alert->txtInformative()->text().contains(opened.name));
        QTest::keyClick(alert, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return !sheets().alert(); }));
        EXPECT_EQ(document().projectPath(), good);
        EXPECT_EQ(window().windowTitle(), title("Good"));
        EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    }
}

// A file read whole that the model cannot hold (two picture-in-picture tracks on one level,
// which no mending orders) leaves the project emptied: the window then holds an untitled
// project, so that neither Save nor Save As writes the empty project over the document that
// was open before, nor over the file that failed.
TEST_F(DocumentWindowTest, AnOpenTheModelCannotHoldLeavesAnUntitledProjectAndTheFilesAsTheyWere)
{
    placeRealClip("red");
    controller().clickSaveAsDocument();
    typeIntoPanel("Good");
    const QString good = folder.filePath("Good.dvproj");
    ASSERT_TRUE(waitUntil([&] { return document().projectPath() == good; }));
    const QByteArray goodBytes = testsupport::readFile(good);
    const QByteArray pipTrack = "<track kind=\"4\" level=\"2\" thumbnail-width=\"64\" thumbnail-height=\"48\"/>";
    // The edit below rests on the exact text the saver writes for an empty track. If that text
    // changes, the test stops here instead of opening an unaltered file.
    ASSERT_TRUE(goodBytes.contains(pipTrack));
    const QByteArray pipClip =
        "<clip kind=\"6\" resource=\"r1\" position=\"0\" source-start=\"0\" source-end=\"1000\" "
        "original-duration=\"1000\" speed=\"1\" thumbnail-width=\"80\" thumbnail-height=\"60\"/>";
    // The closing "/>" becomes ">", the clip and "</track>". The replacement works on a copy,
    // because replace() changes the array it is called on and the original text is needed again
    // below.
    const QByteArray filledPIPTrack = QByteArray(pipTrack).replace("/>", ">" + pipClip + "</track>");
    const QString hostile = folder.filePath("Same level.dvproj/project.xml");
    // The one empty track becomes two filled ones, both with level 2. The rest is the good
    // project's own text, so the clash of levels is what makes the open fail.
    const QByteArray hostileBytes = QByteArray(goodBytes).replace(pipTrack, filledPIPTrack + filledPIPTrack);
    ASSERT_TRUE(testsupport::writeFile(hostile, hostileBytes));

    placeRealClip("blue", 1000);  // edited: the open asks first
    // The path handed over is the folder "Same level.dvproj", not the project.xml inside it.
    controller().openDocumentWithPath(QFileInfo(hostile).path());
    ASSERT_NE(sheets().savePrompt(), nullptr);
    QTest::mouseClick(buttonTitled(sheets().savePrompt(), "Don't Save"), Qt::LeftButton);
    waitForOpen();
    InfoAlertController* alert = sheets().alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->txtMessage()->text(), "The project could not be opened.");
    EXPECT_TRUE(alert->txtInformative()->text().contains("is damaged: picture-in-picture track"))
        << alert->txtInformative()->text().toStdString();
    QTest::keyClick(alert, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return !sheets().alert(); }));
    // With no path left, a later Save has no file to write to, which the loop below relies on.
    EXPECT_TRUE(document().projectPath().isEmpty());
    EXPECT_EQ(window().windowTitle(), title("Untitled"));
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_EQ(timeline().timelineLength(), 0);

    // Save and Save As both ask where; nothing is written until a place is chosen.
    for (const auto save : {&MainWndController::clickSaveDocument, &MainWndController::clickSaveAsDocument}) {
        (controller().*save)();
        ASSERT_TRUE(waitUntil([] { return sheets().panel() && sheets().panel()->isVisible(); }));
        QTest::keyClick(sheets().panel(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !sheets().panel(); }));
    }
    EXPECT_EQ(testsupport::readFile(good), goodBytes);
    EXPECT_EQ(testsupport::readFile(hostile), hostileBytes);
    // Listing folders as well as files would reveal a stray document of either form. QDir sorts by
    // name by default, so the expected order is fixed.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.dvproj"}, QDir::Dirs | QDir::Files),
              (QStringList{"Good.dvproj", "Same level.dvproj"}));
}

// Someone put a link to another file in the saved project's place: Save asks first, a sheet
// naming the document and the file it leads to now. Escape cancels and writes nothing; Enter
// chooses Save As, whose panel saves the project under another name.
TEST_F(DocumentWindowTest, WhenTheProjectsNameLeadsToAnotherFileSaveAsksAndEnterChoosesSaveAs)
{
    const QString saved = folder.filePath("Take.dvproj"), notes = folder.filePath("notes.txt");
    ASSERT_FALSE(saveRedProjectAs("Take").isEmpty());
    ASSERT_TRUE(testsupport::writeFile(notes, "my notes"));
    // The saved file must go first, since a link cannot be made over an existing name. The link
    // takes the project's name and leads to the notes.
    ASSERT_TRUE(QFile::remove(saved) && QFile::link(notes, saved));
    placeRealClip("blue", 1000);
    // The document is named by its own path, but the target by its canonical one, because the
    // temporary folder may itself be reached through a link.
    const QString question = "\u201c" + saved
                             + "\u201d now leads to another file than the one this project was opened "
                               "from or last saved to: \u201c"
                             + QFileInfo(notes).canonicalFilePath()
                             + "\u201d. Do you want to replace that file with the project?";
    // Escape comes first because it leaves everything unchanged, so the same question is asked
    // again. Return comes last because it leaves the Save As panel open for the steps after the
    // loop.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        controller().clickSaveDocument();
        QMessageBox* prompt = sheets().otherFilePrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(sheet(), prompt);
        // Plain strings are compared so that a failure prints the text in readable form.
        EXPECT_EQ(prompt->text().toStdString(), question.toStdString());
        EXPECT_NE(buttonTitled(prompt, "Replace"), nullptr);
        QTest::keyClick(prompt, key);
        ASSERT_TRUE(waitUntil([] { return !sheets().otherFilePrompt(); }));
        EXPECT_EQ(testsupport::readFile(notes), "my notes");
    }
    EXPECT_TRUE(window().isWindowModified());
    ASSERT_TRUE(waitUntil([] { return sheets().panel() && sheets().panel()->isVisible(); }));
    typeIntoPanel("Take 2");
    ASSERT_TRUE(waitUntil([&] { return document().projectPath() == folder.filePath("Take 2.dvproj"); }));
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_EQ(testsupport::readFile(notes), "my notes");
    // The link must still be a link: saving under another name neither follows it nor replaces it.
    EXPECT_TRUE(QFileInfo(saved).isSymLink());
}

TEST_F(DocumentWindowTest, TheCloseBoxAsksAndAWaitingQuitIsAnswered)
{
    placeRealClip("red");
    // This marks a quit as waiting for the outcome of the save question, so the prompt's answer
    // also has to answer the quit.
    controller().setQuitAppAfterSaveProject(true);
    // The close is refused for now and the prompt put up instead; the window closes later, if the
    // answer allows it.
    EXPECT_FALSE(window().close());
    ASSERT_NE(sheets().savePrompt(), nullptr);
    EXPECT_EQ(sheets().savePrompt()->text(), "Do you want to save the changes to the current project before closing?");
    QTest::keyClick(sheets().savePrompt(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !sheets().savePrompt(); }));
    // Cancel answers the quit once, with false, and clears the flag, so the next close is an
    // ordinary one.
    EXPECT_EQ(replies, QList<bool>{false});
    EXPECT_FALSE(controller().quitAppAfterSaveProject());
    EXPECT_TRUE(window().isVisible());

    EXPECT_FALSE(window().close());
    QTest::mouseClick(buttonTitled(sheets().savePrompt(), "Don't Save"), Qt::LeftButton);
    // The window closes once the prompt has been answered, without a second call to close().
    ASSERT_TRUE(waitUntil([] { return !window().isVisible(); }));
    EXPECT_EQ(replies, QList<bool>{false}) << "a close without a quit answers nothing";
    EXPECT_FALSE(window().isWindowModified());
}

}  // namespace
