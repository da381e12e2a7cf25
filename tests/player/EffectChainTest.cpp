// SPDX-License-Identifier: GPL-3.0-or-later
// Effect chains: linking a stream through their members, taking them down, and the effect
// components the engine makes.

#include "engine/com/ComBase.h"
#include "engine/program/MediaStream.h"
#include "player/CAudioEffectStream.h"
#include "player/CVideoEffectStream.h"
#include "player/ComponentFactory.h"
#include "player/PlaybackSource.h"
#include "player/VolumeSetting.h"

#include <gtest/gtest.h>

namespace {

// A chain member that records its input and gives a stream of its own as output.
class FakeStage final : public engine::ComBase<IAudioInput, IAudioOutput> {
public:
    int32_t SetInput(IMediaStream* stream) override
    {
        input = ComPtr<IMediaStream>(stream);
        // Counts calls, so a test can tell an input that was never set from one set to null.
        ++inputsSet;
        return NLE_OK;
    }
    // Before a test sets `output`, this hands out null, as a member does that has nothing to give
    // yet.
    int32_t GetOutput(IMediaStream** stream) override { return handOut(output, stream); }

    ComPtr<IMediaStream> input;
    ComPtr<IMediaStream> output;
    int inputsSet = 0;
};

// A member with an input but no output interface.
class InputOnly final : public engine::ComBase<IAudioInput> {
public:
    int32_t SetInput(IMediaStream* stream) override
    {
        input = ComPtr<IMediaStream>(stream);
        return NLE_OK;
    }
    ComPtr<IMediaStream> input;
};

// A member without an input interface.
class OutputOnly final : public engine::ComBase<IAudioOutput> {
public:
    int32_t GetOutput(IMediaStream** stream) override { return handOut(ComPtr<IMediaStream>(), stream); }
};

// No resource stands behind the stream; the chain tests tell streams apart by pointer.
ComPtr<IMediaStream> makeStream(int64_t duration = 1000)
{
    return ComPtr<IMediaStream>(engine::MediaStream::forResource(nullptr, engine::StreamKind::Audio, duration));
}

// AddRef and Release cancel out, and Release returns the count that is left, so the count is read
// without being changed.
uint32_t references(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

template <class T>
void append(CAudioEffectStream& chain, const ComPtr<T>& member)
{
    // Goes straight to the list instead of through add(), since these fakes have no class id. The
    // cast names the interface through which the member is stored, which a class with two
    // interfaces needs.
    chain.list.push_back(ComPtr<IUnknown>(static_cast<IAudioInput*>(member.get())));
}

}  // namespace

TEST(EffectChain, AnEmptyChainGivesTheInputBackWithAReferenceOfItsOwn)
{
    CAudioEffectStream chain;
    const ComPtr<IMediaStream> input = makeStream();
    const uint32_t before = references(input.get());
    const ComPtr<IMediaStream> output = chain.getStream(input.get());
    EXPECT_EQ(output.get(), input.get());
    // The one extra reference belongs to `output`; the caller may release the result without
    // taking the input's own reference.
    EXPECT_EQ(references(input.get()), before + 1);
}

// A null stream ends the call before the members are reached, so the stage's SetInput() is not
// called, not even with null.
TEST(EffectChain, ANullInputGivesNullAndTouchesNoMember)
{
    CAudioEffectStream chain;
    const auto stage = makeCom<FakeStage>();
    append(chain, stage);
    EXPECT_FALSE(chain.getStream(nullptr));
    EXPECT_EQ(stage->inputsSet, 0);
}

// The links run input, first, first's output, second, second's output. Only the last of these
// comes out of getStream().
TEST(EffectChain, EachMemberTakesThePreviousOutputAndTheLastOutputComesOut)
{
    CAudioEffectStream chain;
    const auto first = makeCom<FakeStage>();
    const auto second = makeCom<FakeStage>();
    first->output = makeStream(2000);
    second->output = makeStream(3000);
    append(chain, first);
    append(chain, second);
    const ComPtr<IMediaStream> input = makeStream();
    EXPECT_EQ(chain.getStream(input.get()).get(), second->output.get());
    EXPECT_EQ(first->input.get(), input.get());
    EXPECT_EQ(second->input.get(), first->output.get());
}

// Each member lacks something else. The first is skipped, the second takes the stream but has no
// output to ask for, and the third answers with null. In each case the stream that went in is
// carried on to the next member.
TEST(EffectChain, MembersWithoutInputOrOutputLetTheStreamPass)
{
    CAudioEffectStream chain;
    const auto noInput = makeCom<OutputOnly>();
    const auto noOutput = makeCom<InputOnly>();
    const auto silent = makeCom<FakeStage>();  // an input, but no output stream yet
    // Added by hand because append() casts to IAudioInput, which this class does not have.
    chain.list.emplace_back(static_cast<IAudioOutput*>(noInput.get()));
    append(chain, noOutput);
    append(chain, silent);
    const ComPtr<IMediaStream> input = makeStream();
    EXPECT_EQ(chain.getStream(input.get()).get(), input.get());
    EXPECT_EQ(noOutput->input.get(), input.get());
    EXPECT_EQ(silent->input.get(), input.get());
}

// The test keeps a reference of its own, so the stage outlives the chain and can be looked at
// afterwards. If the chain only released its members, the stage would still hold its input.
TEST(EffectChain, DestroyingAnAudioChainDetachesEveryInputBeforeReleasing)
{
    const auto stage = makeCom<FakeStage>();
    {
        CAudioEffectStream chain;
        append(chain, stage);
        // The input is a temporary, so after this line the test holds no pointer to it and the
        // stage's does the keeping.
        chain.getStream(makeStream().get());
        ASSERT_TRUE(stage->input);
    }
    EXPECT_FALSE(stage->input);
    EXPECT_EQ(references(static_cast<IAudioInput*>(stage.get())), 1u);  // the chain's reference went
}

TEST(EffectChain, ThePlayersChainsAreMadeThroughTheFactoryAndAddedOnce)
{
    CAudioEffectStream audio;
    ASSERT_TRUE(audio.add(audio.volume, CLSID_CVolumeSetting));
    ASSERT_TRUE(audio.add(audio.process, CLSID_CAudioProcess));
    IVolumeSetting* volume = audio.volume;
    // The slot is already filled, so add() succeeds without making a second component: the pointer
    // stays the same and the list stays at two.
    EXPECT_TRUE(audio.add(audio.volume, CLSID_CVolumeSetting));
    EXPECT_EQ(audio.volume, volume);
    EXPECT_EQ(audio.list.size(), 2u);

    CVideoEffectStream video;
    ASSERT_TRUE(video.add(video.slider, CLSID_CVideoSlider));
    IVolumeSetting* wrongKind = nullptr;
    // The component is made for one interface only; when it lacks that interface, nothing may be
    // added to the list.
    EXPECT_FALSE(video.add(wrongKind, CLSID_CVideoSlider));  // a slider has no volume interface
    EXPECT_EQ(video.list.size(), 1u);
    const ComPtr<IMediaStream> input = makeStream();
    const ComPtr<IMediaStream> output = video.getStream(input.get());
    EXPECT_NE(output.get(), input.get());
    // The slider gives a stream of its own, and PlaybackSource follows it back to the stream the
    // chain was fed.
    EXPECT_EQ(playback::PlaybackSource(output.get()).base().get(), input.get());
    // Detaches the inputs but keeps the members: the slider is still in the list, with no output
    // to give.
    video.setAllNULL();
    ComPtr<IMediaStream> detached;
    video.list.front().as<IVideoOutput>()->GetOutput(detached.put());
    EXPECT_FALSE(detached);
}

// (The volume as heard, followed while a graph plays: EffectMembersTest.)
TEST(EffectChain, ThePlayedSoundFollowsTheVolumeAndFormatOnTheWay)
{
    CAudioEffectStream chain;
    chain.add(chain.volume, CLSID_CVolumeSetting);
    chain.add(chain.process, CLSID_CAudioProcess);
    EXPECT_EQ(chain.volume->GetVolume(), 100);
    EXPECT_EQ(chain.process->GetSampleRate(), 48000);
    const ComPtr<IMediaStream> input = makeStream();
    // Built before the settings change, so the values read at the end show that the source asks
    // the members anew instead of keeping a copy.
    const playback::PlaybackSource source(chain.getStream(input.get()).get());
    EXPECT_EQ(source.base().get(), input.get());
    EXPECT_EQ(source.stages().size(), 2u);

    EXPECT_EQ(chain.volume->SetVolume(50), NLE_OK);
    EXPECT_EQ(chain.volume->GetVolume(), 50);
    EXPECT_EQ(chain.process->SetChannels(1), NLE_OK);
    EXPECT_EQ(chain.process->SetSampleRate(44100), NLE_OK);
    EXPECT_EQ(source.channels(), 1);  // read live while playing
    EXPECT_EQ(source.sampleRate(), 44100);
}

// A refused value leaves the former one in place: the volume stays at 100 and the channels at 2.
// The frame rate has two kinds of refusal, one for a rate that makes no sense (-1) and one for a
// valid rate that is not supported (30).
TEST(EffectComponents, RefuseValuesOutOfRange)
{
    CAudioEffectStream audio;
    audio.add(audio.volume, CLSID_CVolumeSetting);
    audio.add(audio.process, CLSID_CAudioProcess);
    CVideoEffectStream video;
    video.add(video.slider, CLSID_CVideoSlider);

    EXPECT_EQ(audio.volume->SetVolume(-1), NLE_INVALID_ARG);
    EXPECT_EQ(audio.volume->SetVolume(IVolumeSetting::kMaximumVolume + 1), NLE_INVALID_ARG);
    EXPECT_EQ(audio.volume->GetVolume(), 100);
    EXPECT_EQ(audio.process->SetChannels(3), NLE_INVALID_ARG);
    EXPECT_EQ(audio.process->SetSampleRate(100), NLE_INVALID_ARG);
    EXPECT_EQ(audio.process->GetChannels(), 2);
    EXPECT_EQ(video.slider->SetFrameRate(25.0), NLE_OK);
    EXPECT_EQ(video.slider->SetFrameRate(30.0), NLE_NOT_IMPLEMENTED);
    EXPECT_EQ(video.slider->SetFrameRate(-1.0), NLE_INVALID_ARG);
    EXPECT_DOUBLE_EQ(video.slider->GetFrameRate(), 25.0);
}

TEST(ComponentFactory, AnswersUnknownClassesAndInterfacesWithNull)
{
    // Starts as a non-null pointer, so the null checks prove that a failed call clears the result.
    void* object = reinterpret_cast<void*>(1);
    // An interface id used as a class id, under which no class is registered.
    EXPECT_EQ(CoCreateInstance(ClassId{IID_IMediaStream}, IID_IUnknown, &object), NLE_NOT_FOUND);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_CVolumeSetting, IID_IVideoSlider, &object), NLE_NO_INTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_CVolumeSetting, IID_IVolumeSetting, nullptr), NLE_INVALID_ARG);
}

TEST(ComponentFactory, MakesClassesRegisteredByLibrariesAbove)
{
    constexpr ClassId clsid = {{0x2d0c4e61, 0x7a1b, 0x4c55, {0x9e, 0x10, 0x33, 0x41, 0x5a, 0x6b, 0x7c, 0x01}}};
    void* object = nullptr;
    // A registered class whose maker returns null is a failure, not an unknown class.
    registerComponentClass(clsid, []() -> IUnknown* { return nullptr; });
    EXPECT_EQ(CoCreateInstance(clsid, IID_IVolumeSetting, &object), NLE_FAIL);
    EXPECT_EQ(object, nullptr);

    // Registering the same id again replaces the maker. detach() gives its reference away to the
    // caller, so the new object is not released on return.
    registerComponentClass(
        clsid, []() -> IUnknown* { return static_cast<IVolumeSetting*>(makeCom<playback::VolumeSetting>().detach()); });
    ASSERT_EQ(CoCreateInstance(clsid, IID_IVolumeSetting, &object), NLE_OK);
    // The reference that came with the object is taken over; adding another would leak it.
    const auto volume = ComPtr<IVolumeSetting>::adopt(static_cast<IVolumeSetting*>(object));
    EXPECT_EQ(volume->GetVolume(), 100);
    EXPECT_EQ(CoCreateInstance(clsid, IID_IVideoSlider, &object), NLE_NO_INTERFACE);
}
