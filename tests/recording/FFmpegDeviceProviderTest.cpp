// SPDX-License-Identifier: GPL-3.0-or-later
// The system device lists' upkeep, with listings that stand in for libavdevice and a folder
// that stands in for /dev: cameras listed again when video nodes come and go, sound sources
// polled, and changes announced once.

#include "RecordingTestSupport.h"

#include "recording/FFmpegDeviceProvider.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <mutex>

using recording::CaptureDevice;
using recording::FFmpegDeviceProvider;

namespace {

// Lists that the test changes while the provider's worker reads them.
struct FakeSystem {
    // Guards the two lists, which a test changes while a listing may be reading them. The counters
    // are atomic, so the tests read them without the lock.
    std::mutex mutex;
    QList<CaptureDevice> cameras{recordingtest::camera("Camera 1")};
    QList<CaptureDevice> sources{recordingtest::microphone("Microphone 1")};
    std::atomic<int> cameraListings = 0;
    std::atomic<int> sourceListings = 0;

    // Both functions capture this object, so it must outlive the provider that calls them; the
    // tests therefore declare it first. Each returns a copy made while the lock is still held.
    FFmpegDeviceProvider::Listing listing()
    {
        return {[this] {
                    std::lock_guard guard(mutex);
                    ++cameraListings;
                    return cameras;
                },
                [this] {
                    std::lock_guard guard(mutex);
                    ++sourceListings;
                    return sources;
                }};
    }
};

QStringList names(const QList<CaptureDevice>& devices)
{
    QStringList list;
    for (const CaptureDevice& device : devices)
        list.append(device.localizedDisplayName);
    return list;
}

}  // namespace

TEST(FFmpegDeviceProvider, ListsCamerasAgainWhenVideoNodesComeAndGo)
{
    FakeSystem system;
    const QString folder = testsupport::makeScratchFolder("dev-cameras");
    // A poll interval of 60 s is longer than the test runs, so the changes below come from the
    // watched folder and not from a sound poll.
    FFmpegDeviceProvider provider(system.listing(), folder, 60'000);
    EXPECT_EQ(names(provider.devices()), QStringList({"Camera 1", "Microphone 1"}));
    QSignalSpy changes(&provider, &FFmpegDeviceProvider::devicesChanged);

    // Another kind of node: cameras are not listed again.
    ASSERT_TRUE(testsupport::writeFile(folder + "/ttyS9", {}));
    // Keeps the event loop running long enough for an unwanted listing to show up. The one listing
    // counted is the one made at the start.
    QTest::qWait(800);
    EXPECT_EQ(system.cameraListings, 1);

    {
        // The list changes before the node appears. The other way round, the provider could list
        // the old cameras, find nothing new and announce nothing.
        std::lock_guard guard(system.mutex);
        system.cameras.append(recordingtest::camera("Camera 2"));
    }
    ASSERT_TRUE(testsupport::writeFile(folder + "/video2", {}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(names(provider.devices()), QStringList({"Camera 1", "Camera 2", "Microphone 1"}));

    {
        std::lock_guard guard(system.mutex);
        system.cameras.removeFirst();
    }
    // Removing a node is a trigger too. The names come from the new listing alone: Camera 1 goes
    // although the node removed is video2.
    QFile::remove(folder + "/video2");
    ASSERT_TRUE(testsupport::waitUntil([&] { return changes.count() == 2; }));
    EXPECT_EQ(names(provider.devices()), QStringList({"Camera 2", "Microphone 1"}));
}

TEST(FFmpegDeviceProvider, PollsSoundSourcesAndAnnouncesOnlyChanges)
{
    FakeSystem system;
    FFmpegDeviceProvider provider(system.listing(), testsupport::makeScratchFolder("dev-sound"), 50);
    QSignalSpy changes(&provider, &FFmpegDeviceProvider::devicesChanged);
    // At least four listings with the same sources must pass without a signal.
    ASSERT_TRUE(testsupport::waitUntil([&] { return system.sourceListings >= 4; }));
    EXPECT_EQ(changes.count(), 0);

    {
        std::lock_guard guard(system.mutex);
        system.sources.append(recordingtest::microphone("Headset"));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return changes.count() == 1; }));
    // Counted after the announcement, so the three further listings find the headset already known
    // and must stay silent.
    const int listings = system.sourceListings;
    ASSERT_TRUE(testsupport::waitUntil([&] { return system.sourceListings >= listings + 3; }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(names(provider.devices()), QStringList({"Camera 1", "Microphone 1", "Headset"}));
    EXPECT_EQ(FFmpegDeviceProvider::kSoundPollMilliseconds, 2000);
}
