/*
 * Keeps the engine's event listeners and its resource resolver under one mutex, handing out copies
 * that hold their own references.
 */
#include "engine/EngineContext.h"

#include <algorithm>

namespace engine {

void EngineContext::registerListener(IEventListener* listener)
{
    std::lock_guard guard(_servicesMutex);
    const ComPtr<IEventListener> held(listener);
    // Registering a listener twice still delivers each event to it once.
    if (std::find(_listeners.begin(), _listeners.end(), held) == _listeners.end())
        _listeners.push_back(held);
}

void EngineContext::raiseEvent(IUnknown* sender, const NLEEvent& event)
{
    std::vector<ComPtr<IEventListener>> listeners;
    {
        std::lock_guard guard(_servicesMutex);
        // Listeners are called on a copy, after the lock is released, so OnEvent may itself
        // register a listener, which first hears the next event.
        listeners = _listeners;
    }
    for (const ComPtr<IEventListener>& listener : listeners)
        listener->OnEvent(sender, &event);
}

void EngineContext::setResolver(INLEResourceResolver* resolver)
{
    std::lock_guard guard(_servicesMutex);
    _resolver = ComPtr<INLEResourceResolver>(resolver);
}

ComPtr<INLEResourceResolver> EngineContext::resolver() const
{
    std::lock_guard guard(_servicesMutex);
    return _resolver;
}

}  // namespace engine
