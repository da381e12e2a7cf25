// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "engine/com/ComObject.h"
#include "engine/com/ComPtr.h"
#include "engine/EngineFactories.h"
#include "engine/program/EventWapper.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/com/WideString.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Used both by iid() and by QueryInterface below; the two must agree, or asking an IUnknown
// pointer for ICounting would find nothing.
inline constexpr GUID IID_ICounting = {0x1a2b3c4d, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

// A counting fake: an interface whose object records its reference count and its end.
class ICounting : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ICounting; }
};

// Lives on the heap and deletes itself when its count reaches zero, setting the caller's flag just
// before. Tests may read `references` only while someone still holds the object, and the flag must
// outlive it.
class CountingObject final : public ICounting {
public:
    explicit CountingObject(bool* destroyed = nullptr) : _destroyed(destroyed) {}

    int32_t QueryInterface(const GUID& iid, void** object) override
    {
        *object = nullptr;
        // The out pointer is already null at this point, so a refused request leaves nothing
        // behind that could be used.
        if (!(iid == IID_IUnknown || iid == IID_ICounting))
            return NLE_NO_INTERFACE;
        *object = static_cast<ICounting*>(this);
        // The pointer handed out carries a reference of its own, which the receiver has to
        // release.
        AddRef();
        return NLE_OK;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override
    {
        // Kept in a local because the member is gone after the delete.
        const uint32_t left = --references;
        if (left == 0) {
            if (_destroyed)
                *_destroyed = true;
            delete this;
        }
        return left;
    }

    // Starts at one, the creator's reference. That is why the tests use adopt(), which takes this
    // reference over, and not a way that adds another.
    uint32_t references = 1;

private:
    // Private, so that an object on the stack or a direct delete doesn't compile and Release() is
    // the one way to end it.
    ~CountingObject() = default;
    bool* _destroyed;
};

// A resource that counts its references, so that tests see what the engine holds.
class CountingResource final : public BlankResource<INLEResource> {
public:
    // Refuses each request, even for IUnknown, so the engine can hold this object only through the
    // pointer it was given.
    int32_t QueryInterface(const GUID&, void** object) override
    {
        *object = nullptr;
        return NLE_NO_INTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }  // lives on the test's stack

    // One stands for the test itself. Anything above it is held by the engine or by a pointer in
    // the test.
    uint32_t references = 1;
};

}  // namespace

TEST(ComPtr, CountsEveryWayAReferenceIsTakenOrGiven)
{
    bool destroyed = false;
    auto* object = new CountingObject(&destroyed);
    {
        // adopt() adds nothing, so the count stays 1. The two copies below, one of them to the
        // base interface, bring it to 3; the move only hands a reference on.
        auto owner = ComPtr<ICounting>::adopt(object);
        EXPECT_EQ(object->references, 1u);
        ComPtr<ICounting> copy = owner;
        ComPtr<IUnknown> base = owner;
        EXPECT_EQ(object->references, 3u);
        ComPtr<ICounting> moved = std::move(copy);
        EXPECT_EQ(object->references, 3u);
        // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from ComPtr is empty, which is what this checks
        EXPECT_FALSE(copy);
        // A successful as() adds a reference: owner, base, moved and asked now make 4. The failed
        // one for ISerialize gives an empty pointer and leaves the count alone.
        ComPtr<ICounting> asked = base.as<ICounting>();
        EXPECT_EQ(asked.get(), object);
        EXPECT_EQ(object->references, 4u);
        EXPECT_FALSE(base.as<ISerialize>());
        // From 4, clearing two pointers leaves 2. Assigning owner to asked releases one reference
        // and takes one on the same object, so it stays at 2.
        base = nullptr;
        moved.reset();
        asked = owner;
        EXPECT_EQ(object->references, 2u);
        // detach() gives the reference away without releasing it, so someone has to take it over.
        // Without the adopt() below, the count would never reach zero and `destroyed` would stay
        // false.
        ICounting* detached = asked.detach();
        EXPECT_EQ(object->references, 2u);
        auto readopted = ComPtr<ICounting>::adopt(detached);
        EXPECT_EQ(object->references, 2u);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ComPtr, PutReleasesWhatItHeldBeforeLendingTheSlot)
{
    bool firstDestroyed = false;
    auto holder = ComPtr<ICounting>::adopt(new CountingObject(&firstDestroyed));
    // The callee writes a bare pointer into the slot. Had the old one not been released first, it
    // would be overwritten and its reference lost.
    ICounting** slot = holder.put();
    EXPECT_TRUE(firstDestroyed);
    ASSERT_EQ(*slot, nullptr);
    *slot = new CountingObject;
    // Still 1: the holder treats the pointer written into the slot as already counted.
    EXPECT_EQ(static_cast<CountingObject*>(holder.get())->references, 1u);
}

TEST(ComObject, HoldsOneReferenceUntilReleasedOrDestroyed)
{
    EXPECT_EQ(ComObject::comObjectWithPointer(nullptr), nullptr);

    bool destroyed = false;
    auto* object = new CountingObject(&destroyed);
    {
        // The holder adds its own reference to the test's, which makes 2. pointerValue() only
        // lends the pointer and doesn't count.
        auto holder = ComObject::comObjectWithPointer(object);
        ASSERT_TRUE(holder);
        EXPECT_EQ(object->references, 2u);
        EXPECT_EQ(holder->pointerValue(), object);
        EXPECT_EQ(object->references, 2u);
        holder->releasePointer();
        EXPECT_EQ(object->references, 1u);
        EXPECT_EQ(holder->pointerValue(), nullptr);
        // A second release does nothing, because the first one also cleared the pointer. Otherwise
        // the test's own reference would be lost here.
        holder->releasePointer();
        EXPECT_EQ(object->references, 1u);
    }
    {
        // The constructor takes a reference too, and the destructor gives it back at the end of
        // the block, from 2 to 1.
        ComObject typed(static_cast<ICounting*>(object));
        EXPECT_EQ(typed.pointerValueAs<ICounting>(), object);
        EXPECT_EQ(object->references, 2u);
    }
    EXPECT_EQ(object->references, 1u);
    object->Release();
    EXPECT_TRUE(destroyed);
}

TEST(EventWapper, CountsFromOneAndHandsEventsToItsCallback)
{
    auto* silent = new EventWapper;
    EXPECT_EQ(silent->AddRef(), 2u);
    // Starts as some non-null address, so the check below proves that a failed query clears it.
    void* object = &object;
    EXPECT_EQ(silent->QueryInterface(IID_IEventListener, &object), NLE_FAIL);
    EXPECT_EQ(object, nullptr);
    const NLEEvent event{NLE_EVENT_MEDIA_FILE_MISSING, 0, L"/media/gone.mov"};
    // With no callback there is nobody to answer, and the event is reported as failed.
    EXPECT_EQ(silent->OnEvent(nullptr, &event), NLE_FAIL);
    EXPECT_EQ(silent->Release(), 1u);
    EXPECT_EQ(silent->Release(), 0u);

    QString seenPath;
    // The callback writes to `seenPath` by reference, so the string must live as long as the
    // listener may be called. Its return value comes back from OnEvent unchanged.
    auto listener = ComPtr<EventWapper>::adopt(new EventWapper([&](IUnknown*, const NLEEvent* received) {
        seenPath = stringWithWCharString(received->path);
        return 7;
    }));
    EXPECT_EQ(listener->OnEvent(nullptr, &event), 7);
    EXPECT_EQ(seenPath, QStringLiteral("/media/gone.mov"));
}

TEST(EngineReferences, ObjectsReleaseEverythingTheyHeldWhenTheServiceGoes)
{
    // Declared outside the block so that it outlives the engine and can be counted after
    // everything else has gone.
    CountingResource resource;
    {
        Engine engine;
        ComPtr<ITrack> track = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
        ComPtr<IClip> clip = engine.addClip(track.get(), NLE_CLIP_VIDEO, &resource, 0);
        // One for the test and one for the clip. GetResource adds another for the caller, and a
        // clone shares the same resource with a reference of its own, so each gives 3 until it is
        // reset.
        EXPECT_EQ(resource.references, 2u);

        ComPtr<INLEResource> asked;
        ASSERT_EQ(clip->GetResource(asked.put()), NLE_OK);
        EXPECT_EQ(resource.references, 3u);
        asked.reset();

        ComPtr<IClip> clone;
        ASSERT_EQ(clip->Clone(clone.put()), NLE_OK);
        EXPECT_EQ(resource.references, 3u);
        clone.reset();
        EXPECT_EQ(resource.references, 2u);

        ComPtr<IMediaStream> stream = clip.as<IMediaStream>();
        ASSERT_TRUE(stream);
        const QString path = testsupport::makeScratchFolder("references") + "/project.nle";
        ComPtr<ISerialize> serialize = engine.program.as<ISerialize>();
        ASSERT_EQ(serialize->Save(getWCharString(path).c_str()), NLE_OK);
        ASSERT_EQ(serialize->Load(getWCharString(path).c_str()), NLE_OK);
        // The load replaced the program's clips with new ones; only this test's clip (and its
        // stream) still hold the resource.
        EXPECT_EQ(resource.references, 2u);
    }
    // Back to the test's own reference. A higher number would mean that some object of the engine
    // was never freed or kept its resource.
    EXPECT_EQ(resource.references, 1u);
}
