// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/ComponentFactory.h"

#include "engine/com/ComPtr.h"
#include "player/AudioFade.h"
#include "player/AudioProcess.h"
#include "player/AudioSlider.h"
#include "player/MediaPlayer.h"
#include "player/PCSText.h"
#include "player/VideoCompositonItem.h"
#include "player/VideoCompositor.h"
#include "player/VideoCopy.h"
#include "player/VideoCrop.h"
#include "player/VideoEffect.h"
#include "player/VideoResizer.h"
#include "player/VideoRotation.h"
#include "player/VideoSlider.h"
#include "player/VolumeSetting.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Makes engine components by class identifier, from a fixed list first and then from makers that
// other libraries registered. Either way a new component is held by a ComPtr and asked for the
// wanted interface here. On success the caller's reference comes from QueryInterface, and the
// ComPtr then drops its own; if the interface is lacking, that drop destroys the component. The
// registered makers sit in one table under a mutex.
template <class Component>
int32_t query(const ComPtr<Component>& made, const GUID& iid, void** object)
{
    return made->QueryInterface(iid, object);
}

struct RegisteredClasses {
    std::mutex mutex;
    std::vector<std::pair<ClassId, ComponentMaker>> makers;
};

// A local static is built at first use, so a class can be registered even from another file's
// static initializer.
RegisteredClasses& registeredClasses()
{
    static RegisteredClasses classes;
    return classes;
}

// Returns the function pointer by value, so the maker runs after the lock is released and may
// itself call CoCreateInstance or register a class.
ComponentMaker registeredMaker(const ClassId& clsid)
{
    RegisteredClasses& classes = registeredClasses();
    const std::lock_guard lock(classes.mutex);
    for (const auto& [registered, maker] : classes.makers) {
        if (registered == clsid)
            return maker;
    }
    return nullptr;
}

}  // namespace

int32_t CoCreateInstance(const ClassId& clsid, const GUID& iid, void** object)
{
    if (!object)
        return NLE_INVALID_ARG;
    *object = nullptr;
    // The fixed classes are compared first, so a maker registered under one of their identifiers
    // is not reached.
    if (clsid == CLSID_CMediaPlayer)
        return query(makeCom<playback::MediaPlayer>(), iid, object);
    if (clsid == CLSID_CVolumeSetting)
        return query(makeCom<playback::VolumeSetting>(), iid, object);
    if (clsid == CLSID_CAudioProcess)
        return query(makeCom<playback::AudioProcess>(), iid, object);
    if (clsid == CLSID_CVideoSlider)
        return query(makeCom<playback::VideoSlider>(), iid, object);
    if (clsid == CLSID_CAudioFade)
        return query(makeCom<playback::AudioFade>(), iid, object);
    if (clsid == CLSID_CAudioSlider)
        return query(makeCom<playback::AudioSlider>(), iid, object);
    if (clsid == CLSID_CPCSText)
        return query(makeCom<playback::PCSText>(), iid, object);
    if (clsid == CLSID_CVideoCrop)
        return query(makeCom<playback::VideoCrop>(), iid, object);
    if (clsid == CLSID_CVideoEffect)
        return query(makeCom<playback::VideoEffect>(), iid, object);
    if (clsid == CLSID_CVideoRotation)
        return query(makeCom<playback::VideoRotation>(), iid, object);
    if (clsid == CLSID_CVideoResizer)
        return query(makeCom<playback::VideoResizer>(), iid, object);
    if (clsid == CLSID_CVideoCompositonItem)
        return query(makeCom<playback::VideoCompositonItem>(), iid, object);
    if (clsid == CLSID_CVideoCompositor)
        return query(makeCom<playback::VideoCompositor>(), iid, object);
    if (clsid == CLSID_CVideoCopy)
        return query(makeCom<playback::VideoCopy>(), iid, object);
    if (const ComponentMaker maker = registeredMaker(clsid)) {
        // The maker hands over its one reference; adopt() takes it without adding another, which
        // would keep the component alive for good.
        const auto made = ComPtr<IUnknown>::adopt(maker());
        // A maker that returns null gives NLE_FAIL, apart from NLE_NOT_FOUND for an unknown class.
        return made ? query(made, iid, object) : NLE_FAIL;
    }
    return NLE_NOT_FOUND;
}

void registerComponentClass(const ClassId& clsid, ComponentMaker maker)
{
    RegisteredClasses& classes = registeredClasses();
    const std::lock_guard lock(classes.mutex);
    for (auto& [registered, existing] : classes.makers) {
        // Replacing the entry in place keeps each identifier in the table once, so the lookup can
        // stop at its first match.
        if (registered == clsid) {
            existing = maker;
            return;
        }
    }
    classes.makers.emplace_back(clsid, maker);
}
