// SPDX-License-Identifier: GPL-3.0-or-later
// The title clip: its values by title index through the clip's own caption, undo and redo of
// its setters, styles and animations from the library (which stay as they are), the title
// image, and titles kept by copies and project files.

#include "CaptionFixtures.h"
#include "TimelineFixture.h"
#include "TitleClipFixture.h"

#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/titles/TitleData.h"
#include "engine/com/WideString.h"
#include "model/resources/CommonResource.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/TitleClip.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <QColor>

#include <cstring>
#include <functional>

using enginetest::captionTitle;
using enginetest::makeCaption;
using enginetest::motionThrough;

namespace {

using testsupport::LoggedLines;

// Exercises title clips by building captions in memory, placing them on the shared timeline and
// reading values back through the same clip after each setter, undo and redo. The free helpers
// turn a motion resource into plain segments, so that a clip's path can be compared with the one
// in the library caption. Most tests use the fixture's hand-made captions; the last one takes its
// animations from the resource library. Points given to the clip count y upward in percent, while
// stored titles and motion paths count it downward.
std::vector<NLEMotionSegment> segmentsOf(const std::shared_ptr<CommonResource>& motion)
{
    engine::TitleData data;
    // A title without a motion hands over a null pointer, which must not be dereferenced.
    if (motion)
        data.takeMotion(motion->resource());
    return data.motion;
}

// The path of the first title of a library caption, as the library hands it out.
std::vector<NLEMotionSegment> libraryPath(const CommonResource* caption)
{
    ComPtr<INLEResource> motion;
    // The title pointer is used unchecked, so the caption has to be wrapped as a title, a caption
    // style or a text animation; other types give null.
    TitleClip::titlePointerFromResource(caption, 0)->GetMotion(motion.put());
    return segmentsOf(CommonResource::resourceWithPointer(motion.get()));
}

// The end of the last segment of a motion.
NLEPointF endOf(const std::vector<NLEMotionSegment>& segments)
{
    // back() on an empty vector is undefined, so a missing path yields a point outside the picture
    // that matches no expected end.
    return segments.empty() ? NLEPointF{-1, -1} : segments.back().points[3];
}

// Supplies captions, typed wrappers and one moving animation on top of the timeline fixture. The
// helpers build new objects on each call, so a test that changes a caption does not affect
// another.
class TitleClipTest : public TimelineFixture {
protected:
    // A title clip made from a caption of `titles` (resource type 7), on the title track at 0.
    std::shared_ptr<TitleClip> titleClip(const std::vector<engine::CaptionTitleData>& titles)
    {
        // The caption's ComPtr is a temporary that lives until placeTitleClip returns; afterwards
        // the test reaches the titles only through the clip.
        return placeTitleClip(makeCaption(engine::CAPTION_TITLE, titles).get());
    }

    // The wrapper's type is set by the caller and not taken from the caption, which lets tests
    // offer a caption under a type that does not match it.
    static std::shared_ptr<CommonResource> resource(const ComPtr<INLEResource>& item, ResourceType type)
    {
        auto wrapped = CommonResource::resourceWithPointer(item.get());
        wrapped->setType(type);
        return wrapped;
    }

    // A text animation whose title moves from below the picture up to its centre.
    static ComPtr<INLEResource> riseAnimation()
    {
        engine::CaptionTitleData moving = captionTitle(QStringLiteral("Moving Text"), 40);
        // Path points are fractions of the picture with y down: 1.2 lies a fifth of the height
        // below the lower edge, 0.5 is the middle. Two points make one segment.
        moving.motion = motionThrough({{0.5f, 1.2f}, {0.5f, 0.5f}});
        return makeCaption(engine::CAPTION_TEXT_ANIMATION, {moving}, QStringLiteral("Rise"));
    }
};

}  // namespace

TEST_F(TitleClipTest, TheCentreIsKeptInWholePercentWithYDown)
{
    auto clip = titleClip({captionTitle(QStringLiteral("Centre"))});
    clip->setCenterPoint(QPointF(25.7, 40.2), 0);
    const NLETitleEffectParam stored = clip->effectParamsAtIndex(0).effectParam;
    // Both values are cut, not rounded: 25.7 becomes 25, and 40.2 from the bottom is 59.8 from the
    // top, stored as 59. Reading back gives 100 - 59 = 41, not 40.2.
    EXPECT_EQ(std::pair(stored.x, stored.y), std::pair(25, 59));
    EXPECT_EQ(clip->getCenterPointAtIndex(0), QPointF(25, 41));
    expectConsistent();
}

TEST_F(TitleClipTest, UndoOfAFontSizeRestoresTheSizeAndTheImage)
{
    auto clip = titleClip({captionTitle(QStringLiteral("Size"), 36)});
    const QSize before = clip->titleImageAtIndex(0).size();
    clip->setFontSize(TitleFontSize{72}, 0);
    EXPECT_EQ(clip->getFontSizeAtIndex(0), 72);
    // Going from 36 to 72 doubles the size, but margins and font metrics need not scale exactly,
    // so more than one and a half times the height is enough.
    EXPECT_GT(clip->titleImageAtIndex(0).height(), before.height() * 3 / 2);
    undoManager().undo();
    EXPECT_EQ(clip->getFontSizeAtIndex(0), 36);
    // The image has to follow the restored size; a picture kept from size 72 would fail here.
    EXPECT_EQ(clip->titleImageAtIndex(0).size(), before);
    undoManager().redo();
    EXPECT_EQ(clip->getFontSizeAtIndex(0), 72);
}

TEST_F(TitleClipTest, EverySetterUndoesAndRedoesOnItsOwnTitle)
{
    // Pairs a setter with the getter that shows its effect. Reading into a QVariant lets one loop
    // compare strings, numbers, flags, maps and points alike.
    struct Case {
        const char* name;
        std::function<void(TitleClip&)> set;
        std::function<QVariant(const TitleClip&)> read;
    };
    // The lambdas below capture these maps by reference, so the maps must outlive the table of
    // cases.
    const QVariantMap face{
        {kTextStartColorKey, QColor(Qt::red)}, {kTextEndColorKey, QColor(Qt::blue)}, {kTextColorEnabledKey, 0}};
    const QVariantMap border{{kBorderStartColorKey, QColor(Qt::green)},
                             {kBorderEndColorKey, QColor(Qt::green)},
                             {kBorderColorEnabledKey, 1}};
    const Case cases[] = {
        {"text", [](TitleClip& c) { c.setString(QStringLiteral("New\ntext"), 1); },
         [](const TitleClip& c) { return QVariant(c.getStringAtIndex(1)); }},
        {"font", [](TitleClip& c) { c.setFontName(QStringLiteral("DejaVu Serif"), 1); },
         [](const TitleClip& c) { return QVariant(c.getFontNameAtIndex(1)); }},
        {"size", [](TitleClip& c) { c.setFontSize(TitleFontSize{12}, 1); },
         [](const TitleClip& c) { return QVariant(c.getFontSizeAtIndex(1)); }},
        {"bold", [](TitleClip& c) { c.setBold(true, 1); },
         [](const TitleClip& c) { return QVariant(c.isBoldAtIndex(1)); }},
        {"italic", [](TitleClip& c) { c.setItalic(true, 1); },
         [](const TitleClip& c) { return QVariant(c.isItalicAtIndex(1)); }},
        {"face", [&](TitleClip& c) { c.setColor(face, 1); },
         [](const TitleClip& c) { return QVariant(c.getColorAtIndex(1)); }},
        {"border", [&](TitleClip& c) { c.setBorderColor(border, 1); },
         [](const TitleClip& c) { return QVariant(c.getBorderColorAtIndex(1)); }},
        {"alignment", [](TitleClip& c) { c.setLineAlign(LineAlign::Right, 1); },
         [](const TitleClip& c) { return QVariant(c.lineAlignAtIndex(1)); }},
        {"centre", [](TitleClip& c) { c.setCenterPoint(QPointF(10, 90), 1); },
         [](const TitleClip& c) { return QVariant(c.getCenterPointAtIndex(1)); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a new clip with two titles and edits the second, so a setter that ignores
        // its index shows up. The second title's size 20 and place (50, 80) differ from the values
        // set, as the check for a change requires.
        auto clip =
            titleClip({captionTitle(QStringLiteral("First")), captionTitle(QStringLiteral("Second"), 20, 50, 80)});
        const QString first = clip->getStringAtIndex(0);
        const QVariant before = test.read(*clip);
        test.set(*clip);
        const QVariant after = test.read(*clip);
        // Without this check a setter that does nothing would pass the undo and redo checks too.
        EXPECT_NE(after, before);
        EXPECT_EQ(clip->getStringAtIndex(0), first);
        // A single undo has to be enough, so each setter must record exactly one step.
        undoManager().undo();
        EXPECT_EQ(test.read(*clip), before);
        undoManager().redo();
        EXPECT_EQ(test.read(*clip), after);
        EXPECT_EQ(clip->titleCount(), 2);
    }
    const auto clip = titleClip({captionTitle(QStringLiteral("One"))});
    clip->setColor(face, 0);
    const sVanFace stored = clip->getTitleFaceAtIndex(0);
    // Stored colours hold red in the lowest byte: pure red is 0x0000FF and pure blue 0xFF0000. The
    // colours are stored even though the same map switches the face off.
    EXPECT_EQ(std::tuple(stored.enabled, stored.startColor, stored.endColor), std::tuple(0, 0x0000FFu, 0xFF0000u));
    clip->setColor({{kTextColorEnabledKey, 1}}, 0);  // colours it does not hold stay
    EXPECT_EQ(clip->getTitleFaceAtIndex(0).startColor, 0x0000FFu);
}

TEST_F(TitleClipTest, AStyleTakesItsLookButKeepsTheTitlesSize)
{
    engine::CaptionTitleData look = captionTitle(QStringLiteral("Abc"), 44);
    // The name field is a fixed buffer of 32 wide characters, and the length passed here keeps the
    // copy inside it.
    getWCharString(QStringLiteral("DejaVu Serif"), look.font.name, 32);
    look.font.bold = 1;
    look.face = {1, 0x1BA8FF, 0x1B8AC9, {0, 255, 0}};
    look.border = {1, 2, 0x000000, 0x101010, {0, 255, 0}};
    look.shadow = {1, 0x202020, {200, 4, 4, 2}};
    const auto style =
        resource(makeCaption(engine::CAPTION_STYLE, {look}, QStringLiteral("Golden")), ResourceType::CaptionStyle);
    auto clip = titleClip({captionTitle(QStringLiteral("Styled"), 20)});

    // The group joins whatever setTextStyle records into one step, so the single undo below has to
    // bring back font, weight and shadow together.
    undoManager().beginUndoGrouping();
    clip->setTextStyle(style.get(), 0);
    undoManager().endUndoGrouping();
    // The style carries size 44; the title's own 20 must win.
    EXPECT_EQ(clip->getFontSizeAtIndex(0), 20);
    EXPECT_EQ(clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(clip->isBoldAtIndex(0));
    const sVanFace face = clip->getTitleFaceAtIndex(0);
    EXPECT_EQ(std::pair(face.startColor, face.endColor), std::pair(look.face.startColor, look.face.endColor));
    const sVanShadow shadow = clip->getTitleShadowAtIndex(0);
    // Comparing bytes covers the switch, the colour and all four shadow values at once.
    EXPECT_EQ(std::memcmp(&shadow, &look.shadow, sizeof(shadow)), 0);
    EXPECT_EQ(clip->getTitleBorderAtIndex(0).endColor, 0x101010u);
    EXPECT_EQ(clip->getStringAtIndex(0), QStringLiteral("Styled"));

    undoManager().undo();
    EXPECT_EQ(clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(clip->isBoldAtIndex(0));
    EXPECT_EQ(clip->getTitleShadowAtIndex(0).enabled, 0);

    // Only a caption style is a style.
    clip->setTextStyle(resource(makeCaption(engine::CAPTION_STYLE, {look}), ResourceType::Title).get(), 0);
    clip->setTextStyle(nullptr, 0);
    // The look is bold, so a title that is still not bold shows that neither call took effect. The
    // first was refused for its wrapper type alone, as its caption really is a style.
    EXPECT_FALSE(clip->isBoldAtIndex(0));
}

TEST_F(TitleClipTest, AnAnimationOnACentredTitleKeepsItsPointsAndTheLibrarysAnimationStaysAsItIs)
{
    const ComPtr<INLEResource> library = riseAnimation();
    const auto animation = resource(library, ResourceType::TextAnimation);
    // Taken before the animation is applied, as the reference for both the clip's path and the
    // later check that the library caption is unchanged.
    const std::vector<NLEMotionSegment> original = libraryPath(animation.get());
    ASSERT_EQ(original.size(), 1u);
    auto centred = titleClip({captionTitle(QStringLiteral("Centred"))});
    centred->setTextAnimation(animation.get(), 0);
    const auto motion = centred->motionResAtIndex(0);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->name(), QStringLiteral("Rise"));
    const std::vector<NLEMotionSegment> applied = segmentsOf(motion);
    // The byte comparison below reads one whole segment, so the count must be certain first.
    ASSERT_EQ(applied.size(), 1u);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bytes are meant (no padding)
    EXPECT_EQ(std::memcmp(applied.data(), original.data(), sizeof(NLEMotionSegment)), 0);

    // An off-centre title gets the path moved to pass its centre; the library keeps its own.
    auto low = titleClip({captionTitle(QStringLiteral("Low"), 30, 25, 80)});
    low->setTextAnimation(animation.get(), 0);
    // The rise ends at (0.5, 0.5) and this title sits at 25 and 80 percent, so the end moves by
    // (-0.25, +0.3) to (0.25, 0.8).
    const NLEPointF end = endOf(segmentsOf(low->motionResAtIndex(0)));
    EXPECT_FLOAT_EQ(end.x, 0.25f);
    EXPECT_FLOAT_EQ(end.y, 0.8f);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bytes are meant (no padding)
    EXPECT_EQ(std::memcmp(libraryPath(animation.get()).data(), original.data(), sizeof(NLEMotionSegment)), 0);

    // Moving the title takes its path along; undo brings both back.
    low->setCenterPoint(QPointF(75, 50), 0);
    EXPECT_FLOAT_EQ(endOf(segmentsOf(low->motionResAtIndex(0))).x, 0.75f);
    EXPECT_FLOAT_EQ(endOf(segmentsOf(low->motionResAtIndex(0))).y, 0.5f);
    // Steps come back in reverse order: this undo returns the move and so the path's end at 0.25,
    // the next one removes the animation.
    undoManager().undo();
    EXPECT_FLOAT_EQ(endOf(segmentsOf(low->motionResAtIndex(0))).x, 0.25f);
    undoManager().undo();  // the animation
    EXPECT_FALSE(low->motionResAtIndex(0));
}

TEST_F(TitleClipTest, AnAnimationWithoutAMotionGivesItsRecordsAtTheTitlesCentre)
{
    const ComPtr<INLEResource> still = makeCaption(engine::CAPTION_TEXT_ANIMATION, {captionTitle(QStringLiteral("x"))});
    const auto animation = resource(still, ResourceType::TextAnimation);
    NLECaptionInfo info{};
    // A marker byte in the animation's caption info, written through the title pointer into the
    // caption itself, so that the clip can be seen to take it over.
    info.data[7] = 7;
    TitleClip::titlePointerFromResource(animation.get(), 0)->SetCaptionInfo(info);
    auto clip = titleClip({captionTitle(QStringLiteral("Still"), 30, 30, 70)});
    // The clip first gets a real motion; otherwise its absence further down would prove nothing.
    clip->setTextAnimation(resource(riseAnimation(), ResourceType::TextAnimation).get(), 0);
    ASSERT_TRUE(clip->motionResAtIndex(0));

    clip->setTextAnimation(animation.get(), 0);
    // An animation without a path clears the earlier one instead of leaving it in place.
    EXPECT_FALSE(clip->motionResAtIndex(0));
    const TitleEffectParams params = clip->effectParamsAtIndex(0);
    EXPECT_EQ(params.captionInfo.data[7], 7);
    // The animation's records come over, but the position among them does not: the title stays at
    // (30, 70).
    EXPECT_EQ(std::pair(params.effectParam.x, params.effectParam.y), std::pair(30, 70));

    // Only a text animation is an animation.
    clip->setTextAnimation(resource(riseAnimation(), ResourceType::CaptionStyle).get(), 0);
    // This animation does have a path, so a missing motion means that the wrong wrapper type was
    // refused.
    EXPECT_FALSE(clip->motionResAtIndex(0));
}

TEST_F(TitleClipTest, ATitleClipWithoutACaptionGivesDefaultsAndSaysWhyItHasNoImage)
{
    // This clip is placed without any caption, so there is no title to read from or write to; the
    // getters must still return usable values.
    auto clip = std::static_pointer_cast<TitleClip>(place(ClipType::Title, 3000));
    EXPECT_EQ(clip->titleCount(), 1);
    EXPECT_EQ(clip->getStringAtIndex(0), QString());
    EXPECT_EQ(clip->getFontNameAtIndex(0), QString());
    EXPECT_EQ(clip->getFontSizeAtIndex(0), 30);
    EXPECT_EQ(clip->lineAlignAtIndex(0), 0);
    EXPECT_EQ(clip->getColorAtIndex(0).value(kTextStartColorKey).value<QColor>(), QColor(Qt::red));
    clip->setString(QStringLiteral("nowhere"), 0);
    EXPECT_TRUE(undoManager().canUndo());
    // With no caption to hold it, the text is dropped and reading still gives an empty string.
    EXPECT_EQ(clip->getStringAtIndex(0), QString());

    const LoggedLines logged;
    const QImage image = clip->titleImageAtIndex(0);
    // A failed drawing gives one transparent pixel rather than a null image, so callers can use
    // the size and pixels without a check.
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Must stop the test on a wrong count, because first() needs at least one line.
    ASSERT_EQ(LoggedLines::lines().size(), 1);
    EXPECT_TRUE(LoggedLines::lines().first().contains(QStringLiteral("could not be drawn")));

    // An empty title is a transparent pixel too, but no failure.
    auto empty = titleClip({captionTitle(QString())});
    EXPECT_EQ(empty->titleImageAtIndex(0).size(), QSize(1, 1));
    // The count is still the one from the failure above, so the empty title added no line.
    EXPECT_EQ(LoggedLines::lines().size(), 1);
}

TEST_F(TitleClipTest, ATooLongFontNameIsRefusedAndTheTitleKeepsItsFont)
{
    auto clip = titleClip({captionTitle(QStringLiteral("Font"))});
    const LoggedLines logged;
    // Forty characters do not fit the 32 wide characters of a title's font name. The setter keeps
    // the old name and logs one line instead of storing a shortened one.
    clip->setFontName(QString(40, QLatin1Char('F')), 0);
    EXPECT_EQ(clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(LoggedLines::lines().size(), 1);
}

TEST_F(TitleClipTest, TheTitleImageIsDrawnForThePreviewSize)
{
    auto clip = titleClip({captionTitle(QStringLiteral("Preview"))});
    const QSize small = clip->titleImageAtIndex(0).size();
    // The image is sized from these globals at the time of the call, so the same clip gives a
    // larger picture without being edited.
    g_PreviewVideoWidth = 1088;
    g_PreviewVideoHeight = 612;
    const QSize large = clip->titleImageAtIndex(0).size();
    // The globals outlive this test, so the usual size is put back before any check is made.
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;
    // Twice the preview gives about twice the image; the 4 px allow for rounding of glyphs and
    // edges.
    EXPECT_NEAR(large.width(), 2 * small.width(), 4);
    EXPECT_NEAR(large.height(), 2 * small.height(), 4);
}

TEST_F(TitleClipTest, LibraryCaptionsAndPermissions)
{
    const ComPtr<INLEResource> locked =
        makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("x"))}, QStringLiteral("Locked"), false, false);
    // The caption has a single title, yet index 3 still gives a title pointer for all three types.
    for (ResourceType type : {ResourceType::Title, ResourceType::CaptionStyle, ResourceType::TextAnimation})
        EXPECT_TRUE(TitleClip::titlePointerFromResource(resource(locked, type).get(), 3)) << toStored(type);
    // The same caption is refused here, so the wrapper's type decides, not the resource behind it.
    EXPECT_FALSE(TitleClip::titlePointerFromResource(resource(locked, ResourceType::Effect).get(), 0));
    EXPECT_FALSE(TitleClip::titlePointerFromResource(nullptr, 0));

    ComPtr<IClip> engineClip;
    // The clip is made directly and never placed on a track; the permissions come from its caption
    // alone.
    timeline().service()->CreateClip({NLE_CLIP_TITLE, locked.get()}, engineClip.put());
    auto clip = TitleClip::clipWithPointer(engineClip.get());
    EXPECT_FALSE(clip->canMoveTextPosition());
    EXPECT_FALSE(clip->canChangeFaceColor());
    EXPECT_FALSE(clip->canChangeBorderColor());
    EXPECT_TRUE(titleClip({captionTitle(QStringLiteral("y"))})->canMoveTextPosition());
}

TEST_F(TitleClipTest, CopiesAndProjectFilesKeepTheClipsOwnTitles)
{
    // Two titles, with all edits on the second, so that saving only the first title would be
    // noticed.
    auto clip = titleClip({captionTitle(QStringLiteral("Kept")), captionTitle(QStringLiteral("Line"), 20)});
    clip->setString(QStringLiteral("Saved text"), 1);
    clip->setColor(
        {{kTextStartColorKey, QColor(10, 20, 30)}, {kTextEndColorKey, QColor(40, 50, 60)}, {kTextColorEnabledKey, 1}},
        1);
    clip->setCenterPoint(QPointF(33, 66), 1);
    clip->setTextAnimation(resource(riseAnimation(), ResourceType::TextAnimation).get(), 1);

    const auto copy = std::static_pointer_cast<TitleClip>(clip->copy());
    ASSERT_TRUE(copy);
    // Changing the copy must leave the original's text alone, which fails if both share one
    // caption.
    copy->setString(QStringLiteral("Copy"), 1);
    EXPECT_EQ(clip->getStringAtIndex(1), QStringLiteral("Saved text"));

    const QString path =
        testsupport::makeScratchFolder(QStringLiteral("title-project")) + QStringLiteral("/project.xml");
    const auto serialize = ComPtr<IProgram>(timeline().program()).as<ISerialize>();
    ASSERT_EQ(serialize->Save(getWCharString(path).c_str()), NLE_OK);
    ASSERT_EQ(serialize->Load(getWCharString(path).c_str()), NLE_OK);
    // Load changes only the engine's side; the model's tracks and clips have to be rebuilt from it
    // before they are read.
    timeline().initDatasFromNLESevice();
    const ClipList loaded = track(TrackType::Title)->getAllClips();
    // The copy was never added to a track, so just one clip comes back.
    ASSERT_EQ(loaded.size(), 1);
    const auto back = std::dynamic_pointer_cast<TitleClip>(loaded.first());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->titleCount(), 2);
    EXPECT_EQ(back->getStringAtIndex(1), QStringLiteral("Saved text"));
    EXPECT_EQ(back->getColorAtIndex(1), clip->getColorAtIndex(1));
    // Whole percents survive the flip of y exactly: 66 is stored as 34 and read as 100 - 34 = 66.
    EXPECT_EQ(back->getCenterPointAtIndex(1), QPointF(33, 66));
    EXPECT_EQ(segmentsOf(back->motionResAtIndex(1)).size(), 1u);
    // The test still holds the clip from before the load, so it can serve as the expected value;
    // equal pixels cover the look as a whole.
    EXPECT_EQ(back->titleImageAtIndex(1), clip->titleImageAtIndex(1));
    expectConsistent();
}

// Separate from TitleClipTest because it needs the resource library; that class's helpers are not
// available here.
class TitleClipLibraryTest : public LibraryFixture {};

TEST_F(TitleClipLibraryTest, AMotionBringsTheFirstAnimationsRecordsAndIsUndoneInOneStep)
{
    const CommonResourceList animations = timeline().allResourcesByType(ResourceType::TextAnimation);
    ASSERT_FALSE(animations.empty());
    NLECaptionInfo libraryInfo{};
    NLETitleEffectParam libraryRecord{};
    const ComPtr<INLETitle> first = TitleClip::titlePointerFromResource(animations.front().get(), 0);
    first->GetCaptionInfo(&libraryInfo);
    first->GetEffectParam(&libraryRecord);

    auto clip =
        placeTitleClip(makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("Moving"), 30, 20, 30)}).get());
    TitleEffectParams own = clip->effectParamsAtIndex(0);
    // One more than the library's byte is sure to differ from it: the cast wraps 255 to 0. Without
    // this, records that were never taken over could match by chance.
    own.captionInfo.data[7] = static_cast<uint8_t>(libraryInfo.data[7] + 1);
    own.effectParam.data[3] = static_cast<uint8_t>(libraryRecord.data[3] + 1);
    clip->setEffectParams(own, 0);

    ComPtr<INLEResource> path;
    // The path comes from the last animation while the expected records come from the first, which
    // tells the two sources apart.
    TitleClip::titlePointerFromResource(animations.back().get(), 0)->GetMotion(path.put());
    ASSERT_TRUE(path);
    clip->setMotionRes(CommonResource::resourceWithPointer(path.get()), 0);
    TitleEffectParams taken = clip->effectParamsAtIndex(0);
    EXPECT_TRUE(clip->motionResAtIndex(0));
    EXPECT_EQ(std::memcmp(&taken.captionInfo, &libraryInfo, sizeof libraryInfo), 0);
    // Only the data bytes are compared, since x and y next to them must keep the title's own
    // place.
    EXPECT_EQ(std::memcmp(taken.effectParam.data, libraryRecord.data, sizeof libraryRecord.data), 0);
    EXPECT_EQ(std::pair(taken.effectParam.x, taken.effectParam.y), std::pair(20, 30));  // it stays where it is

    // One undo must remove the path and bring back both records, so setMotionRes has to record
    // them as a single step.
    undoManager().undo();
    taken = clip->effectParamsAtIndex(0);
    EXPECT_FALSE(clip->motionResAtIndex(0));
    EXPECT_EQ(taken.captionInfo.data[7], own.captionInfo.data[7]);
    EXPECT_EQ(taken.effectParam.data[3], own.effectParam.data[3]);
    undoManager().redo();
    EXPECT_TRUE(clip->motionResAtIndex(0));
    EXPECT_EQ(clip->effectParamsAtIndex(0).captionInfo.data[7], libraryInfo.data[7]);
}
