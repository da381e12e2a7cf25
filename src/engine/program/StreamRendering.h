// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <functional>

namespace engine {

class MediaStream;

// The hook through which a renderer serves a stream's pictures and sound without the engine
// library linking it. The renderer installs a factory once per process; a stream asked for
// an interface it does not implement itself (IVideoFrameSource, IAudioSampleSource) hands the
// question to the factory, which answers with a new object holding one reference, or nullptr.
using StreamRendererFactory = std::function<void*(MediaStream& stream, const GUID& iid)>;

void installStreamRenderer(StreamRendererFactory factory);
// The interface `iid` for `stream` from the installed renderer; nullptr without one.
void* renderStream(MediaStream& stream, const GUID& iid);

}  // namespace engine
