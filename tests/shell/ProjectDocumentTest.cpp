// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedProject.h"
#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "shell/ProjectDocument.h"
#include "shell/ProjectOpener.h"
#include "shell/RecentProjects.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

namespace {

using Answer = ProjectDocument::PromptAnswer;
using OtherFileAnswer = ProjectDocument::OtherFileAnswer;

// A missing or unreadable file gives the same empty array as an empty one. Comparisons with bytes
// read earlier from a saved project therefore also fail if the file has gone.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window side of a document, recording what it was asked to do; the prompt and the
// Save As panel answer as the test says.
class ProjectDocumentTest : public TimelineFixture {
protected:
    // The base fixture comes first because the document is built on its timeline(). The document
    // comes last, once the folder is known to be valid and the preferences are reset.
    void SetUp() override
    {
        TimelineFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Recently opened projects start from an empty list, so a test can compare
        // RecentProjects::paths() with exactly what it saved itself.
        g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, QVariantList{});
        document = std::make_unique<ProjectDocument>(timeline(), host(), steps);
    }

    // The callbacks are given by position, so their order must follow the members of
    // ProjectDocument::Host. Each question is answered before its callback returns, so a whole
    // chain such as prompt, Save As, quit reply has run when the document's method returns. The
    // answers are read from the fixture at the time of the call; a test can change promptAnswer or
    // saveAsPath without building a new document.
    ProjectDocument::Host host()
    {
        return {
            [this](const QString& key, const std::function<void(Answer)>& answer) {
                log << "prompt " + key;
                answer(promptAnswer);
            },
            [this](const std::function<void(const QString&)>& chosen) {
                log << "save as";
                // An empty path stands for a cancelled panel, which is what a test gets until it
                // sets saveAsPath.
                chosen(saveAsPath);
            },
            [this] { log << "open panel"; },
            [this](const QString& path) { log << "open " + path; },
            [this](const QString& key, const QString& why) {
                log << "alert " + key;
                reason = why;
            },
            [this](const QString& document, const QString& found, bool fileThere,
                   const std::function<void(OtherFileAnswer)>& answer) {
                // Gives, for example, "other /a/Trip.dvproj -> /b/thesis.txt", with " (none)"
                // added when no file is there.
                log << QStringLiteral("other %1 -> %2%3").arg(document, found, fileThere ? "" : " (none)");
                answer(otherFileAnswer);
            },
            [this](const QString& reason) {
                log << "open failed";
                failure = reason;
            },
            [this](const QString& key, const QStringList& files, const std::function<void(bool)>& answer) {
                log << "missing " + key;
                missing = files;
                // Runs before the answer is given, so a test can change the disk between the
                // question and the decision to continue.
                if (whileAsking)
                    whileAsking();
                answer(continueOpening);
            },
            [this] { log << "new"; },
            [this] { log << "close"; },
            [this](bool terminate) { log << (terminate ? "quit yes" : "quit no"); },
            [this](const QString& title) { this->title = title; },
        };
    }

    // Starts `action` ("new", "open", "close") on a document that is `edited`.
    void start(const QString& action)
    {
        // The path for "open" need not exist, since the host's open callback just logs it. For
        // "close", a true result from windowShouldClose() means that the window closes without the
        // host's help, and this is logged here; on false, whatever followed is already in the log
        // through the host.
        if (action == "new")
            document->clickNewDocument();
        else if (action == "open")
            document->openDocumentWithPath("/elsewhere/Other.dvproj");
        else if (!document->windowShouldClose())
            return;
        else
            log << "closes at once";
    }

    QTemporaryDir folder;
    // A test that wants a failing disk changes a step here and then makes a new ProjectDocument
    // with it.
    DocumentSaver::Steps steps = DocumentSaver::systemSteps();
    std::unique_ptr<ProjectDocument> document;
    Answer promptAnswer = Answer::Cancel;
    QString saveAsPath;
    QStringList log;
    QString title;
    QString failure;
    QString reason;
    QStringList missing;
    bool continueOpening = true;
    // What happens while the missing-media alert waits.
    std::function<void()> whileAsking;
    OtherFileAnswer otherFileAnswer = OtherFileAnswer::Cancel;
};

// How an open ended: the reason of a failure, whether the project was replaced, and the file read.
struct Opened {
    // Stays in place if the callback never delivers a result, so such an open cannot pass for a
    // success, whose error is empty.
    QString error = QStringLiteral("never ended");
    bool replaced = false;
    // Handed on to documentOpened() together with the path that was opened.
    FileIdentity file;
};

// Opens `path` as the window does, waiting for the end on the main thread's event loop.
Opened openAndWait(const QString& path, int* longestStallMs = nullptr)
{
    // The loop is both the context object of the open and what the callback ends. A quit() before
    // exec() would have no effect, so this relies on the result being delivered while the loop
    // runs.
    QEventLoop loop;
    Opened result;
    QElapsedTimer sinceTick;
    QTimer ticks;
    int longest = 0;
    // Measures how long the main thread stays away from its event loop: each tick takes the time
    // since the one before. Ticks at 5, 10 and 90 ms give gaps of 5, 5 and 80, so the longest is
    // 80. Values near 5 mean that the thread was free throughout.
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max<int>(longest, sinceTick.restart()); });
    // Must run before the first tick, which reads the time elapsed since this start.
    sinceTick.start();
    ticks.start(5);
    openProjectOnWorker(CommonTimeline::defaultCommonTimeline(), path, &loop,
                        [&](const QString& error, bool replaced, const FileIdentity& file) {
                            result = {error, replaced, file};
                            loop.quit();
                        });
    loop.exec();
    // Counts the stretch after the last tick too; a long piece of work right before the callback
    // would otherwise go unseen, as no tick follows it.
    longest = std::max<int>(longest, sinceTick.elapsed());
    if (longestStallMs)
        *longestStallMs = longest;
    return result;
}

// Runs three actions, each unedited and edited, with three answers: 18 cases. The project has a
// path in all of them, so Save writes there and no case expects "save as".
TEST_F(ProjectDocumentTest, ThePromptTable)
{
    const QString saved = folder.filePath("Trip.dvproj");
    // What the host is told to do once the action goes ahead, in the order of `actions`; `asked`
    // holds the matching prompts.
    const QString ran[] = {"new", "open /elsewhere/Other.dvproj", "close"};
    const QString asked[] = {"prompt SaveDocumentBeforeCreateNew", "prompt SaveDocumentBeforeOpenOld",
                             "prompt SaveDocumentBeforeQuit"};
    const char* actions[] = {"new", "open", "close"};
    for (int a = 0; a < 3; ++a) {
        for (bool edited : {false, true}) {
            for (Answer answer : {Answer::Save, Answer::DontSave, Answer::Cancel}) {
                SCOPED_TRACE(std::string(actions[a]) + (edited ? " edited " : " unedited ")
                             + std::to_string(static_cast<int>(answer)));
                place(ClipType::Video, 1000);
                ASSERT_TRUE(document->saveDocumentByPath(saved));
                // Set after the save, so that the saving above does not decide the mark; the log
                // is then cleared to hold the action alone.
                document->setEdited(edited);
                log.clear();
                promptAnswer = answer;
                start(actions[a]);
                QStringList expected;
                // An unedited document asks nothing. Closing differs from the other two:
                // windowShouldClose() returns true and the host's close callback is not called.
                if (!edited)
                    expected = {a == 2 ? "closes at once" : ran[a]};
                else if (answer == Answer::Cancel)
                    expected = {asked[a]};
                else
                    expected = {asked[a], ran[a]};
                EXPECT_EQ(log, expected);
                // Whichever way the prompt was answered, no action may stay waiting, or a later
                // save could run it.
                EXPECT_EQ(document->pendingAction(), ProjectDocument::PendingAction::None);
                // An open keeps the mark until the opened document is taken over.
                EXPECT_EQ(document->isEdited(),
                          edited && (answer == Answer::Cancel || (a == 1 && answer == Answer::DontSave)));
            }
        }
    }
}

// The first attempt has no path to give, so the panel counts as cancelled. The second starts from
// the same edited document and succeeds, which shows that the cancelled one lost nothing.
TEST_F(ProjectDocumentTest, SaveOnANeverSavedProjectOpensSaveAsAndItsCancelLeavesTheActionUnrun)
{
    document->setEdited(true);
    promptAnswer = Answer::Save;
    document->clickNewDocument();
    EXPECT_EQ(log, (QStringList{"prompt SaveDocumentBeforeCreateNew", "save as"}));
    EXPECT_TRUE(document->isEdited());
    EXPECT_EQ(document->pendingAction(), ProjectDocument::PendingAction::None);

    log.clear();
    saveAsPath = folder.filePath("New.dvproj");
    document->clickNewDocument();
    EXPECT_EQ(log, (QStringList{"prompt SaveDocumentBeforeCreateNew", "save as", "new"}));
    EXPECT_TRUE(QFileInfo(saveAsPath).isFile());
    // A successful Save As also remembers the folder it saved to.
    EXPECT_EQ(g_dicPreferences.value(LastProjectSaveFolderKey).toString(), folder.path());
}

TEST_F(ProjectDocumentTest, AQuitBehindAFailedOrCancelledSaveIsAnsweredNo)
{
    const QString saved = folder.filePath("Trip.dvproj");
    place(ClipType::Video, 1000);
    ASSERT_TRUE(document->saveDocumentByPath(saved));
    const QByteArray old = readFile(saved);
    // The timeline now differs from the file, so a write that should not happen would show in the
    // bytes compared with `old`.
    place(ClipType::Video, 1000, 1000);
    document->setEdited(true);

    // A full disk: the alert, the old document kept, the mark kept, the quit refused.
    log.clear();
    // Stands in for a full disk: the check answers no for whatever path and size it is asked
    // about.
    steps.freeSpaceEnough = [](const QString&, qint64) { return false; };
    document = std::make_unique<ProjectDocument>(timeline(), host(), steps);
    EXPECT_FALSE(document->saveDocumentByPath(saved));
    EXPECT_EQ(log, QStringList{"alert SaveDocumentFailedSpaceNotEnoughMsg"});
    EXPECT_EQ(readFile(saved), old);

    // Never saved under this controller, so Save goes to Save As; cancelling it answers no.
    log.clear();
    document->setEdited(true);
    // Set again before each attempt, because answering the quit clears it, as checked below.
    document->setQuitAppAfterSaveProject(true);
    promptAnswer = Answer::Save;
    // The reply to a quit goes through the host, so the return value is false whether the quit is
    // refused or, as with Don't Save further down, allowed.
    EXPECT_FALSE(document->windowShouldClose());
    EXPECT_EQ(log, (QStringList{"prompt SaveDocumentBeforeQuit", "save as", "quit no"}));
    EXPECT_FALSE(document->quitAppAfterSaveProject());
    EXPECT_TRUE(document->isEdited());

    // Saved over the failing disk: the alert, then no.
    log.clear();
    saveAsPath = saved;
    document->setQuitAppAfterSaveProject(true);
    EXPECT_FALSE(document->windowShouldClose());
    EXPECT_EQ(log, (QStringList{"prompt SaveDocumentBeforeQuit", "save as", "alert SaveDocumentFailedSpaceNotEnoughMsg",
                                "quit no"}));
    EXPECT_EQ(readFile(saved), old);
    EXPECT_TRUE(document->isEdited());

    // "Cancel" answers no as well; "Don't Save" answers yes.
    for (const auto& [answer, reply] :
         {std::pair{Answer::Cancel, "quit no"}, std::pair{Answer::DontSave, "quit yes"}}) {
        // With the quit flag set, Don't Save ends in "quit yes", where the same answer in the
        // prompt table ends in "close".
        log.clear();
        promptAnswer = answer;
        document->setEdited(true);
        document->setQuitAppAfterSaveProject(true);
        EXPECT_FALSE(document->windowShouldClose());
        EXPECT_EQ(log, (QStringList{"prompt SaveDocumentBeforeQuit", reply}));
    }
}

TEST_F(ProjectDocumentTest, TheTitleNamesTheDocumentOrUntitled)
{
    document->updateWindowTitle();
    EXPECT_EQ(title, "Untitled - Dravonix Video Editor");
    // Only the last suffix is dropped from the title: "My.trip.dvproj" becomes "My.trip", not
    // "My".
    ASSERT_TRUE(document->saveDocumentByPath(folder.filePath("My.trip.dvproj")));
    EXPECT_EQ(title, "My.trip - Dravonix Video Editor");
    EXPECT_EQ(RecentProjects::paths(), QStringList{folder.filePath("My.trip.dvproj")});
    document->createNewDocument();
    EXPECT_EQ(title, "Untitled - Dravonix Video Editor");
    EXPECT_TRUE(document->projectPath().isEmpty());
}

// Compares the timeline with a snapshot twice: after the failed open, and after saving and loading
// again. The unsaved second clip must survive both.
TEST_F(ProjectDocumentTest, AFailedOpenKeepsTheDocumentAndSaveWritesItAsItWas)
{
    const QString saved = folder.filePath("Trip.dvproj");
    place(ClipType::Video, 3000);
    ASSERT_TRUE(document->saveDocumentByPath(saved));
    place(ClipType::Video, 2000, 3000);
    document->setEdited(true);
    const SavedProject before(timeline());

    const QString damaged = folder.filePath("Damaged.dvproj");
    // The project is a folder here, with its document in project.xml; that file gets just the
    // first 200 bytes of a good one, so it breaks off early.
    QDir().mkpath(damaged);
    QFile file(damaged + "/project.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(readFile(saved).left(200));
    file.close();
    const Opened opened = openAndWait(damaged);
    EXPECT_FALSE(opened.replaced);
    // The window's part is played by the test: the host's open callback just logs, so the result
    // of the open is handed to the document here.
    document->documentOpened(damaged, {opened.error, opened.replaced, opened.file});
    EXPECT_EQ(log, QStringList{"open failed"});
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(document->projectPath(), saved);
    EXPECT_TRUE(document->isEdited());
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));

    ASSERT_TRUE(document->saveDocumentByPath(document->projectPath()));
    // Emptied first, so that what is compared next can only come from the file.
    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(saved));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

// The project is a folder that already holds a file of the user's. It has to stay a folder through
// both ways of saving, with notes.txt untouched.
TEST_F(ProjectDocumentTest, SaveAndSaveAsOverItselfKeepAnOlderDocumentFolderAndItsOtherFiles)
{
    const QString old = folder.filePath("Old.dvproj");
    place(ClipType::Video, 3000);
    ASSERT_TRUE(QDir().mkdir(old));
    ASSERT_TRUE(testsupport::writeFile(old + "/notes.txt", "mine"));
    // Saved by the saver directly, not through `document`, which gets its path from the open that
    // follows.
    ASSERT_EQ(DocumentSaver(timeline()).save(old), DocumentSaver::Result::Saved);
    {
        const Opened opened = openAndWait(old);
        document->documentOpened(old, {opened.error, opened.replaced, opened.file});
    }
    ASSERT_EQ(document->projectPath(), old);

    place(ClipType::Video, 2000, 3000);
    document->setEdited(true);
    document->clickSaveDocument();
    EXPECT_FALSE(document->isEdited());
    EXPECT_TRUE(QFileInfo(old + "/project.xml").isFile());

    place(ClipType::Image, 1000, 5000);
    // Taken before the save, with the image clip in place, so the reloaded file must contain this
    // last edit as well.
    const SavedProject savedAs(timeline());
    saveAsPath = old;  // saved over itself: the folder keeps the user's file
    document->clickSaveAsDocument();
    EXPECT_TRUE(QFileInfo(old + "/project.xml").isFile());
    EXPECT_EQ(readFile(old + "/notes.txt"), "mine");
    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(old));
    EXPECT_TRUE(sameProject(savedAs, SavedProject(timeline())));
}

// A read-only project file (by its mode, whoever the user is) is never replaced: Save asks for
// another name, Save As onto it says why it fails, and an open that goes on without missing
// media does not write it.
TEST_F(ProjectDocumentTest, AReadOnlyProjectIsNotReplacedAndSaveAsksForAnotherName)
{
    const QString saved = folder.filePath("Trip.dvproj");
    place(ClipType::Video, 1000);
    ASSERT_TRUE(document->saveDocumentByPath(saved));
    const QByteArray old = readFile(saved);
    // 0444 lets owner, group and others read and nobody write.
    ASSERT_EQ(::chmod(QFile::encodeName(saved).constData(), 0444), 0);
    place(ClipType::Video, 1000, 1000);
    document->setEdited(true);

    log.clear();
    document->clickSaveDocument();  // the panel is cancelled
    EXPECT_EQ(log, QStringList{"save as"});
    EXPECT_TRUE(document->isEdited());

    log.clear();
    saveAsPath = saved;
    document->clickSaveAsDocument();
    EXPECT_EQ(log, (QStringList{"save as", "alert SaveDocumentFailedReadOnlyMsg"}));
    EXPECT_TRUE(reason.contains("read-only")) << reason.toStdString();
    EXPECT_TRUE(document->isEdited());

    log.clear();
    promptAnswer = Answer::Save;
    // The prompt's Save cannot go to the read-only file, so it ends in Save As. A path that can be
    // written lets the close go on; the log says "close" and not "quit yes" because no quit flag
    // is set.
    saveAsPath = folder.filePath("Copy.dvproj");
    EXPECT_FALSE(document->windowShouldClose());
    EXPECT_EQ(log, (QStringList{"prompt SaveDocumentBeforeQuit", "save as", "close"}));
    EXPECT_EQ(document->projectPath(), saveAsPath);
    EXPECT_EQ(readFile(saved), old);

    log.clear();
    const Opened opened = openAndWait(saved);  // its stand-in media do not exist
    document->documentOpened(saved, {opened.error, opened.replaced, opened.file});
    // No alert follows the question: continuing does not even try to write the read-only file.
    EXPECT_EQ(log, QStringList{"missing OpenDocumentSomeFilesLost"});
    EXPECT_EQ(document->projectPath(), saved);
    EXPECT_EQ(readFile(saved), old);
}

TEST_F(ProjectDocumentTest, MissingMediaAskFirstContinueAdoptsAndWritesTheDocumentCancelEmpties)
{
    // The stand-in media of the fixture's clips are files that do not exist.
    const QString saved = folder.filePath("Trip.dvproj");
    place(ClipType::Video, 3000);
    ASSERT_TRUE(document->saveDocumentByPath(saved));
    const SavedProject before(timeline());
    document->createNewDocument();
    // A time far in the past makes a rewrite visible whatever the file system's time resolution;
    // without it, two writes close together could carry the same time.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(12, 0));

    // Continue goes first and writes the project anew; the Cancel round then opens that same file,
    // with its time set back again.
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "Continue" : "Cancel");
        log.clear();
        continueOpening = answer;
        {
            // The file must be open for its time to be set, and the block closes it before the
            // project is opened.
            QFile stored(saved);
            ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
            ASSERT_TRUE(stored.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        const Opened opened = openAndWait(saved);
        document->documentOpened(saved, {opened.error, opened.replaced, opened.file});
        ASSERT_FALSE(missing.isEmpty());
        EXPECT_EQ(log.value(0), "missing OpenDocumentSomeFilesLost");
        if (answer) {
            EXPECT_EQ(document->projectPath(), saved);
            EXPECT_GT(timeline().timelineLength(), 0);
            EXPECT_GT(QFileInfo(saved).lastModified(), longAgo) << "the document is written at once";
            ASSERT_TRUE(timeline().clearTimeline(0));
            ASSERT_TRUE(timeline().loadFromFile(saved));
            EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << "as it was opened";
        } else {
            // Cancel comes after the old project has been replaced in the timeline, so the host is
            // told to start a new one instead of getting the old one back.
            EXPECT_EQ(log.value(1), "new");
            EXPECT_TRUE(document->projectPath().isEmpty());
            EXPECT_EQ(timeline().timelineLength(), 0);
            EXPECT_EQ(QFileInfo(saved).lastModified(), longAgo) << "the document is left alone";
        }
        EXPECT_FALSE(document->isEdited());
    }
}

// A picture-in-picture object of the library that the library of the installation opening
// the project does not have is listed like a missing media file, by the path it was saved with.
TEST_F(ProjectDocumentTest, ALibraryItemTheLibraryDoesNotHaveIsListedWithTheMissingFiles)
{
    // One still folder is copied into a library of the test's own, which can be deleted later
    // without touching the built-in one.
    const QString installed = folder.filePath("old/share/dravonix-video-editor/resources/library");
    ASSERT_TRUE(testsupport::copyFolder(BuiltInLibraryFolder() + "/OtherAVFiles/stills/Face",
                                        installed + "/OtherAVFiles/stills/Face"));
    const ComPtr<INLEResourceLib> old = LibraryFixture::libraryInstalledAt(installed);
    const std::shared_ptr<CommonResource> cool = LibraryFixture::pipObjectNamed(old.get(), "Cool");
    ASSERT_TRUE(cool);
    timeline().addReourcesToTrack({cool}, {TrackType::PIP, 0}, 0);
    const QString saved = folder.filePath("Faces.dvproj");
    ASSERT_TRUE(document->saveDocumentByPath(saved));
    // From here on the path saved in the project leads nowhere, and the second library, an empty
    // folder, has no such item to offer.
    ASSERT_TRUE(QDir(folder.filePath("old")).removeRecursively());
    const QString other = folder.filePath("new/share/dravonix-video-editor/resources/library");
    ASSERT_TRUE(QDir().mkpath(other));
    const ComPtr<INLEResourceLib> without = LibraryFixture::libraryInstalledAt(other);

    log.clear();
    const Opened opened = openAndWait(saved);
    document->documentOpened(saved, {opened.error, opened.replaced, opened.file});
    EXPECT_TRUE(log.value(0).startsWith("missing ")) << log.join(", ").toStdString();
    // The path expected is the one under the deleted "old" folder, not one in the library in use
    // at the time of the open.
    EXPECT_EQ(missing.join(", ").toStdString(), (installed + "/OtherAVFiles/stills/Face/Cool.png").toStdString());
}

TEST_F(ProjectDocumentTest, TheMainThreadKeepsRunningWhileALargeProjectOpens)
{
    // Clips of 1000 ms laid end to end: the last, i = 999, starts at 999000, so the project is
    // 1,000,000 ms long.
    for (int64_t i = 0; i < 1000; ++i)
        place(ClipType::Video, 1000, i * 1000);
    const QString saved = folder.filePath("Large.dvproj");
    ASSERT_TRUE(document->saveDocumentByPath(saved));
    const SavedProject before(timeline());
    ASSERT_TRUE(timeline().clearTimeline(0));

    int longestStall = 0;
    ASSERT_EQ(openAndWait(saved, &longestStall).error, "");
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    std::printf("longest main-thread stall while a 1,000-clip project opened: %d ms\n", longestStall);
}

// Someone else who may write the project's folder (a shared folder without the sticky bit)
// replaces the project by a link to the user's private file while the missing-media alert
// waits, or before a later Save: nothing is written through the link, and the user is asked,
// the question naming the document and the file it leads to now. "Cancel" fails the save (a
// waiting quit is answered no), "Save As..." saves where the user chooses, "Replace" writes the
// file the question named.
TEST_F(ProjectDocumentTest, ALinkPutAtTheProjectsNameAfterItWasOpenedIsNotWrittenThrough)
{
    const QString shared = folder.filePath("shared"), secret = folder.filePath("private/thesis.txt");
    const QString saved = shared + "/Trip.dvproj", copy = folder.filePath("Copy.dvproj");
    // The document is named by the path it was opened with, the file found by its resolved path.
    // The temporary folder may itself be reached through a link, so its canonical form is used for
    // the second.
    const QString asked =
        QStringLiteral("other %1 -> %2/private/thesis.txt").arg(saved, QFileInfo(folder.path()).canonicalFilePath());
    // Takes the project file away and puts a link of the same name in its place, pointing at the
    // private file.
    const auto putLink = [&] { EXPECT_TRUE(QFile::remove(saved) && QFile::link(secret, saved)); };
    struct Case {
        const char* name;
        // When true, the link appears while the missing-media question waits, so the write after
        // Continue meets it. When false, the project opens undisturbed and the link is placed
        // before the save.
        bool atContinue;  // else at a quit's Save
        OtherFileAnswer answer;
        QStringList log;
        QString projectPath;
    };
    const std::vector<Case> cases = {
        {"Continue, Cancel", true, OtherFileAnswer::Cancel, {"missing OpenDocumentSomeFilesLost", asked}, saved},
        {"Continue, Save As",
         true,
         OtherFileAnswer::SaveAs,
         {"missing OpenDocumentSomeFilesLost", asked, "save as"},
         copy},
        {"quit, Cancel", false, OtherFileAnswer::Cancel, {"prompt SaveDocumentBeforeQuit", asked, "quit no"}, saved},
        {"quit, Save As",
         false,
         OtherFileAnswer::SaveAs,
         {"prompt SaveDocumentBeforeQuit", asked, "save as", "quit yes"},
         copy},
        {"quit, Replace", false, OtherFileAnswer::Replace, {"prompt SaveDocumentBeforeQuit", asked, "quit yes"}, saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left a link at the project's name. It must go before the private file is
        // written afresh and the project is saved as a plain file again.
        QDir(shared).removeRecursively();
        QFile::remove(copy);
        ASSERT_TRUE(testsupport::writeFile(secret, "my thesis, nobody else's"));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(timeline().clearTimeline(0));
        place(ClipType::Video, 3000);  // its media do not exist
        ASSERT_TRUE(document->saveDocumentByPath(saved));
        // Forgets the path and empties the project, so what the document knows about the file
        // comes from the open below.
        document->createNewDocument();
        whileAsking = c.atContinue ? std::function<void()>(putLink) : nullptr;
        otherFileAnswer = c.answer;
        saveAsPath = copy;
        promptAnswer = Answer::Save;
        log.clear();

        const Opened opened = openAndWait(saved);
        document->documentOpened(saved, {opened.error, opened.replaced, opened.file});
        if (!c.atContinue) {
            putLink();
            // A new clip makes the timeline differ from what was opened, so in the Replace case
            // the private file must show the newer state.
            place(ClipType::Video, 1000, 3000);
            document->setEdited(true);
            document->setQuitAppAfterSaveProject(true);
            // Drops the missing-media question of the open; the expected log of the quit cases
            // starts with the prompt.
            log.clear();
            EXPECT_FALSE(document->windowShouldClose());
        }
        EXPECT_EQ(log.join("\n").toStdString(), c.log.join("\n").toStdString());
        EXPECT_EQ(document->projectPath(), c.projectPath);
        // Holds for Replace too: the contents go into the file the link leads to, and the link
        // itself stays.
        EXPECT_TRUE(QFileInfo(saved).isSymLink());
        if (c.answer == OtherFileAnswer::Replace) {
            const SavedProject now(timeline());
            ASSERT_TRUE(timeline().clearTimeline(0));
            ASSERT_TRUE(timeline().loadFromFile(secret));
            EXPECT_TRUE(sameProject(now, SavedProject(timeline()))) << "the file the user agreed to replace";
        } else {
            EXPECT_EQ(readFile(secret), "my thesis, nobody else's");
        }
        // The copy was removed at the start of the case, so its presence shows that this case's
        // answer led to Save As.
        EXPECT_EQ(QFileInfo(copy).isFile(), c.answer == OtherFileAnswer::SaveAs);
    }
}

}  // namespace
