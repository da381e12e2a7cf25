// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IEventListener.h"
#include "engine/interfaces/INLEResourceResolver.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

namespace engine {

// What the objects of one service share: the lock that guards the whole program (every
// track, group and clip of the service), the revision that every change increments, the
// registered event listeners and the resource resolver.
//
// A render thread takes the lock while it reads the program; the main thread's edits take
// it for each change. A renderer rebuilds when the revision has moved since it last read.
class EngineContext {
public:
    std::recursive_mutex& mutex() { return _mutex; }

    uint64_t revision() const { return _revision.load(std::memory_order_acquire); }
    // Called (under the lock) by every change of the program's content.
    void changed() { _revision.fetch_add(1, std::memory_order_acq_rel); }

    void registerListener(IEventListener* listener);
    // Hands `event` to every listener. Never call with the program lock held.
    void raiseEvent(IUnknown* sender, const NLEEvent& event);

    void setResolver(INLEResourceResolver* resolver);
    ComPtr<INLEResourceResolver> resolver() const;
    // Moves with every setResolver(), so that a reader can tell that the resolver changed
    // while it read.
    uint64_t resolverGeneration() const { return _resolverGeneration.load(std::memory_order_acquire); }
    // The resource a project file or a clip setting refers to: the resolver's, or (without
    // one, or when it fails) a plain MediaResource that keeps what was stored.
    ComPtr<INLEResource> resolve(int32_t kind, const QString& name, const QString& path,
                                 const QString& identifier) const;

private:
    std::recursive_mutex _mutex;
    std::atomic<uint64_t> _revision{0};
    std::atomic<uint64_t> _resolverGeneration{0};
    mutable std::mutex _servicesMutex;  // guards the listeners and the resolver
    std::vector<ComPtr<IEventListener>> _listeners;
    ComPtr<INLEResourceResolver> _resolver;
};

}  // namespace engine
