// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/ClipFilters.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipSettings.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MotionPath.h"
#include "engine/render/FrameTime.h"

#include <mlt++/Mlt.h>

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace render::ClipFilters {
namespace {

using engine::ClipSettings::Picture;
using engine::ClipSettings::Sound;

// Motion keyframes: one a frame for clips up to this many frames, as many spread evenly
// (MLT draws straight lines between them) for longer ones.
constexpr int64_t kMaxMotionKeyframes = 250;

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 10);
}

void setNumber(Mlt::Properties& properties, const char* name, double value)
{
    properties.set(name, number(value).constData());
}

bool addColour(Mlt::Profile& profile, Mlt::Producer& cut, const Picture& picture, int64_t first, int64_t last)
{
    bool added = false;
    if (picture.brightness != 0 || picture.contrast != 0 || picture.saturation != 0) {
        Mlt::Filter eq(profile, "avfilter.eq");
        setNumber(eq, "av.brightness", picture.brightness / 200.0);
        setNumber(eq, "av.contrast", 1.0 + picture.contrast / 100.0);
        setNumber(eq, "av.saturation", 1.0 + picture.saturation / 100.0);
        attach(cut, eq, first, last);
        added = true;
    }
    if (picture.hue != 0) {
        Mlt::Filter hue(profile, "avfilter.hue");
        setNumber(hue, "av.h", picture.hue);
        attach(cut, hue, first, last);
        added = true;
    }
    return added;
}

// The picture filter's placement over a clip's frames, as keyframes of each of its properties.
struct MotionKeyframes {
    QByteArray x, y, width, height, angle;
};

MotionKeyframes keyframesOf(const std::vector<NLEMotionSegment>& segments, int64_t frames)
{
    const int64_t count = std::min(frames, kMaxMotionKeyframes);
    MotionKeyframes keyframes;
    for (int64_t key = 0; key < count; ++key) {
        const int64_t frame = count > 1 ? key * (frames - 1) / (count - 1) : 0;
        NLEPointF centre{};
        NLESizeF size{};
        double turn = 0;
        engine::MotionPath::stateAt(segments, {.index = frame, .count = frames}, &centre, &size, &turn);
        const QByteArray at = QByteArray::number(frame) + '=';
        const QByteArray separator = key > 0 ? ";" : "";
        keyframes.x += separator + at + number(centre.x);
        keyframes.y += separator + at + number(centre.y);
        keyframes.width += separator + at + number(size.width);
        keyframes.height += separator + at + number(size.height);
        keyframes.angle += separator + at + number(turn);
    }
    return keyframes;
}

// The keyframes of a motion over `frames` frames. A project's clips share a few library
// motions and lengths: what was worked out for one serves the next (writing out a thousand
// numbers for each clip was a sixth of building the graph of a large project).
MotionKeyframes motionKeyframes(const std::vector<NLEMotionSegment>& segments, int64_t frames)
{
    constexpr std::size_t kKept = 128;  // each at most 250 keyframes of five properties
    static std::mutex mutex;
    static std::map<QByteArray, MotionKeyframes> kept;
    QByteArray key(reinterpret_cast<const char*>(segments.data()),
                   qsizetype(segments.size() * sizeof(NLEMotionSegment)));
    key.append(reinterpret_cast<const char*>(&frames), sizeof frames);
    {
        std::lock_guard guard(mutex);
        if (const auto found = kept.find(key); found != kept.end())
            return found->second;
    }
    MotionKeyframes made = keyframesOf(segments, frames);
    std::lock_guard guard(mutex);
    if (kept.size() >= kKept)
        kept.clear();
    kept.emplace(std::move(key), made);
    return made;
}

// The motion as keyframes of the picture filter's placement over `frames` frames.
void setMotion(Mlt::Filter& filter, const std::vector<NLEMotionSegment>& segments, int64_t frames)
{
    const MotionKeyframes keyframes = motionKeyframes(segments, frames);
    filter.set("x", keyframes.x.constData());
    filter.set("y", keyframes.y.constData());
    filter.set("width", keyframes.width.constData());
    filter.set("height", keyframes.height.constData());
    filter.set("angle", keyframes.angle.constData());
}

using Properties = std::vector<std::pair<const char*, QByteArray>>;

// A main-track clip's power tools as properties of its picture filter (see
// services/PowerTools.h); empty when all of them are off. Drift is not drawn.
Properties powerTools(const QVariantMap& settings)
{
    Properties properties;
    const engine::ClipSettings::TiltShift tiltShift = engine::ClipSettings::tiltShiftOf(settings);
    if (tiltShift.enabled) {
        const tagTiltShiftStruct& band = tiltShift.band;
        properties.emplace_back("tilt_shift", QByteArray::number(band.centerX) + ' ' + QByteArray::number(band.centerY)
                                                  + ' ' + QByteArray::number(band.distance) + ' '
                                                  + QByteArray::number(band.angle));
    }
    const NLEStaticMosaic mosaic = engine::ClipSettings::staticMosaicOf(settings);
    QByteArrayList areas;
    for (const NLEMosaicArea& area : mosaic.areas) {
        if (mosaic.enabled && area.inUse)
            areas << number(area.centerX) + ' ' + number(area.centerY) + ' ' + number(area.width) + ' '
                         + number(area.height) + ' ' + QByteArray::number(area.blockSize);
    }
    if (!areas.isEmpty())
        properties.emplace_back("mosaic", areas.join(';'));
    const engine::ClipSettings::FaceOff faceOff = engine::ClipSettings::faceOffOf(settings);
    if (faceOff.style != engine::ClipSettings::kFaceOffNone) {
        properties.emplace_back("face_off", QByteArray::number(faceOff.style));
        properties.emplace_back("face_block", QByteArray::number(faceOff.blockSize));
        if (faceOff.style == engine::ClipSettings::kFaceOffPicture)
            properties.emplace_back("face_picture", faceOff.imagePath.toUtf8());
    }
    return properties;
}

bool addPicture(Mlt::Profile& profile, Mlt::Producer& cut, const ClipSnapshot& clip, int64_t first, int64_t last)
{
    // An overlay's picture is laid over others: what a turn uncovers stays see-through.
    const bool overlay = engine::Clip::isPipKind(clip.data.kind);
    const Picture picture = engine::ClipSettings::pictureOf(clip.data.settings);
    bool added = addColour(profile, cut, picture, first, last);
    const std::vector<NLEMotionSegment> motion = clip.data.kind == NLE_CLIP_IMAGE
                                                     ? engine::ClipSettings::motionOf(clip.data.settings)
                                                     : std::vector<NLEMotionSegment>();
    // A stored half turn is carried by the mirror flags (toggled by 3 against a quarter turn).
    const int turn = picture.rotation == 180 ? 0 : picture.rotation / 90;
    const Properties tools = overlay ? Properties() : powerTools(clip.data.settings);
    if (!picture.hasCrop() && turn == 0 && picture.mirror == 0 && motion.empty() && tools.empty())
        return added;

    Mlt::Filter look(profile, "editor_picture");
    if (picture.hasCrop()) {
        look.set("crop_left", picture.crop.left);
        look.set("crop_top", picture.crop.top);
        look.set("crop_right", picture.crop.right);
        look.set("crop_bottom", picture.crop.bottom);
    }
    look.set("turn", turn);
    look.set("mirror", picture.mirror);
    look.set("transparent", overlay ? 1 : 0);
    if (!motion.empty())
        setMotion(look, motion, last - first + 1);
    for (const auto& [name, value] : tools)
        look.set(name, value.constData());
    attach(cut, look, first, last);
    return true;
}

bool addSound(Mlt::Profile& profile, Mlt::Producer& cut, const ClipSnapshot& clip, int64_t first, int64_t last)
{
    const Sound sound = engine::ClipSettings::soundOf(clip.data.settings);
    bool added = false;
    if (sound.volume != engine::ClipSettings::kNormalVolume || sound.fadeIn > 0 || sound.fadeOut > 0) {
        Mlt::Filter level(profile, "editor_sound");
        setNumber(level, "gain", sound.volume / double(engine::ClipSettings::kNormalVolume));
        setNumber(level, "fade_in", double(sound.fadeIn) / kFrameMilliseconds);
        setNumber(level, "fade_out", double(sound.fadeOut) / kFrameMilliseconds);
        attach(cut, level, first, last);
        added = true;
    }
    // The speed moved the pitch by its factor; the pitch setting moves it by semitones.
    const double scale = std::exp2(sound.pitch / 12.0) / speedOf(clip);
    if (std::abs(scale - 1.0) > 1e-6) {
        Mlt::Filter pitch(profile, "rbpitch");
        setNumber(pitch, "pitchscale", scale);
        attach(cut, pitch, first, last);
        added = true;
    }
    return added;
}

}  // namespace

// MLT announces a filter attached to a cut as a change of the cut's parent, and every playlist
// holding a cut of that parent then recounts its entries, and the playlists holding those
// theirs: with one media file behind thousands of cuts each attach would walk the whole
// graph. An attach changes no entry's length, so the parent keeps quiet meanwhile.
void attach(Mlt::Producer& cut, Mlt::Filter& filter, int64_t first, int64_t last)
{
    mlt_producer parent = mlt_producer_cut_parent(cut.get_producer());
    mlt_events_block(MLT_PRODUCER_PROPERTIES(parent), parent);
    cut.attach(filter);
    filter.set_in_and_out(static_cast<int>(first), static_cast<int>(last));
    mlt_events_unblock(MLT_PRODUCER_PROPERTIES(parent), parent);
}

double speedOf(const ClipSnapshot& clip)
{
    return engine::Clip::isMediaKind(clip.data.kind) && clip.data.speed > 0 ? clip.data.speed : 1.0;
}

std::unique_ptr<Mlt::Producer> withFilters(Mlt::Profile& profile, std::unique_ptr<Mlt::Producer> cut,
                                           const ClipSnapshot& clip, int64_t first, bool picture, bool sound,
                                           bool mixed)
{
    const int64_t last = cut->get_out();
    const int32_t kind = clip.data.kind;
    const bool ownPicture = kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_IMAGE || engine::Clip::isPipKind(kind);
    bool added = picture && ownPicture && addPicture(profile, *cut, clip, first, last);
    added = (sound && addSound(profile, *cut, clip, first, last)) || added;
    if (!added || !mixed || cut->get_playtime() <= 0)
        return cut;
    Mlt::Playlist holder(profile);
    holder.append(*cut);
    return std::unique_ptr<Mlt::Producer>(holder.cut(0, cut->get_playtime() - 1));
}

std::unique_ptr<Mlt::Filter> crossfade(Mlt::Profile& profile, int64_t frames, bool fadingIn)
{
    auto fade = std::make_unique<Mlt::Filter>(profile, "editor_sound");
    setNumber(*fade, fadingIn ? "fade_in" : "fade_out", double(frames));
    return fade;
}

}  // namespace render::ClipFilters
