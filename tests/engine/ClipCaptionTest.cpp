// SPDX-License-Identifier: GPL-3.0-or-later
// A title clip's own caption: titles copied from the library caption into the clip's
// settings, never written back into the library, kept by clones and project files; the
// settings form of a title, and library motions handed out as copies.

#include "CaptionFixtures.h"
#include "EngineTestSupport.h"

#include "engine/program/Clip.h"
#include "engine/titles/ClipCaption.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/titles/TitleData.h"
#include "engine/com/WideString.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enginetest;
using engine::TitleData;

namespace {

// Checks titles through the engine's interfaces, as a caller of a caption would use them. The
// helpers walk from a caption to a title, on to its text block and first item, and turn texts and
// motions into plain values that can be compared. The fixture supplies an engine and a library
// caption of two titles, from which tests make clips, edit one holder and read the others again.
// The TitleData tests need no engine: they convert the structure to its stored forms and back, or
// feed it damaged input.
ComPtr<INLETitle> titleAt(ICaptionResource* caption, int index)
{
    ComPtr<INLETitle> title;
    caption->GetFirstTitle(title.put());
    // Stops early when the titles run out, so an index past the end gives null: with two titles,
    // index 2 steps to the second title and then to nothing.
    for (int i = 0; i < index && title; ++i) {
        // A separate pointer receives the next title because the current one is still needed as
        // the argument of the call.
        ComPtr<INLETitle> next;
        caption->GetNextTitle(title.get(), next.put());
        title = next;
    }
    return title;
}

ComPtr<INLETextItem> itemOf(INLETitle* title)
{
    ComPtr<INLETextBlock> block;
    ComPtr<INLETextItem> item;
    // A null title, or one without a text block, gives a null item.
    if (title && title->GetTextBlock(block.put()) == NLE_OK)
        block->GetItem(0, item.put());
    return item;
}

QString textOf(INLETitle* title)
{
    const wchar_t* text = nullptr;
    itemOf(title)->GetText(&text);
    return stringWithWCharString(text);
}

// Reads the motion through TitleData, which gives the segments as plain structures. A refused
// motion marks the test as failed but does not stop it, so the result can then be empty.
std::vector<NLEMotionSegment> segmentsOf(INLEResource* motion)
{
    TitleData data;
    EXPECT_TRUE(data.takeMotion(motion));
    return data.motion;
}

// GoogleTest builds a new fixture for each test, so edits to the engine or to the library caption
// do not reach the next test.
class ClipCaptionTest : public ::testing::Test {
protected:
    // Every call adds a track for its clip, so one test can make several clips without placing
    // them on the same track. A null caption is allowed and gives a title clip without titles.
    ComPtr<IClip> titleClip(INLEResource* caption)
    {
        return engine.addClip(engine.addTrack(true, NLE_TRACK_TITLE, 100).get(), NLE_CLIP_TITLE, caption, 0);
    }

    Engine engine;
    // Two titles let the tests step past the first one and reach the end of the list.
    const ComPtr<INLEResource> library =
        makeCaption(engine::CAPTION_TITLE,
                    {captionTitle(QStringLiteral("First")), captionTitle(QStringLiteral("Second"), 20, 50, 80)});
};

}  // namespace

TEST_F(ClipCaptionTest, ATitleClipHasItsOwnCopyOfTheCaptionsTitles)
{
    const ComPtr<IClip> clip = titleClip(library.get());
    const ComPtr<IClip> other = titleClip(library.get());
    // The cast to the engine's own class reaches the stored setting itself, and shows that the
    // titles are there as soon as the clip is made, before any edit.
    EXPECT_TRUE(dynamic_cast<engine::Clip*>(clip.get())
                    ->setting(QString::fromLatin1(engine::ClipCaption::kTitlesKey))
                    .isValid());
    const ComPtr<ICaptionResource> own = clip.as<ICaptionResource>();
    ASSERT_TRUE(own);
    EXPECT_EQ(textOf(titleAt(own.get(), 1).get()), QStringLiteral("Second"));
    EXPECT_FALSE(titleAt(own.get(), 2));

    // Each check below fetches the title again, so it reads what the clip holds and not what the
    // edited item remembers. The library caption and the second clip must both still say "Second".
    EXPECT_EQ(itemOf(titleAt(own.get(), 1).get())->SetText(L"Changed"), NLE_OK);
    EXPECT_EQ(textOf(titleAt(own.get(), 1).get()), QStringLiteral("Changed"));
    EXPECT_EQ(textOf(titleAt(library.as<ICaptionResource>().get(), 1).get()), QStringLiteral("Second"));
    EXPECT_EQ(textOf(titleAt(other.as<ICaptionResource>().get(), 1).get()), QStringLiteral("Second"));

    // Titles of another clip are not this clip's.
    ComPtr<INLETitle> next;
    EXPECT_EQ(own->GetNextTitle(titleAt(other.as<ICaptionResource>().get(), 0).get(), next.put()), NLE_INVALID_ARG);
}

TEST_F(ClipCaptionTest, PermissionsAndSubtypeComeFromTheLibraryCaption)
{
    // The two false arguments switch off moving text and changing colours. The fixture's caption
    // leaves both at their default of true, which gives the contrast checked below.
    const ComPtr<INLEResource> locked =
        makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("x"))}, QStringLiteral("Locked"), false, false);
    const ComPtr<ICaptionResource> own = titleClip(locked.get()).as<ICaptionResource>();
    EXPECT_FALSE(own->CanMoveText());
    EXPECT_FALSE(own->CanChangeColors());
    EXPECT_TRUE(titleClip(library.get()).as<ICaptionResource>()->CanMoveText());

    // A title clip without a caption has no titles; other clips have no caption at all.
    const ComPtr<ICaptionResource> bare = titleClip(nullptr).as<ICaptionResource>();
    // The two cases differ: a title clip without a caption still offers the interface and answers
    // NLE_NOT_FOUND, while an effect clip does not offer it.
    ASSERT_TRUE(bare);
    ComPtr<INLETitle> none;
    EXPECT_EQ(bare->GetFirstTitle(none.put()), NLE_NOT_FOUND);
    const ComPtr<IClip> effect =
        engine.addClip(engine.addTrack(true, NLE_TRACK_EFFECT, 1).get(), NLE_CLIP_EFFECT, nullptr, 0);
    EXPECT_FALSE(effect.as<ICaptionResource>());
}

TEST_F(ClipCaptionTest, ClonesAndProjectFilesKeepTheClipsTitles)
{
    const ComPtr<IClip> clip = titleClip(library.get());
    itemOf(titleAt(clip.as<ICaptionResource>().get(), 0).get())->SetText(L"Saved");
    ComPtr<IClip> clone;
    ASSERT_EQ(clip->Clone(clone.put()), NLE_OK);
    // The clone is edited after cloning, so titles shared between the two would show up as "Clone"
    // in the first clip.
    itemOf(titleAt(clone.as<ICaptionResource>().get(), 0).get())->SetText(L"Clone");
    EXPECT_EQ(textOf(titleAt(clip.as<ICaptionResource>().get(), 0).get()), QStringLiteral("Saved"));

    const QString path = testsupport::makeScratchFolder(QStringLiteral("titles")) + QStringLiteral("/titles.xml");
    const auto serialize = engine.program.as<ISerialize>();
    ASSERT_EQ(serialize->Save(getWCharString(path).c_str()), NLE_OK);
    const QStringList before = dumpProgram(engine.program.get());
    // Loading into a second engine makes sure that the values compared come from the file and not
    // from the first program.
    Engine loaded;
    ASSERT_EQ(loaded.program.as<ISerialize>()->Load(getWCharString(path).c_str()), NLE_OK);
    // Only the dump's lines that mention settings are compared, since the titles are kept in the
    // clip's settings.
    EXPECT_EQ(dumpProgram(loaded.program.get()).filter(QStringLiteral("setting")),
              before.filter(QStringLiteral("setting")));
}

TEST_F(ClipCaptionTest, MotionsHandedOutAreCopies)
{
    engine::CaptionTitleData moving = captionTitle(QStringLiteral("Rise"));
    // The path starts at 1.2, below the picture's bottom edge at 1.0, and rises to the centre; x
    // stays at 0.5 throughout.
    moving.motion = motionThrough({{0.5f, 1.2f}, {0.5f, 0.5f}});
    const ComPtr<INLEResource> animation =
        makeCaption(engine::CAPTION_TEXT_ANIMATION, {moving}, QStringLiteral("Rise"));
    const ComPtr<INLETitle> title = titleAt(animation.as<ICaptionResource>().get(), 0);
    ComPtr<INLEResource> motion;
    ASSERT_EQ(title->GetMotion(motion.put()), NLE_OK);
    NLEMotionSegment segment{};
    motion.as<IMotion>()->GetSegment(0, &segment);
    // Moves the start from 0.5 to 0.0 in the handed-out motion only. The title's next motion must
    // still start at 0.5.
    segment.points[0].x = 0.0f;
    motion.as<IMotion>()->SetSegment(0, segment);
    ComPtr<INLEResource> again;
    title->GetMotion(again.put());
    EXPECT_FLOAT_EQ(segmentsOf(again.get())[0].points[0].x, 0.5f);
    const wchar_t* name = nullptr;
    again->GetName(&name);
    EXPECT_EQ(stringWithWCharString(name), QStringLiteral("Rise"));

    // A clip made from the animation has its own motion; setting one copies it.
    const ComPtr<INLETitle> own = titleAt(titleClip(animation.get()).as<ICaptionResource>().get(), 0);
    // The motion still starts at 0.0 from the edit above, while the clip's path came from the
    // animation and starts at 0.5. Reading 0.0 back therefore shows that the clip's path was
    // replaced.
    ASSERT_EQ(own->SetMotion(motion.get()), NLE_OK);
    motion.as<IMotion>()->SetSegment(0, NLEMotionSegment{});
    ComPtr<INLEResource> kept;
    ASSERT_EQ(own->GetMotion(kept.put()), NLE_OK);
    EXPECT_FLOAT_EQ(segmentsOf(kept.get())[0].points[0].x, 0.0f);
    EXPECT_EQ(own->SetMotion(library.get()), NLE_INVALID_ARG);  // no motion
    // Setting null is valid and removes the motion, unlike a resource that has none to give, which
    // is refused.
    EXPECT_EQ(own->SetMotion(nullptr), NLE_OK);
    EXPECT_EQ(own->GetMotion(kept.put()), NLE_NOT_FOUND);
}

TEST(TitleData, SettingsAndJsonKeepEverythingTheyCarry)
{
    // Neighbouring fields get different values, such as 0x123456 and 0x654321 for the face
    // colours, so swapped fields are noticed. The negative shadow value and path coordinate check
    // that signs survive.
    TitleData title;
    title.text = QStringLiteral("Two\nlines \u00e9");
    title.font = {44, 1, 0, {}};
    getWCharString(QStringLiteral("DejaVu Serif"), title.font.name, 32);
    title.face = {1, 0x123456, 0x654321, {1, 200, 3}};
    title.shadow = {1, 0x0000FF, {128, 4, -5, 6}};
    title.border = {1, 7, 0x00FF00, 0xFF0000, {0, 99, 0}};
    title.alignment = 2;
    title.effect = {12, 88, {}};
    title.effect.data[3] = 0x7F;
    // Marks the record, so that a copy which lost it compares unequal.
    title.captionInfo.data[271] = 0x42;
    title.motion = motionThrough({{0.1f, 0.2f}, {0.3f, 0.4f}, {0.9f, -0.25f}}).segments;
    title.motionName = QStringLiteral("Path");
    title.motionIdentifier = QStringLiteral("path#1");

    // The last argument says whether captionInfo is expected to match. False demands a difference,
    // so it fails if the record does come through.
    const auto same = [](const TitleData& a, const TitleData& b, bool records) {
        EXPECT_EQ(a.text, b.text);
        // The comparison covers all bytes of the structure, including the rest of the name array
        // after its text, so that part has to come back unchanged too.
        EXPECT_EQ(std::memcmp(&a.font, &b.font, sizeof(a.font)), 0);
        EXPECT_EQ(std::memcmp(&a.face, &b.face, sizeof(a.face)), 0);
        EXPECT_EQ(std::memcmp(&a.shadow, &b.shadow, sizeof(a.shadow)), 0);
        EXPECT_EQ(std::memcmp(&a.border, &b.border, sizeof(a.border)), 0);
        EXPECT_EQ(a.alignment, b.alignment);
        EXPECT_EQ(std::pair(a.effect.x, a.effect.y), std::pair(b.effect.x, b.effect.y));
        EXPECT_EQ(records, std::memcmp(&a.captionInfo, &b.captionInfo, sizeof(a.captionInfo)) == 0);
        // The sizes must agree before the bytes are compared, because the next line reads a's
        // number of segments from both lists. A failed ASSERT leaves only this lambda, not the
        // test.
        ASSERT_EQ(a.motion.size(), b.motion.size());
        EXPECT_EQ(std::memcmp(a.motion.data(), b.motion.data(), a.motion.size() * sizeof(NLEMotionSegment)), 0);
        EXPECT_EQ(a.motionName, b.motionName);
    };
    // The setting form keeps the captionInfo record; the JSON form leaves it out, hence true here
    // and false below. JSON holds a list of titles, so the single one is read back at index 0.
    same(TitleData::fromSetting(title.toSetting()), title, true);
    same(TitleData::fromJson(TitleData::toJson({title})).at(0), title, false);
}

TEST(TitleData, DamagedSettingsGiveAPlainTitle)
{
    // Each entry is wrong in its own way: a number as text, a string where a map belongs, a word
    // as a colour, too few bytes, and a segment whose point is no point.
    const QVariantMap damaged{
        {"text", 5},
        {"font", QStringLiteral("big")},
        {"face", QVariantMap{{"startColor", QStringLiteral("red")}, {"parameters", QVariantList{1}}}},
        {"effectData", QByteArray("short")},
        {"motion",
         QVariantMap{{"segments", QVariantList{QVariantMap{{"points", QVariantList{QStringLiteral("x")}}}}}}}};
    const TitleData read = TitleData::fromSetting(damaged);
    const TitleData plain;
    // A number is not rejected but converted to its text.
    EXPECT_EQ(read.text, QStringLiteral("5"));
    EXPECT_EQ(read.font.size, plain.font.size);
    EXPECT_EQ(read.face.startColor, plain.face.startColor);
    // Damage stays local: the unreadable colour falls back to its default, while the one parameter
    // in the same face is still taken.
    EXPECT_EQ(read.face.parameters[0], 1);
    // The segment is kept although its point cannot be read, and that point's x falls back to 0.5.
    ASSERT_EQ(read.motion.size(), 1u);
    EXPECT_FLOAT_EQ(read.motion[0].points[0].x, 0.5f);
    EXPECT_TRUE(TitleData::fromJson("not json").empty());
    // Valid JSON that is not a list of titles gives an empty result, just as unreadable text does.
    EXPECT_TRUE(TitleData::fromJson("{\"a\": 1}").empty());
}

TEST_F(ClipCaptionTest, ATitlesTextIsCutAtWhatATitleCanShowWhenSetAndWhenRead)
{
    const ComPtr<INLETitle> title = titleAt(titleClip(library.get()).as<ICaptionResource>().get(), 0);
    // The emoji takes two UTF-16 units, and the letters leave room for one. With a limit of 10
    // there would be 9 letters and the emoji in units 10 and 11, so the cut has to drop it whole
    // and leave 9.
    const QString huge =
        QString(TitleData::kMaxTextLength - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600 and more");
    ASSERT_EQ(itemOf(title.get())->SetText(getWCharString(huge).c_str()), NLE_OK);
    EXPECT_EQ(textOf(title.get()), huge.left(TitleData::kMaxTextLength - 1)) << "never half of a surrogate pair";

    // Without surrogate pairs the cut falls exactly at the limit.
    const QString million(1'000'000, QLatin1Char('b'));
    ASSERT_EQ(itemOf(title.get())->SetText(getWCharString(million).c_str()), NLE_OK);
    EXPECT_EQ(textOf(title.get()), million.left(TitleData::kMaxTextLength));
    // Stored settings get the same limit when read, so a long text that did not pass through
    // SetText is cut as well. A short text stays as it is.
    EXPECT_EQ(TitleData::fromSetting({{"text", million}}).text, million.left(TitleData::kMaxTextLength));
    EXPECT_EQ(TitleData::fromSetting({{"text", QStringLiteral("short")}}).text, QStringLiteral("short"));
}
