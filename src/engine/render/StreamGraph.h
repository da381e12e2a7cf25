// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/ResourceServices.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Mlt {
class Producer;
class Profile;
}  // namespace Mlt

namespace engine {
class Clip;
class MediaStream;
class Program;
}  // namespace engine

namespace render {

class GraphBuilder;
struct TrackSnapshot;

// The MLT graph behind an engine stream: the whole timeline of a program, one clip, or one
// library resource. It follows the model: every use first compares the model's revision
// with the one the graph was built from and rebuilds when it moved (producers of media
// files are kept, so a rebuild opens no file). One graph serves every stream of the same
// program, clip or resource in the process; its calls are serialised by its own lock.
class StreamGraph {
public:
    // The preview's reference size: what clip and resource streams render at unless asked
    // otherwise.
    static constexpr QSize kPreviewSize{544, 306};

    // The graph of what `stream` shows, shared with every other holder.
    static std::shared_ptr<StreamGraph> of(const engine::MediaStream& stream);
    // A graph of its own, for a consumer that plays its producer on another thread while
    // pictures are asked from the shared one (MLT producers serve one reader at a time). A
    // player's graph makes its media pictures for the preview (ResourceServices::Pictures).
    // Without sound, a program's graph leaves out its sound (GraphBuilder), for a reader that
    // takes only pictures from it.
    static std::shared_ptr<StreamGraph> separate(
        const engine::MediaStream& stream, ResourceServices::Pictures pictures = ResourceServices::Pictures::Exact,
        bool withSound = true);
    // True when `a` and `b` show the same program, clip or resource, so that one graph
    // serves both.
    static bool sameGraph(const engine::MediaStream& a, const engine::MediaStream& b);
    ~StreamGraph();

    // The fewest clips of a program whose graph's first build is made for one picture
    // (focusFirstBuild); fewer build whole in well under a tenth of a second.
    static constexpr std::size_t kFocusedBuildClips = 200;

    // True when the graph follows the model as it is now: producer() would not rebuild it.
    bool isCurrent();
    // Has the next build lay only the clips at `frame` (TimelineSnapshot::around) when it is
    // the graph's first and its program holds kFocusedBuildClips clips or more: the picture
    // there is then made without waiting for the whole timeline, which takes seconds with
    // thousands of clips. Such a graph is not current, so its next use builds it whole. A
    // player asks it before its first picture.
    void focusFirstBuild(int64_t frame);

    // The current producer (rebuilt first when the model moved), for a player or exporter
    // that drives MLT consumers itself (take it from a separate() graph). Holding it keeps
    // that version alive. Its profile is profile(); frames come at another size when
    // "consumer.rescale" is set on them.
    std::shared_ptr<Mlt::Producer> producer();
    // The profile of the producer producer() gave last (built first when there is none). It
    // never rebuilds: asked for after the model moved, it is still the profile of the producer
    // taken, and isCurrent() still says that producer is behind. It lives until producer()
    // builds for another project shape.
    Mlt::Profile& profile();
    // Length in frames of the current graph.
    int64_t frames();

    // The picture of the frame at `time` (milliseconds), `size` pixels (an empty size: the
    // program's render size, or the preview reference size for clip and resource streams),
    // Format_RGBA8888; a null image past the end.
    QImage picture(int64_t time, QSize size = QSize());
    // Interleaved signed 16-bit stereo samples at 48 kHz of [start, start + length)
    // milliseconds, cut to the graph's length.
    std::vector<int16_t> samples(int64_t start, int64_t length);
    // Closes the graph the last rebuild replaced, if it is still kept. A reader of producer()
    // calls it once it has what it needed from the new graph: closing a rich graph takes about
    // a sixth of a rebuild, so it goes after the picture, not before the next rebuild.
    void releaseRetired();
    // The frame where the main track's next clip after `frame` starts in the graph built last;
    // -1 when none does, or the graph is not a program's. A player readies that picture ahead:
    // an edit at the playhead (a delete) brings it there.
    int64_t nextClipStart(int64_t frame);
    // Makes the picture of the main track alone (its effects with it) at `frame` of the graph
    // built last, at `size`, and drops it: the media files it shows there are then open and
    // decoding. Nothing for a graph that is not a program's, nor when a decoder it reads there
    // is one the tracks read at `playhead` (the end of a clip dissolving into the next, an
    // overlay of the same file): moved away, that decoder would have to find the playhead's
    // frame again, from its key frame, when the player plays or edits there.
    void readyMainTrack(int64_t frame, int64_t playhead, QSize size);
    // Readies the media files every track plays at `frame` of the graph built last, side by
    // side (readyTrackMedia, TrackMedia.h), before a picture there is made. Nothing for a graph
    // that is not a program's.
    void readyMedia(int64_t frame);
    // Writes the current graph as MLT XML (numbers in the C locale), for melt to render.
    bool writeXml(const QString& path);

    // The size pictures have when a reader asks for none: the program's render size, or the
    // preview reference size for clip and resource streams.
    QSize defaultSize() const;

    // How many times the graph was built; for tests and measurements.
    int builds() const { return _builds; }

private:
    StreamGraph(ComPtr<engine::Program> program, ComPtr<engine::Clip> clip, ComPtr<INLEResource> resource,
                int64_t resourceDuration, ResourceServices::Pictures pictures, bool withSound);

    // The revision of the model the graph follows now (0 for a resource, which never changes).
    uint64_t modelRevision() const;
    void refresh();
    void rebuild();
    void noteMainStarts(const TrackSnapshot* main);

    const ComPtr<engine::Program> _program;
    const ComPtr<engine::Clip> _clip;
    const ComPtr<INLEResource> _resource;
    const int64_t _resourceDuration;
    const ResourceServices::Pictures _pictures;
    const bool _withSound;

    std::recursive_mutex _mutex;
    ProjectShape _shape = ProjectShape::Wide;
    std::unique_ptr<Mlt::Profile> _profile;
    std::unique_ptr<ResourceServices> _services;
    std::unique_ptr<GraphBuilder> _builder;  // keeps the last graph's segments for the next
    std::shared_ptr<Mlt::Producer> _producer;
    // The producer the last rebuild replaced: closing a rich graph takes about a sixth of a
    // rebuild, so it goes once the next picture or sound is made (releaseRetired, or at the
    // next rebuild), not before it.
    std::shared_ptr<Mlt::Producer> _retired;
    uint64_t _revision = 0;
    int _builds = 0;
    std::optional<int64_t> _focus;     // focusFirstBuild's frame, until the next build
    bool _focused = false;             // the graph built last holds only the clips at that frame
    std::vector<int64_t> _mainStarts;  // where the main track's clips start, in frames, in order
};

}  // namespace render
