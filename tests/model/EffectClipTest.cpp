// Effect clips: their parameters described by the effect and valued by the clip.

#include "TimelineFixture.h"

#include "engine/ComBase.h"
#include "engine/LibraryResourceFactory.h"
#include "model/EffectClip.h"

namespace {

// An effect of `count` fractions from 0 to 10, the value of parameter i being i.
class ManyParameters final : public engine::ComBase<INLEResource, IEffectResource> {
public:
    explicit ManyParameters(int32_t count) : _count(count) {}

    int32_t SetName(const wchar_t*) override { return NLE_OK; }
    int32_t GetName(const wchar_t** name) override { return text(name); }
    int32_t GetKind(int32_t* kind) override
    {
        *kind = NLE_RESOURCE_EFFECT;
        return NLE_OK;
    }
    int32_t GetThumbnail(IThumbnail** thumbnail) override
    {
        *thumbnail = nullptr;
        return NLE_FAIL;
    }
    int32_t GetStreams(IMediaStream** video, IMediaStream** audio) override
    {
        *video = *audio = nullptr;
        return NLE_OK;
    }
    int32_t GetMediaInfo(IMediaInfo** info) override
    {
        *info = nullptr;
        return NLE_NOT_IMPLEMENTED;
    }
    int32_t GetFilePath(const wchar_t** path) override { return text(path); }
    int32_t GetIdentifier(const wchar_t** identifier) override { return text(identifier); }

    int32_t GetValues(NLEEffectValueBlock* values) override
    {
        *values = {};
        for (int32_t i = 0; i < 12; ++i)
            values->values[i] = i;
        return NLE_OK;
    }
    int32_t GetParamCount(int32_t* count) override
    {
        *count = _count;
        return NLE_OK;
    }
    int32_t GetParamInfo(int32_t index, NLEEffectParamInfo* info) override
    {
        if (index < 0 || index >= _count)
            return NLE_OUT_OF_RANGE;
        *info = {};
        info->name[0] = L'P';
        info->kind = NLE_EFFECT_PARAM_FRACTION;
        info->value = index;
        info->maximum = 10;
        return NLE_OK;
    }
    int32_t SetValues(const NLEEffectValueBlock&) override { return NLE_FAIL; }  // shared: never written

private:
    static int32_t text(const wchar_t** out)
    {
        *out = L"";
        return NLE_OK;
    }

    const int32_t _count;
};

// A library effect of three parameters: an integer, a switch and a fraction.
ComPtr<INLEResource> threeParameters()
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    descriptor->identifier = QStringLiteral("effect.three");
    descriptor->name = QStringLiteral("Three");
    descriptor->effect.filter = QStringLiteral("brightness");
    descriptor->effect.parameters = {{QStringLiteral("Level"), NLE_EFFECT_PARAM_INTEGER, 0, 40, 100, {}},
                                     {QStringLiteral("On"), NLE_EFFECT_PARAM_SWITCH, 0, 1, 1, {}},
                                     {QStringLiteral("Mix"), NLE_EFFECT_PARAM_FRACTION, 0, 0.25, 1, {}}};
    return engine::makeLibraryResource(descriptor);
}

std::shared_ptr<EffectClip> effectClip(INLEResource* effect)
{
    ComPtr<IClip> clip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({NLE_CLIP_EFFECT, effect}, clip.put());
    auto wrapper = EffectClip::clipWithPointer(clip.get());
    wrapper->setClipType(ClipTypeEffect);
    return wrapper;
}

}  // namespace

TEST_F(TimelineFixture, AnEffectClipListsItsParametersWithTheirValues)
{
    const ComPtr<INLEResource> effect = threeParameters();
    const auto clip = effectClip(effect.get());
    ASSERT_TRUE(track(TrackTypeEffect)->addClip(clip, 0));
    EXPECT_EQ(clip->paramsCount(), 3);
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{40, 1, 0.25}));
    EXPECT_EQ(clip->getParamsInfoAtIndex(1), (EffectParamInfo{QStringLiteral("On"), NLE_EFFECT_PARAM_SWITCH, 0, 1, 1}));
    EXPECT_EQ(clip->getParamsInfoAtIndex(3), EffectParamInfo{});

    undoManager().removeAllActions();
    clip->setEffectParams({70, 0, 0.5});
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{70, 0, 0.5}));
    EXPECT_EQ(clip->getParamsInfoAtIndex(0).value, 70);
    clip->setEffectParams({250, 0, 0.5});  // kept in range
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{100, 0, 0.5}));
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
    const auto clip = effectClip(makeCom<ManyParameters>(14).get());
    EXPECT_EQ(clip->paramsCount(), 14);
    const QList<double> values = clip->getEffectParams();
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
    clip->setEffectParams({1, 2});
    EXPECT_TRUE(undoManager().canUndo());
    EXPECT_TRUE(clip->getEffectParams().isEmpty());
}
