// SPDX-License-Identifier: GPL-3.0-or-later
// Effect clips: their parameters described by the effect and valued by the clip.

#include "TimelineFixture.h"

#include "engine/library/LibraryResourceFactory.h"
#include "model/clips/EffectClip.h"

namespace {

// Checks how an effect clip joins the parameter descriptions of a library effect with the values
// the clip itself holds. The helpers build an effect descriptor in memory, wrap it as a resource
// and turn that resource into a clip through the timeline service. The tests then read and write
// the values as one list in parameter order, covering range, undo, the limit on values and a clip
// made from no effect.
ComPtr<INLEResource> libraryEffect(std::vector<engine::EffectParameter> parameters)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    descriptor->identifier = QStringLiteral("effect.test");
    descriptor->name = QStringLiteral("Test");
    descriptor->effect.filter = QStringLiteral("brightness");
    descriptor->effect.parameters = std::move(parameters);
    return engine::makeLibraryResource(descriptor);
}

// A library effect of three parameters: an integer, a switch and a fraction.
ComPtr<INLEResource> threeParameters()
{
    // The three numbers of a row are minimum, starting value and maximum, so Level starts at 40
    // within 0 to 100.
    return libraryEffect({{QStringLiteral("Level"), NLE_EFFECT_PARAM_INTEGER, 0, 40, 100, {}},
                          {QStringLiteral("On"), NLE_EFFECT_PARAM_SWITCH, 0, 1, 1, {}},
                          {QStringLiteral("Mix"), NLE_EFFECT_PARAM_FRACTION, 0, 0.25, 1, {}}});
}

// An effect of `count` fractions from 0 to 10, parameter i starting at i (more than a value
// block holds: the library's own files never have that many).
ComPtr<INLEResource> manyParameters(int count)
{
    std::vector<engine::EffectParameter> parameters;
    parameters.reserve(count);
    for (int i = 0; i < count; ++i)
        parameters.push_back({QStringLiteral("P%1").arg(i), NLE_EFFECT_PARAM_FRACTION, 0, double(i), 10, {}});
    return libraryEffect(std::move(parameters));
}

std::shared_ptr<EffectClip> effectClip(INLEResource* effect)
{
    // The service hands back an engine clip; the wrapper around it gets its clip type here, before
    // a test puts it on a track.
    ComPtr<IClip> clip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({NLE_CLIP_EFFECT, effect}, clip.put());
    auto wrapper = EffectClip::clipWithPointer(clip.get());
    wrapper->setClipType(ClipType::Effect);
    return wrapper;
}

}  // namespace

TEST_F(TimelineFixture, AnEffectClipListsItsParametersWithTheirValues)
{
    const ComPtr<INLEResource> effect = threeParameters();
    const auto clip = effectClip(effect.get());
    ASSERT_TRUE(track(TrackType::Effect)->addClip(clip, 0));
    EXPECT_EQ(clip->paramsCount(), 3);
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{40, 1, 0.25}));
    EXPECT_EQ(clip->getParamsInfoAtIndex(1), (EffectParamInfo{QStringLiteral("On"), NLE_EFFECT_PARAM_SWITCH, 0, 1, 1}));
    // Index 3 is one past the last of three parameters and gives a default info instead of
    // failing.
    EXPECT_EQ(clip->getParamsInfoAtIndex(3), EffectParamInfo{});

    // Drops whatever was recorded so far, so the undos below meet just the setEffectParams calls.
    undoManager().removeAllActions();
    clip->setEffectParams({70, 0, 0.5});
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{70, 0, 0.5}));
    EXPECT_EQ(clip->getParamsInfoAtIndex(0).value, 70);
    clip->setEffectParams({250, 0, 0.5});  // kept in range
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{100, 0, 0.5}));
    // One setEffectParams call is one undo step: the first undo goes from 100 back to 70, the
    // second to the effect's own 40.
    undoManager().undo();
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{70, 0, 0.5}));
    undoManager().undo();
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{40, 1, 0.25}));
    undoManager().redo();
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{70, 0, 0.5}));

    // Another clip of the same effect keeps the effect's values: the library effect is shared.
    EXPECT_EQ(effectClip(effect.get())->getEffectParams(), (QList<double>{40, 1, 0.25}));
    expectConsistent();
}

TEST_F(TimelineFixture, AnEffectClipHoldsValuesForTwelveParametersAtMost)
{
    const auto clip = effectClip(manyParameters(14).get());
    EXPECT_EQ(clip->paramsCount(), 14);
    const QList<double> values = clip->getEffectParams();
    // All 14 parameters are counted, but the value list stops at 12, so its last entry is P11,
    // which starts at 11.
    ASSERT_EQ(values.size(), EffectClip::kMaxParams);
    EXPECT_EQ(values.last(), 11.0);
    clip->setEffectParams(QList<double>(14, 2.5));
    EXPECT_EQ(clip->getEffectParams(), QList<double>(12, 2.5));
}

TEST_F(TimelineFixture, AnEffectClipWithoutAnEffectHasNoParameters)
{
    const auto clip = effectClip(nullptr);
    EXPECT_EQ(clip->paramsCount(), 0);
    EXPECT_TRUE(clip->getEffectParams().isEmpty());
    EXPECT_EQ(clip->getParamsInfoAtIndex(0), EffectParamInfo{});
    undoManager().removeAllActions();
    // The call still records an undo step, although without an effect there is no value to read
    // back.
    clip->setEffectParams({1, 2});
    EXPECT_TRUE(undoManager().canUndo());
    EXPECT_TRUE(clip->getEffectParams().isEmpty());
}
