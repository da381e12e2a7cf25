// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "EngineTestSupport.h"

#include "engine/EngineFactories.h"
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/INLEService.h"
#include "engine/library/MediaFileManager.h"
#include "engine/program/MediaResource.h"
#include "engine/com/WideString.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "model/resources/CommonResource.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Prepares the project that model tests run in and makes the clips, tracks and resources they
// need. The timeline and the undo manager are shared by the whole program, so SetUp resets them
// before each test and TearDown removes the undo manager. Clips are built in layers: media() makes
// a resource, engineClip() an engine clip over it, makeClip() the model wrapper, and place() puts
// that on its track. LibraryFixture adds a resource library once the fresh project exists.
void TimelineFixture::SetUp()
{
    // Nothing of an earlier test in the same program stays: its resource library, and the
    // preview size a preview it showed set, go back to how the program starts.
    timeline().releaseObjects();
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;
    timeline().initService();
    // This switch and the next outlive a test, so each start puts both back to off.
    g_disableAutoAjustPIPTrack = false;
    timeline().setDisabledSortVideoTracks(false);
    g_CommonUndoManager = new TQCustomUndoManager;
}

void TimelineFixture::TearDown()
{
    // The pointer is cleared after the delete so that no later code reaches the old manager;
    // undoManager() may be used only between SetUp and TearDown.
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
}

ComPtr<INLEResource> TimelineFixture::media(int32_t kind, int64_t duration, const QString& name,
                                            const QImage& thumbnail)
{
    engine::MediaResource::Description description;
    description.kind = kind;
    description.name = name;
    // The path is made up and no file has to exist there: the description itself supplies the
    // duration.
    description.path = QStringLiteral("/media/") + name;
    description.duration = duration;
    auto resource = makeCom<engine::MediaResource>(description);
    if (!thumbnail.isNull())
        resource->setThumbnail(thumbnail);
    return ComPtr<INLEResource>(resource);
}

ComPtr<IClip> TimelineFixture::engineClip(int32_t kind, int64_t length)
{
    const bool sound = kind == NLE_CLIP_AUDIO;
    // Only these kinds take their length from a resource. Images, picture-in-picture images,
    // effects, titles and transitions are created without one.
    const bool mediaKind = sound || kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_PIP_VIDEO;
    const ComPtr<INLEResource> resource =
        mediaKind ? media(sound ? NLE_RESOURCE_AUDIO : NLE_RESOURCE_VIDEO, length) : ComPtr<INLEResource>();
    ComPtr<IClip> clip;
    timeline().service()->CreateClip({kind, resource.get()}, clip.put());
    // With no resource there is no duration to take over, so the source end sets the length: a
    // title of 2000 ms gets source end 2000.
    if (!mediaKind)
        clip->SetSourceEnd(length);
    return clip;
}

std::shared_ptr<CommonClip> TimelineFixture::makeClip(ClipType clipType, int64_t length)
{
    std::shared_ptr<CommonClip> clip;
    switch (clipType) {
    case ClipType::Video: {
        // The sound is made first because the VideoClip constructor takes it. Its type is set
        // here, since the setClipType at the end reaches only the picture.
        auto sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, length).get());
        sound->setClipType(ClipType::Audio);
        clip = std::make_shared<VideoClip>(engineClip(NLE_CLIP_VIDEO, length).get(), sound);
        break;
    }
    case ClipType::Image: clip = VideoClip::clipWithPointer(engineClip(NLE_CLIP_IMAGE, length).get()); break;
    // The three sound types share one engine kind; only the setClipType below tells them apart.
    case ClipType::Audio:
    case ClipType::Record:
    case ClipType::Music: clip = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, length).get()); break;
    case ClipType::Effect: clip = EffectClip::clipWithPointer(engineClip(NLE_CLIP_EFFECT, length).get()); break;
    case ClipType::Title: clip = TitleClip::clipWithPointer(engineClip(NLE_CLIP_TITLE, length).get()); break;
    case ClipType::PIPVideo: clip = PIPClip::clipWithPointer(engineClip(NLE_CLIP_PIP_VIDEO, length).get()); break;
    case ClipType::PIPImage: clip = PIPClip::clipWithPointer(engineClip(NLE_CLIP_PIP_IMAGE, length).get()); break;
    // A value outside the nine clip types gives null, which place() does not expect.
    default: return nullptr;
    }
    clip->setClipType(clipType);
    return clip;
}

std::shared_ptr<CommonTrack> TimelineFixture::trackFor(ClipType clipType)
{
    // No index is passed, so this is the first track of its type.
    return track(CommonTrack::trackTypeOfClipType(clipType));
}

void TimelineFixture::giveTransition(VideoClip& clip, int64_t length)
{
    // The transition is set directly on the clip, and the main track is sorted afterwards so that
    // its layout takes the transition into account. The clip should already be on that track.
    clip.setTransitionClip(engineClip(NLE_CLIP_TRANSITION, length).get());
    timeline().sortVideoTrackClips();
}

std::shared_ptr<CommonResource> TimelineFixture::transitionResource(const QString& name)
{
    // The description is filled by position, so the values must follow the order of its fields. A
    // transition named "Fade" also carries the string "transition.Fade".
    return CommonResource::resourceWithPointer(
        makeCom<engine::MediaResource>(engine::MediaResource::Description{NLE_RESOURCE_TRANSITION, name, QString(),
                                                                          QStringLiteral("transition.") + name, 0})
            .get());
}

std::shared_ptr<CommonClip> TimelineFixture::place(ClipType clipType, int64_t length, int64_t position)
{
    std::shared_ptr<CommonClip> clip = makeClip(clipType, length);
    // A function that returns a value cannot use ASSERT, so a refused clip fails the test but is
    // still returned.
    EXPECT_TRUE(trackFor(clipType)->addClip(clip, position));
    return clip;
}

std::shared_ptr<VideoClip> TimelineFixture::placeMediaFile(const QString& path, int64_t duration, int64_t position)
{
    const ComPtr<INLEResource> resource =
        enginetest::makeResource(NLE_RESOURCE_VIDEO, path, duration, QFileInfo(path).baseName());
    ComPtr<IClip> picture, sound;
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
    timeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, sound.put());
    auto audio = AudioClip::clipWithPointer(sound.get());
    audio->setClipType(ClipType::Audio);
    auto clip = std::make_shared<VideoClip>(picture.get(), audio);
    clip->setClipType(ClipType::Video);
    // Goes through the timeline's addClip, while place() calls the one of the track.
    EXPECT_TRUE(timeline().addClip(clip, track(TrackType::Video), position));
    return clip;
}

std::shared_ptr<VideoClip> probedMainTrackClip(const QString& path, ClipType clipType, int64_t position)
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    ComPtr<INLEResource> probed;
    // The manager exists for this one call; only the probed resource is kept.
    if (makeCom<engine::MediaFileManager>(false)->CreateResource(getWCharString(path).c_str(), probed.put()) != NLE_OK)
        return nullptr;
    ComPtr<IClip> picture;
    timeline.service()->CreateClip({clipType == ClipType::Image ? NLE_CLIP_IMAGE : NLE_CLIP_VIDEO, probed.get()},
                                   picture.put());
    if (!picture)
        return nullptr;
    // A still picture has no running time of its own, so it is given 2000 ms.
    if (clipType == ClipType::Image)
        picture->SetSourceEnd(2000);
    // Only the picture is wrapped: unlike placeMediaFile(), no sound clip is made, even for a
    // video.
    auto clip = VideoClip::clipWithPointer(picture.get());
    clip->setClipType(clipType);
    return timeline.CommonTrackByType({TrackType::Video, 0})->addClip(clip, position) ? clip : nullptr;
}

// The end is position plus duration, so a 1000 ms clip at 4000 reads "4000-5000" and gaps between
// clips show. An empty track gives an empty string.
std::string TimelineFixture::spans(const CommonTrack& track)
{
    QStringList result;
    for (const std::shared_ptr<CommonClip>& clip : track.getAllClips())
        result.append(QStringLiteral("%1-%2").arg(clip->position()).arg(clip->position() + clip->duration()));
    return result.join(QLatin1Char(' ')).toStdString();
}

void TimelineFixture::expectConsistent(ModelConsistency::PIPListRule rule)
{
    const QStringList problems = ModelConsistency::problems(timeline(), rule);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

int64_t TimelineFixture::enginePosition(ITrack* track, IClip* clip)
{
    int64_t position = -1;
    // The returned code decides, not the value, so whatever a failed call leaves in `position` is
    // not passed on.
    if (track->GetClipPosition(clip, &position) != NLE_OK)
        return -1;
    return position;
}

std::vector<std::pair<int32_t, int32_t>> TimelineFixture::engineTracks(ITrackGroup* group)
{
    std::vector<std::pair<int32_t, int32_t>> result;
    int32_t count = 0;
    group->GetTrackCount(&count);
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<ITrack> track;
        group->GetTrack(i, track.put());
        int32_t kind = 0, level = 0;
        track->GetKind(&kind);
        track->GetLevel(&level);
        result.emplace_back(kind, level);
    }
    return result;
}

void LibraryFixture::SetUp()
{
    // The base comes first because the library is started on the project it creates.
    TimelineFixture::SetUp();
    startResourceLibrary();
}

void LibraryFixture::startResourceLibrary()
{
    timeline().setCurProjectType(0);
    // The saved media list has to go before the library starts, or resources an earlier test added
    // could come back.
    QFile::remove(ApplicationSupportFolder() + QStringLiteral("/AVFileResource.xml"));
    // The factory must be in place before initNLEResourceLib(), which makes the library through
    // it.
    CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    timeline().initNLEResourceLib();
    // A fatal failure during SetUp keeps the test body from running; without a library, later
    // lookups would have nothing to work on.
    ASSERT_TRUE(timeline().resource());
}

ComPtr<INLEResourceLib> LibraryFixture::libraryInstalledAt(const QString& builtIn)
{
    ComPtr<INLEResourceLib> library;
    EXPECT_EQ(CreateNLEResourceLibInstance(library.put()), NLE_OK);
    // The order matters: the built-in folder is set and the support folder created before
    // Initialize() reads them, and only an initialised library becomes the resolver.
    EXPECT_EQ(library->SetBuiltInFolder(getWCharString(builtIn).c_str()), NLE_OK);
    EXPECT_TRUE(QDir().mkpath(ApplicationSupportFolder()));
    EXPECT_EQ(library->Initialize(getWCharString(ApplicationSupportFolder()).c_str()), NLE_OK);
    EXPECT_EQ(timeline().service()->SetResourceResolver(library.as<INLEResourceResolver>().get()), NLE_OK);
    return library;
}

std::shared_ptr<CommonResource> LibraryFixture::pipObjectNamed(INLEResourceLib* library, const QString& name)
{
    int32_t count = 0;
    library->GetManagerCount(&count);
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<INLEResourceMgr> manager;
        int32_t pip = 0;
        library->GetManager(i, manager.put());
        const auto files = manager.as<IAVFileResourceMgr>();
        // Managers without the file interface give null and are skipped, as are those whose flag
        // is not 1. Only the remaining ones are searched, and the first object with the name wins.
        if (!files || files->GetPIPFlag(&pip) != NLE_OK || pip != 1)
            continue;
        int32_t objects = 0;
        manager->GetResourceCount(&objects);
        for (int32_t j = 0; j < objects; ++j) {
            ComPtr<INLEResource> object;
            manager->GetResource(j, object.put());
            const auto resource = CommonResource::resourceWithPointer(object.get());
            if (resource->name() == name)
                return resource;
        }
    }
    return nullptr;
}

void LibraryFixture::TearDown()
{
    // A test may have changed the project type or the library factory. Both outlive it, so they
    // are put back before the base removes the undo manager.
    timeline().setCurProjectType(0);
    CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    TimelineFixture::TearDown();
}

std::shared_ptr<CommonResource> LibraryFixture::resourceNamed(ResourceType type, const QString& name)
{
    // Names need not be unique: the first resource in list order is returned.
    for (const std::shared_ptr<CommonResource>& resource : timeline().allResourcesByType(type)) {
        if (resource->name() == name)
            return resource;
    }
    return nullptr;
}

std::shared_ptr<CommonResource> LibraryFixture::mediaResource(const QString& path)
{
    const ComPtr<INLEResourceMgr> manager = timeline().getResourceMgrByType(ResourceType::Video);
    ComPtr<INLEResource> resource;
    // The manager itself may be null, when no library is running, so it is tested before the call.
    if (!manager || manager->CreateResource(getWCharString(path).c_str(), resource.put()) != NLE_OK)
        return nullptr;
    return CommonResource::resourceWithPointer(resource.get());
}
