// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AdvancedSettingRules.h"
#include "export/ExportKeys.h"

#include <gtest/gtest.h>

namespace {

using Page = AdvancedSettingRules::Page;
using PopUp = AdvancedSettingRules::PopUp;
using PopUps = AdvancedSettingRules::PopUps;

// Puts the unit after each number, "900" becoming "900 kbps", since the lists and selections are
// compared as the full text a pop-up shows. The order of the numbers is kept and matters to the
// comparison.
QStringList units(const QString& unit, const QStringList& numbers)
{
    QStringList items;
    for (const QString& number : numbers)
        items.append(number + " " + unit);
    return items;
}

QStringList kbps(const QStringList& numbers)
{
    return units("kbps", numbers);
}

QStringList fps(const QStringList& numbers)
{
    return units("fps", numbers);
}

// What the window shows before a rule runs: the selections, and the lists a rule may extend.
PopUps shown(const QString& resolution, const QString& codec, const QString& videoBitRate = "4000 kbps",
             const QString& audioBitRate = "128 kbps", const QString& channel = "Stereo",
             const QString& frameRate = "29.97 fps")
{
    // Each list holds nothing but its own selection. Further items in a rebuilt list therefore
    // come from the rule, and a rule that extends a list shows it by keeping this one item in its
    // place.
    return {{VideoResolutionKey, {{resolution}, resolution}},  {VideoEncodeKey, {{codec}, codec}},
            {VideoBitRateKey, {{videoBitRate}, videoBitRate}}, {AudioBitRateKey, {{audioBitRate}, audioBitRate}},
            {AudioChannelKey, {{channel}, channel}},           {VideoFrameRateKey, {{frameRate}, frameRate}}};
}

// One call of the rules: the page and row it is for, what the pop-ups show before, and the pop-ups
// it must give back.
struct Case {
    const char* name;
    Page page;
    int row;
    PopUps before;
    // Only the pop-ups a rule rebuilds are named. An empty map says that the rule leaves the row's
    // own lists alone, not that it empties them.
    PopUps rebuilt;
};

// The selection is the 29.97 fps that the cases show beforehand, kept because this list has it
// too.
const PopUp kHDFrameRates{fps({"23.97", "24", "25", "29.97", "30"}), "29.97 fps"};
// It has 15 where the high definition list has 23.97. A selection of 23.97 fps is thus lost on the
// way down, and the row 1 case expects the first item, 15 fps, in its place.
const PopUp kSDFrameRates{fps({"15", "24", "25", "29.97", "30"}), "29.97 fps"};
// Row 0 falls back to 4000 kbps and not to the first item: 20000 kbps is not listed here, so the
// way down selects 4000 kbps.
const QStringList kRow0SDBitRates = kbps({"900", "1500", "2000", "2500", "4000", "5000", "6000"});
// Row 0's list without 5000. A rate in both this list and the pop-up is kept, as 6000 kbps is in
// the case that comes back down.
const QStringList kRow1SDBitRates = kbps({"900", "1500", "2000", "2500", "4000", "6000"});
// Both rows share this list at 1920*1080. A listed 9000 kbps stays, while 4000 kbps, 2500 kbps and
// "Automatic" all give way to 8000 kbps.
const QStringList kHDBitRates = kbps({"8000", "9000", "10000", "20000", "30000"});

// Built on first use: the setting keys live in another file.
const QList<Case>& cases()
{
    // The audio fallbacks differ by case. Going up, row 0 turns an unlisted 160 kbps into 256 kbps
    // but "Automatic" into 96 kbps; going down, it turns 192 into 128, and row 1 turns 256 into
    // 64. Devices row 8 at 320*240 keeps the shown 900 kbps first and adds the missing rates after
    // it, while at 480*272 it replaces the list, so 512 kbps becomes 900 kbps. Devices row 4 adds
    // an unknown codec at the end instead of dropping it.
    static const QList<Case> table = {
        {"formats row 0 up to 1920*1080",
         Page::Formats,
         0,
         shown("1920*1080", "H.264", "4000 kbps", "160 kbps"),
         {{VideoFrameRateKey, kHDFrameRates},
          {VideoBitRateKey, {kHDBitRates, "8000 kbps"}},
          {VideoEncodeKey, {{"High Definition H.264"}, "High Definition H.264"}},
          {AudioBitRateKey, {kbps({"96", "128", "192", "256"}), "256 kbps"}},
          {AudioChannelKey, {{"Stereo", "5.1 Surround Sound"}, "Stereo"}}}},
        {"formats row 0 at 1920*1080 keeps a listed HD bit rate",
         Page::Formats,
         0,
         shown("1920*1080", "High Definition H.264", "9000 kbps", "128 kbps", "5.1 Surround Sound"),
         {{VideoFrameRateKey, kHDFrameRates},
          {VideoBitRateKey, {kHDBitRates, "9000 kbps"}},
          {VideoEncodeKey, {{"High Definition H.264"}, "High Definition H.264"}},
          {AudioBitRateKey, {kbps({"96", "128", "192", "256"}), "128 kbps"}},
          {AudioChannelKey, {{"Stereo", "5.1 Surround Sound"}, "5.1 Surround Sound"}}}},
        {"formats row 0 back down from 1920*1080",
         Page::Formats,
         0,
         shown("640*480", "High Definition H.264", "20000 kbps", "192 kbps", "5.1 Surround Sound"),
         {{VideoFrameRateKey, kSDFrameRates},
          {VideoBitRateKey, {kRow0SDBitRates, "4000 kbps"}},
          {VideoEncodeKey, {{"H.264", "Xvid"}, "H.264"}},
          {AudioBitRateKey, {kbps({"64", "96", "128", "160", "256"}), "128 kbps"}},
          {AudioChannelKey, {{"Stereo"}, "Stereo"}}}},
        {"formats row 1 up to 1920*1080: never 5.1",
         Page::Formats,
         1,
         shown("1920*1080", "H.264 Normal", "2500 kbps", "64 kbps"),
         {{VideoFrameRateKey, kHDFrameRates},
          {VideoBitRateKey, {kHDBitRates, "8000 kbps"}},
          {VideoEncodeKey, {{"High Definition H.264"}, "High Definition H.264"}},
          {AudioBitRateKey, {kbps({"96", "128", "160", "256"}), "256 kbps"}},
          {AudioChannelKey, {{"Stereo"}, "Stereo"}}}},
        {"formats row 1 back down: no 5000 kbps, no 256 kbps",
         Page::Formats,
         1,
         shown("1280*720", "High Definition H.264", "6000 kbps", "256 kbps", "Stereo", "23.97 fps"),
         {{VideoFrameRateKey, {fps({"15", "24", "25", "29.97", "30"}), "15 fps"}},
          {VideoBitRateKey, {kRow1SDBitRates, "6000 kbps"}},
          {VideoEncodeKey, {{"MP4 VIDEO", "H.264 Normal"}, "H.264 Normal"}},
          {AudioBitRateKey, {kbps({"64", "96", "128", "160"}), "64 kbps"}},
          {AudioChannelKey, {{"Stereo"}, "Stereo"}}}},
        {"formats row 0: an intermediate codec's bit rates count as its own",
         Page::Formats,
         0,
         shown("1920*1080", "Apple Intermediate Codec", "Automatic", "Automatic"),
         {{VideoFrameRateKey, kHDFrameRates},
          {VideoBitRateKey, {kHDBitRates, "8000 kbps"}},
          {VideoEncodeKey, {{"High Definition H.264"}, "High Definition H.264"}},
          {AudioBitRateKey, {kbps({"96", "128", "192", "256"}), "96 kbps"}},
          {AudioChannelKey, {{"Stereo", "5.1 Surround Sound"}, "Stereo"}}}},
        {"formats row 3 has no rule", Page::Formats, 3, shown("1920*1080", "H.264"), {}},
        {"devices row 2 at 1280*720",
         Page::Devices,
         2,
         shown("1280*720", "H.264 For Apple TV"),
         {{VideoFrameRateKey, {{"24 fps"}, "24 fps"}}}},
        {"devices row 2 at 960*540",
         Page::Devices,
         2,
         shown("960*540", "H.264 For Apple TV"),
         {{VideoFrameRateKey, {{"30 fps"}, "30 fps"}}}},
        {"devices row 5 as row 2",
         Page::Devices,
         5,
         shown("640*360", "H.264"),
         {{VideoFrameRateKey, {{"30 fps"}, "30 fps"}}}},
        {"devices row 7 at 1920*1080",
         Page::Devices,
         7,
         shown("1920*1080", "MP4 VIDEO"),
         {{VideoFrameRateKey, {{"24 fps"}, "24 fps"}}}},
        {"devices row 7 at 1280*720",
         Page::Devices,
         7,
         shown("1280*720", "MP4 VIDEO"),
         {{VideoFrameRateKey, {{"30 fps"}, "30 fps"}}}},
        {"devices row 4 at 480*320",
         Page::Devices,
         4,
         shown("480*320", "H.264 For IPOD"),
         {{VideoEncodeKey, {{"MP4 VIDEO For IPOD"}, "MP4 VIDEO For IPOD"}}}},
        {"devices row 4 elsewhere keeps its codec",
         Page::Devices,
         4,
         shown("640*480", "Some Codec"),
         {{VideoEncodeKey, {{"H.264 For IPOD", "MP4 VIDEO For IPOD", "Some Codec"}, "Some Codec"}}}},
        {"devices row 8 at 320*240 extends",
         Page::Devices,
         8,
         shown("320*240", "H.264 For PSP", "900 kbps"),
         {{VideoBitRateKey, {kbps({"900", "256", "512", "640", "768", "1500", "4000"}), "900 kbps"}},
          {VideoEncodeKey, {{"H.264 For PSP", "MP4 VIDEO For PSP"}, "H.264 For PSP"}}}},
        {"devices row 8 at 480*272",
         Page::Devices,
         8,
         shown("480*272", "MP4 VIDEO For PSP", "512 kbps"),
         {{VideoBitRateKey, {kbps({"256", "640", "900", "1500", "4000"}), "900 kbps"}},
          {VideoEncodeKey, {{"H.264 For PSP"}, "H.264 For PSP"}}}},
        {"devices row 8 at 720*480 keeps 640",
         Page::Devices,
         8,
         shown("720*480", "H.264 For PSP", "640 kbps"),
         {{VideoBitRateKey, {kbps({"256", "640", "900", "1500", "4000"}), "640 kbps"}},
          {VideoEncodeKey, {{"H.264 For PSP"}, "H.264 For PSP"}}}},
        {"devices row 8 at 368*208",
         Page::Devices,
         8,
         shown("368*208", "H.264 For PSP", "512 kbps"),
         {{VideoBitRateKey, {kbps({"256", "512", "768", "900", "1500"}), "512 kbps"}},
          {VideoEncodeKey, {{"MP4 VIDEO For PSP"}, "MP4 VIDEO For PSP"}}}},
        // A size the rules do not name keeps the row's own lists (never an empty codec list).
        {"devices row 8 at an unnamed size", Page::Devices, 8, shown("640*480", "H.264 For PSP", "900 kbps"), {}},
        {"devices row 3 has no rule", Page::Devices, 3, shown("320*240", "H.264 For IPOD"), {}},
    };
    // The table is static, so the reference stays good after the return.
    return table;
}

// The cases run in one test, each failure carrying its case's name, and a failed check does not
// stop the cases after it.
TEST(AdvancedSettingRules, RebuildTheNamedRowsLists)
{
    for (const Case& test : cases()) {
        // The result is a map of its own with just the rebuilt pop-ups; the caller has to lay it
        // over what it shows.
        const PopUps rebuilt = AdvancedSettingRules::apply(test.page, test.row, test.before);
        // The keys are compared first because the loop below walks the expected pop-ups only. A
        // pop-up rebuilt without need would go unnoticed there, and for a row without a rule the
        // loop has nothing to check at all.
        EXPECT_EQ(rebuilt.keys(), test.rebuilt.keys()) << test.name;
        for (auto it = test.rebuilt.begin(); it != test.rebuilt.end(); ++it) {
            // A missing key gives an empty pop-up here, so it fails as a difference. The items
            // must agree in order as well, since that is the order the user sees.
            EXPECT_EQ(rebuilt.value(it.key()).items, it.value().items) << test.name << " " << qPrintable(it.key());
            // The selection is checked apart from the items, as a right list can still come with a
            // wrong fallback.
            EXPECT_EQ(rebuilt.value(it.key()).selection, it.value().selection)
                << test.name << " " << qPrintable(it.key());
        }
    }
}

}  // namespace
