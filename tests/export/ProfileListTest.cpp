// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped profile list, "ListDataForType.plist": every row has the keys the pages read,
// every code resolves in the codec table and FFmpeg can write it, each row's defaults are a
// block the encoders take as it is, and the rows the pages' rules name are where they expect.

#include "export/CodecTable.h"
#include "export/EncodeParamFill.h"
#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "export/LeadingNumber.h"
#include "export/ProfileList.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "ShippedProfiles.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSet>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace exporttest;

namespace {

TEST(ProfileList, IsFoundAndRead)
{
    EXPECT_TRUE(QFileInfo(ProfileList::defaultPath()).isFile());
    EXPECT_GE(rowsOf(QStringLiteral("ListData")).size(), 14);
    EXPECT_GE(rowsOf(QStringLiteral("EquipmentData")).size(), 9);
}

TEST(ProfileList, EveryRowHasItsKeysAndPictures)
{
    const platform::Bundle& bundle = platform::Bundle::mainBundle();
    for (const auto& [where, row] : everyRow()) {
        SCOPED_TRACE(where.toStdString());
        EXPECT_EQ(ProfileList::missingKeys(row), QStringList());
        for (const char* key : {"Image", "ShowImage"}) {
            const QString path = bundle.pathForResource(row.value(QLatin1String(key)).toString());
            EXPECT_FALSE(QImage(path).isNull()) << key;
        }
        for (const QString& key : exportSettingKeys()) {
            EXPECT_TRUE(choices(row, key).contains(defaultValue(row, key))) << key.toStdString();
            EXPECT_EQ(row.value(QStringLiteral("ListParameterDefault")).toMap().value(key).toStringList(),
                      choices(row, key));
        }
    }
}

// 1 when FFmpeg's muxer is known to hold the encoder's streams, 0 when it is known not to.
int muxerHolds(const char* muxer, const char* encoder)
{
    return avformat_query_codec(av_guess_format(muxer, nullptr, nullptr), avcodec_find_encoder_by_name(encoder)->id,
                                FF_COMPLIANCE_NORMAL);
}

TEST(ProfileList, EveryCodeResolvesInTheCodecTableAndItsContainer)
{
    const QVariantMap codes = shippedList().value(QStringLiteral("Fcc")).toMap();
    for (const auto& [where, row] : everyRow()) {
        SCOPED_TRACE(where.toStdString());
        const ContainerEntry* container =
            CodecTable::container(ExportControl::stringToDWORD(row.value(QStringLiteral("Fcc")).toString()));
        ASSERT_NE(container, nullptr);
        for (const QString& name : choices(row, VideoEncodeKey)) {
            ASSERT_TRUE(codes.contains(name)) << name.toStdString();
            const VideoCodecEntry* video = CodecTable::video(ProfileList::codecCode(shippedList(), name));
            ASSERT_NE(video, nullptr) << name.toStdString();
            EXPECT_NE(muxerHolds(container->muxer, video->encoder), 0) << container->muxer << " " << video->encoder;
        }
        for (const QString& name : choices(row, AudioEncodeKey)) {
            ASSERT_TRUE(codes.contains(name)) << name.toStdString();
            const AudioCodecEntry* audio = CodecTable::audio(ProfileList::codecCode(shippedList(), name));
            ASSERT_NE(audio, nullptr) << name.toStdString();
            EXPECT_NE(muxerHolds(container->muxer, audio->encoder), 0) << container->muxer << " " << audio->encoder;
        }
    }
}

TEST(ProfileList, EveryRowsDefaultsAreABlockTheEncodersTakeAsItIs)
{
    for (const auto& [where, row] : everyRow()) {
        SCOPED_TRACE(where.toStdString());
        const MediaParameter record = defaultRecord(row);
        const EncodeParam block = convertMediaParameterToEncodeParam(record);
        EXPECT_TRUE(CodecTable::consumerProperties(block));
        EXPECT_EQ(block.video.nWidth, record.video.nWidth);
        EXPECT_EQ(block.video.nHeight, record.video.nHeight);
        EXPECT_NEAR(block.video.dFrameRate, record.video.dFrameRate, 0.01);
        EXPECT_EQ(block.audio.nSampleRate, record.audio.nSampleRate);
        EXPECT_EQ(block.audio.nChannels, record.audio.nChannels);
        if (CodecTable::video(record.video.dwFourCC)->bitrateUse == VideoBitrateUse::Average) {
            EXPECT_EQ(block.video.nBitrate, record.video.nBitrate);
        }
        EXPECT_EQ(block.audio.nBitrate, record.audio.nBitrate);
    }
}

QVariantMap formatRow(int index)
{
    return rowsOf(QStringLiteral("ListData")).value(index).toMap();
}

QVariantMap deviceRow(int index)
{
    return rowsOf(QStringLiteral("EquipmentData")).value(index).toMap();
}

TEST(ProfileList, FormatRowsAreWhereTheRulesExpectThem)
{
    EXPECT_EQ(nameOf(formatRow(0)), QStringLiteral("MP4"));
    EXPECT_EQ(nameOf(formatRow(1)), QStringLiteral("MOV"));
    for (const int index : {0, 1}) {
        EXPECT_TRUE(choices(formatRow(index), VideoResolutionKey).contains(QStringLiteral("1920*1080"))) << index;
        EXPECT_TRUE(choices(formatRow(index), VideoEncodeKey).contains(QStringLiteral("High Definition H.264")))
            << index;
    }
    EXPECT_TRUE(choices(formatRow(2), AudioChannelKey).contains(QStringLiteral("5.1 Surround")));
    EXPECT_GE(choices(formatRow(10), VideoResolutionKey).size(), 4);
    EXPECT_FALSE(formatRow(13).value(QStringLiteral("SonData")).toList().isEmpty());
}

TEST(ProfileList, FiveOneSoundOfRowTwoFitsTheContainerItSwitchesTo)
{
    MediaParameter record = defaultRecord(formatRow(2));
    record.dwFourCC = "MP4 "_fcc;
    record.audio.nChannels = 6;
    EXPECT_EQ(convertMediaParameterToEncodeParam(record).audio.nChannels, 6);
}

TEST(ProfileList, DeviceRowsAreWhereTheRulesExpectThem)
{
    const QSet<QString> tvRates = {QStringLiteral("24 fps"), QStringLiteral("30 fps")};
    EXPECT_EQ(nameOf(deviceRow(2)), QStringLiteral("Apple TV"));
    EXPECT_EQ(nameOf(deviceRow(5)), QStringLiteral("Apple Generic"));
    EXPECT_EQ(nameOf(deviceRow(7)), QStringLiteral("Playstation"));
    EXPECT_EQ(nameOf(deviceRow(8)), QStringLiteral("PSP"));
    for (const int index : {2, 5}) {
        EXPECT_TRUE(choices(deviceRow(index), VideoResolutionKey).contains(QStringLiteral("1280*720"))) << index;
        const QStringList rates = choices(deviceRow(index), VideoFrameRateKey);
        EXPECT_TRUE(tvRates.contains(QSet<QString>(rates.begin(), rates.end()))) << index;
    }
    EXPECT_TRUE(choices(deviceRow(7), VideoResolutionKey).contains(QStringLiteral("1920*1080")));

    const QStringList ipodCodecs = {QStringLiteral("H.264 For IPOD"), QStringLiteral("MP4 VIDEO For IPOD")};
    EXPECT_TRUE(choices(deviceRow(4), VideoResolutionKey).contains(QStringLiteral("480*320")));
    EXPECT_EQ(choices(deviceRow(4), VideoEncodeKey), ipodCodecs);

    const QStringList pspSizes = {QStringLiteral("320*240"), QStringLiteral("352*240"), QStringLiteral("480*272"),
                                  QStringLiteral("720*480"), QStringLiteral("240*160"), QStringLiteral("368*208")};
    const QStringList pspCodecs = {QStringLiteral("H.264 For PSP"), QStringLiteral("MP4 VIDEO For PSP")};
    EXPECT_EQ(choices(deviceRow(8), VideoResolutionKey), pspSizes);
    EXPECT_EQ(choices(deviceRow(8), VideoEncodeKey), pspCodecs);
}

TEST(ProfileList, RefusesAMissingOrMisshapenList)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("profile-lists"));
    const QString notAList = folder + QStringLiteral("/not-a-list.plist");
    const QString withoutRows = folder + QStringLiteral("/without-rows.plist");
    ASSERT_TRUE(testsupport::writeFile(notAList, "not a property list"));
    ASSERT_TRUE(testsupport::writeFile(withoutRows, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                                    "<key>ListData</key><array/></dict></plist>"));
    for (const QString& path : {folder + QStringLiteral("/missing.plist"), notAList, withoutRows})
        EXPECT_TRUE(ProfileList::read(path).isEmpty()) << path.toStdString();

    QVariantMap row = formatRow(0);
    row.remove(QStringLiteral("Hight"));
    row.insert(QStringLiteral("Text"), QVariantList());
    QVariantMap defaults = row.value(QStringLiteral("DefaultParameter")).toMap();
    defaults.remove(AudioBitRateKey);
    row.insert(QStringLiteral("DefaultParameter"), defaults);
    EXPECT_EQ(ProfileList::missingKeys(row),
              QStringList({QStringLiteral("Text"), QStringLiteral("Hight"), QStringLiteral("DefaultParameter")}));
    EXPECT_EQ(ProfileList::codecCode(shippedList(), QStringLiteral("No Such Codec")), "    "_fcc);
}

}  // namespace
