// SPDX-License-Identifier: GPL-3.0-or-later
// The voice-over and camera windows on generated devices with a stand-in main window: the
// countdown, the device menus through plugging and unplugging, recordings handed on, errors in
// a sheet, Done while recording, and the layout by language and settings.

#include "PulseServer.h"
#include "RecordingTestSupport.h"

#include "dialogs/InfoAlertController.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "recording/AudioRecordWindowController.h"
#include "recording/CaptureInput.h"
#include "recording/CaptureView.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "recording/RecordVideoWindowController.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/ResourceBackgroundViewEX.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

using namespace recordingtest;
using recording::AudioRecordWindowController;
using recording::CaptureDevice;
using recording::ManualDeviceProvider;
using recording::RecordingError;
using recording::RecordVideoWindowController;

namespace {

// Drives the two recording windows with clicks and keys and checks what reaches the HostSpy, the
// alert, the stored defaults and the disk. Tests build their windows with the fixture's open(),
// which puts a new ManualDeviceProvider in `devices`; plugging and unplugging then go through that
// provider. SetUp() clears the folders and stored choices, because the windows write both and the
// tests share them. What the engine does in its own time is awaited with waitUntil(), while menu
// changes are checked straight after the call that causes them.
const QString kAudioKey = QStringLiteral("RecordAudioSelectedDevice");
const QString kVideoKey = QStringLiteral("RecordVideoSelectedDevice");

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QPixmap countdownSlice(const char* name)
{
    return SlicesManager::defaultManager().sliceNamed(QLatin1String(name), QStringLiteral("mainform"));
}

bool shows(const QLabel* view, const char* slice)
{
    // Copies of one pixmap share a cache key, so this needs the manager to hand out the same
    // pixmap for a name each time. The null test comes first because a null pixmap has key 0, and
    // a slice that is not found would otherwise match an empty view.
    return !view->pixmap().isNull() && view->pixmap().cacheKey() == countdownSlice(slice).cacheKey();
}

InfoAlertController* visibleAlert()
{
    // The alert is one shared object that exists whether or not a sheet is up, so visibility is
    // what counts. Tests wait for the result to become non-null.
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    return alert->isVisible() ? alert : nullptr;
}

class RecordingWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The manager is shared by the whole process, so the skin pictures are loaded once, before
        // the first window asks for them.
        ASSERT_TRUE(SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()));
    }
    void SetUp() override
    {
        for (const char* name : {"Record", "Audio"})
            QDir(recordingFolder(QLatin1String(name))).removeRecursively();
        // A window stores the name of its chosen device and two tests set the language. Left in
        // place, these would change the choice or the layout in the next test.
        for (const QString& key : {kAudioKey, kVideoKey, QStringLiteral("AppleLanguages")})
            defaults().removeObjectForKey(key);
        // Tests may change the global settings freely; TearDown() puts this copy back.
        _settings = g_dicAppSetting;
    }
    void TearDown() override
    {
        // A sheet left up by a failed check would make visibleAlert() succeed at once in the next
        // test.
        if (InfoAlertController* alert = visibleAlert())
            alert->done(0);
        g_dicAppSetting = _settings;
    }

    template <class Window>
    std::unique_ptr<Window> open(const QList<CaptureDevice>& list)
    {
        // Replaces the provider of an earlier call, so `devices` plugs and unplugs only for the
        // window opened last.
        devices = std::make_unique<ManualDeviceProvider>(list);
        auto window = std::make_unique<Window>(devices.get());
        window->setDelegate(&host);
        window->show();
        return window;
    }

    // Clicks Record and waits for the engine's start report.
    static bool startRecording(recording::RecordingWindow& window, int timeoutMs = 10000)
    {
        QTest::mouseClick(window.recordButton(), Qt::LeftButton);
        // For the voice-over window this wait includes the countdown of about four seconds, so a
        // shorter timeout must leave room for it.
        return testsupport::waitUntil([&] { return !window.currentFile().isEmpty(); }, timeoutMs);
    }

    std::unique_ptr<ManualDeviceProvider> devices;
    // The fixture outlives the windows, which are locals of the tests, so their delegate is still
    // there while they are destroyed.
    HostSpy host;

private:
    QVariantMap _settings;
};

}  // namespace

// ---- the voice-over window ----------------------------------------------------------------------

TEST_F(RecordingWindowsTest, TheCountdownShowsThreeTwoOneAndRecordsFourSecondsAfterTheClick)
{
    auto window = open<AudioRecordWindowController>({microphone()});
    QElapsedTimer clock;
    QTest::mouseClick(window->recordButton(), Qt::LeftButton);
    // Started once the click has been handled, so a step can seem slightly early; the lower limits
    // below allow 20 ms for that.
    clock.start();
    EXPECT_FALSE(window->recordButton()->isEnabled());
    EXPECT_FALSE(window->devicePopUpButton()->isEnabled());

    struct Step {
        const char* slice;
        qint64 atMs;
    };
    // The times count from the click. Two is due at 1100 ms and accepted from 1080 to 1500. One is
    // due at 2100 and the recording at 4100, so the last gap is two seconds where the others are
    // one.
    for (const Step& step :
         {Step{"Record_Audio_Three", 100}, Step{"Record_Audio_Two", 1100}, Step{"Record_Audio_One", 2100}}) {
        SCOPED_TRACE(step.slice);
        ASSERT_TRUE(testsupport::waitUntil([&] { return shows(window->countdownView(), step.slice); }, 3000));
        EXPECT_GE(clock.elapsed(), step.atMs - 20);
        EXPECT_LE(clock.elapsed(), step.atMs + 400);
        // No number may overlap with the recording, or the count itself would be in the sound.
        EXPECT_FALSE(window->engine().isRecording());
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->engine().isRecording(); }, 3000));
    EXPECT_GE(clock.elapsed(), 4100 - 20);
    EXPECT_LE(clock.elapsed(), 4100 + 400);
    EXPECT_TRUE(window->countdownView()->pixmap().isNull());
    // Record is usable again from here because it is now the button that stops.
    EXPECT_TRUE(window->recordButton()->isEnabled());
    EXPECT_TRUE(window->recordButton()->isChecked());

    // The start report disables the menu, turns the tip to Stop and tells the main window.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.audioStarted.isEmpty(); }));
    EXPECT_FALSE(window->devicePopUpButton()->isEnabled());
    EXPECT_EQ(window->recordButton()->toolTip(), "Stop");
    EXPECT_EQ(QFileInfo(host.audioStarted[0]).path(), recordingFolder("Audio"));
    // No events run between this wait and the next check, so the field still shows the report that
    // ended the wait, somewhere within the second from 1000 ms.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.progress.empty() && host.progress.back() >= 1000; }));
    EXPECT_EQ(window->timeField()->text(), "00:00:01");

    // Record off: the file goes on once it is finished, and the window is idle again.
    QTest::mouseClick(window->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.audioFinished.isEmpty(); }));
    // Comparing the whole lists shows that the same path was handed on, and just once.
    EXPECT_EQ(host.audioFinished, host.audioStarted);
    EXPECT_EQ(codecsOf(readMovie(host.audioFinished[0])), QStringList({"aac"}));
    EXPECT_TRUE(window->devicePopUpButton()->isEnabled());
    EXPECT_TRUE(window->recordButton()->isEnabled());
    EXPECT_FALSE(window->recordButton()->isChecked());
    EXPECT_EQ(window->recordButton()->toolTip(), "Start");
    EXPECT_EQ(window->timeField()->text(), "00:00:00");
}

TEST_F(RecordingWindowsTest, DoneDuringTheCountdownRecordsNothingAndTheNextCountdownStartsAtThree)
{
    auto window = open<AudioRecordWindowController>({microphone()});
    QTest::mouseClick(window->recordButton(), Qt::LeftButton);
    // Leaves the countdown in its middle, with a number shown and more steps still to come.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shows(window->countdownView(), "Record_Audio_Two"); }, 3000));
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isCountingDown());
    EXPECT_EQ(window->readyTimeCount(), 0);
    // The condition is never true, so this just runs the event loop for 3.5 s. From Two at 1100 ms
    // the recording would have begun 3 s later, at 4100 ms, so a timer left running would show.
    testsupport::waitUntil([] { return false; }, 3500);
    EXPECT_FALSE(window->engine().isRecording());
    EXPECT_TRUE(host.audioStarted.isEmpty());
    EXPECT_TRUE(moviesIn(recordingFolder("Audio")).isEmpty());

    auto next = open<AudioRecordWindowController>({microphone()});
    QElapsedTimer clock;
    QTest::mouseClick(next->recordButton(), Qt::LeftButton);
    clock.start();
    // Waits for whichever number comes first and only then asks for Three; waiting for Three
    // itself would hide a wrong first number.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !next->countdownView()->pixmap().isNull(); }, 3000));
    EXPECT_TRUE(shows(next->countdownView(), "Record_Audio_Three"));
    EXPECT_LE(clock.elapsed(), 500);
}

TEST_F(RecordingWindowsTest, DoneWhileRecordingHandsTheFileOnOnceBeforeTheWindowCloses)
{
    for (const bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "the close button" : "Done");
        QStringList events;
        // The spy and the finished signal write to the same list, which gives one order across
        // both. The list and the spy are declared before the window, so they outlive it.
        HostSpy ordered(&events);
        auto window = open<AudioRecordWindowController>({microphone()});
        // Takes the place of the fixture's host, which open() has just attached and which has no
        // shared list.
        window->setDelegate(&ordered);
        QObject::connect(window.get(), &QDialog::finished, [&] { events.append(QStringLiteral("closed")); });
        ASSERT_TRUE(startRecording(*window));
        // Makes sure that sound is really being recorded before the window is closed.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !ordered.progress.empty(); }));
        if (byCloseButton)
            window->close();
        else
            QTest::mouseClick(window->okButton(), Qt::LeftButton);
        // Checked without waiting: closing must itself finish the file and hand it on before it
        // returns. The close button and Done have to give the same three lines.
        ASSERT_EQ(events.size(), 3);
        EXPECT_TRUE(events[0].startsWith("start "));
        EXPECT_EQ(events[1], "audio " + ordered.audioStarted[0]);
        EXPECT_EQ(events[2], "closed");
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->engine().hasRecordingDevice());
        // Lets queued reports arrive, so that a second hand-on of the same file would be counted.
        QApplication::processEvents();
        EXPECT_EQ(ordered.audioFinished.size(), 1);
        EXPECT_EQ(codecsOf(readMovie(ordered.audioFinished[0])), QStringList({"aac"}));
    }
}

TEST_F(RecordingWindowsTest, WithoutADeviceTheWindowsSaySoAndRecordIsOffUntilOneIsPluggedIn)
{
    auto voiceOver = open<AudioRecordWindowController>({});
    CustomPopUpButton* microphones = voiceOver->devicePopUpButton();
    EXPECT_EQ(microphones->count(), 0);
    EXPECT_EQ(microphones->elidedTitle(), QStringLiteral("No microphone"));
    EXPECT_FALSE(microphones->isEnabled());
    EXPECT_FALSE(voiceOver->recordButton()->isEnabled());
    // A disabled button ignores the click, so neither a countdown nor an error may follow.
    QTest::mouseClick(voiceOver->recordButton(), Qt::LeftButton);
    EXPECT_FALSE(voiceOver->isCountingDown());
    EXPECT_EQ(visibleAlert(), nullptr);
    devices->plug(microphone());
    EXPECT_TRUE(voiceOver->recordButton()->isEnabled());
    EXPECT_TRUE(microphones->isEnabled());
    EXPECT_EQ(microphones->elidedTitle(), QStringLiteral("Test Microphone"));
    // A new microphone() has the same uniqueID as the one plugged in above, since the id follows
    // from the device's description and not from the object.
    devices->unplug(microphone().uniqueID);
    EXPECT_FALSE(voiceOver->recordButton()->isEnabled());
    // Destroyed before the next open() replaces the provider it was built on.
    voiceOver.reset();

    auto camera = open<RecordVideoWindowController>({});
    // The window must be on screen before its picture is grabbed below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(camera.get()));
    EXPECT_EQ(camera->videoDevicesButton()->elidedTitle(), QStringLiteral("No camera"));
    EXPECT_EQ(camera->audioDevicesButton()->elidedTitle(), QStringLiteral("No microphone"));
    EXPECT_FALSE(camera->recordButton()->isEnabled());
    // The message is written over the black picture.
    const auto written = [&] {
        const QImage shown = camera->captureView()->grab().toImage();
        // The middle half of the width and middle third of the height: in a 320x240 view x runs
        // from 80 to 239 and y from 80 to 159. The picture behind is black, so a lightness above
        // 200 can only come from the text.
        const QRect middle(shown.width() / 4, shown.height() / 3, shown.width() / 2, shown.height() / 3);
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x) {
                if (shown.pixelColor(x, y).lightness() > 200)
                    return true;
            }
        }
        return false;
    };
    EXPECT_EQ(camera->captureView()->message(), QStringLiteral("No camera found"));
    EXPECT_TRUE(written());
    // A microphone alone records sound; a camera takes the message away.
    devices->plug(microphone());
    EXPECT_TRUE(camera->recordButton()->isEnabled());
    // Record is on now, but there is still no camera, so the message has to stay.
    EXPECT_TRUE(written());
    // Needs its namespace, because the local window named camera hides the function.
    devices->plug(recordingtest::camera());
    EXPECT_TRUE(camera->captureView()->message().isEmpty());
    EXPECT_EQ(camera->videoDevicesButton()->elidedTitle(), QStringLiteral("Test Camera"));
    EXPECT_TRUE(camera->videoDevicesButton()->isEnabled());
}

// The Record button as drawn, disabled without a device and enabled with a microphone, in both
// windows: disabled it shows the skin's disabled picture (its grey face and grey dot), enabled
// its own picture (the red dot), so that a Record that cannot start does not look as if it could.
TEST_F(RecordingWindowsTest, RecordLooksDisabledWithoutADeviceAndActiveWithOne)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<recording::RecordingWindow>()> open;
        const char* normal;
        const char* disabled;
    } windows[] = {
        {"voice-over", [this] { return open<AudioRecordWindowController>({}); }, "Audio_Record_Normal",
         "Audio_Record_Disable"},
        {"camera", [this] { return open<RecordVideoWindowController>({}); }, "Video_Record_Button_Normal",
         "Video_Record_Button_Disable"},
    };
    // The colours at the middle (the dot) and on the face left of it, as drawn and in a slice.
    const auto looks = [](const QImage& picture) {
        // Only two points are compared, so differences in scaling at the edges do not count. In a
        // picture 70 pixels wide they lie at x 35 and x 10.
        const QPoint middle(picture.width() / 2, picture.height() / 2);
        return std::pair(picture.pixelColor(middle).rgb(), picture.pixelColor(picture.width() / 7, middle.y()).rgb());
    };
    const auto slice = [](const char* name, const QSize& size) {
        return SlicesManager::defaultManager()
            .sliceNamed(QLatin1String(name), QStringLiteral("EditImage"))
            .toImage()
            .scaled(size);
    };
    for (const auto& test : windows) {
        SCOPED_TRACE(test.name);
        // Opening also renews `devices`, so the plug() below reaches this window. It is destroyed
        // at the end of the pass, before the next one opens.
        const std::unique_ptr<recording::RecordingWindow> window = test.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ImageButton* record = window->recordButton();
        ASSERT_FALSE(record->isEnabled());
        const QImage disabled = record->grab().toImage();
        devices->plug(microphone());
        ASSERT_TRUE(record->isEnabled());
        const QImage enabled = record->grab().toImage();
        // Guards the two checks after it: if the two states looked alike, both could pass without
        // showing anything.
        EXPECT_NE(looks(disabled), looks(enabled));
        EXPECT_EQ(looks(disabled), looks(slice(test.disabled, disabled.size())));
        EXPECT_EQ(looks(enabled), looks(slice(test.normal, enabled.size())));
    }
}

// ---- device menus ------------------------------------------------------------------------------

namespace {

// `stored` is saved before the window opens, with empty meaning no stored value, and `change` runs
// while it is open. `chosen` is a menu index, and through the entry's data it also names the
// device the engine must have selected.
struct MenuCase {
    const char* name;
    QList<CaptureDevice> devices;
    QString stored;
    std::function<void(ManualDeviceProvider&)> change;  // none: the set-up alone
    int chosen;                                         // -1: an empty menu
    QString storedAfter;
};

CaptureDevice deskMic()
{
    return microphoneAt(300, QStringLiteral("Desk Mic"));
}
// The name is fixed and only the frequency varies. Two of these look the same to the stored
// choice, which is a name, but have different ids.
CaptureDevice usbMic(int frequency = 500)
{
    return microphoneAt(frequency, QStringLiteral("USB Mic"));
}

}  // namespace

TEST_F(RecordingWindowsTest, TheMicrophoneMenuChoosesByStoredNameAndFollowsDeviceChanges)
{
    // In the case of two equal names the menu is USB, Desk, USB and the stored name picks index 2.
    // Unplugging that one leaves USB, Desk, and the choice goes to index 0, still stored as USB
    // Mic. When the menu empties, the stored name is kept.
    const std::vector<MenuCase> cases = {
        {"nothing stored: the first", {deskMic(), usbMic()}, {}, {}, 0, "Desk Mic"},
        {"the stored name", {deskMic(), usbMic()}, "USB Mic", {}, 1, "USB Mic"},
        {"a stored name of two devices: the later", {usbMic(500), deskMic(), usbMic(700)}, "USB Mic", {}, 2, "USB Mic"},
        {"a stored name that is gone: the first", {deskMic(), usbMic()}, "Old Mic", {}, 0, "Desk Mic"},
        {"the chosen one unplugged: the first remaining",
         {deskMic(), usbMic()},
         "USB Mic",
         [](ManualDeviceProvider& d) { d.unplug(usbMic().uniqueID); },
         0,
         "Desk Mic"},
        {"another plugged in: the choice stays",
         {deskMic(), usbMic()},
         "USB Mic",
         [](ManualDeviceProvider& d) { d.plug(microphoneAt(900, "Headset")); },
         1,
         "USB Mic"},
        {"the later of two names unplugged: the earlier one",
         {usbMic(500), deskMic(), usbMic(700)},
         "USB Mic",
         [](ManualDeviceProvider& d) { d.unplug(usbMic(700).uniqueID); },
         0,
         "USB Mic"},
        {"every microphone unplugged: an empty menu",
         {deskMic()},
         "Desk Mic",
         [](ManualDeviceProvider& d) { d.unplug(deskMic().uniqueID); },
         -1,
         "Desk Mic"},
        {"the first plugged into an empty list",
         {},
         "USB Mic",
         [](ManualDeviceProvider& d) { d.plug(deskMic()); },
         0,
         "Desk Mic"},
    };
    for (const MenuCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Written for each case, because the window of the case before has stored its own choice.
        defaults().setObject(test.stored.isEmpty() ? QVariant() : QVariant(test.stored), kAudioKey);
        auto window = open<AudioRecordWindowController>(test.devices);
        if (test.change)
            test.change(*devices);
        const CustomPopUpButton* menu = window->devicePopUpButton();
        EXPECT_EQ(menu->currentIndex(), test.chosen);
        EXPECT_EQ(defaults().objectForKey(kAudioKey).toString(), test.storedAfter);
        EXPECT_FALSE(window->engine().selectedVideoDevice().has_value());
        if (test.chosen >= 0) {
            ASSERT_TRUE(window->engine().selectedAudioDevice().has_value());
            // Compares ids rather than names, since a name could not tell the two USB microphones
            // apart.
            EXPECT_EQ(window->engine().selectedAudioDevice()->uniqueID, menu->itemData(test.chosen).toString());
        } else {
            EXPECT_FALSE(window->engine().selectedAudioDevice().has_value());
        }
    }
}

TEST_F(RecordingWindowsTest, ChoosingACameraSwitchesThePreviewAndIsRememberedForTheNextOpening)
{
    // Another picture size makes a different graph and with it a different id.
    const CaptureDevice second = CaptureDevice::lavfi(recording::CaptureMediaType::Video,
                                                      "testsrc2=size=160x120:rate=25,realtime", "Second Camera");
    auto window = open<RecordVideoWindowController>({camera(), second, microphone()});
    CustomPopUpButton* cameras = window->videoDevicesButton();
    ASSERT_EQ(cameras->count(), 2);
    // Opening alone stores the first camera's name, before the user has chosen anything.
    EXPECT_EQ(defaults().objectForKey(kVideoKey).toString(), "Test Camera");
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->captureView()->picture().width() > 0; }));

    cameras->setFocus();
    // Moves from entry 0 to entry 1 as a user at the keyboard would, so the window's own handling
    // of a choice is tested rather than a call to the engine.
    QTest::keyClick(cameras, Qt::Key_Down);
    EXPECT_EQ(cameras->currentIndex(), 1);
    EXPECT_EQ(window->engine().selectedVideoDevice()->uniqueID, second.uniqueID);
    EXPECT_EQ(defaults().objectForKey(kVideoKey).toString(), "Second Camera");
    const int shown = window->captureView()->picturesShown();
    // Asks for at least three more pictures: from 10 shown, the wait ends at 13. A single late
    // picture of the first camera would not prove that the second one is running.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->captureView()->picturesShown() > shown + 2; }));

    // With the old window gone, the next one can learn of the second camera only from the stored
    // name.
    window.reset();
    auto next = open<RecordVideoWindowController>({camera(), second, microphone()});
    EXPECT_EQ(next->videoDevicesButton()->currentIndex(), 1);
    EXPECT_EQ(next->engine().selectedVideoDevice()->uniqueID, second.uniqueID);
    // The microphone was never touched; changing the camera must leave it selected.
    EXPECT_EQ(next->engine().selectedAudioDevice()->uniqueID, microphone().uniqueID);

    // Unplugging the chosen camera falls back to the first and stores it.
    devices->unplug(second.uniqueID);
    // No wait is needed: the menu, the engine and the stored name have all changed by the time
    // unplug() returns.
    EXPECT_EQ(next->videoDevicesButton()->currentIndex(), 0);
    EXPECT_EQ(next->engine().selectedVideoDevice()->uniqueID, camera().uniqueID);
    EXPECT_EQ(defaults().objectForKey(kVideoKey).toString(), "Test Camera");
}

TEST_F(RecordingWindowsTest, ACamcorderBringsItsOwnSoundAndAPlainCameraTakesTheMicrophoneBack)
{
    auto window = open<RecordVideoWindowController>({camera(), camcorder(), microphone()});
    EXPECT_EQ(window->engine().selectedAudioDevice()->uniqueID, microphone().uniqueID);
    CustomPopUpButton* cameras = window->videoDevicesButton();
    cameras->setFocus();
    // Entry 1 is the camcorder. It delivers picture and sound together, so the engine must let go
    // of the separate microphone, or there would be two sources of sound.
    QTest::keyClick(cameras, Qt::Key_Down);
    EXPECT_TRUE(window->engine().selectedVideoDeviceProvidesAudio());
    EXPECT_FALSE(window->engine().selectedAudioDevice().has_value());
    // Back to the plain camera. The microphone has to return by itself, since nobody chooses it
    // again in its own menu.
    QTest::keyClick(cameras, Qt::Key_Up);
    ASSERT_TRUE(window->engine().selectedAudioDevice().has_value());
    EXPECT_EQ(window->engine().selectedAudioDevice()->uniqueID, microphone().uniqueID);
}

// ---- the camera window's recordings --------------------------------------------------------------

TEST_F(RecordingWindowsTest, EachCameraRecordingReachesTheMainWindowAsAPlayableMovie)
{
    auto window = open<RecordVideoWindowController>({camera(), microphone()});
    // The second take in the same window shows that the first one left the time, the menus and the
    // button ready for use.
    for (int take = 0; take < 2; ++take) {
        SCOPED_TRACE(take);
        ASSERT_TRUE(startRecording(*window));
        EXPECT_FALSE(window->videoDevicesButton()->isEnabled());
        EXPECT_FALSE(window->audioDevicesButton()->isEnabled());
        EXPECT_EQ(window->recordButton()->toolTip(), "Stop");
        // Lets about a second be recorded, so that the length check on the movie below has
        // something to measure.
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->timeField()->text() == "00:00:01"; }));
        QTest::mouseClick(window->recordButton(), Qt::LeftButton);
        EXPECT_FALSE(window->recordButton()->isEnabled());  // until the file is finished
        // Counts the files of both takes: one after the first pass, two after the second.
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.videoFinished.size() == take + 1; }));
        EXPECT_TRUE(window->recordButton()->isEnabled());
        EXPECT_TRUE(window->videoDevicesButton()->isEnabled());
        EXPECT_EQ(window->timeField()->text(), "00:00:00");
        const QString movie = host.videoFinished.last();
        EXPECT_EQ(QFileInfo(movie).path(), recordingFolder("Record"));
        EXPECT_TRUE(movie.endsWith(".mov"));
        const auto streams = readMovie(movie);
        // The order is part of the check: the picture is the first stream and the sound the
        // second.
        ASSERT_EQ(codecsOf(streams), QStringList({"h264", "aac"}));
        // A little under the second shown in the field, as the pictures need not fill it exactly.
        EXPECT_GT(streams[0].seconds, 0.9);
    }
    // A set drops duplicates, so 2 means that the second take got a path of its own and did not
    // overwrite the first.
    EXPECT_EQ(QSet<QString>(host.videoFinished.begin(), host.videoFinished.end()).size(), 2);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->engine().hasRecordingDevice());
    // Closing an idle window must not hand on the last file again.
    EXPECT_EQ(host.videoFinished.size(), 2);
}

TEST_F(RecordingWindowsTest, AnErrorShowsASheetAndTheFileGoesOnOnlyWhenItFinishedWell)
{
    // With `interrupt` the error comes in the middle of a recording; without it, the recording
    // cannot begin. `handedOn` tells whether a finished file must still reach the delegate.
    struct ErrorCase {
        const char* name;
        std::function<void(ManualDeviceProvider&)> interrupt;  // while recording; none: before
        RecordingError error;
        bool handedOn;
    };
    const std::vector<ErrorCase> cases = {
        {"the microphone is unplugged", [](ManualDeviceProvider& d) { d.unplug(microphone().uniqueID); },
         RecordingError::deviceDisconnected(microphone().localizedDisplayName, true), true},
        {"the folder cannot be made", {}, RecordingError::make(RecordingError::FolderNotWritable, false), false},
    };
    for (const ErrorCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Hides the fixture's host, so that each case counts its files from zero.
        HostSpy host;
        auto window = open<RecordVideoWindowController>({camera(), microphone()});
        window->setDelegate(&host);
        if (test.interrupt) {
            ASSERT_TRUE(startRecording(*window));
            ASSERT_TRUE(testsupport::waitUntil([&] { return window->timeField()->text() == "00:00:01"; }));
            test.interrupt(*devices);
        } else {
            // The earlier case has recorded into this folder, so it is removed first. A plain file
            // then takes its place, which makes creating the folder fail.
            QDir(recordingFolder("Record")).removeRecursively();
            ASSERT_TRUE(testsupport::writeFile(recordingFolder("Record"), "a file in the folder's place"));
            QTest::mouseClick(window->recordButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(testsupport::waitUntil([] { return visibleAlert() != nullptr; }));
        EXPECT_EQ(visibleAlert()->txtMessage()->text(), test.error.localizedDescription);
        EXPECT_FALSE(window->recordButton()->isChecked());
        // Read as soon as the sheet is up, without another wait: a file that finished well must
        // have been handed on by then.
        EXPECT_EQ(host.videoFinished.size(), test.handedOn ? 1 : 0);
        if (test.handedOn) {
            EXPECT_EQ(codecsOf(readMovie(host.videoFinished[0])), QStringList({"h264", "aac"}));
        }
        visibleAlert()->done(0);
        // Removes the plain file of the second case. After the first case this path is a folder,
        // which QFile::remove leaves alone.
        QFile::remove(recordingFolder("Record"));
    }
}

// A chosen device that cannot be opened (a sound server's microphone unplugged after the list
// was made, a busy camera) leaves Record on; pressing it shows why, with the device's name and
// the system's message, instead of recording. Record comes back and nothing reaches the main
// window.
TEST_F(RecordingWindowsTest, ADeviceThatCannotBeOpenedShowsWhyAndRecordComesBack)
{
    // Must live through the whole loop: the missing microphone is looked for on a running server
    // that does not have it, which is different from having no server.
    PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const struct {
        const char* name;
        std::function<std::unique_ptr<recording::RecordingWindow>()> open;
        CaptureDevice unopenable;
    } windows[] = {
        {"voice-over", [this] { return open<AudioRecordWindowController>({PulseServer::goneMicrophone()}); },
         PulseServer::goneMicrophone()},
        {"camera",
         [this] {
             return open<RecordVideoWindowController>({busyCamera(), microphone()});
         },
         busyCamera()},
    };
    for (const auto& test : windows) {
        SCOPED_TRACE(test.name);
        QString reason;
        // Opens the device directly to learn the system's message. The sheet is compared with that
        // text and not with a fixed one, because the wording comes from the system.
        ASSERT_EQ(recording::CaptureInput::open(test.unopenable, recording::CaptureInput::Timing::Live, &reason),
                  nullptr);
        ASSERT_FALSE(reason.isEmpty());
        const std::unique_ptr<recording::RecordingWindow> window = test.open();
        ImageButton* record = window->recordButton();
        // The failure is unknown until the device is opened for recording, so the button is still
        // on here.
        ASSERT_TRUE(record->isEnabled());
        QTest::mouseClick(record, Qt::LeftButton);
        // Leaves room for the voice-over countdown of about four seconds.
        ASSERT_TRUE(testsupport::waitUntil([] { return visibleAlert() != nullptr; }, 8000));
        EXPECT_EQ(visibleAlert()->txtMessage()->text(),
                  QStringLiteral("The recording device “%1” cannot be opened: %2.")
                      .arg(test.unopenable.localizedDisplayName, reason));
        EXPECT_FALSE(record->isChecked());
        EXPECT_TRUE(record->isEnabled());
        // Delivers what is still queued, so that the empty lists below mean that nothing was
        // reported.
        QApplication::processEvents();
        EXPECT_TRUE(host.audioStarted.isEmpty());
        EXPECT_TRUE(host.audioFinished.isEmpty());
        EXPECT_TRUE(host.videoFinished.isEmpty());
        EXPECT_TRUE(moviesIn(recordingFolder("Audio")).isEmpty());
        EXPECT_TRUE(moviesIn(recordingFolder("Record")).isEmpty());
        visibleAlert()->done(0);
    }
}

// ---- layout and look ---------------------------------------------------------------------------

TEST_F(RecordingWindowsTest, AFrenchInterfaceMovesTheVoiceOverCaptionAndMenuRight)
{
    auto english = open<AudioRecordWindowController>({microphone()});
    defaults().setObject(QStringList{"fr-CA", "en"}, "AppleLanguages");
    // Opened after the language is stored, while the English window was built before it, so the
    // two can be compared side by side. The region in fr-CA must not keep it from counting as
    // French.
    auto french = open<AudioRecordWindowController>({microphone()});
    EXPECT_EQ(french->captionField()->x() - english->captionField()->x(), 20);
    EXPECT_EQ(french->devicePopUpButton()->x() - english->devicePopUpButton()->x(), 20);
    EXPECT_EQ(french->recordButton()->geometry(), english->recordButton()->geometry());
    // The text stays English: in this window the language moves the controls without changing
    // these words.
    EXPECT_EQ(french->captionField()->text(), "Record Audio from:");
    EXPECT_EQ(french->windowTitle(), "Voice Over");
}

TEST_F(RecordingWindowsTest, TheCameraWindowsControlsMoveByLanguage)
{
    // The numbers are differences in pixels from the English window. For pt-BR the camera caption
    // is 40 wider and its menu moves 40 right. The microphone caption starts 40 further left and
    // is 40 wider, so its right edge stays, and the menu beside it does not move. In Japanese the
    // camera side needs just 10. German has zeros and must match English exactly.
    struct Case {
        const char* language;
        int cameraCaptionWidth, cameraMenuX, microphoneCaptionX, microphoneCaptionWidth, recordX, timeX;
    };
    // The base for all the cases, opened while no language is stored.
    auto english = open<RecordVideoWindowController>({camera(), microphone()});
    for (const Case& test :
         {Case{"pt-BR", 40, 40, -40, 40, 20, 20}, Case{"es", 40, 40, -40, 40, 20, 20},
          Case{"it", 40, 40, -40, 40, 20, 20}, Case{"ja", 10, 10, -40, 40, 10, 10}, Case{"de", 0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(test.language);
        defaults().setObject(QStringList{test.language}, "AppleLanguages");
        auto window = open<RecordVideoWindowController>({camera(), microphone()});
        EXPECT_EQ(window->videoDeviceField()->width() - english->videoDeviceField()->width(), test.cameraCaptionWidth);
        EXPECT_EQ(window->videoDevicesButton()->x() - english->videoDevicesButton()->x(), test.cameraMenuX);
        EXPECT_EQ(window->audioDeviceField()->x() - english->audioDeviceField()->x(), test.microphoneCaptionX);
        EXPECT_EQ(window->audioDeviceField()->width() - english->audioDeviceField()->width(),
                  test.microphoneCaptionWidth);
        EXPECT_EQ(window->recordButton()->x() - english->recordButton()->x(), test.recordX);
        EXPECT_EQ(window->timeField()->x() - english->timeField()->x(), test.timeX);
        EXPECT_EQ(window->audioDevicesButton()->geometry(), english->audioDevicesButton()->geometry());
    }
}

TEST_F(RecordingWindowsTest, TheSettingsGiveTheFrameTheTextGreyAndTheBackground)
{
    // Set before the windows are opened, so that they are built with these values; TearDown()
    // restores the old ones.
    g_dicAppSetting[QStringLiteral("BrandType")] = 1;
    g_dicAppSetting[QStringLiteral("EditViewTextColor")] = 0.5;
    g_dicAppSetting[QStringLiteral("EditBackgroundColor")] = 0.2;
    const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
    auto voiceOver = open<AudioRecordWindowController>({microphone()});
    auto camera = open<RecordVideoWindowController>({recordingtest::camera(), microphone()});
    for (recording::RecordingWindow* window :
         std::initializer_list<recording::RecordingWindow*>{voiceOver.get(), camera.get()}) {
        const Qt::WindowFlags frame = window->windowFlags();
        // testFlags() asks for all the given bits, while the check after it fails if even one of
        // the unwanted bits is set.
        EXPECT_TRUE(frame.testFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        EXPECT_FALSE(frame & (Qt::WindowMinMaxButtonsHint | Qt::FramelessWindowHint));
        EXPECT_EQ(window->timeField()->palette().color(QPalette::WindowText), grey);
        EXPECT_EQ(window->backgroundView()->drawColor(), QColor::fromRgbF(0.2, 0.2, 0.2));
        EXPECT_EQ(window->backgroundView()->geometry(), window->rect());
        const QImage picture = window->grab().toImage();
        // A point 5 pixels in from the lower left corner, away from the controls. It shows that
        // the background is really painted and not just stored: 0.2 is 51 of 255, so each channel
        // must read 51.
        EXPECT_EQ(picture.pixelColor(5, picture.height() - 5), QColor::fromRgbF(0.2, 0.2, 0.2).toRgb());
    }
    EXPECT_EQ(voiceOver->captionField()->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(voiceOver->devicePopUpButton()->textColor(), grey);
    EXPECT_TRUE(voiceOver->devicePopUpButton()->isCaptureBackground());
    EXPECT_EQ(voiceOver->devicePopUpButton()->fontSize(), 11);
    EXPECT_EQ(camera->audioDevicesButton()->textColor(), grey);
    EXPECT_EQ(camera->videoDeviceField()->text(), "Video Device:");
    EXPECT_EQ(camera->audioDeviceField()->text(), "Audio Device:");
    EXPECT_EQ(camera->windowTitle(), "Video Recording");
    EXPECT_EQ(camera->okButton()->title(), "OK");
    EXPECT_EQ(voiceOver->okButton()->title(), "Done");
}
