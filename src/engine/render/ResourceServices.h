// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace Mlt {
class Filter;
class Producer;
class Profile;
class Transition;
}  // namespace Mlt

namespace render {

// The seam between library resources and MLT: what service renders a resource. Media files
// (video, audio and image resources, and picture-in-picture objects) are opened by their file
// path, stills by MLT's picture reader and the rest by its FFmpeg reader (through "timewarp" at
// another speed), once the media list's own check accepts them; built-in transitions and
// effects render as their descriptor says (ILibraryResource); every other resource renders
// through the recipe it offers (IRenderRecipe); a transition without either is a dissolve.
// Producers are kept between graph rebuilds, so an edit reopens no file.
//
// A media file's decoder is shared by the cuts that play apart in time; cuts of one file that
// play at the same time (both sides of a dissolve, two overlays of the same footage) each get
// a decoder of their own, so that none has to seek back and forth between them on every frame.
class ResourceServices {
public:
    // Which of a media file's streams a producer gives.
    enum class Streams { Both, Picture, Sound };
    // Where a cut of a producer plays in the graph being built: frames [start, end).
    struct Span {
        int64_t start;
        int64_t end;
    };
    // How a media file's pictures are made at another size than its own. Exact: converted to
    // RGBA at the media's size, then scaled (what the program's pictures show).
    // Preview: for a player, converted and scaled in one pass from the decoded picture
    // ("editor_preview_scale"), and the decoder keeps no cache of its converted pictures.
    // Export: for a consumer that asks each picture once and in order, converted (and scaled)
    // to RGBA in one pass from the decoded picture as a player's, at the media's size too
    // ("editor_export_scale"), so the decoder keeps no cache of its pictures either (a copy of
    // each would be made), and decodes on the render thread asking it.
    enum class Pictures { Exact, Preview, Export };

    // What the media list's check says of a file: why it would refuse it (empty when it takes
    // it), how long its container says it lasts (microseconds, -1 unknown), which of its
    // streams are its picture and its sound (MediaFile::pictureStream, soundStream; -1 none),
    // and whether its seeks are exact (MediaFile::seeksExactly).
    struct MediaCheck {
        QString problem;
        int64_t duration = -1;
        int pictureStream = -1;
        int soundStream = -1;
        bool exactSeeks = false;
    };

    explicit ResourceServices(Mlt::Profile& profile, Pictures pictures = Pictures::Exact);
    ~ResourceServices();

    // Starts a new graph: the spans that earlier graphs' cuts played in, and which files were
    // there, are forgotten.
    void beginGraph();

    // Checks the media files of `resources` that the process never checked, several at a
    // time, before a graph is laid: it then finds them checked instead of checking each one
    // as it reaches it.
    void checkAhead(const std::vector<INLEResource*>& resources);

    // The (uncut) producer of `resource`, or nullptr when it has nothing to show or sound.
    // A media file that cannot be opened gives a black, silent stand-in, so the rest of the
    // timeline still renders.
    // A media file at a `speed` other than 1 plays faster or slower, its sound with it (at a
    // pitch moved by the speed); other resources ignore the speed.
    // A decoded media file's producer is one that no other cut of this graph plays during
    // `span` (an empty span: the first one).
    std::shared_ptr<Mlt::Producer> producer(INLEResource* resource, Streams streams, double speed = 1.0,
                                            Span span = {});
    // The transition that mixes two clips of the main track; never null.
    std::unique_ptr<Mlt::Transition> transition(INLEResource* resource);
    // The filter of an effect resource with its parameters at `values` (a built-in effect's
    // defaults for the values missing), or nullptr.
    std::unique_ptr<Mlt::Filter> filter(INLEResource* resource, const std::vector<double>& values = {});

    // A producer of MLT service `service` over `resource` with the filters that normalise its
    // pictures and sound (as MLT's loader would attach them, see kNormalisers), or nullptr when
    // the service cannot open it. Never through the loader, which falls back on guessing a
    // service from the resource's name. `pictures` chooses the scaler among them; a producer
    // of sound alone (`streams`) gets no picture filters. The filters are made when the first
    // frame passes through them ("editor_normalise", services/NormaliseFilter.h).
    static std::unique_ptr<Mlt::Producer> normalised(Mlt::Profile& profile, const char* service,
                                                     const QString& resource, Pictures pictures = Pictures::Exact,
                                                     Streams streams = Streams::Both);

    // True when what renders `resource` cannot change while the resource stays the same: a
    // media file's producer, a built-in transition, effect or the dissolve; false for a recipe,
    // whose properties may change behind the same resource.
    static bool rendersFixedProducer(INLEResource* resource);
    static bool rendersFixedTransition(INLEResource* resource);
    static bool rendersFixedFilter(INLEResource* resource);

    // Producers opened so far and still kept.
    std::size_t cachedProducers() const { return _producers.size(); }

private:
    // The producer kept under `key`, opened and made `ready` on first use. A kept producer is
    // never changed again: a change of its length would make every playlist holding a cut of
    // it recount its entries.
    std::shared_ptr<Mlt::Producer> open(const QString& key, const char* service, const QString& resource,
                                        Streams streams, const std::function<void(Mlt::Producer&)>& ready);
    // The decoders of one producer key in this graph: the spans each plays in (apart, by their
    // start), and the producer each gave so far. Emptied, not dropped, when a graph begins: the
    // next graph asks for about the same keys, and so reuses their room.
    struct DecodersOfGraph {
        std::vector<std::vector<Span>> spans;
        std::vector<std::shared_ptr<Mlt::Producer>> producers;
    };
    // The first of the decoders that plays nothing else of this graph during `span`, which it
    // then plays (the first for an empty span).
    static std::size_t freeDecoder(DecodersOfGraph& decoders, Span span);
    // The check of the file at `path`: looked for once per graph, and checked once per process
    // while the file keeps its size and time of change.
    MediaCheck mediaCheck(const QString& path);
    // The file of a media resource and its check, read once per graph: a graph cuts each file
    // many times.
    // The producer keys asked for a file in this graph (a file is asked for as a few streams
    // and speeds at most), each with its decoders: worked out once, not once per cut.
    struct KeyOfGraph {
        Streams streams;
        double speed;
        QString key;
        DecodersOfGraph* decoders;
    };
    struct FileOfGraph {
        ComPtr<INLEResource> resource;  // held, so that its address names it until the graph ends
        QString path;
        MediaCheck check;
        std::vector<KeyOfGraph> keys;
    };
    FileOfGraph& fileOf(INLEResource* resource);
    // The key of `file`'s producer of `streams` at `speed` (1 for stills), and its decoders.
    KeyOfGraph& keyOf(FileOfGraph& file, Streams streams, double speed);
    // The kept producer of the media file at `path` under `key`, opened on first use.
    std::shared_ptr<Mlt::Producer> openMedia(const QString& key, const QString& path, bool warped, double speed,
                                             const MediaCheck& check, Streams streams,
                                             const std::function<void(Mlt::Producer&)>& ready);

    Mlt::Profile& _profile;
    const Pictures _pictures;
    QHash<QString, std::shared_ptr<Mlt::Producer>> _producers;
    // Per producer key ever asked for, its decoders in this graph (a node map: a key of a file
    // holds on to them).
    std::unordered_map<QString, DecodersOfGraph> _decodersOfGraph;
    QHash<QString, MediaCheck> _checksOfGraph;  // each file looked for in this graph
    std::unordered_map<INLEResource*, FileOfGraph> _filesOfGraph;
    std::set<QString> _missing;  // files already reported as missing
};

}  // namespace render
