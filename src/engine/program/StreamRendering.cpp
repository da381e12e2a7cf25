// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/StreamRendering.h"

#include <mutex>

namespace engine {
namespace {

// Keeps one process-wide factory behind a mutex; both are function-local statics, so they are
// ready even for a call made during static initialisation.
std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

StreamRendererFactory& installedFactory()
{
    static StreamRendererFactory factory;
    return factory;
}

}  // namespace

void installStreamRenderer(StreamRendererFactory factory)
{
    std::lock_guard guard(factoryMutex());
    installedFactory() = std::move(factory);
}

void* renderStream(MediaStream& stream, const GUID& iid)
{
    // Calling a copy outside the lock lets the factory install or render again without deadlocking
    // on this mutex.
    StreamRendererFactory factory;
    {
        std::lock_guard guard(factoryMutex());
        factory = installedFactory();
    }
    return factory ? factory(stream, iid) : nullptr;
}

}  // namespace engine
