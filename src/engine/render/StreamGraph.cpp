// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/StreamGraph.h"

#include "engine/program/Clip.h"
#include "engine/program/EngineContext.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/library/ResourceDescriptor.h"
#include "engine/library/SamplePictures.h"
#include "engine/program/MediaResource.h"
#include "engine/program/MediaStream.h"
#include "engine/program/Program.h"
#include "engine/render/FramePicture.h"
#include "engine/render/FrameTime.h"
#include "engine/render/GraphBuilder.h"
#include "engine/render/ProducerFrames.h"
#include "engine/render/ResourceServices.h"
#include "engine/render/TimelineSnapshot.h"
#include "engine/render/TrackMedia.h"

#include <mlt++/Mlt.h>

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <utility>

namespace render {
namespace {

// A graph that shows black and sounds silent for `frames` frames.
std::shared_ptr<Mlt::Producer> emptyProducer(Mlt::Profile& profile, int64_t frames)
{
    auto playlist = std::make_shared<Mlt::Playlist>(profile);
    // blank() takes the last frame's index, not a count: 250 frames need blank(249). At zero
    // frames the playlist stays empty, since an index of -1 names no frame.
    if (frames > 0)
        playlist->blank(static_cast<int>(frames - 1));
    return playlist;
}

// A clip of the media file at `path` over [start, end) milliseconds, from the file's start.
ClipSnapshot fileClip(NLEClipKind clipKind, NLEResourceKind resourceKind, const QString& path, int64_t start,
                      int64_t end)
{
    engine::ClipData file;
    file.kind = clipKind;
    file.resource =
        makeCom<engine::MediaResource>(engine::MediaResource::Description{resourceKind, {}, path, {}, end - start});
    // The source range counts from the file's own start while the position counts on the timeline:
    // a clip over 2000 to 8000 plays the file's first 6000 ms, placed at 2000.
    file.sourceEnd = end - start;
    return {std::move(file), start, end - start};
}

// A clip of a library resource (a caption, an effect, a transition) over [start, end).
ClipSnapshot resourceClip(int32_t clipKind, const ComPtr<INLEResource>& resource, int64_t start, int64_t end)
{
    engine::ClipData clip;
    clip.kind = clipKind;
    clip.resource = resource;
    return {std::move(clip), start, end - start};
}

// A library caption alone, laid out as the timeline lays out an applied one: its titles on the
// title track over its background media (intros and credits) on the main track, or over black.
TimelineSnapshot captionSnapshot(const ComPtr<INLEResource>& caption, int64_t duration)
{
    TimelineSnapshot snapshot;
    snapshot.length = duration;
    TrackSnapshot main{true, NLE_TRACK_VIDEO, 0, true, {}};
    const auto library = caption.as<ILibraryResource>();
    const std::shared_ptr<const engine::ResourceDescriptor> descriptor = library ? library->GetDescriptor() : nullptr;
    if (descriptor && descriptor->caption.subtype == engine::CAPTION_INTRO_STANDARD)
        snapshot.projectType = 1;
    if (descriptor && !descriptor->caption.background.isEmpty())
        main.clips.push_back(fileClip(NLE_CLIP_VIDEO, NLE_RESOURCE_VIDEO, descriptor->caption.background, 0, duration));
    // Pushed even without clips, ahead of the title track, so the titles never take the main
    // track's place as the first track.
    snapshot.tracks.push_back(std::move(main));
    snapshot.tracks.push_back({true, NLE_TRACK_TITLE, 0, true, {resourceClip(NLE_CLIP_TITLE, caption, 0, duration)}});
    return snapshot;
}

// A library effect or transition alone, as its thumbnail shows it: the effect (at its
// defaults) over the meadow, or the transition from the meadow to the evening sea in the middle
// half of the stream.
TimelineSnapshot sampleSnapshot(const ComPtr<INLEResource>& resource, NLEResourceKind kind, int64_t duration)
{
    TimelineSnapshot snapshot;
    snapshot.length = duration;
    TrackSnapshot main{true, NLE_TRACK_VIDEO, 0, true, {}};
    const auto picture = [](const QString& path, int64_t start, int64_t end) {
        return fileClip(NLE_CLIP_IMAGE, NLE_RESOURCE_IMAGE, path, start, end);
    };
    if (kind == NLE_RESOURCE_EFFECT) {
        main.clips.push_back(picture(engine::SamplePictures::meadowFile(), 0, duration));
        snapshot.tracks.push_back(std::move(main));
        snapshot.tracks.push_back(
            {true, NLE_TRACK_EFFECT, 0, true, {resourceClip(NLE_CLIP_EFFECT, resource, 0, duration)}});
        return snapshot;
    }
    // Both ends are cut by the same rounded quarter. At 4000 ms the mix runs from 1000 to 3000:
    // the meadow lasts 0 to 3000 and the evening 1000 to 4000, so the two overlap exactly where
    // the transition lies.
    const int64_t mixStart = duration / 4, mixEnd = duration - duration / 4;
    main.clips.push_back(picture(engine::SamplePictures::meadowFile(), 0, mixEnd));
    main.clips.push_back(picture(engine::SamplePictures::eveningFile(), mixStart, duration));
    main.clips.push_back(resourceClip(NLE_CLIP_TRANSITION, resource, mixStart, mixEnd));
    snapshot.tracks.push_back(std::move(main));
    return snapshot;
}

// What makes streams share a graph: their program, else their clip, else their resource
// and its length.
std::pair<const void*, int64_t> graphKey(const engine::MediaStream& stream)
{
    // The -1 stands where length plays no part: a program or clip is told apart by its address
    // alone. A bare resource is laid out over the stream's length, so the same caption at 3000 and
    // at 5000 ms needs two graphs.
    if (stream.program())
        return {stream.program().get(), -1};
    if (stream.clip())
        return {stream.clip().get(), -1};
    return {stream.resource().get(), stream.duration()};
}

}  // namespace

StreamGraph::StreamGraph(ComPtr<engine::Program> program, ComPtr<engine::Clip> clip, ComPtr<INLEResource> resource,
                         int64_t resourceDuration, ResourceServices::Pictures pictures, bool withSound)
    : _program(std::move(program)), _clip(std::move(clip)), _resource(std::move(resource)),
      _resourceDuration(resourceDuration), _pictures(pictures), _withSound(withSound)
{
}

StreamGraph::~StreamGraph()
{
    // The graph goes before the producers it cuts from and before its profile.
    _retired.reset();
    _producer.reset();
    _builder.reset();
    _services.reset();
}

std::shared_ptr<StreamGraph> StreamGraph::of(const engine::MediaStream& stream)
{
    // One lock for all streams, held from the lookup until the new graph is noted, so two threads
    // asking for the same key at once get the same graph.
    static std::mutex mutex;
    static std::map<std::pair<const void*, int64_t>, std::weak_ptr<StreamGraph>> graphs;

    const auto key = graphKey(stream);
    std::lock_guard guard(mutex);
    // The map holds weak pointers, so a graph lives only as long as somebody uses it. A live graph
    // holds its program, clip or resource, which keeps the address in its key from being reused; a
    // dead entry fails to lock and is replaced.
    if (std::shared_ptr<StreamGraph> known = graphs[key].lock())
        return known;
    std::shared_ptr<StreamGraph> made = separate(stream);
    graphs[key] = made;
    // Sweeps out graphs that have ended, so the map does not grow with each program opened. The
    // new entry survives because `made` still holds it.
    std::erase_if(graphs, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

std::shared_ptr<StreamGraph> StreamGraph::separate(const engine::MediaStream& stream,
                                                   ResourceServices::Pictures pictures, bool withSound)
{
    // Not noted in the map of of(), so no other stream is ever handed this graph.
    return std::shared_ptr<StreamGraph>(
        new StreamGraph(stream.program(), stream.clip(), stream.resource(), stream.duration(), pictures, withSound));
}

bool StreamGraph::sameGraph(const engine::MediaStream& a, const engine::MediaStream& b)
{
    return graphKey(a) == graphKey(b);
}

uint64_t StreamGraph::modelRevision() const
{
    // A resource alone has no revision to follow and gives a constant 0.
    return _program ? _program->revision() : _clip ? _clip->context()->revision() : 0;
}

bool StreamGraph::isCurrent()
{
    std::lock_guard guard(_mutex);
    return _producer && !_focused && modelRevision() == _revision;
}

void StreamGraph::focusFirstBuild(int64_t frame)
{
    std::lock_guard guard(_mutex);
    // Ignored once something is built: rebuild() uses the focus up on its first run.
    if (!_producer)
        _focus = frame;
}

// Call with _mutex held. A focused graph covers just the surroundings of one frame, so it serves
// the call that built it, and the next refresh() replaces it with the whole graph even if nothing
// was edited.
void StreamGraph::refresh()
{
    if (!_producer || _focused || modelRevision() != _revision)
        rebuild();
}

// Call with _mutex held. Takes a snapshot of the model, remakes the profile and services only if
// the project's shape changed, builds the new graph and retires the last one.
void StreamGraph::rebuild()
{
    MltRuntime::initialise();
    TimelineSnapshot snapshot;
    ClipSnapshot alone;
    int32_t resourceKind = -1;
    if (_resource)
        _resource->GetKind(&resourceKind);
    const bool resourceOnly = !_program && !_clip;
    const bool caption = resourceOnly && resourceKind == NLE_RESOURCE_TITLE;
    const bool sample =
        resourceOnly && (resourceKind == NLE_RESOURCE_EFFECT || resourceKind == NLE_RESOURCE_TRANSITION);
    if (_program) {
        snapshot = TimelineSnapshot::of(*_program);
    } else if (caption) {
        snapshot = captionSnapshot(_resource, _resourceDuration);
    } else if (sample) {
        snapshot = sampleSnapshot(_resource, static_cast<NLEResourceKind>(resourceKind), _resourceDuration);
    } else if (_clip) {
        // Read before the clip's data: an edit falling between the two leaves an older revision
        // noted, which causes another build rather than a missed change.
        snapshot.revision = _clip->context()->revision();
        // Position 0, wherever the clip lies in its program: its stream starts with the clip
        // itself.
        alone = ClipSnapshot{_clip->data(), 0, _clip->duration()};
    } else {
        alone.data.kind = resourceKind == NLE_RESOURCE_AUDIO ? NLE_CLIP_AUDIO : NLE_CLIP_VIDEO;
        alone.data.resource = _resource;
        alone.duration = _resourceDuration;
    }
    // Frees the graph before the last, so at most one old graph is kept, and none outlives the
    // services reset below.
    _retired.reset();
    const ProjectShape shape = MltRuntime::shapeOfProjectType(snapshot.projectType);
    if (!_profile || shape != _shape) {
        // Graph, builder and services go in this order, before the profile they refer to is
        // replaced. With an unchanged shape they stay, and the services' kept producers spare
        // reopening files.
        _producer.reset();
        _builder.reset();
        _services.reset();
        _shape = shape;
        _profile = MltRuntime::profile(shape);
        _services = std::make_unique<ResourceServices>(*_profile, _pictures);
        _builder = std::make_unique<GraphBuilder>(*_profile, *_services, _withSound);
    }
    // Nothing but this graph holds the last producer: no reader, consumer or frame of it is
    // left, so the build may take its transitions over.
    const bool lastFree = _producer && _producer.use_count() == 1 && _producer->ref_count() == 1;
    // Taken out as it is read, so one request focuses one build at most. A program with fewer than
    // kFocusedBuildClips clips drops it and is built whole at once.
    const std::optional<int64_t> focus = std::exchange(_focus, std::nullopt);
    _focused = _program && focus && snapshot.clipCount() >= kFocusedBuildClips;
    std::shared_ptr<Mlt::Producer> built;
    if (_focused)
        built = std::shared_ptr<Mlt::Producer>(_builder->build(snapshot.around(*focus), lastFree));
    else if (_program || caption || sample)
        built = std::shared_ptr<Mlt::Producer>(_builder->build(snapshot, lastFree));
    else
        built = std::shared_ptr<Mlt::Producer>(_builder->buildClip(alone));
    // The old graph is only set aside here. It is closed by picture(), samples(), releaseRetired()
    // or the next rebuild.
    _retired = std::move(_producer);
    _producer = built ? built : emptyProducer(*_profile, framesFromMilliseconds(alone.duration));
    // Noted from the whole snapshot, so a focused build still knows every clip start of the main
    // track.
    noteMainStarts(_program ? snapshot.mainTrack() : nullptr);
    // The revision of the snapshot, not the model's present one: an edit made during the build
    // leaves the two different, and the next refresh() builds again.
    _revision = snapshot.revision;
    ++_builds;
}

void StreamGraph::noteMainStarts(const TrackSnapshot* main)
{
    _mainStarts.clear();
    if (!main)
        return;
    for (const ClipSnapshot& clip : main->clips) {
        // A transition overlaps the clips it mixes, so its position is not a start of its own.
        if (clip.data.kind != NLE_CLIP_TRANSITION)
            _mainStarts.push_back(framesFromMilliseconds(clip.position));
    }
}

int64_t StreamGraph::nextClipStart(int64_t frame)
{
    std::lock_guard guard(_mutex);
    // Strictly after `frame`: with starts 0, 100 and 250, frame 99 gives 100, frame 100 gives 250
    // and frame 250 gives -1. The search needs ascending starts, so it depends on the track's
    // clips being in order of position.
    const auto next = std::upper_bound(_mainStarts.begin(), _mainStarts.end(), frame);
    return next == _mainStarts.end() ? -1 : *next;
}

void StreamGraph::readyMainTrack(int64_t frame, int64_t playhead, QSize size)
{
    std::lock_guard guard(_mutex);
    // Works on the graph as last built, without refreshing it. Only a tractor has tracks to reach
    // into.
    if (!_program || !_producer || _producer->type() != mlt_service_tractor_type)
        return;
    // A wrapper over the same MLT service, not a copy: seeking its track moves the track of the
    // graph itself.
    Mlt::Tractor tractor(*_producer);
    const std::unique_ptr<Mlt::Producer> main(tractor.track(0));
    if (!main || !main->is_valid() || sharesTrackMedia(*main, frame, tractor, playhead))
        return;
    main->seek(static_cast<int>(frame));
    const std::unique_ptr<Mlt::Frame> made(main->get_frame());
    // MLT frames are lazy: nothing is decoded until the picture is asked for. The picture is
    // dropped; the call matters for the decoding it sets off.
    framePicture(made.get(), size);
}

void StreamGraph::readyMedia(int64_t frame)
{
    std::lock_guard guard(_mutex);
    if (!_program || !_producer || _producer->type() != mlt_service_tractor_type)
        return;
    Mlt::Tractor tractor(*_producer);
    readyTrackMedia(tractor, frame);
}

std::shared_ptr<Mlt::Producer> StreamGraph::producer()
{
    std::lock_guard guard(_mutex);
    refresh();
    // While the caller keeps this pointer, its use count stops the next rebuild from taking over
    // the graph's transitions. An edit does not change the graph held; ask again to get the new
    // one.
    return _producer;
}

Mlt::Profile& StreamGraph::profile()
{
    std::lock_guard guard(_mutex);
    // Builds only when there is no graph yet; an outdated one is not refreshed here.
    if (!_producer)
        rebuild();
    return *_profile;
}

int64_t StreamGraph::frames()
{
    std::lock_guard guard(_mutex);
    refresh();
    return _producer->get_playtime();
}

QSize StreamGraph::defaultSize() const
{
    return _program ? _program->renderSize() : kPreviewSize;
}

QImage StreamGraph::picture(int64_t time, QSize size)
{
    std::lock_guard guard(_mutex);
    refresh();
    // A size with either side zero or less counts as empty and gives way to the default.
    QImage made = ProducerFrames::pictureAt(*_producer, time, size.isEmpty() ? defaultSize() : size);
    // Dropped after the picture is made, so closing the old graph does not delay the rendering
    // itself.
    _retired.reset();
    return made;
}

std::vector<int16_t> StreamGraph::samples(int64_t start, int64_t length)
{
    std::lock_guard guard(_mutex);
    refresh();
    std::vector<int16_t> made = ProducerFrames::samplesOf(*_producer, start, length, {kSampleRate, kChannels});
    _retired.reset();
    return made;
}

void StreamGraph::releaseRetired()
{
    std::lock_guard guard(_mutex);
    // Gives up this graph's own hold only; a caller still holding the old producer keeps it alive.
    _retired.reset();
}

bool StreamGraph::writeXml(const QString& path)
{
    std::lock_guard guard(_mutex);
    refresh();
    Mlt::Consumer xml(*_profile, "xml", path.toUtf8().constData());
    if (!xml.is_valid())
        return false;
    xml.connect(*_producer);
    xml.start();
    xml.stop();
    // The file itself tells whether the writing worked: a missing or empty one has size 0.
    return QFileInfo(path).size() > 0;
}

}  // namespace render
