// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptors of library items: what is read, what is refused, and the helpers the renderer
// uses (effect properties, motion paths, four-character codes).

#include "engine/library/DescriptorReader.h"
#include "engine/media/FourCC.h"
#include "engine/interfaces/IEffectResource.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/program/MotionPath.h"
#include "engine/library/ResourceDescriptor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// Writes `json` as the descriptor of a fresh item (with a picture "p.png" beside it) and
// reads it.
std::optional<engine::ResourceDescriptor> read(const QString& item, const QByteArray& json, QString* error = nullptr)
{
    // Each item name gets its own folder, so a test that reads several descriptors keeps their
    // files apart. The picture is written before the read because a descriptor naming a file that
    // isn't there is refused.
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("descriptors/") + item);
    testsupport::writeFile(folder + QStringLiteral("/p.png"), "picture");
    testsupport::writeFile(folder + QStringLiteral("/resource.json"), json);
    QString ignored;
    // A caller that doesn't care about the message may leave `error` null; the reader still gets a
    // string to write to.
    return engine::DescriptorReader::read(folder + QStringLiteral("/resource.json"), error ? error : &ignored);
}

TEST(DescriptorReader, ReadsEachKind)
{
    // The first parameter drives two properties from one value, each through its own range, and
    // the second has no "map", so both ways of passing a value on are covered.
    const auto effect = read(QStringLiteral("effect"), R"({"format": 1, "kind": "effect", "id": "e", "name": "Glow",
        "category": "Fashion", "order": 5, "thumbnail": "p.png",
        "effect": {"filter": "avfilter.gblur", "properties": {"av.steps": "2"},
                   "parameters": [{"name": "Amount", "kind": "integer", "minimum": 0, "value": 30, "maximum": 100,
                                   "targets": [{"property": "av.sigma", "map": [0, 20]},
                                               {"property": "av.sigmaV", "map": [0, 10], "integer": true}]},
                                  {"name": "On", "kind": "switch", "minimum": 0, "value": 1, "maximum": 1,
                                   "targets": [{"property": "enabled"}]}]}})");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->kind, NLE_RESOURCE_EFFECT);
    EXPECT_EQ(effect->category, QStringLiteral("Fashion"));
    EXPECT_EQ(effect->order, 5);
    // The descriptor gives no duration, so this is the default, in milliseconds.
    EXPECT_EQ(effect->duration, 5000);
    // The descriptor names the picture relative to its own folder; the reader hands out a full
    // path.
    EXPECT_TRUE(QFileInfo(effect->thumbnail).isAbsolute());
    ASSERT_EQ(effect->effect.parameters.size(), 2u);
    EXPECT_EQ(effect->effect.parameters[1].kind, NLE_EFFECT_PARAM_SWITCH);
    // Fixed properties come first, then the targets in parameter order. For 75 on a scale of 0 to
    // 100, the map 0 to 20 gives 15, and 0 to 10 gives 7.5, rounded to 8 because that target asks
    // for an integer. Without a map the switch's 0 is passed on as it is.
    const engine::EffectRender::Properties expected = {
        {"av.steps", "2"}, {"av.sigma", "15"}, {"av.sigmaV", "8"}, {"enabled", "0"}};
    EXPECT_EQ(effect->effect.propertiesFor({75, 0}), expected);
    // With no values given, the parameter's own "value" stands in: 30 of 100 on the map 0 to 20 is
    // 6. Index 1 is av.sigma, after the fixed av.steps.
    EXPECT_EQ(effect->effect.propertiesFor({}).at(1).second, QStringLiteral("6"));

    const auto mask = read(QStringLiteral("mask"), R"({"format": 1, "kind": "mask", "id": "m", "name": "Blob",
        "mask": {"image": "p.png", "x": 0.25, "width": 0.5}})");
    ASSERT_TRUE(mask);
    // A mask's image doubles as the item's main file.
    EXPECT_EQ(mask->mainFile, mask->mask.image);
    EXPECT_FLOAT_EQ(mask->mask.placement.centerX, 0.25f);
    // The descriptor leaves out "y", so the centre falls back to the middle.
    EXPECT_FLOAT_EQ(mask->mask.placement.centerY, 0.5f);
    EXPECT_FLOAT_EQ(mask->mask.placement.width, 0.5f);

    const auto caption = read(QStringLiteral("caption"), R"({"format": 1, "kind": "caption", "id": "c", "name": "Intro",
        "caption": {"subtype": "intro-4:3", "background": "p.png", "duration": 3, "canMoveText": false,
                    "titles": [{"text": "Hello\nWorld", "font": {"family": "DejaVu Serif", "size": 40, "bold": true},
                                "alignment": "right", "x": 30, "y": 70, "face": ["#ff0000", "#0000ff"],
                                "border": {"width": 2, "color": "#00ff00"}, "shadow": {"distance": 4, "color": "#101010"},
                                "motion": {"keypoints": [{"x": 0.5, "y": 1.2}, {"x": 0.5, "y": 0.5}]}}]}})");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->kind, NLE_RESOURCE_TITLE);
    // Descriptors give durations in seconds, the item holds milliseconds: 3 becomes 3000.
    EXPECT_EQ(caption->duration, 3000);
    EXPECT_EQ(caption->caption.subtype, engine::CAPTION_INTRO_STANDARD);
    EXPECT_FALSE(caption->caption.canMoveText);
    ASSERT_EQ(caption->caption.titles.size(), 1u);
    const engine::CaptionTitleData& title = caption->caption.titles[0];
    EXPECT_EQ(title.text, QStringLiteral("Hello\nWorld"));
    EXPECT_EQ(title.alignment, 2);
    EXPECT_EQ(std::pair(title.x, title.y), std::pair(30, 70));
    EXPECT_EQ(title.font.size, 40);
    EXPECT_EQ(title.font.bold, 1);
    EXPECT_EQ(title.face.startColor, 0x0000FFu);  // packed R + G*256 + B*65536
    // A face given as two colours runs from the first to the second. Blue ends up in the highest
    // byte, 255 * 65536 = 0xFF0000, the reverse of its place in "#0000ff".
    EXPECT_EQ(title.face.endColor, 0xFF0000u);
    EXPECT_EQ(title.border.enabled, 1);
    // Green sits in the middle byte in either order, so only the face colours above would show red
    // and blue swapped.
    EXPECT_EQ(title.border.startColor, 0x00FF00u);
    EXPECT_EQ(title.shadow.enabled, 1);
    // Two key points make one segment. The first has y = 1.2, so key points may lie beyond the 0
    // to 1 range.
    EXPECT_EQ(title.motion.segments.size(), 1u);
}

TEST(DescriptorReader, RefusesDescriptorsWithMissingOrWrongFields)
{
    // `error` is a fragment that the message must contain, enough to show that the descriptor was
    // refused for the intended reason and not for some other slip in its JSON. An absolute path
    // and a file that doesn't exist are both reported as "outside".
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"kind": "mask"})", "format"},
        {R"({"format": 1, "kind": "sound", "id": "x", "name": "X", "sound": {}})", "unknown kind"},
        {R"({"format": 1, "kind": "mask", "id": "x", "name": "X"})", "no \"mask\" object"},
        {R"({"format": 1, "kind": "mask", "id": "", "name": "X", "mask": {"image": "p.png"}})", "\"id\""},
        {R"({"format": 1, "kind": "mask", "id": "x", "name": "An overly long name of thirty-two", "mask": {"image": "p.png"}})",
         "longer than 31"},
        {R"({"format": 1, "kind": "mask", "id": "x", "name": "X", "mask": {"image": "/etc/passwd"}})", "outside"},
        {R"({"format": 1, "kind": "mask", "id": "x", "name": "X", "mask": {"image": "p.png", "width": 2}})",
         "\"width\""},
        {R"({"format": 1, "kind": "mask", "id": "x", "name": "X", "thumbnail": "none.png", "mask": {"image": "p.png"}})",
         "outside"},
        {R"({"format": 1, "kind": "transition", "id": "x", "name": "X", "transition": {"type": "fade"}})",
         "unknown transition"},
        {R"({"format": 1, "kind": "effect", "id": "x", "name": "X", "effect": {"filter": "f", "parameters": [
            {"name": "A", "kind": "integer", "minimum": 0, "value": 5, "maximum": 1, "targets": [{"property": "a"}]}]}})",
         "\"value\""},
        {R"({"format": 1, "kind": "effect", "id": "x", "name": "X", "effect": {"filter": "f", "parameters": [
            {"name": "A", "kind": "integer", "minimum": 0, "value": 0, "maximum": 1, "targets": []}]}})",
         "drives no property"},
        {R"({"format": 1, "kind": "motion", "id": "x", "name": "X", "motion": {"keypoints": [{"x": 0.5, "y": 0.5}]}})",
         "fewer than two"},
        {R"({"format": 1, "kind": "caption", "id": "x", "name": "X", "caption": {"subtype": "intro-16:9",
            "titles": [{"text": "T"}]}})",
         "\"background\""},
        {R"({"format": 1, "kind": "caption", "id": "x", "name": "X", "caption": {"subtype": "title",
            "titles": [{"text": "T", "face": "pink-ish"}]}})",
         "face colour"},
    };
    // Numbers the folders bad0, bad1 and so on, one for each case.
    int index = 0;
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(read(QStringLiteral("bad%1").arg(index++), c.json, &error)) << c.json;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.json << " gave " << error.toStdString();
    }
    // Thirteen parameters, each valid by itself, so that only their number can be at fault. The
    // repeat and the chop apply to the parameter text alone; the chop drops the last comma, which
    // would otherwise make this invalid JSON and give a different error.
    const auto thirteen =
        QByteArray(R"({"format": 1, "kind": "effect", "id": "x", "name": "X", "effect": {"filter": "f",
        "parameters": [)")
        + QByteArray(R"({"name": "A", "kind": "fraction", "minimum": 0, "value": 0, "maximum": 1,
        "targets": [{"property": "a"}]},)")
              .repeated(13)
              .chopped(1)
        + "]}}";
    QString error;
    EXPECT_FALSE(read(QStringLiteral("thirteen"), thirteen, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than 12"))) << error.toStdString();
}

TEST(MotionPath, SegmentsJoinKeyPointsAndShareTheTimeEvenly)
{
    std::vector<engine::MotionPath::KeyPoint> points(3);
    points[0].center = {0.0f, 0.0f};
    points[1].center = {1.0f, 0.0f};
    // Only the middle point departs from the default full size and zero angle, so the path shrinks
    // and turns on its first half and goes back on its second.
    points[1].size = {0.5f, 0.5f};
    points[1].angle = 90;
    points[2].center = {1.0f, 1.0f};
    const auto segments = engine::MotionPath::segmentsThrough(points);
    ASSERT_EQ(segments.size(), 2u);
    // The inner curve point lies a third of the way from 0 to 1, which gives a straight join
    // covered at an even pace.
    EXPECT_FLOAT_EQ(segments[0].points[1].x, 1.0f / 3);
    EXPECT_EQ(segments[0].endAngle, 90);
    // With 101 frames the last index is 100, and each of the two segments takes 50 steps. Frame 25
    // is halfway through the first: x 0.5, width (1 + 0.5) / 2 = 0.75, angle 45. Frame 500 is past
    // the end and holds the final state.
    const struct {
        int64_t frame;
        NLEPointF centre;
        float width;
        double angle;
    } cases[] = {{0, {0, 0}, 1, 0},
                 {25, {0.5f, 0}, 0.75f, 45},
                 {50, {1, 0}, 0.5f, 90},
                 {100, {1, 1}, 1, 0},
                 {500, {1, 1}, 1, 0}};
    for (const auto& c : cases) {
        NLEPointF centre{};
        NLESizeF size{};
        // Starts at a value no case expects, so an angle of 0 must really have been written.
        double angle = -1;
        ASSERT_TRUE(engine::MotionPath::stateAt(segments, {.index = c.frame, .count = 101}, &centre, &size, &angle));
        EXPECT_NEAR(centre.x, c.centre.x, 1e-5) << c.frame;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-5) << c.frame;
        EXPECT_NEAR(size.width, c.width, 1e-5) << c.frame;
        EXPECT_NEAR(angle, c.angle, 1e-5) << c.frame;
    }
    // A path without segments has no state to report, and the call says so by returning false.
    EXPECT_FALSE(engine::MotionPath::stateAt({}, {.index = 0, .count = 10}, nullptr, nullptr, nullptr));
}

TEST(FourCC, CodesKeepTheirFirstCharacterInTheLowestByte)
{
    // 'a' is 0x61, 'v' 0x76, 'c' 0x63 and '1' 0x31; with the first character lowest, the number
    // reads backwards as 0x31637661.
    EXPECT_EQ(engine::FourCC::fromText(QStringLiteral("avc1")), 0x31637661u);
    EXPECT_EQ(engine::FourCC::toText(0x31637661u), QStringLiteral("avc1"));
    // A code is four characters long, so a shorter text is filled up with a space and comes back
    // with it.
    EXPECT_EQ(engine::FourCC::toText(engine::FourCC::fromText(QStringLiteral("MP3"))), QStringLiteral("MP3 "));
}

}  // namespace
