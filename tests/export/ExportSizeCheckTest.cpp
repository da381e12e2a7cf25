// SPDX-License-Identifier: GPL-3.0-or-later
// The output size estimate and the free-space check: the worked examples (39.9 MB, a VBR
// part, silent audio, the DVD ratios), and demands merged by file system with one line per
// short file system, on injected mount points and free space.

#include "engine/com/ComBase.h"
#include "engine/program/StreamInfo.h"
#include "export/EncodeParamFill.h"
#include "export/ExportKeys.h"
#include "export/ExportSizeCheck.h"
#include "export/ExportSizePage.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "platform/DialogService.h"

#include <gtest/gtest.h>

namespace {

// A timeline stream of `milliseconds`, or one without description (negative).
class FakeStream final : public engine::ComBase<IMediaStream> {
public:
    explicit FakeStream(int64_t milliseconds) : _milliseconds(milliseconds) {}
    // A negative length makes the call fail and leaves info untouched, so callers have to check
    // the result first. On success detach() hands the reference over to the caller, as COM out
    // parameters require.
    int32_t GetStreamInfo(IStreamInfo** info) override
    {
        if (_milliseconds < 0)
            return NLE_FAIL;
        *info = engine::StreamInfo::forVideo(_milliseconds, QSize(1280, 720)).detach();
        return NLE_OK;
    }
    int32_t SetPosition(int64_t) override { return NLE_OK; }

private:
    const int64_t _milliseconds;
};

// Plain fields take the place of a page's controls. What a check writes with setEstimatedSize is
// the same value that estimatedSize returns, so a test can either read the result or set the size
// in advance.
class FakePage final : public ExportSizePage {
public:
    MediaParameter getEncodeParam() const override { return record; }
    QString getOutputFullPath() const override { return output; }
    double estimatedSize() const override { return size; }
    void setEstimatedSize(double megabytes) override { size = megabytes; }
    ExportRequest::DVD getDVDParam() const override { return dvd; }

    MediaParameter record{};
    QString output;
    double size = 0.0;
    ExportRequest::DVD dvd;
};

// One alert adds one entry to both lists, so equal indexes belong to the same alert and the list
// length is the number of alerts.
class RecordingDialogs final : public platform::DialogService {
public:
    void showAlert(const platform::AlertText& alert) override
    {
        titles << alert.message;
        texts << alert.informative;
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList titles, texts;
};

EncodeParam block(int32_t video, int32_t audio)
{
    // Everything not set below starts at zero, which means constant bit rate, video enabled and no
    // maximum rate.
    EncodeParam param{};
    param.video.nBitrate = video;
    param.audio.nBitrate = audio;
    return param;
}

TEST(ExportSizeEstimate, FollowsTheWorkedExamples)
{
    const auto minute = makeCom<FakeStream>(60'000);
    // 5,000,000 + 320,000 bit/s are 665,000 bytes per second; times 60 seconds that is 39,900,000
    // bytes, or 39.9 MB of a million bytes each.
    EXPECT_DOUBLE_EQ(ExportSizeCheck::estimatedSizeOfStream(minute.get(), nullptr, block(5'000'000, 320'000)), 39.9);
    EncodeParam vbr = block(5'000'000, 0);
    vbr.video.bIsVBR = 1;
    vbr.video.nMaxBitrate = 6'000'000;
    // 5,600,000 bit/s of video and 96,000 of sound for a block without an audio rate.
    const int vbrBytesPerSecond = (5'600'000 + 96'000) / 8;  // whole bytes
    // 5,696,000 / 8 = 712,000 bytes per second, which makes 42.72 MB for the minute.
    EXPECT_DOUBLE_EQ(ExportSizeCheck::estimatedSizeOfStream(minute.get(), nullptr, vbr), vbrBytesPerSecond * 60 / 1e6);
    EncodeParam disabled = block(5'000'000, 320'000);
    // With the video disabled only the sound counts: 320,000 / 8 = 40,000 bytes per second, or 2.4
    // MB.
    disabled.bVideoDisable = 1;
    EXPECT_DOUBLE_EQ(ExportSizeCheck::estimatedSizeOfStream(minute.get(), nullptr, disabled), 40'000 * 60 / 1e6);
    // The longer stream counts; streams without description count nothing.
    const auto longer = makeCom<FakeStream>(120'000);
    const auto blind = makeCom<FakeStream>(-1);
    const int longerBytesPerSecond = (800'000 + 96'000) / 8;  // whole bytes
    // 896,000 / 8 = 112,000 bytes per second over 120 seconds gives 13.44 MB. The lengths are not
    // added up, as that would count 180 seconds.
    EXPECT_DOUBLE_EQ(ExportSizeCheck::estimatedSizeOfStream(minute.get(), longer.get(), block(800'000, 0)),
                     longerBytesPerSecond * 120 / 1e6);
    EXPECT_EQ(ExportSizeCheck::estimatedSizeOfStream(blind.get(), blind.get(), block(800'000, 0)), 0.0);
    EXPECT_EQ(ExportSizeCheck::estimatedSizeOfStream(nullptr, nullptr, block(800'000, 0)), 0.0);
}

TEST(ExportSizeEstimate, DvdPagesUseTheQualitysRatioAndOthersOne)
{
    g_dicAppSetting.insert(
        QStringLiteral("DVDBurningEstimatedSizeRatio"),
        QVariantMap{{QStringLiteral("Good"), 0.6}, {QStringLiteral("Better"), 0.8}, {QStringLiteral("Best"), 1.2}});
    const auto stream = makeCom<FakeStream>(10'000);
    const ExportSizeCheck check({stream.get(), nullptr});
    FakePage page;
    // The ten-second stream comes to 10 MB before the ratio, so 0.6, 0.8 and 1.2 give 6, 8 and 12.
    // Quality 3 has no entry in the setting and keeps the plain 10.
    for (const auto& [quality, size] :
         std::initializer_list<std::pair<int, double>>{{0, 6.0}, {1, 8.0}, {2, 12.0}, {3, 10.0}}) {
        page.dvd.quality = quality;
        check.freshEstimatedSizeOfPage(page, ExportSizeCheck::Kind::DVD);
        EXPECT_DOUBLE_EQ(page.size, size) << quality;
    }
    // The -1 is a marker: it survives only if a YouTube page's size is not written at all.
    page.size = -1;
    check.freshEstimatedSizeOfPage(page, ExportSizeCheck::Kind::YouTube);
    EXPECT_EQ(page.size, -1);
    page.record = {"MP4 "_fcc, {"H264"_fcc, 640, 360, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    check.freshEstimatedSizeOfPage(page, ExportSizeCheck::Kind::Formats);
    EXPECT_DOUBLE_EQ(page.size, check.estimatedSizeForMediaParameter(page.record));
    // The rates above add up to 1,128,000 bit/s, about 1.41 MB in ten seconds. This bound rules
    // out that the two equal sizes are both zero.
    EXPECT_GT(page.size, 1.0);
}

class FreeSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DialogService::install(&dialogs);
        // The query is installed globally and captures this fixture, so TearDown has to remove it
        // before the fixture goes. A mount point missing from the map has 0 bytes free.
        setFreeSpaceQuery(
            [this](const QString& path) -> std::optional<qint64> { return free.value(mountOf(path), 0); });
        // Both queries go through mountOf, so the merging of demands and the free space always
        // agree on what one file system is.
        check.setVolumeQuery([this](const QString& path) { return mountOf(path); });
    }
    void TearDown() override
    {
        platform::DialogService::install(nullptr);
        setFreeSpaceQuery(nullptr);
    }
    QString mountOf(const QString& path) const
    {
        // The path's first folder plays the mount point: /a/folder splits into an empty part, a
        // and folder, and the first two joined give /a.
        return path.section(QLatin1Char('/'), 0, 1, QString::SectionIncludeLeadingSep);
    }

    RecordingDialogs dialogs;
    QMap<QString, qint64> free;  // bytes by mount point
    // Has to stay declared before check, whose initializer uses it; members are initialized in the
    // order of their declaration.
    const ComPtr<FakeStream> stream = makeCom<FakeStream>(10'000);
    ExportSizeCheck check{{stream.get(), nullptr}};
    FakePage page;
};

TEST_F(FreeSpace, DvdOnOneFileSystemNeedsFourTimesOnThreeTwiceAndOnce)
{
    // With an estimate of 100 MB, the folder and the ISO need it once each and the work folder
    // twice. On a single file system that adds up to 400 MB.
    page.size = 100.0;
    page.dvd.folderPath = QStringLiteral("/a/folder");
    page.dvd.isoPath = QStringLiteral("/a/disc.iso");
    free = {{QStringLiteral("/a"), 399'000'000}};
    EXPECT_EQ(check.missingSpace(ExportSizeCheck::Kind::DVD, page, QStringLiteral("/a/work")),
              QStringList{QStringLiteral("Need 400.0 MB space on /a, but only 399.0 MB is free!")});
    // Exactly the needed amount is enough; only less than that counts as short.
    free = {{QStringLiteral("/a"), 400'000'000}};
    EXPECT_TRUE(check.isHasEnoughSpace(ExportSizeCheck::Kind::DVD, page, QStringLiteral("/a/work")));

    page.dvd.folderPath = QStringLiteral("/b/folder");
    page.dvd.isoPath = QStringLiteral("/c/disc.iso");
    // /a needs 200 MB for the work folder and lacks one, /b has exactly its 100 MB and gets no
    // line, and /c lacks one of its 100.
    free = {
        {QStringLiteral("/a"), 199'000'000}, {QStringLiteral("/b"), 100'000'000}, {QStringLiteral("/c"), 99'000'000}};
    EXPECT_FALSE(check.isHasEnoughSpace(ExportSizeCheck::Kind::DVD, page, QStringLiteral("/a/work")));
    // Comparing with a one-element list also shows that missingSpace and the successful check
    // before raised no alert, and that two short file systems share one.
    EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("Not enough space in the hard disk, can not start burning.")});
    EXPECT_EQ(dialogs.texts, QStringList{QStringLiteral("Need 200.0 MB space on /a, but only 199.0 MB is free!\n"
                                                        "Need 100.0 MB space on /c, but only 99.0 MB is free!")});
}

TEST_F(FreeSpace, AFileExportNeedsItsEstimateAndAZeroEstimateNeverRefuses)
{
    // Neither the file nor its folders exist, yet the demand is still assigned to /d. The map of
    // free space is empty in this test, so /d has nothing free.
    page.output = QStringLiteral("/d/not/yet/made.mp4");
    page.size = 5.0;
    EXPECT_FALSE(check.isHasEnoughSpace(ExportSizeCheck::Kind::Formats, page));
    EXPECT_EQ(dialogs.titles.value(0), QStringLiteral("Not enough space, can not start converting."));
    EXPECT_EQ(dialogs.texts.value(0), QStringLiteral("Need 5.0 MB space on /d, but only 0.0 MB is free!"));
    // Without an estimate there is nothing to demand, so the export may start even with 0 bytes
    // free.
    page.size = 0.0;
    EXPECT_TRUE(check.isHasEnoughSpace(ExportSizeCheck::Kind::Devices, page));
}

}  // namespace
