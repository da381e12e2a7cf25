// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridStage.h"
#include "library/InspectorWindowController.h"
#include "model/core/GlobalKeys.h"
#include "platform/DesktopServices.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Writes down the files it is asked to reveal.
class RevealedFiles : public platform::DesktopServices {
public:
    // Makes this object the desktop services in use for as long as it lives; the destructor takes
    // it out again, so that no pointer to a dead object stays installed.
    RevealedFiles() { install(this); }
    ~RevealedFiles() override { install(nullptr); }
    void revealFile(const QString& path) override { revealed.append(path); }
    QStringList revealed;

protected:
    bool openWebLink(const QUrl&) override { return false; }
};

TEST(InspectorWindowTest, FileSizesInDecimalUnits)
{
    const struct {
        // Units go by thousands with two decimals from 1 KB on: 5368709120 / 1000000000 = 5.3687,
        // shown as 5.37. GB is the largest unit, so the highest 64-bit value stays in it.
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0B"},
        {999, "999B"},
        {1000, "1.00KB"},
        {1500000, "1.50MB"},
        {1000000000, "1.00GB"},
        {5368709120ULL, "5.37GB"},  // above 4 GB
        {18446744073709551615ULL, "18446744073.71GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InspectorWindowController::fileSizeToStringDisc(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

QVariantMap information(const char* audioType)
{
    // The odd values show that fractions are cut and not rounded: 3725.9 s is 01:02:05, and 128999
    // bit/s is 128kbps.
    return {{kMediaDurationKey, 3725.9},
            {kMediaVideoTypeKey, QStringLiteral("h264")},
            {kMediaResolutionKey, QStringLiteral("1280x720")},
            {kMediaAudioTypeKey, QString::fromLatin1(audioType)},
            {kMediaChannelsKey, 2},
            {kMediaAudioBitrateKey, 128999}};
}

TEST(InspectorWindowTest, RowsByKind)
{
    librarytest::loadSkins();
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("inspector"));
    const QString path = folder + QStringLiteral("/holiday.mp4");
    // 1500 bytes, which must read 1.50KB.
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray(1500, 'x')));

    InspectorWindowController window;
    window.show();
    window.setInspectProperty(path, ResourceType::Video, information("aac"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Inspector"));
    EXPECT_EQ(window.titleField()->text(), QStringLiteral("holiday.mp4"));
    EXPECT_EQ(window.pathField()->text(), path);
    EXPECT_EQ(window.fileSizeField()->text(), QStringLiteral("1.50KB"));
    EXPECT_EQ(window.durationField()->text(), QStringLiteral("01:02:05"));
    EXPECT_EQ(window.videoField()->text(), QStringLiteral("h264, 1280x720"));
    EXPECT_EQ(window.audioField()->text(), QStringLiteral("aac, 2 Channels, 128kbps"));
    EXPECT_TRUE(window.videoField()->isVisible());
    // Kept as the height with both media rows shown, to compare with a picture's window later.
    const int okForVideo = window.okButton()->y();

    // Sound with a one-letter type: channels and bit rate only; no video row.
    window.setInspectProperty(path, ResourceType::Audio, information(" a\t"));
    // The type " a\t" is one letter once trimmed and is left out together with its comma.
    EXPECT_EQ(window.audioField()->text(), QStringLiteral("2 Channels, 128kbps"));
    EXPECT_FALSE(window.videoField()->isVisible());
    EXPECT_TRUE(window.audioField()->isVisible());
    // One channel is one "Channel".
    QVariantMap mono = information("mp3");
    // insert() replaces the value of 2 that the helper put there.
    mono.insert(kMediaChannelsKey, 1);
    window.setInspectProperty(path, ResourceType::Audio, mono);
    EXPECT_EQ(window.audioField()->text(), QStringLiteral("mp3, 1 Channel, 128kbps"));

    // A picture: its resolution in the duration row, no video or audio row.
    window.setInspectProperty(path, ResourceType::Image, information("aac"));
    EXPECT_EQ(window.durationLabel()->text(), QStringLiteral("Size:"));
    EXPECT_EQ(window.durationField()->text(), QStringLiteral("1280x720"));
    EXPECT_FALSE(window.videoField()->isVisible());
    EXPECT_FALSE(window.audioField()->isVisible());
    // The layout has to settle before the button's position means anything: with two rows hidden
    // it may not sit lower than for a video.
    window.adjustSize();
    EXPECT_LE(window.okButton()->y(), okForVideo);

    // A file that has gone: no size, the rest refreshed.
    QFile::remove(path);
    window.setInspectProperty(path, ResourceType::Video, information("aac"));
    // Empty and not "0B", which would be the text for an empty file. The label must also return
    // from "Size:" to "Duration:" after the picture.
    EXPECT_EQ(window.fileSizeField()->text(), QString());
    EXPECT_EQ(window.durationLabel()->text(), QStringLiteral("Duration:"));
    EXPECT_TRUE(window.videoField()->isVisible());
}

TEST(InspectorWindowTest, RevealAndOkEndTheModalRun)
{
    librarytest::loadSkins();
    RevealedFiles desktop;
    InspectorWindowController window;
    window.setInspectProperty(QStringLiteral("/media/clip.mov"), ResourceType::Video, {});
    // exec() blocks until the window closes, so the clicks are queued beforehand and run inside
    // its event loop. Revealing must leave the window open, since OK is pressed after it.
    QTimer::singleShot(0, &window, [&] {
        QTest::mouseClick(window.openFileButton(), Qt::LeftButton);
        QTest::mousePress(window.okButton(), Qt::LeftButton);  // it fires on the press
    });
    window.exec();
    EXPECT_FALSE(window.isVisible());
    // Exactly one request with the path as it was set; the file itself does not exist.
    EXPECT_EQ(desktop.revealed, QStringList({QStringLiteral("/media/clip.mov")}));
}

}  // namespace
