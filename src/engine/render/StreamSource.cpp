// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/StreamSource.h"

#include "engine/program/EngineLimits.h"
#include "engine/program/StreamRendering.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/StreamGraph.h"

#include <QImage>

namespace render {

// Answers a stream's requests for pictures and sound by checking them against the stream's
// duration and passing them to the StreamGraph shared by streams of the same content. attach()
// must run first, since it starts MLT and installs the factory that makes these objects.
StreamSource::StreamSource(engine::MediaStream& stream) : _stream(&stream), _graph(StreamGraph::of(stream)) {}

void StreamSource::attach()
{
    MltRuntime::initialise();
    engine::installStreamRenderer([](engine::MediaStream& stream, const GUID& iid) -> void* {
        // Each cast selects the base matching the requested interface: the caller receives a bare
        // void*, and the two bases sit at different addresses in the object.
        if (iid == IID_IVideoFrameSource)
            return static_cast<IVideoFrameSource*>(new StreamSource(stream));
        if (iid == IID_IAudioSampleSource)
            return static_cast<IAudioSampleSource*>(new StreamSource(stream));
        return nullptr;
    });
}

int32_t StreamSource::GetPicture(int64_t time, int32_t width, int32_t height, QImage* picture)
{
    // Width and height must both be zero, which asks for the graph's default size, or both be
    // positive; 0 by 306 is refused.
    if (!picture || width < 0 || height < 0 || (width == 0) != (height == 0)
        || (width > 0 && !engine::isValidPictureSize(width, height)))
        return NLE_INVALID_ARG;
    *picture = QImage();
    if (time < 0 || time >= _stream->duration())
        return NLE_OUT_OF_RANGE;
    *picture = _graph->picture(time, QSize(width, height));
    return picture->isNull() ? NLE_OUT_OF_RANGE : NLE_OK;
}

int32_t StreamSource::GetSamples(int64_t start, int64_t length, std::vector<int16_t>* samples)
{
    if (!samples || start < 0 || length < 0)
        return NLE_INVALID_ARG;
    // With a duration of 5000, a start of 4800 and length of 500 yield 200 ms; a start at or past
    // the end gives no samples but still succeeds.
    const int64_t end = std::min(start + length, _stream->duration());
    *samples = end > start ? _graph->samples(start, end - start) : std::vector<int16_t>();
    return NLE_OK;
}

}  // namespace render
