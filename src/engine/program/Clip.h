// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/Bitmap.h"
#include "engine/program/ClipData.h"
#include "engine/com/ComBase.h"
#include "engine/interfaces/IClip.h"

#include <memory>
#include <vector>

namespace engine {

class EngineContext;
class Track;

// The engine's clip. Every method takes the program lock of its context.
class Clip final : public ComBase<IClip> {
public:
    Clip(std::shared_ptr<EngineContext> context, ClipData data);

    // A new clip of `kind` over `resource`, with the default range of that kind: media clips
    // (video, audio, picture-in-picture video) show the whole resource, transitions last
    // 4000 ms and the other kinds 5000 ms, out of a possible ten hours.
    static ComPtr<Clip> create(std::shared_ptr<EngineContext> context, int32_t kind, ComPtr<INLEResource> resource);
    static bool isValidKind(int32_t kind);
    // True for the kinds that show a stretch of a media file.
    static bool isMediaKind(int32_t kind);
    // True for picture-in-picture clips, which also answer ISubPicResource (their look).
    static bool isPipKind(int32_t kind);

    const std::shared_ptr<EngineContext>& context() const { return _context; }
    ClipData data() const;
    int64_t duration() const;

    bool setSpeed(double speed);
    QVariant setting(const QString& key) const;
    // Refuses (false) values that cannot be saved (see SettingValue).
    bool setSetting(const QString& key, const QVariant& value);
    // The same, except that a value equal to `neutral` removes the key: a clip keeps only
    // what differs from a fresh clip, so a setting set back leaves the project as it was.
    bool setSetting(const QString& key, const QVariant& value, const QVariant& neutral);
    void removeSetting(const QString& key);
    // Puts `resource` in place of `old` when the clip still uses `old`; nothing else of the
    // clip changes, and the revision does not move (the caller moves it once). False when
    // the clip uses another resource by now.
    bool replaceResource(INLEResource* old, ComPtr<INLEResource> resource);
    // A track holding the clip hears of its every change from placedOn() to takenOff()
    // (Track::clipChanged). Called by the track under the program lock.
    void placedOn(Track* track);
    void takenOff(Track* track);

    int32_t GetKind(int32_t* kind) override;
    int32_t SetSourceStart(int64_t start) override;
    int32_t GetSourceStart(int64_t* start) override;
    int32_t SetSourceEnd(int64_t end) override;
    int32_t GetSourceEnd(int64_t* end) override;
    int32_t GetOriginalDuration(int64_t* duration) override;
    int64_t GetDuration() override;
    int32_t SetThumbnailSize(int32_t width, int32_t height) override;
    int32_t GetThumbnail(const BitmapInfoHeader** header, const uint8_t** bits) override;
    int32_t Clone(IClip** clone) override;
    int32_t GetResource(INLEResource** resource) override;
    int32_t GetContentRevision(uint64_t* revision) override;

protected:
    // IMediaStream (a stream of this clip alone) and, by kind, the objects that keep the
    // clip's settings: IVideoClipProcessor (video, image and picture-in-picture clips),
    // IAudioClipProcessor (audio and picture-in-picture video clips), IImageClipProcessor
    // (image clips), IEffectResource (effect clips over an effect: the clip's own values) and
    // ICaptionResource (title clips: their own titles, ClipCaption) and ISubPicResource
    // (picture-in-picture clips: their own placement, motion, mask and look, ClipOverlay).
    void* queryTearOff(const GUID& iid) override;

private:
    // Moves the clip's content revision, the context's and that of every track holding the
    // clip.
    void changed();
    int32_t setTime(int64_t ClipData::*field, int64_t value);
    template <class T>
    int32_t read(T ClipData::*field, T* out) const;

    const std::shared_ptr<EngineContext> _context;
    ClipData _data;
    Bitmap _thumbnail;            // the last one handed out
    std::vector<Track*> _tracks;  // the tracks holding the clip
    uint64_t _contentRevision = 0;
};

}  // namespace engine
