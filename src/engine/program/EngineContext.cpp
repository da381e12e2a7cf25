// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/EngineContext.h"

#include "engine/program/MediaResource.h"
#include "engine/com/WideString.h"

#include <algorithm>

namespace engine {

// Keeps the listeners and the resolver of a service behind one small mutex, apart from the program
// lock. Events go out to a copy of the list, and a lookup first takes its own reference to the
// resolver, so neither calls foreign code with that mutex held. A lookup without a usable answer
// builds a plain resource from the values it was given.
void EngineContext::registerListener(IEventListener* listener)
{
    std::lock_guard guard(_servicesMutex);
    const ComPtr<IEventListener> held(listener);
    if (std::find(_listeners.begin(), _listeners.end(), held) == _listeners.end())
        _listeners.push_back(held);
}

void EngineContext::raiseEvent(IUnknown* sender, const NLEEvent& event)
{
    // With the copy, a listener may register another from OnEvent without deadlocking on the mutex
    // or upsetting the loop; the newcomer hears only later events.
    std::vector<ComPtr<IEventListener>> listeners;
    {
        std::lock_guard guard(_servicesMutex);
        listeners = _listeners;
    }
    for (const ComPtr<IEventListener>& listener : listeners)
        listener->OnEvent(sender, &event);
}

void EngineContext::setResolver(INLEResourceResolver* resolver)
{
    std::lock_guard guard(_servicesMutex);
    _resolver = ComPtr<INLEResourceResolver>(resolver);
    _resolverGeneration.fetch_add(1, std::memory_order_acq_rel);
}

ComPtr<INLEResourceResolver> EngineContext::resolver() const
{
    std::lock_guard guard(_servicesMutex);
    return _resolver;
}

ComPtr<INLEResource> EngineContext::resolve(int32_t kind, const QString& name, const QString& path,
                                            const QString& identifier) const
{
    // The reference holds bare pointers into these strings, so they must outlive the Resolve()
    // call.
    const std::wstring widePath = getWCharString(path);
    const std::wstring wideIdentifier = getWCharString(identifier);
    const std::wstring wideName = getWCharString(name);
    const NLEResourceReference reference{kind, widePath.c_str(), wideIdentifier.c_str(), wideName.c_str()};
    ComPtr<INLEResource> resource;
    if (const ComPtr<INLEResourceResolver> held = resolver()) {
        // Whatever a failed call left behind is dropped, so the fallback below takes over, as it
        // does for NLE_OK with no object.
        if (held->Resolve(reference, resource.put()) != NLE_OK)
            resource.reset();
    }
    if (!resource)
        resource = makeCom<MediaResource>(MediaResource::Description{kind, name, path, identifier, 0});
    return resource;
}

}  // namespace engine
