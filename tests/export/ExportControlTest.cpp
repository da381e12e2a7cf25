// SPDX-License-Identifier: GPL-3.0-or-later
// The export pages' shared checks of typed values, the profile-list sums and the copy of an
// export setting.

#include "ExportFakes.h"

#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "export/LeadingNumber.h"

#include <gtest/gtest.h>

namespace {

// Runs the export pages' helpers over tables of input and expected result. Text is checked in two
// stages: while it is being typed, unfinished input such as "640*" may pass, but the check of the
// finished value refuses it. The remaining tests cover the sums over profile rows, the copy of
// settings between maps, the hand-over of files and links to a fake desktop, and the reading of a
// number at the start of a display text.
TEST(ExportControl, ChecksAResolutionBeingTyped)
{
    // The limit of 2000 is inclusive on either side, and a missing height counts as 0 while typing
    // goes on. A leading space, a second "*" and a number too large for an int are refused. Rows
    // that fail carry -1, which matches the fallback used in the comparison below.
    const struct {
        QString text;
        bool passes;
        int width;
        int height;
    } cases[] = {
        {QStringLiteral("640*480"), true, 640, 480},
        {QStringLiteral("2000*2000"), true, 2000, 2000},
        {QStringLiteral("640*"), true, 640, 0},
        {QStringLiteral("640x480"), false, -1, -1},
        {QStringLiteral("2001*480"), false, -1, -1},
        {QStringLiteral("640*2001"), false, -1, -1},
        {QStringLiteral("1*2*3"), false, -1, -1},
        {QStringLiteral("640"), false, -1, -1},  // no "*": no height to store
        {QString(), false, -1, -1},
        {QStringLiteral("99999999999*1"), false, -1, -1},
        {QStringLiteral(" 640*480"), false, -1, -1},
    };
    for (const auto& c : cases) {
        const std::optional<QSize> size = ExportControl::changeStrForResolution(c.text);
        EXPECT_EQ(size.has_value(), c.passes) << c.text.toStdString();
        EXPECT_EQ(size.value_or(QSize(-1, -1)), QSize(c.width, c.height)) << c.text.toStdString();
    }
}

TEST(ExportControl, ChecksAFinishedResolution)
{
    // 16 and 2000 pass as the ends of the range, 12 and 2004 do not. 642 lies between them and
    // still fails: the sizes that pass here are multiples of 16, and 642 is not.
    const struct {
        QString width;
        QString height;
        bool passes;
    } cases[] = {
        {QStringLiteral("640"), QStringLiteral("480"), true},   {QStringLiteral("16"), QStringLiteral("2000"), true},
        {QStringLiteral("642"), QStringLiteral("480"), false},  {QStringLiteral("12"), QStringLiteral("480"), false},
        {QStringLiteral("2004"), QStringLiteral("480"), false}, {QStringLiteral("640"), QString(), false},
        {QStringLiteral("64a"), QStringLiteral("480"), false},
    };
    for (const auto& c : cases) {
        const QString joined = c.width + QLatin1Char('*') + c.height;
        // The two forms, separate texts and one joined by "*", must give the same verdict on the
        // same pair.
        EXPECT_EQ(ExportControl::judgeStrForResolutionWidth(c.width, c.height), c.passes) << joined.toStdString();
        EXPECT_EQ(ExportControl::judgeStrForResolution(joined), c.passes) << joined.toStdString();
    }
    // These can be put to the joined form alone: one "*" too many, and none.
    EXPECT_FALSE(ExportControl::judgeStrForResolution(QStringLiteral("640*480*480")));
    EXPECT_FALSE(ExportControl::judgeStrForResolution(QStringLiteral("640")));
}

TEST(ExportControl, ChecksANumberBeingTypedWithItsUnit)
{
    // What follows the number must be an unbroken piece of the unit, in the same case: "kb" and
    // the lone "s" of "fps" pass, while "kp" skips a letter and "sf" turns two round. The maximum
    // itself passes, a decimal point does not, and an empty text counts as 0.
    const struct {
        QString text;
        QString unit;
        int maximum;
        bool passes;
        int value;
    } cases[] = {
        {QStringLiteral("128 kbps"), QStringLiteral("kbps"), 128000, true, 128},
        {QStringLiteral("128kb"), QStringLiteral("kbps"), 128000, true, 128},
        {QStringLiteral("128kp"), QStringLiteral("kbps"), 128000, false, -1},
        {QStringLiteral("128 kbpss"), QStringLiteral("kbps"), 128000, false, -1},
        {QStringLiteral("128 kbpsk"), QStringLiteral("kbps"), 128000, false, -1},
        {QStringLiteral("128 kbps1"), QStringLiteral("kbps"), 128000, false, -1},
        {QStringLiteral("128 KBPS"), QStringLiteral("kbps"), 128000, false, -1},
        {QStringLiteral("200000"), QStringLiteral("kbps"), 128000, false, -1},
        {QStringLiteral("128000"), QStringLiteral("kbps"), 128000, true, 128000},
        {QString(), QStringLiteral("kbps"), 128000, true, 0},
        {QStringLiteral("25 fps"), QStringLiteral("fps"), 50, true, 25},
        {QStringLiteral("29.9"), QStringLiteral("fps"), 50, false, -1},
        {QStringLiteral("51"), QStringLiteral("fps"), 50, false, -1},
        {QStringLiteral("5f"), QStringLiteral("fps"), 50, true, 5},
        {QStringLiteral("5s"), QStringLiteral("fps"), 50, true, 5},
        {QStringLiteral("5sf"), QStringLiteral("fps"), 50, false, -1},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a refused text can be seen to leave the caller's value alone.
        int value = -1;
        EXPECT_EQ(ExportControl::changeStrForParameter(c.text, c.unit, c.maximum, &value), c.passes)
            << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
    }
}

TEST(ExportControl, RewritesAFinishedNumber)
{
    // The unit is dropped from the result and the minimum is inclusive: 64 stays, 63 gives no
    // value. A text with a unit but no number gives none either.
    const struct {
        QString text;
        int minimum;
        QString unit;
        std::optional<QString> result;
    } cases[] = {
        {QStringLiteral("25"), 1, QStringLiteral("fps"), QStringLiteral("25")},
        {QStringLiteral("23.976"), 1, QStringLiteral("fps"), QStringLiteral("23.98")},
        {QStringLiteral("29.97 fps"), 1, QStringLiteral("fps"), QStringLiteral("29.97")},
        {QStringLiteral("12.5"), 1, QStringLiteral("fps"), QStringLiteral("12.51")},
        {QStringLiteral("0.5"), 1, QStringLiteral("fps"), std::nullopt},
        {QStringLiteral("fps"), 1, QStringLiteral("fps"), std::nullopt},
        {QStringLiteral("1500 kbps"), 64, QStringLiteral("kbps"), QStringLiteral("1500")},
        {QStringLiteral("64"), 64, QStringLiteral("kbps"), QStringLiteral("64")},
        {QStringLiteral("63"), 64, QStringLiteral("kbps"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportControl::judgeStrForParameter(c.text, c.minimum, c.unit), c.result) << c.text.toStdString();
}

// Builds rows with the two keys of a profile list entry. "Hight" is the spelling the sums look up,
// so it has to stay as it is.
QVariantList rowsOfHeights(std::initializer_list<int> heights)
{
    QVariantList rows;
    for (const int height : heights)
        rows.append(QVariantMap{{QStringLiteral("Hight"), height}, {QStringLiteral("Text"), QStringList{}}});
    return rows;
}

TEST(ExportControl, SumsTheHeightsOfProfileRows)
{
    const QVariantList rows = rowsOfHeights({20, 30, 40});
    EXPECT_EQ(ExportControl::getListHight(rows), 90);
    EXPECT_EQ(ExportControl::getListHight({}), 0);
    // The sum covers the rows after the given one: after row 0 that is 30 + 40 = 70. With -1 it
    // covers the whole list, and from the last row on it is 0.
    const struct {
        int number;
        int sum;
    } after[] = {{-1, 90}, {0, 70}, {1, 40}, {2, 0}, {5, 0}};
    for (const auto& c : after)
        EXPECT_EQ(ExportControl::getListItemHight(rows, c.number), c.sum) << c.number;

    // The height is measured from the bottom of the list: the last row, 40 high, takes 0 to 39,
    // the middle one 40 to 69, the first 70 to 89. A height on a border belongs to the row above
    // it, and from 90 on there is no row.
    const struct {
        int height;
        int row;
    } moves[] = {{0, 2}, {39, 2}, {40, 1}, {50, 1}, {69, 1}, {70, 0}, {89, 0}, {90, -1}, {500, -1}};
    for (const auto& c : moves)
        EXPECT_EQ(ExportControl::getMoveNum(c.height, rows), c.row) << c.height;
    EXPECT_EQ(ExportControl::getMoveNum(0, {}), -1);
}

TEST(ExportControl, CopiesTheEightExportSettings)
{
    QVariantMap source;
    // Each value contains its own key, so two settings exchanged in the copy would be noticed.
    for (const QString& key : exportSettingKeys())
        source.insert(key, key + QStringLiteral(" value"));
    source.insert(QStringLiteral("Other"), 1);
    QVariantMap target{{VideoEncodeKey, QStringLiteral("old")}, {QStringLiteral("Kept"), 2}};
    ExportControl::setExportParameter(target, source);
    for (const QString& key : exportSettingKeys())
        EXPECT_EQ(target.value(key), source.value(key)) << key.toStdString();
    EXPECT_FALSE(target.contains(QStringLiteral("Other")));
    EXPECT_EQ(target.value(QStringLiteral("Kept")), 2);

    // A key the source lacks must keep its value in the target, so a partial source changes one
    // setting and does not blank the others.
    QVariantMap partial{{AudioChannelKey, QStringLiteral("Mono")}};
    ExportControl::setExportParameter(target, partial);
    EXPECT_EQ(target.value(AudioChannelKey), QStringLiteral("Mono"));
    EXPECT_EQ(target.value(VideoEncodeKey), source.value(VideoEncodeKey));
}

TEST(ExportControl, ShowsFilesAndOpensOnlyWebLinksThroughTheDesktop)
{
    // Has to exist before the calls: it installs itself on construction, and without it they would
    // reach the real desktop.
    exporttest::FakeDesktop desktop;
    ExportControl::openFile(QStringLiteral("/videos/My Video.mp4"));
    EXPECT_EQ(desktop.revealed, QStringList{QStringLiteral("/videos/My Video.mp4")});

    EXPECT_TRUE(ExportControl::openURL(QStringLiteral("https://example.com/help?topic=export")));
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "$(touch x)", ""})
        EXPECT_FALSE(ExportControl::openURL(QString::fromUtf8(refused))) << refused;
    // One entry shows that the refused texts were stopped before the desktop was asked, not merely
    // reported as failures.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/help?topic=export"))});
}

// Leading blanks are skipped and a sign is kept. A text without a number at its start gives 0, and
// one beyond the range of int gives the largest int instead of wrapping round.
TEST(LeadingNumber, ReadsTheNumberADisplayTextStartsWith)
{
    EXPECT_EQ(leadingInteger(QStringLiteral("1500 kbps")), 1500);
    EXPECT_EQ(leadingInteger(QStringLiteral("  44100 Hz")), 44100);
    EXPECT_EQ(leadingInteger(QStringLiteral("Automatic")), 0);
    EXPECT_EQ(leadingInteger(QStringLiteral("-12x")), -12);
    EXPECT_EQ(leadingInteger(QStringLiteral("99999999999999999999999")), std::numeric_limits<int>::max());
    EXPECT_DOUBLE_EQ(leadingDecimal(QStringLiteral("29.97 fps")), 29.97);
    EXPECT_DOUBLE_EQ(leadingDecimal(QStringLiteral(".5")), 0.5);
    EXPECT_DOUBLE_EQ(leadingDecimal(QStringLiteral("25")), 25.0);
    EXPECT_DOUBLE_EQ(leadingDecimal(QStringLiteral("fps")), 0.0);
}

}  // namespace
