// SPDX-License-Identifier: GPL-3.0-or-later
// The Formats and Devices pages' file-name rules and the record made from their setting texts.

#include "export/OutputFileName.h"
#include "export/PageMediaParameter.h"
#include "export/ProfileList.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputFileName, RefusesInvalidCharactersAnywhere)
{
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("My Video"), true},   {QStringLiteral("Holiday 2026 (cut).v2"), true},
        {QStringLiteral("?My Video"), false}, {QStringLiteral("My Video?"), false},
        {QStringLiteral("My?Video"), false},  {QStringLiteral("My:Video"), false},
        {QStringLiteral("a/b"), false},       {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {QStringLiteral("."), false},         {QStringLiteral(".."), false},
        {QStringLiteral("...a"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputFileName::isValid(c.name), c.valid) << c.name.toStdString();
}

TEST(OutputFileName, CutsAtACharacterBoundaryTo200Bytes)
{
    const QString ascii(250, QLatin1Char('a'));
    EXPECT_EQ(OutputFileName::cut(ascii), QString(200, QLatin1Char('a')));

    const QString threeBytes(100, QChar(0x65E5));  // 300 bytes
    const QString cutThree = OutputFileName::cut(threeBytes);
    EXPECT_EQ(cutThree, QString(66, QChar(0x65E5)));
    EXPECT_EQ(cutThree.toUtf8().size(), 198);

    QString fourBytes;  // a character outside the basic plane: a pair, four bytes
    for (int i = 0; i < 60; ++i)
        fourBytes += QString::fromUcs4(U"\U0001F3AC", 1);
    const QString cutFour = OutputFileName::cut(QLatin1Char('x') + fourBytes);
    EXPECT_EQ(cutFour.toUtf8().size(), 197);
    EXPECT_TRUE(cutFour.back().isLowSurrogate());

    EXPECT_EQ(OutputFileName::cut(QStringLiteral("short")), QStringLiteral("short"));
}

TEST(PageMediaParameter, CountsChannels)
{
    EXPECT_EQ(PageMediaParameter::channelCount(QStringLiteral("Mono")), 1);
    EXPECT_EQ(PageMediaParameter::channelCount(QStringLiteral("Stereo")), 2);
    EXPECT_EQ(PageMediaParameter::channelCount(QStringLiteral("5.1 Surround")), 6);
    EXPECT_EQ(PageMediaParameter::channelCount(QStringLiteral("5.1 Surround Sound")), 6);
    EXPECT_EQ(PageMediaParameter::channelCount(QString()), 2);
}

TEST(PageMediaParameter, ReadsTheSettingTexts)
{
    const QVariantMap profiles = ProfileList::read();
    ASSERT_FALSE(profiles.isEmpty());
    PageSettingTexts texts{QStringLiteral("H.264"),     QStringLiteral("1280*720"), QStringLiteral("29.97 fps"),
                           QStringLiteral("2500 kbps"), QStringLiteral("AAC"),      QStringLiteral("Stereo"),
                           QStringLiteral("48000 Hz"),  QStringLiteral("192 kbps")};
    MediaParameter record = PageMediaParameter::make(profiles, "MOV "_fcc, 2, texts);
    EXPECT_EQ(record.dwFourCC, "MOV "_fcc);
    EXPECT_EQ(record.video.dwFourCC, "H264"_fcc);
    EXPECT_EQ(record.video.nWidth, 1280);
    EXPECT_EQ(record.video.nHeight, 720);
    EXPECT_DOUBLE_EQ(record.video.dFrameRate, 29.97);
    EXPECT_EQ(record.video.nBitrate, 2500000);
    EXPECT_EQ(record.audio.nChannels, 2);
    EXPECT_EQ(record.audio.nSampleRate, 48000);
    EXPECT_EQ(record.audio.nBitrate, 192000);

    texts.channels = QStringLiteral("5.1 Surround Sound");
    record = PageMediaParameter::make(profiles, "MOV "_fcc, 2, texts);
    EXPECT_EQ(record.audio.nChannels, 6);
    EXPECT_EQ(record.dwFourCC, "MP4 "_fcc);  // the third row carries surround sound in MP4
    EXPECT_EQ(PageMediaParameter::make(profiles, "MOV "_fcc, 1, texts).dwFourCC, "MOV "_fcc);

    for (const QString& bad : {QStringLiteral("1280x720"), QStringLiteral("2560*1440"), QString()}) {
        texts.resolution = bad;
        record = PageMediaParameter::make(profiles, "MOV "_fcc, 0, texts);
        EXPECT_EQ(record.video.nWidth, 0) << bad.toStdString();
        EXPECT_EQ(record.video.nHeight, 0) << bad.toStdString();
    }
}

}  // namespace
