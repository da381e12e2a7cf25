// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/ResourceClips.h"

#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/com/WideString.h"
#include "model/clips/AudioClip.h"
#include "model/project/CommonTimeline.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"

#include <QFileInfo>

namespace {

// The thumbnail size of a new picture-in-picture clip.
constexpr int32_t kPIPThumbnailWidth = 64;
constexpr int32_t kPIPThumbnailHeight = 48;

// A new engine clip of `kind` over the resource; free-length kinds get `length`.
ComPtr<IClip> engineClip(int32_t kind, const CommonResource& resource, int64_t length = 0)
{
    ComPtr<IClip> clip;
    INLEService* service = CommonTimeline::defaultCommonTimeline().service();
    if (!service || service->CreateClip({kind, resource.resource()}, clip.put()) != NLE_OK || !clip)
        return nullptr;
    if (length > 0 && clip->SetSourceEnd(length) != NLE_OK)
        return nullptr;
    return clip;
}

// A wrapper of class T around a new engine clip, with its clip type; nullptr when the engine
// made none.
template <class T>
std::shared_ptr<T> makeClip(int32_t kind, const CommonResource& resource, ClipType clipType, int64_t length = 0)
{
    std::shared_ptr<T> clip = T::clipWithPointer(engineClip(kind, resource, length).get());
    if (clip)
        clip->setClipType(clipType);
    return clip;
}

// The media file an intro or credit plays behind its title, or empty.
QString backgroundOf(const CommonResource& resource)
{
    const auto caption = ComPtr<INLEResource>(resource.resource()).as<ICaptionResource>();
    const wchar_t* path = nullptr;
    return caption && caption->GetBackgroundMediaPath(&path) == NLE_OK ? stringWithWCharString(path) : QString();
}

ClipList listOf(const std::shared_ptr<CommonClip>& clip)
{
    return clip ? ClipList{clip} : ClipList{};
}

}  // namespace

ClipList ResourceClips::createClipsByResource(const std::shared_ptr<CommonResource>& resource, TrackType trackType)
{
    if (!resource || !resource->resource())
        return {};
    switch (resource->type()) {
    case ResourceType::Video:
        return trackType == TrackType::Video ? listOf(createVideoClipsByMediaFileResource(resource))
                                             : listOf(createPIPClipByMediaFileResource(resource));
    case ResourceType::Sound: return listOf(makeClip<AudioClip>(NLE_CLIP_AUDIO, *resource, ClipType::Audio));
    case ResourceType::Voice: return listOf(makeClip<AudioClip>(NLE_CLIP_AUDIO, *resource, ClipType::Record));
    case ResourceType::Audio: return listOf(makeClip<AudioClip>(NLE_CLIP_AUDIO, *resource, ClipType::Music));
    case ResourceType::Image:
        return trackType == TrackType::PIP
                   ? listOf(createPIPClipByMediaFileResource(resource))
                   : listOf(makeClip<VideoClip>(NLE_CLIP_IMAGE, *resource, ClipType::Image, kFreeClipLength));
    case ResourceType::Title:
        return listOf(makeClip<TitleClip>(NLE_CLIP_TITLE, *resource, ClipType::Title, kFreeClipLength));
    case ResourceType::Effect:
        return listOf(makeClip<EffectClip>(NLE_CLIP_EFFECT, *resource, ClipType::Effect, kFreeClipLength));
    case ResourceType::IntroCredit: return createClipsByIntroCreditResource(resource);
    case ResourceType::PIPObject: return listOf(createPIPClipByMediaFileResource(resource));
    default: return {};
    }
}

std::shared_ptr<VideoClip> ResourceClips::createVideoClipsByMediaFileResource(
    const std::shared_ptr<CommonResource>& resource)
{
    if (!resource)
        return nullptr;
    std::shared_ptr<VideoClip> video = makeClip<VideoClip>(NLE_CLIP_VIDEO, *resource, ClipType::Video);
    if (video)
        video->setAudioClip(makeClip<AudioClip>(NLE_CLIP_AUDIO, *resource, ClipType::Audio));
    return video;
}

std::shared_ptr<PIPClip> ResourceClips::createPIPClipByMediaFileResource(
    const std::shared_ptr<CommonResource>& resource)
{
    if (!resource)
        return nullptr;
    std::shared_ptr<PIPClip> clip;
    switch (resource->engineKind()) {
    case NLE_RESOURCE_VIDEO:
    case NLE_RESOURCE_PIP_OBJECT: clip = makeClip<PIPClip>(NLE_CLIP_PIP_VIDEO, *resource, ClipType::PIPVideo); break;
    case NLE_RESOURCE_IMAGE:
    case NLE_RESOURCE_PIP_IMAGE_OBJECT:
        clip = makeClip<PIPClip>(NLE_CLIP_PIP_IMAGE, *resource, ClipType::PIPImage, kFreeClipLength);
        break;
    default: return nullptr;
    }
    if (!clip)
        return nullptr;
    clip->clipPointerValue()->SetThumbnailSize(kPIPThumbnailWidth, kPIPThumbnailHeight);
    clip->keepScaleWithTrackSize(QSizeF(g_PreviewVideoWidth, g_PreviewVideoHeight));
    return clip;
}

ClipList ResourceClips::createClipsByIntroCreditResource(const std::shared_ptr<CommonResource>& resource)
{
    if (!resource)
        return {};
    ClipList clips;
    if (const QString background = backgroundOf(*resource); !background.isEmpty())
        clips = createClipsByResource(CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(background),
                                      TrackType::Video);
    if (const std::shared_ptr<TitleClip> title =
            makeClip<TitleClip>(NLE_CLIP_TITLE, *resource, ClipType::Title, kFreeClipLength)) {
        if (const auto titles = ComPtr<IClip>(title->clipPointerValue()).as<ICaptionResource>())
            titles->SetTitleMode(0);
        clips.append(title);
    }
    return clips;
}

bool ResourceClips::isCoversAudioFile(const QString& path)
{
    static const QStringList extensions = {QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("wma")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}
