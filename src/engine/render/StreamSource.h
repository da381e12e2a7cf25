// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/IAudioSampleSource.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/program/MediaStream.h"

#include <memory>

namespace render {

class StreamGraph;

// What a stream answers to QueryInterface for IVideoFrameSource and IAudioSampleSource once
// the renderer is attached: the pictures and sound of the stream's graph, within the
// stream's own length.
class StreamSource final : public engine::ComBase<IVideoFrameSource, IAudioSampleSource> {
public:
    explicit StreamSource(engine::MediaStream& stream);

    // Installs the renderer on the engine's streams (StreamRendering.h); starts MLT.
    // Programs and tests that render call it once before they ask streams for pictures.
    static void attach();

    int32_t GetPicture(int64_t time, int32_t width, int32_t height, QImage* picture) override;
    int32_t GetSamples(int64_t start, int64_t length, std::vector<int16_t>* samples) override;

private:
    const ComPtr<engine::MediaStream> _stream;
    const std::shared_ptr<StreamGraph> _graph;
};

}  // namespace render
