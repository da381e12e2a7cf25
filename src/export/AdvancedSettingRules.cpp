// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AdvancedSettingRules.h"

#include "export/ExportKeys.h"

#include <QList>

namespace {

using Page = AdvancedSettingRules::Page;

// isIntermediateCodec() compares a selected codec title with these two names exactly, case
// included, so they must match the titles the pop-up offers character for character.
const QString kIntermediateCodec = QStringLiteral("Apple Intermediate Codec");
const QString kProRes = QStringLiteral("Apple ProRes 422");

enum class Match { Named, Other };  // the resolution is one of `resolutions`, or none of them
// Replace offers the rule's items alone. Extend keeps the current list in its order and adds the
// rule's missing items behind it. ReplaceKeepingPrevious offers the rule's items plus the previous
// selection when that is not among them.
enum class Build { Replace, Extend, ReplaceKeepingPrevious };

// One rebuilt list: where it applies, its items, and which item it selects. The selection is
// the previous value, mapped through `remap` when it is a key there; `fallback` (else the first
// item) when that value is not in the list.
struct Rule {
    Page page;
    QList<int> rows;
    // Named and Other over the same `resolutions` exclude each other, so such a pair covers every
    // resolution. An empty resolution or a "Custom" title falls under Other.
    Match match;
    QStringList resolutions;
    // Also the key of the result. Two rules that could apply together must not share it, because
    // the later one in the table would overwrite the earlier one's list.
    QString key;
    QStringList items;
    Build build = Build::Replace;
    // Looked up before the list is searched, so a mapped value is changed even when the new list
    // still contains it.
    QMap<QString, QString> remap = {};
    // Taken as it stands, without a check against `items`, so a new rule must name one of its own
    // items here.
    QString fallback = {};
};

// Sizes are matched as text, so they are written the way the resolution pop-up writes them, with
// "*" between width and height.
const QStringList kHD = {QStringLiteral("1920*1080")};
const QStringList k720 = {QStringLiteral("1280*720")};
const QStringList kPspH264Sizes = {QStringLiteral("352*240"), QStringLiteral("480*272"), QStringLiteral("720*480")};
const QStringList kPspMp4Sizes = {QStringLiteral("240*160"), QStringLiteral("368*208")};

// The rates are text rather than numbers so that "29.97" keeps its exact spelling: fps({"29.97",
// "30"}) gives "29.97 fps" and "30 fps".
QStringList fps(std::initializer_list<const char*> rates)
{
    QStringList items;
    for (const char* rate : rates)
        items.append(QString::fromLatin1(rate) + QStringLiteral(" fps"));
    return items;
}

QStringList kbps(std::initializer_list<int> rates)
{
    QStringList items;
    for (int rate : rates)
        items.append(QStringLiteral("%1 kbps").arg(rate));
    return items;
}

// Builds a remap that sends several old rates to one new rate: toKbps({64, 160}, 256) maps both
// "64 kbps" and "160 kbps" to "256 kbps".
QMap<QString, QString> toKbps(std::initializer_list<int> from, int to)
{
    QMap<QString, QString> map;
    for (int rate : from)
        map.insert(QStringLiteral("%1 kbps").arg(rate), QStringLiteral("%1 kbps").arg(to));
    return map;
}

// The table is built on the first call and shared afterwards. It copies the key strings and size
// lists, so those constants must be initialised before anything calls this.
const QList<Rule>& rules()
{
    static const QList<Rule> table = {
        // Devices: one frame rate by size.
        {Page::Devices, {2, 5}, Match::Named, k720, VideoFrameRateKey, fps({"24"})},
        {Page::Devices, {2, 5}, Match::Other, k720, VideoFrameRateKey, fps({"30"})},
        {Page::Devices, {7}, Match::Named, kHD, VideoFrameRateKey, fps({"24"})},
        {Page::Devices, {7}, Match::Other, kHD, VideoFrameRateKey, fps({"30"})},
        // Devices row 4: the small screen takes MPEG-4 video only.
        {Page::Devices,
         {4},
         Match::Named,
         {QStringLiteral("480*320")},
         VideoEncodeKey,
         {QStringLiteral("MP4 VIDEO For IPOD")}},
        {Page::Devices,
         {4},
         Match::Other,
         {QStringLiteral("480*320")},
         VideoEncodeKey,
         {QStringLiteral("H.264 For IPOD"), QStringLiteral("MP4 VIDEO For IPOD")},
         Build::ReplaceKeepingPrevious},
        // Devices row 8: bit rates and codecs by size; other sizes keep their lists.
        {Page::Devices,
         {8},
         Match::Named,
         {QStringLiteral("320*240")},
         VideoBitRateKey,
         kbps({256, 512, 640, 768, 900, 1500, 4000}),
         Build::Extend},
        {Page::Devices,
         {8},
         Match::Named,
         {QStringLiteral("320*240")},
         VideoEncodeKey,
         {QStringLiteral("H.264 For PSP"), QStringLiteral("MP4 VIDEO For PSP")},
         Build::Extend},
        {Page::Devices,
         {8},
         Match::Named,
         kPspH264Sizes,
         VideoBitRateKey,
         kbps({256, 640, 900, 1500, 4000}),
         Build::Replace,
         {},
         QStringLiteral("900 kbps")},
        {Page::Devices, {8}, Match::Named, kPspH264Sizes, VideoEncodeKey, {QStringLiteral("H.264 For PSP")}},
        {Page::Devices,
         {8},
         Match::Named,
         kPspMp4Sizes,
         VideoBitRateKey,
         kbps({256, 512, 768, 900, 1500}),
         Build::Replace,
         {},
         QStringLiteral("900 kbps")},
        {Page::Devices, {8}, Match::Named, kPspMp4Sizes, VideoEncodeKey, {QStringLiteral("MP4 VIDEO For PSP")}},
        // Formats rows 0 and 1 at 1920*1080.
        {Page::Formats, {0, 1}, Match::Named, kHD, VideoFrameRateKey, fps({"23.97", "24", "25", "29.97", "30"})},
        {Page::Formats,
         {0, 1},
         Match::Named,
         kHD,
         VideoBitRateKey,
         kbps({8000, 9000, 10000, 20000, 30000}),
         Build::Replace,
         {},
         QStringLiteral("8000 kbps")},
        {Page::Formats, {0, 1}, Match::Named, kHD, VideoEncodeKey, {QStringLiteral("High Definition H.264")}},
        {Page::Formats,
         {0},
         Match::Named,
         kHD,
         AudioBitRateKey,
         kbps({96, 128, 192, 256}),
         Build::Replace,
         toKbps({64, 160}, 256)},
        {Page::Formats,
         {1},
         Match::Named,
         kHD,
         AudioBitRateKey,
         kbps({96, 128, 160, 256}),
         Build::Replace,
         toKbps({64}, 256)},
        {Page::Formats,
         {0},
         Match::Named,
         kHD,
         AudioChannelKey,
         {QStringLiteral("Stereo"), QStringLiteral("5.1 Surround Sound")}},
        {Page::Formats, {1}, Match::Named, kHD, AudioChannelKey, {QStringLiteral("Stereo")}},
        // Formats rows 0 and 1 at any other size.
        {Page::Formats, {0, 1}, Match::Other, kHD, VideoFrameRateKey, fps({"15", "24", "25", "29.97", "30"})},
        {Page::Formats,
         {0},
         Match::Other,
         kHD,
         VideoBitRateKey,
         kbps({900, 1500, 2000, 2500, 4000, 5000, 6000}),
         Build::Replace,
         {},
         QStringLiteral("4000 kbps")},
        {Page::Formats,
         {1},
         Match::Other,
         kHD,
         VideoBitRateKey,
         kbps({900, 1500, 2000, 2500, 4000, 6000}),
         Build::Replace,
         {},
         QStringLiteral("4000 kbps")},
        {Page::Formats,
         {0},
         Match::Other,
         kHD,
         VideoEncodeKey,
         {QStringLiteral("H.264"), QStringLiteral("Xvid")},
         Build::Replace,
         {{QStringLiteral("High Definition H.264"), QStringLiteral("H.264")}}},
        {Page::Formats,
         {1},
         Match::Other,
         kHD,
         VideoEncodeKey,
         {QStringLiteral("MP4 VIDEO"), QStringLiteral("H.264 Normal")},
         Build::Replace,
         {{QStringLiteral("High Definition H.264"), QStringLiteral("H.264 Normal")}}},
        {Page::Formats,
         {0},
         Match::Other,
         kHD,
         AudioBitRateKey,
         kbps({64, 96, 128, 160, 256}),
         Build::Replace,
         toKbps({96, 192}, 128)},
        {Page::Formats,
         {1},
         Match::Other,
         kHD,
         AudioBitRateKey,
         kbps({64, 96, 128, 160}),
         Build::Replace,
         toKbps({96, 192}, 128)},
        {Page::Formats, {0, 1}, Match::Other, kHD, AudioChannelKey, {QStringLiteral("Stereo")}},
    };
    return table;
}

bool applies(const Rule& rule, Page page, int row, const QString& resolution)
{
    // The last test compares two truths: for Named the size has to be in the list, for Other it
    // has to be absent from it.
    return rule.page == page && rule.rows.contains(row)
           && rule.resolutions.contains(resolution) == (rule.match == Match::Named);
}

// Keeps the order of both lists. Empty texts are skipped, so a missing previous selection adds no
// blank item.
void appendNew(QStringList& items, const QStringList& more)
{
    for (const QString& item : more)
        if (!item.isEmpty() && !items.contains(item))
            items.append(item);
}

// Works out the list first and the selection second, because the selection is checked against the
// finished list.
AdvancedSettingRules::PopUp rebuild(const Rule& rule, const AdvancedSettingRules::PopUp& current,
                                    const QString& previous)
{
    AdvancedSettingRules::PopUp popUp;
    switch (rule.build) {
    case Build::Replace: popUp.items = rule.items; break;
    case Build::Extend:
        popUp.items = current.items;
        appendNew(popUp.items, rule.items);
        break;
    case Build::ReplaceKeepingPrevious:
        popUp.items = rule.items;
        // Added before the selection is looked up below, so the previous value is found in the
        // list and stays selected.
        appendNew(popUp.items, {previous});
        break;
    }
    // On Formats row 0 away from 1920*1080, a previous "192 kbps" for audio becomes "128 kbps". So
    // does "96 kbps", although the new list offers 96 too. A value without a mapping stays itself.
    popUp.selection = rule.remap.value(previous, previous);
    // A previous "5000 kbps" for video at 1920*1080 on Formats row 0 is not listed, so the
    // fallback "8000 kbps" is selected. Without a fallback the first item is taken, or an empty
    // text from an empty list.
    if (!popUp.items.contains(popUp.selection))
        popUp.selection = rule.fallback.isEmpty() ? popUp.items.value(0) : rule.fallback;
    return popUp;
}

}  // namespace

bool AdvancedSettingRules::isIntermediateCodec(const QString& codec)
{
    return codec == kIntermediateCodec || codec == kProRes;
}

QString AdvancedSettingRules::intermediateVideoBitRate(const QString& codec)
{
    // Every codec other than ProRes gets the second rate, so callers ask isIntermediateCodec()
    // first.
    return codec == kProRes ? QStringLiteral("13600 kbps") : QStringLiteral("5188 kbps");
}

QString AdvancedSettingRules::intermediateAudioBitRate()
{
    return QStringLiteral("1411 kbps");
}

// Every rule is judged against the same snapshot of `current`. A list rebuilt by one rule
// therefore does not influence another rule in the same call, and the order of the table does not
// matter while keys stay distinct.
AdvancedSettingRules::PopUps AdvancedSettingRules::apply(Page page, int row, const PopUps& current)
{
    // The previous values; the two intermediate codecs' bit rates count as their fixed ones.
    QMap<QString, QString> previous;
    for (auto it = current.begin(); it != current.end(); ++it)
        previous.insert(it.key(), it.value().selection);
    const QString codec = previous.value(VideoEncodeKey);
    // These codecs show "Automatic" instead of a rate. With the fixed rates put in, the video rate
    // "5188 kbps" is still not in the 1920*1080 list, so that rule ends at its fallback "8000
    // kbps".
    if (page == Page::Formats && isIntermediateCodec(codec)) {
        previous[VideoBitRateKey] = intermediateVideoBitRate(codec);
        previous[AudioBitRateKey] = intermediateAudioBitRate();
    }
    // Empty when `current` has no resolution entry, which makes the Other rules of the row apply.
    const QString resolution = previous.value(VideoResolutionKey);
    PopUps rebuilt;
    for (const Rule& rule : rules())
        if (applies(rule, page, row, resolution))
            rebuilt.insert(rule.key, rebuild(rule, current.value(rule.key), previous.value(rule.key)));
    // Empty when no rule covers the row, in which case the caller has nothing to refill.
    return rebuilt;
}
