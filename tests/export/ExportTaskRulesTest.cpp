// SPDX-License-Identifier: GPL-3.0-or-later
// The export's small rules: DVD task shares, upload limits, progress texts, the countdown's
// length, the buttons each task allows, the upload file name and the share links.

#include "export/ExportTaskRules.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

// Checks free functions that turn an export's type, task, lengths and texts into numbers, flags
// and strings, so no window, file or network is needed. Most tests walk a table of inputs with
// expected results and stream the input into the failure message, because one loop covers many
// cases. The DVD table gives the four chosen outputs, the task count and the share of each step.
// No state passes between the tests, so a case can be added to one table without touching the
// others.
struct DvdCase {
    const char* name;
    bool folder, media, iso, burn;
    int count;
    double convert, copyTS, copyMedia, copyISO, makeTS, makeISO, burnDVD;
};

TEST(ExportTaskRules, DvdSharesFollowTheChosenOutputs)
{
    // The unscaled shares are convert 20, make folder 20, make ISO 10, burn 42 and 2 for each
    // copy. Those in use are stretched to fill 98 when a disc is burned and 100 when not. Burn
    // only uses 20 + 20 + 10 + 42 = 92, hence 98/92; a folder uses 20 + 20 + 2 = 42, an ISO 52,
    // and converting alone 20.
    const double b = 98.0 / 92.0, f = 100.0 / 42.0, i = 100.0 / 52.0, n = 100.0 / 20.0;
    // The count takes in folder, ISO and burn but not the media package: all four outputs give 3,
    // and the package alone gives 0 although it still has shares to fill the bar. Each output
    // needs the TS folder made first, and both the ISO and the burn need the image, which is why
    // burn only has a makeISO share but no copyISO share.
    const DvdCase cases[] = {
        {"burn only", false, false, false, true, 1, 20 * b, 0, 0, 0, 20 * b, 10 * b, 42 * b},
        {"folder only", true, false, false, false, 1, 20 * f, 2 * f, 0, 0, 20 * f, 0, 0},
        {"ISO only", false, false, true, false, 1, 20 * i, 0, 0, 2 * i, 20 * i, 10 * i, 0},
        {"all", true, true, true, true, 3, 20, 2, 2, 2, 20, 10, 42},
        {"none", false, false, false, false, 0, 20 * n, 0, 0, 0, 0, 0, 0},
        {"package only", false, true, false, false, 0, 20 * f, 0, 2 * f, 0, 20 * f, 0, 0},
    };
    for (const DvdCase& c : cases) {
        const TaskShares shares = dvdTaskShares(c.folder, c.media, c.iso, c.burn);
        EXPECT_EQ(shares.taskCount, c.count) << c.name;
        EXPECT_NEAR(shares.convert, c.convert, 1e-4) << c.name;
        EXPECT_NEAR(shares.copyTSFolder, c.copyTS, 1e-4) << c.name;
        EXPECT_NEAR(shares.copyDVDMedia, c.copyMedia, 1e-4) << c.name;
        EXPECT_NEAR(shares.copyISO, c.copyISO, 1e-4) << c.name;
        EXPECT_NEAR(shares.makeTSFolder, c.makeTS, 1e-4) << c.name;
        EXPECT_NEAR(shares.makeISO, c.makeISO, 1e-4) << c.name;
        EXPECT_NEAR(shares.burnDVD, c.burnDVD, 1e-4) << c.name;
        // A DVD export has no upload step, so this share must stay 0 whatever was chosen.
        EXPECT_EQ(shares.upload, 0) << c.name;
    }
    // The worked examples, to two decimals.
    const TaskShares burn = dvdTaskShares(false, false, false, true);
    // 20 * 98 / 92 = 21.304, and the tolerance of 0.005 is half of the last decimal given.
    EXPECT_NEAR(burn.convert, 21.30, 0.005);
    EXPECT_NEAR(burn.makeISO, 10.65, 0.005);
    EXPECT_NEAR(burn.burnDVD, 44.74, 0.005);
    EXPECT_NEAR(dvdTaskShares(true, false, false, false).copyTSFolder, 4.76, 0.005);
}

TEST(ExportTaskRules, OtherExportsShareTheBarByTheirTasks)
{
    for (const ExportType type : {ExportType::Formats, ExportType::Devices}) {
        const TaskShares shares = taskSharesFor(type);
        // One task owns the whole bar here; an export that uploads has two tasks and splits the
        // bar evenly, so the shares add up to 100 in both groups.
        EXPECT_EQ(shares.taskCount, 1);
        EXPECT_EQ(shares.convert, 100);
        EXPECT_EQ(shares.upload, 0);
    }
    for (const ExportType type : {ExportType::YouTube, ExportType::Facebook}) {
        const TaskShares shares = taskSharesFor(type);
        EXPECT_EQ(shares.taskCount, 2);
        EXPECT_EQ(shares.convert, 50);
        EXPECT_EQ(shares.upload, 50);
    }
}

TEST(ExportTaskRules, UploadLimitsCountWholeSeconds)
{
    // The fraction of a second is dropped before comparing: 900.9 counts as 900, which is still
    // allowed, and 901 is the first length refused.
    EXPECT_FALSE(isTooLongForYouTube(900.9));
    EXPECT_TRUE(isTooLongForYouTube(901.0));
    EXPECT_FALSE(isOverFacebookLimit(600.5, 100.0));
    EXPECT_TRUE(isOverFacebookLimit(601.0, 100.0));
    // Only the length is cut to whole seconds. 600.5 passes as 600, so it is the size that fails
    // here: 100.1 is over 100 with its fraction counted.
    EXPECT_TRUE(isOverFacebookLimit(600.5, 100.1));
}

TEST(ExportTaskRules, ProgressLabelRoundsHalfUpAndStopsAtAHundred)
{
    // 50.5 tells half up from rounding to the even number, which would give 50%. 120 shows that a
    // value past the end is held at 100%.
    const std::pair<double, const char*> cases[] = {{99.4, "99%"}, {99.5, "100%"}, {120, "100%"},
                                                    {0, "0%"},     {0.49, "0%"},   {50.5, "51%"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(progressPercentText(value), QString::fromLatin1(text)) << value;
}

TEST(ExportTaskRules, CountdownLengthTakesOneTo149Seconds)
{
    // A setting outside 1 to 149, a missing one or one stored as text falls back to 30 seconds;
    // the text "45" is not converted although its number would fit. A double such as 12.0 is
    // accepted, so the check goes by the stored type as well as by the range.
    const std::pair<QVariant, int> cases[] = {
        {QVariant(0), 30}, {QVariant(150), 30}, {QVariant(-1), 30},   {QVariant(QStringLiteral("45")), 30},
        {QVariant(), 30},  {QVariant(1), 1},    {QVariant(149), 149}, {QVariant(12.0), 12},
    };
    for (const auto& [setting, seconds] : cases)
        EXPECT_EQ(shutDownCountDownLength(setting), seconds) << setting.toString().toStdString();
}

TEST(ExportTaskRules, EachTaskSetsWhatPauseAndCancelMayDo)
{
    struct Case {
        ExportTask task;
        ExportType exportType;
        // An empty optional is a third answer beside yes and no: preparing and verifying give no
        // rule for either button. EXPECT_EQ tells it from false, so the two must not be merged.
        std::optional<bool> pause, cancel;
    };
    // The export type matters only for uploading in this table: a Facebook upload can be cancelled
    // but not paused, while a YouTube upload allows both.
    const Case cases[] = {
        {ExportTask::None, ExportType::Formats, true, true},
        {ExportTask::Preparing, ExportType::Formats, std::nullopt, std::nullopt},
        {ExportTask::Converting, ExportType::DVD, true, true},
        {ExportTask::Uploading, ExportType::YouTube, true, true},
        {ExportTask::Uploading, ExportType::Facebook, false, true},
        {ExportTask::Verifying, ExportType::YouTube, std::nullopt, std::nullopt},
        {ExportTask::MakeTSFolder, ExportType::DVD, false, false},
        {ExportTask::CopyTSFolder, ExportType::DVD, false, false},
        {ExportTask::CopyDVDMedia, ExportType::DVD, false, false},
        {ExportTask::MakeISO, ExportType::DVD, false, false},
        {ExportTask::CopyISO, ExportType::DVD, false, false},
        {ExportTask::BurnDVD, ExportType::DVD, false, false},
    };
    for (const Case& c : cases) {
        const TaskButtons buttons = taskButtons(c.task, c.exportType);
        EXPECT_EQ(buttons.canPause, c.pause) << std::hex << quint32(c.task);
        EXPECT_EQ(buttons.canCancel, c.cancel) << std::hex << quint32(c.task);
    }
    // The numbers behind the names are fixed too, so reordering or renumbering the enum fails
    // here.
    EXPECT_EQ(quint32(ExportTask::Converting), 0x636F6E76u);
    EXPECT_EQ(quint32(ExportTask::CopyTSFolder), 0x63747320u);
}

TEST(ExportTaskRules, TaskTextCountsTasksOnlyWhenThereAreTwoOrMore)
{
    EXPECT_EQ(taskDescription(QStringLiteral("Uploading"), 2, 2), QStringLiteral("Uploading(2/2)"));
    EXPECT_EQ(taskDescription(QStringLiteral("Converting"), 1, 1), QStringLiteral("Converting"));
    // A count of 0 is a real input: dvdTaskShares gives it when no counted output is chosen.
    EXPECT_EQ(taskDescription(QStringLiteral("Converting"), 1, 0), QStringLiteral("Converting"));
}

TEST(ExportTaskRules, UploadTitleBecomesOneSafeNameInsideTheFolder)
{
    const QString long500 = QString(500, QLatin1Char('x'));
    const QString accents = QString(150, QChar(0x00E9));  // two bytes each
    // Separators and control characters become underscores and leading dots go: "../../x" turns
    // into ".._.._x" and then "_.._x". A title with nothing left gets the default name. The limit
    // is 200 bytes of UTF-8, not characters, so 150 accented letters (300 bytes) are cut to 100.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("../../x"), QStringLiteral("_.._x")},
        {QStringLiteral("a/b"), QStringLiteral("a_b")},
        {QStringLiteral("a\\b"), QStringLiteral("a_b")},
        {QStringLiteral("line\nbreak\ttab"), QStringLiteral("line_break_tab")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {QStringLiteral(".."), QStringLiteral("My Video")},
        {QStringLiteral("   "), QStringLiteral("My Video")},
        {QString(), QStringLiteral("My Video")},
        {long500, QString(200, QLatin1Char('x'))},
        {accents, QString(100, QChar(0x00E9))},
        {QStringLiteral("Holiday 2026"), QStringLiteral("Holiday 2026")},
    };
    for (const auto& [title, name] : cases) {
        const QString safe = safeUploadFileName(title);
        EXPECT_EQ(safe, name) << title.toStdString();
        EXPECT_LE(safe.toUtf8().size(), 200);
        EXPECT_FALSE(safe.contains(QLatin1Char('/')));
        const QString path = QStringLiteral("/upload/") + safe + QStringLiteral(".mp4");
        // Taking the file name off the finished path must give back the upload folder; a separator
        // left in the name would give a deeper one.
        EXPECT_EQ(QUrl::fromLocalFile(path).adjusted(QUrl::RemoveFilename).toLocalFile(), QStringLiteral("/upload/"));
    }
}

TEST(ExportTaskRules, ShareLinksEncodeTheirValues)
{
    // Both values hold characters that have a meaning in a link. An unencoded "&" would split a
    // value into further query items, which the count of two catches, and an unencoded "#" would
    // move the rest into the fragment, which must be empty.
    const QString watch = QStringLiteral("https://video.example/watch?v=a1&list=x#t=3");
    const QString message = QStringLiteral("Me & you = 100% fun+");
    const QUrl facebook(shareLink(0, watch, message));
    EXPECT_EQ(facebook.scheme(), QStringLiteral("https"));
    EXPECT_EQ(facebook.path(), QStringLiteral("/sharer.php"));
    const QUrlQuery fbQuery(facebook);
    EXPECT_EQ(fbQuery.queryItems().size(), 2);
    EXPECT_EQ(fbQuery.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), watch);
    EXPECT_EQ(fbQuery.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), message);
    EXPECT_TRUE(facebook.fragment().isEmpty());

    const QUrl twitter(shareLink(1, watch, message));
    EXPECT_EQ(twitter.path(), QStringLiteral("/intent/tweet"));
    const QUrlQuery twQuery(twitter);
    EXPECT_EQ(twQuery.queryItems().size(), 2);
    EXPECT_EQ(twQuery.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
    EXPECT_EQ(twQuery.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), watch);

    // An index other than the two services gives an empty link rather than a default one.
    EXPECT_TRUE(shareLink(2, watch, message).isEmpty());
}

TEST(ExportTaskRules, UsageBucketsOfLengthAndSize)
{
    // The bounds differ at their edges: 600 seconds already belongs to the next length range,
    // while a size of exactly 10 still belongs to the lowest one and only 10.5 leaves it.
    EXPECT_EQ(outputTimeRange(599), QStringLiteral("outless10min"));
    EXPECT_EQ(outputTimeRange(600), QStringLiteral("outbetween10_15min"));
    EXPECT_EQ(outputTimeRange(7201), QStringLiteral("outmore120min"));
    EXPECT_EQ(outputSizeRange(10), QStringLiteral("Output_less10M"));
    EXPECT_EQ(outputSizeRange(10.5), QStringLiteral("Output_between10_30M"));
    EXPECT_EQ(outputSizeRange(2000), QStringLiteral("Output_more1024M"));
}

}  // namespace
