// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/ResourceServices.h"

#include "engine/interfaces/ILibraryResource.h"
#include "engine/interfaces/IRenderRecipe.h"
#include "engine/com/WideString.h"
#include "engine/media/DvdTitleSets.h"
#include "engine/media/MediaFile.h"
#include "engine/media/MediaProbes.h"
#include "engine/render/FrameTime.h"
#include "engine/render/LumaMaps.h"
#include "engine/render/TrackMedia.h"

#include <mlt++/Mlt.h>

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <iterator>

extern "C" {
#include <libavutil/avutil.h>
}

namespace render {
namespace {

// Stills and generators last as long as the longest clip without a source: ten hours.
constexpr int kEndlessFrames = static_cast<int>(36'000'000 / kFrameMilliseconds);
constexpr const char* kBlack = "0x000000ff";

// Decoding threads of each media file's decoder in an export. FFmpeg's default is one per
// processor and one more, each holding pictures in flight and a copy of the decoder's state
// (about 50 MB more per 1080p decoder than two threads on eight processors); an export's
// several decoders (four at a dissolve between picture-in-picture tracks) and its render
// threads already keep every processor busy, so each decodes on the render thread asking it,
// as fast and 20 to 40 MB lighter at 1080p than on two threads each.
constexpr int kExportDecoderThreads = 1;
// Decoding threads of each media file's decoder elsewhere (players, the program's pictures).
// Each of FFmpeg's default threads is made and given its own pictures when the file is opened,
// which doubles the time to a first picture from a file not yet opened (about 100 ms against
// 55 ms at 720p on four processors); two keep the throughput that playing a 1080p or larger
// file needs.
constexpr int kDecoderThreads = 2;

// The filters MLT's loader attaches to normalise what a producer gives (deinterlacing, field
// order, cropping, scaling to the asked size, letterboxing, channels and sample rate, image
// and sound formats), in its order, less its "resample": the channel filter already converts
// the rate, and "resample" never frees itself when it is closed (about 7 KB lost with every
// producer released). The scaler (null here) is the one the pictures' use asks for. Each
// works on the pictures or on the sound alone.
constexpr bool kForPictures = true;
constexpr struct {
    const char* service;
    const char* argument;
    bool pictures;
} kNormalisers[] = {{"deinterlace", nullptr, kForPictures},
                    {"fieldorder", nullptr, kForPictures},
                    {"crop", "1", kForPictures},
                    {nullptr, nullptr, kForPictures},
                    {"resize", nullptr, kForPictures},
                    {"swresample", nullptr, !kForPictures},
                    {"avcolor_space", nullptr, kForPictures},
                    {"audioconvert", nullptr, !kForPictures}};

const char* scalerFor(ResourceServices::Pictures pictures)
{
    switch (pictures) {
    case ResourceServices::Pictures::Preview: return "editor_preview_scale";
    case ResourceServices::Pictures::Export: return "editor_export_scale";
    default: return "swscale";
    }
}

// MLT reads every property as text; numbers go in the C locale whatever the process uses.
QByteArray propertyText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::Bool: return value.toBool() ? "1" : "0";
    default: return value.toString().toUtf8();
    }
}

void applyProperties(Mlt::Properties& service, const QVariantMap& properties)
{
    for (auto it = properties.begin(); it != properties.end(); ++it)
        service.set(it.key().toUtf8().constData(), propertyText(it.value()).constData());
}

bool recipeOf(INLEResource* resource, NLERenderRecipe& recipe)
{
    ComPtr<IRenderRecipe> source = ComPtr<INLEResource>(resource).as<IRenderRecipe>();
    return source && source->GetRenderRecipe(&recipe) == NLE_OK && !recipe.service.isEmpty();
}

// The kind of media file a resource renders as: a picture-in-picture object is a video or a
// picture like any imported file; -1 for resources that are no media file.
int32_t mediaKindOf(INLEResource* resource)
{
    int32_t kind = -1;
    if (resource)
        resource->GetKind(&kind);
    switch (kind) {
    case NLE_RESOURCE_VIDEO:
    case NLE_RESOURCE_AUDIO:
    case NLE_RESOURCE_IMAGE: return kind;
    case NLE_RESOURCE_PIP_OBJECT: return NLE_RESOURCE_VIDEO;
    case NLE_RESOURCE_PIP_IMAGE_OBJECT: return NLE_RESOURCE_IMAGE;
    default: return -1;
    }
}

QString filePathOf(INLEResource* resource)
{
    const wchar_t* path = nullptr;
    return resource && resource->GetFilePath(&path) == NLE_OK ? stringWithWCharString(path) : QString();
}

// A built-in item's descriptor, or nullptr for any other resource.
std::shared_ptr<const engine::ResourceDescriptor> descriptorOf(INLEResource* resource)
{
    const ComPtr<ILibraryResource> item = ComPtr<INLEResource>(resource).as<ILibraryResource>();
    return item ? item->GetDescriptor() : nullptr;
}

// How a built-in transition renders: a dissolve, or a wipe along its luma map.
NLERenderRecipe transitionRecipe(const engine::TransitionRender& transition)
{
    NLERenderRecipe recipe{NLERenderRecipe::Role::Transition, QStringLiteral("luma"), QString(), {}};
    recipe.properties.insert(QStringLiteral("softness"), transition.softness);
    if (transition.type == engine::TransitionRender::Type::Wipe) {
        recipe.resource = transition.luma;
        recipe.properties.insert(QStringLiteral("invert"), transition.invert);
    }
    return recipe;
}

// What MLT's avformat producer reads for the media file `path`: the file itself, or a DVD
// title set's title files joined into one (MediaFile::inputUrl), so that a title plays whole.
QString avformatResource(const QString& path)
{
    return engine::DvdTitleSets::titleFiles(path).size() > 1 ? QString::fromUtf8(engine::MediaFile::inputUrl(path))
                                                             : path;
}

void makeEndless(Mlt::Producer& producer)
{
    producer.set("length", kEndlessFrames);
    producer.set("out", kEndlessFrames - 1);
}

// What the media list's check says of the file at `path` (MediaProbes: once per process while
// the file does not change).
ResourceServices::MediaCheck checkFile(const QString& path)
{
    // A file the media list would refuse (a playlist, a graph of another program, anything
    // FFmpeg cannot decode) is not handed to MLT either.
    const engine::MediaProbes::Probe probe = engine::MediaProbes::of(path);
    if (probe.result != NLE_OK)
        return {probe.error.isEmpty() ? QStringLiteral("it cannot be read") : probe.error, -1};
    return {QString(), probe.containerDuration, probe.pictureStream, probe.soundStream, probe.exactSeeks};
}

// MLT's length of a media file whose container lasts `duration` microseconds, as its FFmpeg
// reader works it out when it opens the file.
int mediaFrames(int64_t duration, Mlt::Profile& profile)
{
    return static_cast<int>(std::lrint(double(duration) * profile.fps() / AV_TIME_BASE));
}

}  // namespace

ResourceServices::ResourceServices(Mlt::Profile& profile, Pictures pictures) : _profile(profile), _pictures(pictures) {}

ResourceServices::~ResourceServices() = default;

void ResourceServices::beginGraph()
{
    for (auto& [key, decoders] : _decodersOfGraph) {
        for (std::vector<Span>& spans : decoders.spans)
            spans.clear();
        decoders.producers.clear();
    }
    // The next graph looks up about as many files: room for them at once.
    const qsizetype checks = _checksOfGraph.size();
    _checksOfGraph.clear();
    _checksOfGraph.reserve(checks);
    _filesOfGraph.clear();
}

std::size_t ResourceServices::freeDecoder(DecodersOfGraph& decoders, Span span)
{
    if (span.end <= span.start)
        return 0;
    for (std::size_t decoder = 0;; ++decoder) {
        if (decoder == decoders.spans.size())
            decoders.spans.emplace_back();
        std::vector<Span>& spans = decoders.spans[decoder];
        // The spans are apart, so only the last one that starts before this span ends can
        // reach into it.
        const auto after = std::lower_bound(spans.begin(), spans.end(), span.end,
                                            [](const Span& played, int64_t end) { return played.start < end; });
        if (after == spans.begin() || std::prev(after)->end <= span.start) {
            spans.insert(after, span);
            return decoder;
        }
    }
}

std::unique_ptr<Mlt::Producer> ResourceServices::normalised(Mlt::Profile& profile, const char* service,
                                                            const QString& resource, Pictures pictures, Streams streams)
{
    // Never a null argument: MLT would then take the service's name for a file to guess from.
    const QByteArray argument = resource.toUtf8();
    auto producer = std::make_unique<Mlt::Producer>(profile, service, argument.constData());
    if (!producer->is_valid())
        return nullptr;
    QByteArray steps;
    for (const auto& normaliser : kNormalisers) {
        // Pictures a producer does not give need no normalising; its sound is normalised
        // even when it gives none, since MLT then lets the frame's silence through in the
        // producer's own format, which a mix would read as another.
        if (streams == Streams::Sound && normaliser.pictures)
            continue;
        const char* filter = normaliser.service ? normaliser.service : scalerFor(pictures);
        steps += (steps.isEmpty() ? QByteArray() : QByteArray(" ")) + filter;
        if (normaliser.argument)
            steps += QByteArray(":") + normaliser.argument;
    }
    // Made at the first frame: a graph's hundreds of producers would each make eight filters.
    Mlt::Filter normalise(profile, "editor_normalise");
    if (!normalise.is_valid())
        return nullptr;
    normalise.set("filters", steps.constData());
    normalise.set("_loader", 1);  // MLT XML leaves such filters out, as it does the loader's
    producer->attach(normalise);
    return producer;
}

std::shared_ptr<Mlt::Producer> ResourceServices::open(const QString& key, const char* service, const QString& resource,
                                                      Streams streams, const std::function<void(Mlt::Producer&)>& ready)
{
    if (const auto known = _producers.constFind(key); known != _producers.cend())
        return *known;
    std::shared_ptr<Mlt::Producer> producer = normalised(_profile, service, resource, _pictures, streams);
    if (producer) {
        ready(*producer);
        _producers[key] = producer;
    }
    return producer;
}

void ResourceServices::checkAhead(const std::vector<INLEResource*>& resources)
{
    QStringList paths;
    for (INLEResource* resource : resources) {
        if (mediaKindOf(resource) >= 0)
            paths.append(filePathOf(resource));
    }
    engine::MediaProbes::probeAll(paths);
}

ResourceServices::MediaCheck ResourceServices::mediaCheck(const QString& path)
{
    // Looked for once per graph, not once per cut: a missing file may come back by the next.
    if (const auto found = _checksOfGraph.constFind(path); found != _checksOfGraph.cend())
        return *found;
    return *_checksOfGraph.insert(path, checkFile(path));
}

ResourceServices::FileOfGraph& ResourceServices::fileOf(INLEResource* resource)
{
    const auto [found, first] = _filesOfGraph.try_emplace(resource);
    if (first) {
        found->second.resource = ComPtr<INLEResource>(resource);
        found->second.path = filePathOf(resource);
        found->second.check = mediaCheck(found->second.path);
    }
    return found->second;
}

ResourceServices::KeyOfGraph& ResourceServices::keyOf(FileOfGraph& file, Streams streams, double speed)
{
    const auto known = std::find_if(file.keys.begin(), file.keys.end(), [&](const KeyOfGraph& key) {
        return key.streams == streams && key.speed == speed;
    });
    if (known != file.keys.end())
        return *known;
    const QString speedText = speed == 1.0 ? QStringLiteral("1") : QString::number(speed, 'g', 17);
    QString key = QLatin1String("file:") + QString::number(int(streams)) + QLatin1Char(':') + speedText
                  + QLatin1Char(':') + file.path;
    DecodersOfGraph& decoders = _decodersOfGraph[key];
    return file.keys.emplace_back(KeyOfGraph{streams, speed, std::move(key), &decoders});
}

std::shared_ptr<Mlt::Producer> ResourceServices::openMedia(const QString& key, const QString& path, bool warped,
                                                           double speed, const MediaCheck& check, Streams streams,
                                                           const std::function<void(Mlt::Producer&)>& ready)
{
    if (const auto known = _producers.constFind(key); known != _producers.cend())
        return *known;
    const QString resource = avformatResource(path);
    if (warped)
        return open(key, "timewarp", QString::number(speed, 'g', 17) + QLatin1String(":avformat:") + resource, streams,
                    ready);
    // MLT's deferred reader takes a file only, not a title set's joined title files.
    if (check.duration < 0 || resource != path)
        return open(key, "avformat", resource, streams, ready);
    // The length known, MLT opens the file when a frame is first asked of it, not now: a graph
    // of many files is built without decoding any of them. That reader never looks for the
    // file's picture and sound, and would take its first stream for both; in an MPEG program
    // stream of a DVD that is the navigation packets, and the picture would be dropped.
    const int frames = mediaFrames(check.duration, _profile);
    return open(key, "avformat-novalidate", path, streams, [&](Mlt::Producer& producer) {
        producer.set("length", frames);
        producer.set("out", frames - 1);
        producer.set("video_index", check.pictureStream);
        producer.set("audio_index", check.soundStream);
        ready(producer);
    });
}

std::shared_ptr<Mlt::Producer> ResourceServices::producer(INLEResource* resource, Streams streams, double speed,
                                                          Span span)
{
    const int32_t kind = mediaKindOf(resource);
    NLERenderRecipe recipe;
    if (kind < 0) {
        if (!recipeOf(resource, recipe) || recipe.role != NLERenderRecipe::Role::Producer)
            return nullptr;
        QString key = QStringLiteral("recipe:") + recipe.service + QLatin1Char(':') + recipe.resource;
        for (auto it = recipe.properties.begin(); it != recipe.properties.end(); ++it)
            key += QLatin1Char('\n') + it.key() + QLatin1Char('=') + QString::fromUtf8(propertyText(it.value()));
        return open(key, recipe.service.toUtf8().constData(), recipe.resource, Streams::Both, [&](Mlt::Producer& made) {
            makeEndless(made);
            applyProperties(made, recipe.properties);
        });
    }

    FileOfGraph& file = fileOf(resource);
    const QString& path = file.path;
    const bool still = kind == NLE_RESOURCE_IMAGE;
    const bool warped = !still && speed != 1.0;
    // Each file through a service named for its kind (stills through our deferred picture
    // reader, the rest through FFmpeg), never through MLT's loader, which guesses a service
    // from the name.
    const auto ready = [&](Mlt::Producer& made) {
        if (still) {
            makeEndless(made);
            return;
        }
        if (_pictures != Pictures::Exact)
            made.set("noimagecache", 1);  // a player or an export asks each picture once
        made.set("threads", _pictures == Pictures::Export ? kExportDecoderThreads : kDecoderThreads);
        if (file.check.exactSeeks && !warped)  // a speed's reader is MLT's "timewarp"
            made.set(kExactSeeks, 1);
        if (streams == Streams::Picture)
            made.set("audio_index", -1);
        else if (streams == Streams::Sound)
            made.set("video_index", -1);
    };
    QString problem = file.check.problem;
    std::shared_ptr<Mlt::Producer> made;
    if (problem.isEmpty()) {
        const KeyOfGraph& key = keyOf(file, streams, warped ? speed : 1.0);
        DecodersOfGraph& decoders = *key.decoders;
        const std::size_t decoder = still ? 0 : freeDecoder(decoders, span);
        if (decoder >= decoders.producers.size())
            decoders.producers.resize(decoder + 1);
        made = decoders.producers[decoder];
        if (!made && still)
            made = open(key.key, "editor_still", path, streams, ready);
        else if (!made)
            made = openMedia(decoder == 0 ? key.key : key.key + QStringLiteral("#%1").arg(decoder), path, warped, speed,
                             file.check, streams, ready);
        decoders.producers[decoder] = made;
        if (!made)
            problem = QStringLiteral("MLT cannot open it");
    }
    if (!made) {
        if (_missing.insert(path).second)
            qWarning().noquote() << "Cannot open the media file" << path
                                 << "(" + problem + "); it renders as black and silence";
        std::shared_ptr<Mlt::Producer> standIn = normalised(_profile, "color", QString::fromLatin1(kBlack));
        if (standIn)
            makeEndless(*standIn);
        return standIn;
    }
    return made;
}

bool ResourceServices::rendersFixedProducer(INLEResource* resource)
{
    return mediaKindOf(resource) >= 0;
}

bool ResourceServices::rendersFixedTransition(INLEResource* resource)
{
    if (const auto descriptor = descriptorOf(resource); descriptor && descriptor->kind == NLE_RESOURCE_TRANSITION)
        return true;
    NLERenderRecipe recipe;
    return !recipeOf(resource, recipe) || recipe.role != NLERenderRecipe::Role::Transition;
}

bool ResourceServices::rendersFixedFilter(INLEResource* resource)
{
    const auto descriptor = descriptorOf(resource);
    return descriptor && !descriptor->effect.filter.isEmpty();
}

std::unique_ptr<Mlt::Transition> ResourceServices::transition(INLEResource* resource)
{
    NLERenderRecipe recipe;
    if (const auto descriptor = descriptorOf(resource); descriptor && descriptor->kind == NLE_RESOURCE_TRANSITION)
        recipe = transitionRecipe(descriptor->transition);
    else if (!recipeOf(resource, recipe) || recipe.role != NLERenderRecipe::Role::Transition)
        recipe = NLERenderRecipe{NLERenderRecipe::Role::Transition, QStringLiteral("luma"), QString(), {}};
    QString argument = recipe.resource;
    if (argument.startsWith(QLatin1String("wipe:")))
        argument = LumaMaps::path(argument.mid(5));
    const QByteArray argumentText = argument.toUtf8();
    auto made = std::make_unique<Mlt::Transition>(_profile, recipe.service.toUtf8().constData(),
                                                  argument.isEmpty() ? nullptr : argumentText.constData());
    if (!made->is_valid()) {
        qWarning().noquote() << "Unknown transition service" << recipe.service << "; a dissolve stands in";
        made = std::make_unique<Mlt::Transition>(_profile, "luma");
    }
    applyProperties(*made, recipe.properties);
    return made;
}

std::unique_ptr<Mlt::Filter> ResourceServices::filter(INLEResource* resource, const std::vector<double>& values)
{
    NLERenderRecipe recipe;
    if (const auto descriptor = descriptorOf(resource); descriptor && !descriptor->effect.filter.isEmpty()) {
        recipe = NLERenderRecipe{NLERenderRecipe::Role::Filter, descriptor->effect.filter, QString(), {}};
        for (const auto& [property, value] : descriptor->effect.propertiesFor(values))
            recipe.properties.insert(property, value);
    } else if (!recipeOf(resource, recipe) || recipe.role != NLERenderRecipe::Role::Filter) {
        return nullptr;
    }
    const QByteArray argument = recipe.resource.toUtf8();
    auto made = std::make_unique<Mlt::Filter>(_profile, recipe.service.toUtf8().constData(),
                                              argument.isEmpty() ? nullptr : argument.constData());
    if (!made->is_valid()) {
        qWarning().noquote() << "Unknown effect service" << recipe.service;
        return nullptr;
    }
    applyProperties(*made, recipe.properties);
    return made;
}

}  // namespace render
