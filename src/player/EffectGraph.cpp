// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/EffectGraph.h"

#include "engine/interfaces/IStreamInfo.h"
#include "engine/program/Clip.h"
#include "engine/program/EngineLimits.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/FrameTime.h"
#include "engine/render/ProducerFrames.h"
#include "engine/render/StreamGraph.h"

#include <mlt++/Mlt.h>

#include <algorithm>

namespace playback {
namespace {

// The picture size a stream describes (empty when it describes none).
QSize sizeOf(IMediaStream* stream)
{
    ComPtr<IStreamInfo> info;
    const NLEVideoFormat* format = nullptr;
    if (stream && stream->GetStreamInfo(info.put()) == NLE_OK && info)
        format = info->GetVideoFormat();
    // QSize() is -1 by -1, for which isEmpty() is true, just as for a zero width or height; the
    // callers test for that.
    return format ? QSize(format->width, format->height) : QSize();
}

// The picture size a stream describes; the size its graph renders at when it describes none.
QSize describedSize(IMediaStream* stream, render::StreamGraph& graph)
{
    const QSize size = sizeOf(stream);
    return size.isEmpty() ? graph.defaultSize() : size;
}

// The size of a clip's or a resource's own pictures (a media file's), empty when unknown.
QSize ownSizeOf(engine::MediaStream& stream)
{
    if (const QSize described = sizeOf(&stream); !described.isEmpty())
        return described;
    // A stream that describes no size is traced to its media: its own resource, else its clip's,
    // and then that resource's video stream. A step that yields nothing ends in an empty size.
    ComPtr<INLEResource> resource = stream.resource();
    if (!resource && stream.clip())
        stream.clip()->GetResource(resource.put());
    ComPtr<IMediaStream> video, audio;
    if (!resource || resource->GetStreams(video.put(), audio.put()) != NLE_OK || !video)
        return {};
    return sizeOf(video.get());
}

}  // namespace

// At least one of the two chains must be given, because origin() falls back to the sound chain
// without checking it.
EffectGraph::EffectGraph(std::shared_ptr<const PlaybackSource> picture, std::shared_ptr<const PlaybackSource> sound,
                         render::ResourceServices::Pictures pictures)
    : _picture(std::move(picture)), _sound(std::move(sound)), _pictures(pictures)
{
    // Built without sound when no sound is taken from it.
    _base = render::StreamGraph::separate(*origin().base(), _pictures, _sound != nullptr);
}

EffectGraph::~EffectGraph()
{
    // What was built goes before the graphs it was built from, and their profiles.
    _followers.clear();
    _producer.reset();
}

// Retiming rules sharing out because rebuild() applies the stages of both chains to one stream, so
// a retime in one chain would shift the other as well.
bool EffectGraph::canShare(const PlaybackSource& picture, const PlaybackSource& sound)
{
    return !picture.isEmpty() && !sound.isEmpty() && render::StreamGraph::sameGraph(*picture.base(), *sound.base())
           && !picture.retimes() && !sound.retimes();
}

const PlaybackSource& EffectGraph::origin() const
{
    return _picture ? *_picture : *_sound;
}

// Checks the engine graph at the bottom, the graphs of the layers last built and the layout of
// each applied stage, including those absorbed from layers. Changed values do not count here, as
// follow() handles them without a new build.
bool EffectGraph::isCurrentLocked()
{
    if (!_producer || !_base->isCurrent())
        return false;
    for (const std::shared_ptr<render::StreamGraph>& graph : _usedLayerGraphs) {
        if (!graph->isCurrent())
            return false;
    }
    return std::all_of(_applied.begin(), _applied.end(),
                       [](const EffectBuild::Applied& applied) { return applied.stage->layout() == applied.layout; });
}

bool EffectGraph::isCurrent()
{
    std::lock_guard guard(_mutex);
    return isCurrentLocked();
}

void EffectGraph::rebuild()
{
    // Nothing of ours may hold a graph's producer while the graph is asked again: a graph
    // that rebuilds replaces its producers, and its profile when the project's shape changed.
    _followers.clear();
    _applied.clear();
    _producer.reset();
    _usedLayerGraphs.clear();
    _layerSources.clear();

    const std::shared_ptr<Mlt::Producer> base = _base->producer();
    EffectBuild build(_base->profile(), base, describedSize(origin().base().get(), *_base),
                      [this](IMediaStream* stream, EffectBuild& outer) { return layerOf(stream, outer); });
    // The stages of the picture chain go on first, then those of the sound chain, over the same
    // stream; a chain that is not given adds none.
    for (const auto* source : {_picture.get(), _sound.get()}) {
        for (const std::shared_ptr<const EffectStage>& stage :
             source ? source->stages() : std::vector<std::shared_ptr<const EffectStage>>())
            build.apply(*stage);
    }
    _producer = build.streamHandle();
    _followers = build.takeFollowers();
    _applied = build.takeApplied();
}

std::shared_ptr<Mlt::Producer> EffectGraph::layerOf(IMediaStream* stream, EffectBuild& outer)
{
    // A layer whose stream leads back to itself (an item given its own compositor's output)
    // is left out there.
    if (std::find(_building.begin(), _building.end(), stream) != _building.end())
        return nullptr;
    auto source = std::make_shared<const PlaybackSource>(stream);
    if (source->isEmpty())
        return nullptr;
    // Applying a stage below may ask for further layers and come back into this method. With A and
    // then B being built, a request for A from within B finds it in the list and gets null.
    _building.push_back(stream);
    // The graphs outlive a rebuild, so layers from the same engine stream use one graph again. The
    // reference is used after nested calls may have added entries, which a std::map allows because
    // inserting leaves its references valid.
    std::shared_ptr<render::StreamGraph>& graph = _layerGraphs[source->base().get()];
    if (!graph)
        graph = render::StreamGraph::separate(*source->base(), _pictures);
    // The producer first: the profile is the one of the producer last taken.
    const std::shared_ptr<Mlt::Producer> input = graph->producer();
    EffectBuild build(graph->profile(), input, describedSize(source->base().get(), *graph),
                      [this](IMediaStream* inner, EffectBuild& layer) { return layerOf(inner, layer); });
    // A layer contributes pictures only, so its other stages are skipped.
    for (const std::shared_ptr<const EffectStage>& stage : source->stages()) {
        if (stage->kind() == EffectStage::Kind::Picture)
            build.apply(*stage);
    }
    _building.pop_back();
    std::shared_ptr<Mlt::Producer> made = build.streamHandle();
    // Nested layers have already handed their records to this build, so everything reaches the
    // outermost one step by step.
    outer.absorb(std::move(build));
    _usedLayerGraphs.push_back(graph);
    // Keeps the layer's chain alive until the next rebuild clears the list.
    _layerSources.push_back(std::move(source));
    return made;
}

void EffectGraph::releaseRetired()
{
    std::lock_guard guard(_mutex);
    _base->releaseRetired();
    for (const std::shared_ptr<render::StreamGraph>& graph : _usedLayerGraphs)
        graph->releaseRetired();
}

void EffectGraph::follow()
{
    std::lock_guard guard(_mutex);
    for (EffectBuild::Follower& follower : _followers) {
        const uint64_t values = follower.stage->values();
        if (values != follower.values) {
            // Stored before configuring, so that values changing during the call differ again at
            // the next follow().
            follower.values = values;
            follower.configure();
        }
    }
}

std::shared_ptr<Mlt::Producer> EffectGraph::producer()
{
    std::lock_guard guard(_mutex);
    // Right after a rebuild the followers have just been configured, so follow() usually has only
    // numbers to compare.
    if (!isCurrentLocked())
        rebuild();
    follow();
    return _producer;
}

Mlt::Profile& EffectGraph::profile()
{
    std::lock_guard guard(_mutex);
    if (!_producer)
        rebuild();
    return _base->profile();
}

QSize EffectGraph::resizedSize() const
{
    if (_picture) {
        const auto& stages = _picture->stages();
        // Searched from the end because the last resizer decides: after stages giving 1280x720 and
        // then 640x360, the result is 640x360.
        for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage) {
            if (const QSize size = (*stage)->pictureSize(); !size.isEmpty())
                return size;
        }
    }
    return {};
}

QSize EffectGraph::pictureSize()
{
    const QSize resized = resizedSize();
    return resized.isEmpty() ? _base->defaultSize() : resized;
}

QSize EffectGraph::fullPictureSize()
{
    if (const QSize resized = resizedSize(); !resized.isEmpty())
        return resized;
    engine::MediaStream& base = *origin().base();
    // A stream with a program is a timeline, whose size is its frame, so own sizes are looked up
    // only without one. A size outside the engine's limits also falls through to the profile.
    if (!base.program()) {
        if (const QSize own = ownSizeOf(base); engine::isValidPictureSize(own.width(), own.height()))
            return own;
    }
    const Mlt::Profile& frame = profile();
    return QSize(frame.width(), frame.height());
}

int EffectGraph::sampleRate() const
{
    return _sound ? _sound->sampleRate() : render::kSampleRate;
}

int EffectGraph::channels() const
{
    return _sound ? _sound->channels() : render::kChannels;
}

int64_t EffectGraph::frames()
{
    std::lock_guard guard(_mutex);
    // producer() takes the lock again, and follow() once more inside it, which is why the mutex is
    // recursive. The length is that of an up-to-date build.
    return producer()->get_playtime();
}

int64_t EffectGraph::nextClipStart(int64_t frame)
{
    std::lock_guard guard(_mutex);
    // Once the chain is retimed, its frame numbers no longer match those of the engine graph, so a
    // clip start found there would not fit the output.
    return !_base || origin().retimes() ? -1 : _base->nextClipStart(frame);
}

void EffectGraph::readyMainTrack(int64_t frame, int64_t playhead, QSize size)
{
    std::lock_guard guard(_mutex);
    if (_base)
        _base->readyMainTrack(frame, playhead, size);
}

void EffectGraph::readyMedia(int64_t frame)
{
    std::lock_guard guard(_mutex);
    // The frame is handed on unchanged, which is right only while output and engine graph count
    // frames alike.
    if (_base && !origin().retimes())
        _base->readyMedia(frame);
}

void EffectGraph::focusFirstBuild(int64_t frame)
{
    std::lock_guard guard(_mutex);
    if (_base && !origin().retimes())
        _base->focusFirstBuild(frame);
}

QImage EffectGraph::picture(int64_t time, QSize size)
{
    std::lock_guard guard(_mutex);
    // The local handle holds the build while the picture is made from it.
    const std::shared_ptr<Mlt::Producer> made = producer();
    return render::ProducerFrames::pictureAt(*made, time, size.isEmpty() ? pictureSize() : size);
}

std::vector<int16_t> EffectGraph::samples(int64_t start, int64_t length)
{
    std::lock_guard guard(_mutex);
    const std::shared_ptr<Mlt::Producer> made = producer();
    // The samples are asked for in the sound chain's rate and channels, or in the engine's
    // defaults when there is no sound chain.
    return render::ProducerFrames::samplesOf(*made, start, length, {sampleRate(), channels()});
}

}  // namespace playback
