// SPDX-License-Identifier: GPL-3.0-or-later
// The export's progress window with fakes for power, desktop, sound and its dialogs: the
// buttons and the close box reach the delegate, the percentage, the dock's progress, the
// after-task actions (sound, outputs shown once per folder, result alerts, sleep once, the
// shutdown countdown in its own modal loop) and the sharing window's links.

#include "ExportFakes.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/InfoAlertController.h"
#include "export/ExportProgressDelegate.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportSharingWindow.h"
#include "export/KZURLTextField.h"
#include "export/ShutDownCountDown.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace exporttest;

namespace {

// These tests drive a real progress window through its public calls and read the outcome from
// fakes that record what reached them. A test sets preferences and chooses an after-task action,
// feeds the window finished files, task results or an alert, and then calls allTaskDidFinished,
// which runs the whole end of an export before it returns. The dialogs fake stands in for modal
// loops: its answer function decides what happens while a dialog is up, so clicks inside a dialog
// have to be made from there. The two SoundPlayer tests at the end go without the fixture and use
// the current player with the shipped sound file.
class RecordingDelegate : public ExportProgressDelegate {
public:
    void cancelTask(ExportProgressWndController*) override { ++cancels; }
    void pauseTask(ExportProgressWndController* sender) override
    {
        ++pauses;
        // The new state is set through the sender, so one click on the button changes taskPaused
        // from false to true exactly once.
        sender->setTaskPaused(!sender->taskPaused());
    }
    int cancels = 0;
    int pauses = 0;
};

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both globals are copied before anything is changed, so that TearDown can put back what
        // other tests expect to find.
        savedPreferences = g_dicPreferences;
        savedSettings = g_dicAppSetting;
        g_dicPreferences.insert(PreOpenOutputFolderKey, true);
        // With no value stored the sound counts as switched on; only an explicit false silences
        // it.
        g_dicPreferences.remove(PreTipsVoiceKey);
        // A known false is needed here, because the shutdown tests check when this flag turns
        // true.
        g_dicPreferences.insert(ForceQuitApplicatinKey, false);
        // A product with a support page, which failed results link to.
        const QString folder = testsupport::makeScratchFolder(QStringLiteral("progress-bundle"));
        platform::PropertyList::write(
            QVariantMap{{QStringLiteral("SupportURL"), QStringLiteral("https://example.com/support")}},
            folder + QStringLiteral("/Info.plist"));
        bundle = std::make_unique<platform::Bundle>(folder);
        IMHostInfo::setBundle(bundle.get());
        window.setDelegate(&delegate);
        window.initUI();
    }
    void TearDown() override
    {
        // IMHostInfo was given a raw pointer to the bundle, so it is cleared while the bundle
        // still exists; the members are destroyed only after TearDown.
        IMHostInfo::setBundle(nullptr);
        g_dicPreferences = savedPreferences;
        g_dicAppSetting = savedSettings;
    }

    std::unique_ptr<platform::Bundle> bundle;
    FakePower power;
    FakeDesktop desktop;
    FakeSound sound;
    FakeModalRunner dialogs;
    RecordingDelegate delegate;
    // Members are destroyed in reverse order, so the window goes before the delegate it points to
    // and before the fakes. Keep it declared after them.
    ExportProgressWndController window;
    QVariantMap savedPreferences, savedSettings;
};

TEST_F(ProgressWindow, ButtonsAndCloseBoxReachTheDelegate)
{
    window.showProgressWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(window.lblFinishedTip()->text(), QStringLiteral("After Finished:"));
    EXPECT_EQ(window.btnPaused()->text(), QStringLiteral("Pause"));
    QTest::mouseClick(window.btnPaused(), Qt::LeftButton);
    EXPECT_EQ(delegate.pauses, 1);
    EXPECT_TRUE(window.taskPaused());
    EXPECT_EQ(window.btnPaused()->text(), QStringLiteral("Resume"));
    QTest::mouseClick(window.btnCancel(), Qt::LeftButton);
    EXPECT_EQ(delegate.cancels, 1);
    // The close box only asks the delegate to cancel, like the button does, which takes the count
    // from 1 to 2 without hiding the window.
    window.close();
    EXPECT_EQ(delegate.cancels, 2);
    EXPECT_TRUE(window.isVisible());  // only the export's end closes it
    // With cancelling switched off, closing must not reach the delegate, so the count stays at 2.
    window.setCanCancel(false);
    window.close();
    EXPECT_EQ(delegate.cancels, 2);
    window.closeProgressWindow();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressWindow, LabelShowsTheRoundedPercentage)
{
    // The label rounds to whole percents, so 99.4 gives 99% and 99.5 already gives 100%; 120 is
    // held at 100%.
    for (const auto& [value, text] : {std::pair{99.4, "99%"}, {99.5, "100%"}, {120.0, "100%"}}) {
        window.setProgress(value);
        EXPECT_EQ(window.lblProgressDescription()->text(), QString::fromLatin1(text));
    }
    // The label's text follows from the progress alone, so a description from outside changes
    // nothing and the 100% of the last loop step stays.
    window.setProgressDescription(QStringLiteral("ignored"));
    EXPECT_EQ(window.progressDescription(), QStringLiteral("100%"));
    // The bar counts in tenths of a percent: 40 becomes 40 * 10 = 400.
    window.setProgress(40);
    EXPECT_EQ(window.progProgress()->value(), 400);
}

TEST_F(ProgressWindow, TheProgressShowsOnTheDockWhileTheWindowIsUpAndTheWindowIconStays)
{
    FakeLauncher launcher;
    const QIcon icon = IMHostInfo::icon();
    QGuiApplication::setWindowIcon(icon);
    // The cache key stands for an icon's content, so an unchanged key later proves that no
    // progress was drawn into the icon.
    const qint64 programIcon = QGuiApplication::windowIcon().cacheKey();

    // A full round of show, progress and close with the setting off must leave the launcher
    // without a single call.
    g_dicAppSetting.insert(QStringLiteral("DrawProgressOnDock"), false);
    window.showProgressWindow();
    window.setProgress(50);
    window.closeProgressWindow();
    EXPECT_TRUE(launcher.shown.isEmpty());

    g_dicAppSetting.insert(QStringLiteral("DrawProgressOnDock"), true);
    window.setProgress(10);  // not up yet: nothing shows
    EXPECT_TRUE(launcher.shown.isEmpty());
    window.showProgressWindow();
    window.setProgress(40);
    window.setProgress(120);
    window.closeProgressWindow();
    // The 10 set before the window was up appears as 0.1 once it is shown, 40 follows as 0.4, and
    // 120 is held at 1.0. Closing sends -1 as the last value, which takes the progress off again.
    EXPECT_EQ(launcher.shown, (QList<double>{0.1, 0.4, 1.0, -1}));
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), programIcon);
    EXPECT_EQ(window.windowIcon().cacheKey(), programIcon);
}

TEST_F(ProgressWindow, EndPlaysTheSoundShowsEachFolderOnceAndTheResult)
{
    // The first and third file share the folder /out/a. Only the first file of each folder is
    // revealed, so the third is left out and the order of adding is kept.
    const QString a = QStringLiteral("/out/a/one.mp4"), b = QStringLiteral("/out/b/two.mp4"),
                  c = QStringLiteral("/out/a/three.mp4");
    for (const QString& path : {a, b, c})
        window.addFinishedTaskFilePath(path);
    window.setInformationAlert(ExportResultAlert{QStringLiteral("Conversion is successful!"), QString(), false});
    window.allTaskDidFinished();
    ASSERT_EQ(sound.played.size(), 1);
    EXPECT_TRUE(sound.played.front().endsWith(QStringLiteral("/Finished.wav")));
    EXPECT_EQ(desktop.revealed, (QStringList{a, b}));
    // ASSERT rather than EXPECT, because the following lines call front(), which is undefined on
    // an empty list.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.front().message, QStringLiteral("Conversion is successful!"));
    EXPECT_EQ(dialogs.shown.front().buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(power.suspends + power.powerOffs, 0);
}

TEST_F(ProgressWindow, SoundSwitchedOffAndFoldersNotShownWhenSoChosen)
{
    g_dicPreferences.insert(PreTipsVoiceKey, false);
    // Removing this key means off, unlike the sound key, where a missing value means on.
    g_dicPreferences.remove(PreOpenOutputFolderKey);
    window.addFinishedTaskFilePath(QStringLiteral("/out/one.mp4"));
    window.allTaskDidFinished();
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_TRUE(desktop.revealed.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());  // nothing recorded, no alert
}

TEST_F(ProgressWindow, TaskListAlertSaysWhatSucceeded)
{
    struct Case {
        const char* name;
        // A list of pairs keeps the order in which the tasks are added, and the failure message
        // names them in that same order.
        QList<QPair<QString, bool>> tasks;
        std::optional<QString> message;
        bool supportLink;
    };
    const QString iso = QStringLiteral("Creating ISO is "), folder = QStringLiteral("Creating DVD Folder is ");
    const Case cases[] = {
        {"all good", {{folder, true}, {iso, true}}, QStringLiteral("Creation is successful!"), false},
        {"one failed",
         {{folder, true}, {iso, false}},
         folder + QStringLiteral("successful.\r\n") + iso + QStringLiteral("failed.\r\n"),
         true},
        {"none recorded", {}, std::nullopt, false},
    };
    // If every task succeeded, the alert shows one common sentence. As soon as one failed, each
    // task gets its own line with its result, and the support link is offered.
    for (const Case& c : cases) {
        dialogs.shown.clear();
        // Each case starts from a fresh state, so results of the case before cannot slip into the
        // next message. The last case depends on this, as it follows a failure and expects no
        // alert.
        window.initUI();
        for (const auto& [task, result] : c.tasks)
            window.addTask(task, result);
        window.allTaskDidFinished();
        if (!c.message) {
            EXPECT_TRUE(dialogs.shown.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1) << c.name;
        EXPECT_EQ(dialogs.shown.front().message, *c.message) << c.name;
        EXPECT_EQ(dialogs.shown.front().supportLink, c.supportLink) << c.name;
    }
    // A result is replaced, not added.
    window.initUI();
    // The task's text acts as the key: the second call overwrites the false with true, and one
    // entry remains.
    window.addTask(iso, false);
    window.addTask(iso, true);
    EXPECT_EQ(window.taskResults().size(), 1);
}

TEST_F(ProgressWindow, CancelledExportRunsNoAfterTaskAction)
{
    for (const int action : {0, 1, 2}) {
        window.initUI();
        window.popFinishedActionName()->setCurrentIndex(action);
        // A finished file and a successful task are recorded on purpose. Without the cancel they
        // would lead to a sound, a revealed folder and an alert, so only the canceled flag can be
        // what holds these back.
        window.addFinishedTaskFilePath(QStringLiteral("/out/one.mp4"));
        window.addTask(QStringLiteral("Creating ISO is "), true);
        window.setTaskCanceled(true);
        window.allTaskDidFinished();
    }
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_TRUE(desktop.revealed.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(power.suspends + power.powerOffs, 0);
}

TEST_F(ProgressWindow, SleepDuringABurnSleepsOnce)
{
    window.popFinishedActionName()->setCurrentIndex(ExportProgressWndController::Sleep);
    // The sleep happens here, before the export ends. The window remembers it, so the end below
    // does not suspend the machine a second time.
    window.doSleepOperation();
    EXPECT_EQ(power.suspends, 1);
    window.allTaskDidFinished();
    EXPECT_EQ(power.suspends, 1);

    // A new initUI forgets the earlier sleep, so the next export may suspend again and the count
    // rises to 2.
    window.initUI();
    window.popFinishedActionName()->setCurrentIndex(ExportProgressWndController::Sleep);
    power.result = 5;  // refused: logged, the end goes on
    window.allTaskDidFinished();
    EXPECT_EQ(power.suspends, 2);
    // Both ends played the sound, so neither choosing sleep nor a refused sleep suppresses it,
    // whereas a shutdown does.
    EXPECT_EQ(sound.played.size(), 2);
}

TEST_F(ProgressWindow, CountdownLengthComesFromTheSettings)
{
    // Zero and a missing setting both fall back to 30 seconds, while 149 is taken as it is.
    for (const auto& [setting, seconds] : {std::pair{QVariant(0), 30}, {QVariant(149), 149}, {QVariant(), 30}}) {
        if (setting.isValid())
            g_dicAppSetting.insert(QStringLiteral("ShutDownCountDownTime"), setting);
        else
            g_dicAppSetting.remove(QStringLiteral("ShutDownCountDownTime"));
        window.initUI();
        EXPECT_EQ(window.countDownLength(), seconds);
    }
}

TEST_F(ProgressWindow, CountdownOfOneSecondShowsOneThenZeroThenShutsDown)
{
    g_dicAppSetting.insert(QStringLiteral("ShutDownCountDownTime"), 1);
    window.initUI();
    window.addFinishedTaskFilePath(QStringLiteral("/out/one.mp4"));
    window.popFinishedActionName()->setCurrentIndex(ExportProgressWndController::ShutDown);
    EXPECT_TRUE(window.isShutDownWhenFinishTask());
    QList<int> counted;
    // This runs at every step of the countdown, inside the modal loop that allTaskDidFinished
    // starts. At each step, the one showing 0 included, the alert must be up with matching text,
    // and neither the shutdown nor the force-quit flag may have come yet.
    QObject::connect(&window.shutDownCountDown(), &ShutDownCountDown::counted, [&](int seconds) {
        counted.append(seconds);
        EXPECT_TRUE(window.shutDownCountDown().alert().isVisible());
        EXPECT_EQ(window.shutDownCountDown().alert().txtInformative()->text(),
                  ShutDownCountDown::informativeText(seconds));
        EXPECT_EQ(power.powerOffs, 0);
        EXPECT_FALSE(g_dicPreferences.value(ForceQuitApplicatinKey).toBool());
    });
    // Running the dialog's own loop lets the countdown's timer fire; a fixed answer would end the
    // dialog before the first step.
    dialogs.answer = [](QDialog& dialog) { return dialog.exec(); };
    QElapsedTimer clock;
    clock.start();
    window.allTaskDidFinished();
    // Showing 1 and then 0 takes about a second each, so roughly two seconds pass. The bound of
    // 1800 ms leaves 200 ms for inexact timers.
    EXPECT_GE(clock.elapsed(), 1800);
    EXPECT_EQ(counted, (QList<int>{1, 0}));
    EXPECT_EQ(power.powerOffs, 1);
    // Once the shutdown is accepted the flag is true, so the quit that follows does not stop at
    // the save prompt.
    EXPECT_TRUE(g_dicPreferences.value(ForceQuitApplicatinKey).toBool());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.front().message, QStringLiteral("Are you sure you want to shut down your computer now?"));
    EXPECT_EQ(dialogs.shown.front().buttons, (QStringList{QStringLiteral("Shut Down"), QStringLiteral("Cancel")}));
    // No sound, no folder, no result with a shutdown.
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_TRUE(desktop.revealed.isEmpty());
}

TEST_F(ProgressWindow, CountdownButtonsShutDownAtOnceOrCancel)
{
    window.popFinishedActionName()->setCurrentIndex(ExportProgressWndController::ShutDown);
    // "Cancel" pressed in the running alert: no shutdown, and a later quit still asks to save.
    dialogs.answer = [](QDialog& dialog) {
        auto& alert = static_cast<InfoAlertController&>(dialog);
        // exec() blocks until the dialog ends, so the click has to be scheduled beforehand.
        // Passing the alert as context drops the timer if the alert is destroyed first.
        QTimer::singleShot(100, &alert, [&alert] { QTest::mouseClick(alert.btnSecond(), Qt::LeftButton); });
        return dialog.exec();
    };
    window.allTaskDidFinished();
    EXPECT_EQ(power.powerOffs, 0);
    EXPECT_FALSE(g_dicPreferences.value(ForceQuitApplicatinKey).toBool());
    EXPECT_TRUE(dialogs.shown.size() == 1 && sound.played.isEmpty() && desktop.revealed.isEmpty());

    dialogs.answer = [](QDialog& dialog) {
        auto& alert = static_cast<InfoAlertController&>(dialog);
        QTimer::singleShot(100, &alert, [&alert] { QTest::mouseClick(alert.btnFirst(), Qt::LeftButton); });
        return dialog.exec();
    };
    QElapsedTimer clock;
    clock.start();
    window.allTaskDidFinished();
    // Far less than the 30 seconds used when no length is set, which shows that the button ended
    // the countdown early.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(power.powerOffs, 1);

    // A refused shutdown leaves the save prompt in place.
    power.result = 3;
    dialogs.answer = {};
    window.allTaskDidFinished();
    EXPECT_EQ(power.powerOffs, 2);
    // An accepted shutdown sets this flag, as the test above shows, so a refusal must end with it
    // false although the shutdown was asked for.
    EXPECT_FALSE(g_dicPreferences.value(ForceQuitApplicatinKey).toBool());
}

TEST_F(ProgressWindow, SharingWindowComesFirstAndItsButtonsOpenEncodedLinks)
{
    // The address contains & and = itself, which makes it a test for the encoding of the share
    // links.
    window.setYoutubeFinishedDic({{WatchURLKey, QStringLiteral("https://video.example/watch?v=a&b=c")},
                                  {WatchURLTitleKey, QStringLiteral("My Video")},
                                  {SuccessTitleInfoKey, QStringLiteral("Uploaded!")}});
    window.setBYoutobeUpload(true);
    // This alert is set together with the upload result to show which of them wins: the sharing
    // window comes first and the alert waits for the next end.
    window.setInformationAlert(ExportResultAlert{QStringLiteral("not shown"), QString(), false});
    dialogs.answer = [](QDialog& dialog) {
        auto& sharing = static_cast<ExportSharingWindow&>(dialog);
        EXPECT_EQ(sharing.windowTitle(), QStringLiteral("Sharing"));
        EXPECT_EQ(sharing.youtubeLink()->titleString(), QStringLiteral("My Video"));
        EXPECT_EQ(sharing.youtubeFinishedWndInfo()->text(), QStringLiteral("Uploaded!"));
        // No modal loop runs in this answer, so the window is shown by hand to take the clicks,
        // and its OK button has to close it.
        sharing.show();
        QTest::mouseClick(sharing.shareButton(0), Qt::LeftButton);
        QTest::mouseClick(sharing.shareButton(1), Qt::LeftButton);
        QTest::mouseClick(sharing.youtubeLink(), Qt::LeftButton);
        QTest::mouseClick(sharing.youtubeFinishedWndOkBtn(), Qt::LeftButton);
        EXPECT_FALSE(sharing.isVisible());
        return sharing.result();
    };
    window.allTaskDidFinished();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.front().className, QStringLiteral("ExportSharingWindow"));
    ASSERT_EQ(desktop.opened.size(), 3);
    EXPECT_EQ(desktop.opened[0].path(), QStringLiteral("/sharer.php"));
    // Without encoding, the & would split the query and u would end after v=a, with b=c as a
    // separate item. Getting the whole address back proves that it was encoded.
    EXPECT_EQ(QUrlQuery(desktop.opened[0]).queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded),
              QStringLiteral("https://video.example/watch?v=a&b=c"));
    EXPECT_EQ(desktop.opened[1].path(), QStringLiteral("/intent/tweet"));
    EXPECT_EQ(desktop.opened[2], QUrl(QStringLiteral("https://video.example/watch?v=a&b=c")));
    // Shown once: the next end shows the alert.
    dialogs.answer = {};
    window.allTaskDidFinished();
    EXPECT_EQ(dialogs.shown.back().message, QStringLiteral("not shown"));
}

TEST_F(ProgressWindow, SharingLinkOpensOnlyWebLinks)
{
    ExportSharingWindow sharing;
    // The previous test opens an https address by the same click; with a file address the click
    // must not reach the desktop at all.
    sharing.setContent({{WatchURLKey, QStringLiteral("file:///etc/passwd")}, {WatchURLTitleKey, QStringLiteral("x")}});
    sharing.show();
    QTest::mouseClick(sharing.youtubeLink(), Qt::LeftButton);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

QString shippedSound()
{
    return platform::Bundle::mainBundle().pathForResource(QStringLiteral("Finished"), QStringLiteral("wav"));
}

TEST(SoundPlayer, PlaysTheShippedSoundAndNothingForAMissingFile)
{
    const QString shipped = shippedSound();
    ASSERT_FALSE(shipped.isEmpty());
    // play reports through its return value whether it could start, so a missing file gives false.
    EXPECT_TRUE(SoundPlayer::current().play(shipped));
    EXPECT_FALSE(SoundPlayer::current().play(QStringLiteral("/nowhere/Finished.wav")));
}

// The threads of this process that SDL's sound output runs ("SDLAudioP1" ...).
int soundOutputThreads()
{
    int count = 0;
    // Linux lists each thread of the process as a folder here, with the thread's name in its comm
    // file. Matching the start of the name covers whatever number follows it.
    for (const QFileInfo& task :
         QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += testsupport::readFile(task.filePath() + QStringLiteral("/comm")).startsWith("SDLAudio") ? 1 : 0;
    return count;
}

// The sound's output thread calls into MLT's SDL module, which MLT unloads as the process
// exits; a program that quit with it still there crashed at its end after an export.
TEST(SoundPlayer, AProgramThatQuitsLetsTheSoundOutputGoFirst)
{
    ASSERT_TRUE(SoundPlayer::current().play(shippedSound()));
    QElapsedTimer clock;  // the output opens on the player's own thread
    clock.start();
    while (soundOutputThreads() == 0 && clock.elapsed() < 5000)
        QThread::msleep(10);
    // The output must have been seen running; otherwise the final check for zero would pass
    // without testing anything.
    ASSERT_GT(soundOutputThreads(), 0);
    // quit() has no effect before the event loop runs, so it is queued to be the loop's early
    // work.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();  // ends at once, telling the program's parts it quits
    // There is no waiting here: the thread has to be gone by the time exec() returns.
    EXPECT_EQ(soundOutputThreads(), 0);
}

}  // namespace
