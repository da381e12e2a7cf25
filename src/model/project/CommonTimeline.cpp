// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/CommonTimeline.h"

#include "engine/EngineFactories.h"
#include "engine/program/EventWapper.h"
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/ISubPicResourceMgr.h"
#include "engine/library/ResourceDescriptor.h"
#include "engine/library/ResourceText.h"
#include "engine/media/MediaThumbnails.h"
#include "engine/com/WideString.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/ClipPlacement.h"
#include "model/import/DvdMedia.h"
#include "model/core/FileHelpers.h"
#include "model/import/FileImport.h"
#include "model/project/FocusClipEdits.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/core/StreamKind.h"
#include "model/import/ImportPlacement.h"
#include "model/import/MediaProtection.h"
#include "model/project/LayoutUndoFrame.h"
#include "model/core/MultiMediaSetup.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectUpgrade.h"
#include "model/import/ResourceClips.h"
#include "model/clips/VideoClip.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

// Keeps the project's track objects in step with the editing engine. initService() makes the
// service and its program, then initDatasFromNLESevice() finds or makes the engine tracks and
// wraps them; lookup, focus and layout work on these wrappers. The resource library starts
// separately, possibly on another thread, and registerResourceResolver() joins it to the service
// whichever comes first. Inserting, splitting, focus edits, project files and imports go to helper
// objects that work back on this timeline. sortVideoTrackClips() then closes the main track up and
// sends the positions of the other tracks to the engine.
std::atomic<bool> g_disableAutoAjustPIPTrack{false};
std::atomic<bool> g_noteFlushTimelineInterface{true};

namespace {

// Thumbnail size the engine gives the clips of a new track.
constexpr int32_t kTrackThumbnailWidth = 64;
constexpr int32_t kTrackThumbnailHeight = 48;
// Levels of the other tracks the project object looks for.
constexpr int32_t kMainTrackLevel = 0;
constexpr int32_t kEffectTrackLevel = 1;
constexpr int32_t kFirstPIPTrackLevel = 2;
// The linked sound, audio, record and music tracks are all of kind NLE_TRACK_AUDIO, so the level
// alone tells them apart. Two equal levels would make getTrackFromGroup() give one engine track to
// two wrappers.
constexpr int32_t kLinkedSoundLevel = 0;
constexpr int32_t kAudioTrackLevel = 1;
constexpr int32_t kRecordTrackLevel = 2;

// Held while the factory is copied or replaced, not while it runs, so a slow factory does not
// block setResourceLibFactory().
std::mutex g_factoryMutex;
CommonTimeline::ResourceLibFactory g_resourceLibFactory = CreateNLEResourceLibInstance;

int32_t kindOf(ITrack* track)
{
    int32_t kind = -1;
    return track->GetKind(&kind) == NLE_OK ? kind : -1;
}

// A level that cannot be read becomes -1, which none of the levels above uses, so such a track is
// not mistaken for a wanted one.
int32_t levelOf(ITrack* track)
{
    int32_t level = -1;
    return track->GetLevel(&level) == NLE_OK ? level : -1;
}

// The stream's length in milliseconds (0 without a stream or its description).
int64_t streamMilliseconds(IMediaStream* stream)
{
    ComPtr<IStreamInfo> info;
    if (!stream || stream->GetStreamInfo(info.put()) != NLE_OK || !info)
        return 0;
    const double milliseconds = info->GetDuration() * 1000.0;
    // The engine counts in seconds: 2.5 becomes 2500. A length that is infinite or not a number
    // has no meaningful rounding and counts as 0.
    return std::isfinite(milliseconds) ? std::llround(milliseconds) : 0;
}

// The resource library made by the installed factory and initialised, or null with the
// reason appended to `errors`.
ComPtr<INLEResourceLib> startResourceLibrary(QStringList& errors)
{
    CommonTimeline::ResourceLibFactory factory;
    {
        std::lock_guard guard(g_factoryMutex);
        factory = g_resourceLibFactory;
    }
    ComPtr<INLEResourceLib> library;
    if (!factory) {
        errors.append(QStringLiteral("no resource library is installed"));
        return nullptr;
    }
    // A factory that reports success but hands out no library counts as failed too.
    if (const int32_t made = factory(library.put()); made != NLE_OK || !library) {
        errors.append(QStringLiteral("the resource library could not be made (error %1)").arg(made));
        return nullptr;
    }
    // The installed library is read where it is; the support folder holds what the user adds.
    library->SetBuiltInFolder(getWCharString(BuiltInLibraryFolder()).c_str());
    // Made before Initialize() is handed its path, so that a first run does not start the library
    // on a folder that does not exist.
    MakeSureFolderExist(ApplicationSupportFolder());
    if (const int32_t started = library->Initialize(getWCharString(ApplicationSupportFolder()).c_str());
        started != NLE_OK) {
        errors.append(QStringLiteral("the resource library could not start (error %1)").arg(started));
        return nullptr;
    }
    return library;
}

QVariant streamHolder(IMediaStream* stream)
{
    return QVariant::fromValue(ComObject::comObjectWithPointer(stream));
}

// One notice on the main thread for the thumbnails made until it is handled.
void announceArrivedThumbnails()
{
    static std::atomic<bool> waiting{false};
    // exchange() answers the old value: the first caller finds false and posts, and those after it
    // find true and leave. Ten thumbnails made before the main thread gets to the post therefore
    // cause one notice, not ten.
    if (waiting.exchange(true))
        return;
    platform::postToMainThread([] {
        // Cleared before the notice goes out, not after: a thumbnail made while the observers are
        // at work then posts a notice of its own instead of being missed.
        waiting = false;
        platform::NotificationCenter::defaultCenter().postNotificationName(MediaThumbnailsDidArriveNotification);
    });
}

}  // namespace

CommonTimeline& CommonTimeline::defaultCommonTimeline()
{
    // Made at the first call and not deleted, so no destructor of it runs while the program's
    // other static objects are being torn down. releaseObjects() is the way to let the engine
    // objects go.
    static CommonTimeline* const instance = new CommonTimeline;
    return *instance;
}

CommonTimeline::CommonTimeline()
{
    // Set before initService(), so that thumbnails made while the first tracks are read are
    // announced too.
    engine::MediaThumbnails::whenMade(&announceArrivedThumbnails);
    initService();
}

// Starts over with a new service and an empty model, dropping the program and the track objects
// held before. Without a service the track members stay null, which is why the methods below check
// `_service`, `_program` or the track before using them.
void CommonTimeline::initService()
{
    _program.reset();
    clearAllObjects();
    _curProjectType = 0;
    ComPtr<INLEService> service;
    if (CreateServiceInstance(service.put()) != NLE_OK || !service) {
        qWarning("The editing service could not be created; the project stays empty");
        service.reset();
    }
    {
        // initNLEResourceLib() may be storing the library on its own thread at this moment.
        // Because both sides store their pointer and register the resolver under this one lock,
        // the one that comes second sees the other's pointer and joins the two.
        std::lock_guard guard(_librariesMutex);
        _service = service;
        registerResourceResolver();
    }
    if (!_service)
        return;
    _service->GetProgram(_program.put());
    initDatasFromNLESevice();
    // The listener is registered after the tracks have been read, so what the new service reports
    // while they are being made does not reach `callback`.
    const auto sink = ComPtr<EventWapper>::adopt(new EventWapper(&callback));
    _service->RegisterEventListener(sink.get());
}

// Hands out a counted pointer copied under the lock, so a caller can go on using the library even
// when releaseObjects() or a new start replaces the member meanwhile. Null until a start has
// succeeded.
ComPtr<INLEResourceLib> CommonTimeline::resource() const
{
    std::lock_guard guard(_librariesMutex);
    return _resource;
}

ComPtr<IFontLibrary> CommonTimeline::fontLibrary() const
{
    std::lock_guard guard(_librariesMutex);
    return _fontLibrary;
}

// Null without a program, or when the engine does not give the group out, so callers test the
// result.
ComPtr<ITrackGroup> CommonTimeline::trackGroupWithType(TrackGroup group) const
{
    ComPtr<ITrackGroup> found;
    if (!_program)
        return found;
    switch (group) {
    case TrackGroup::Video: _program->GetVideoTrackGroup(found.put()); break;
    case TrackGroup::Audio: _program->GetAudioTrackGroup(found.put()); break;
    }
    return found;
}

// A null group or an unreadable count gives an empty list. A single track that cannot be fetched
// is left out, so a place in this list need not be the engine's own index.
std::vector<ComPtr<ITrack>> CommonTimeline::tracksOfGroup(ITrackGroup* group)
{
    std::vector<ComPtr<ITrack>> tracks;
    int32_t count = 0;
    if (!group || group->GetTrackCount(&count) != NLE_OK)
        return tracks;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<ITrack> track;
        if (group->GetTrack(i, track.put()) == NLE_OK && track)
            tracks.push_back(track);
    }
    return tracks;
}

// Answers the first track that has both the kind and the level, and otherwise makes one and adds
// it to the group. Reading a new, empty program thereby gives it its tracks as well. A track
// already there is found even without a service; only making one needs it.
ComPtr<ITrack> CommonTimeline::getTrackFromGroup(ITrackGroup* group, int32_t kind, int32_t level) const
{
    for (const ComPtr<ITrack>& track : tracksOfGroup(group)) {
        if (kindOf(track.get()) == kind && levelOf(track.get()) == level)
            return track;
    }
    if (!group || !_service)
        return nullptr;
    ComPtr<ITrack> made = createTrack(kind, level);
    // A track that was made but not accepted by the group is let go here. Wrapping it would give
    // the model a track the program does not contain.
    if (!made || group->AddTrack(made.get()) != NLE_OK) {
        qWarning("The editing engine could not make a track of kind %d at level %d", kind, level);
        return nullptr;
    }
    return made;
}

// The new track is in no group yet. getTrackFromGroup() adds its own at once, while one made for
// newPIPTrackAbove() waits for addPIPTrack().
ComPtr<ITrack> CommonTimeline::createTrack(int32_t kind, int32_t level) const
{
    ComPtr<ITrack> track;
    const NLETrackDescriptor descriptor{kind, level, kTrackThumbnailWidth, kTrackThumbnailHeight};
    if (!_service || _service->CreateTrack(descriptor, track.put()) != NLE_OK)
        track.reset();
    return track;
}

// Gives the tracks in the order of the engine's group. When there is none, one is made at level 2,
// so that a new project starts with a picture-in-picture track to drop clips on.
std::vector<ComPtr<ITrack>> CommonTimeline::getPIPTracksFromGroup(ITrackGroup* group) const
{
    std::vector<ComPtr<ITrack>> tracks;
    for (const ComPtr<ITrack>& track : tracksOfGroup(group)) {
        if (kindOf(track.get()) == NLE_TRACK_PIP)
            tracks.push_back(track);
    }
    if (tracks.empty()) {
        if (ComPtr<ITrack> track = getTrackFromGroup(group, NLE_TRACK_PIP, kFirstPIPTrackLevel))
            tracks.push_back(track);
    }
    return tracks;
}

std::shared_ptr<CommonTrack> CommonTimeline::wrapTrack(ITrack* engineTrack, TrackType trackType, ITrack* audioTrack)
{
    std::shared_ptr<CommonTrack> track = CommonTrack::intTrackWithPointer(engineTrack, audioTrack);
    if (track) {
        // The type is set before the clips are read, so the track already knows its kind while its
        // clip objects are made.
        track->setTrackType(trackType);
        track->initClipsFromNLESevice();
    }
    return track;
}

std::shared_ptr<CommonTrack> CommonTimeline::makeTrack(ITrackGroup* group, int32_t kind, int32_t level,
                                                       TrackType trackType, ITrack* audioTrack) const
{
    return wrapTrack(getTrackFromGroup(group, kind, level).get(), trackType, audioTrack);
}

void CommonTimeline::initDatasFromNLESevice()
{
    clearAllObjects();
    const ComPtr<ITrackGroup> video = trackGroupWithType(TrackGroup::Video);
    const ComPtr<ITrackGroup> audio = trackGroupWithType(TrackGroup::Audio);
    if (!video || !audio)
        return;
    // The sound of the main track's clips gets no member of its own: it goes into the main track's
    // object as its second engine track. layMainTrack() and enableSound() reach it from there
    // through audioITrack(), so it has to be found before `_videoTrack` is made.
    const ComPtr<ITrack> linkedSound = getTrackFromGroup(audio.get(), NLE_TRACK_AUDIO, kLinkedSoundLevel);
    _videoTrack = makeTrack(video.get(), NLE_TRACK_VIDEO, kMainTrackLevel, TrackType::Video, linkedSound.get());
    _effectTrack = makeTrack(video.get(), NLE_TRACK_EFFECT, kEffectTrackLevel, TrackType::Effect);
    _titleTrack = makeTrack(video.get(), NLE_TRACK_TITLE, kTitleTrackLevel, TrackType::Title);
    for (const ComPtr<ITrack>& engineTrack : getPIPTracksFromGroup(video.get()))
        _arrPIPTracks.append(wrapTrack(engineTrack.get(), TrackType::PIP));
    _audioTrack = makeTrack(audio.get(), NLE_TRACK_AUDIO, kAudioTrackLevel, TrackType::Audio);
    _recordTrack = makeTrack(audio.get(), NLE_TRACK_AUDIO, kRecordTrackLevel, TrackType::Record);
    _musicTrack = makeTrack(audio.get(), NLE_TRACK_AUDIO, kMusicTrackLevel, TrackType::Music);
}

// Drops the model's track objects, the ones held for cut clips included. The engine's program is
// not touched, so initDatasFromNLESevice() can build the objects again from it.
void CommonTimeline::clearAllObjects()
{
    _videoTrack.reset();
    _effectTrack.reset();
    _arrPIPTracks.clear();
    _titleTrack.reset();
    _audioTrack.reset();
    _recordTrack.reset();
    _musicTrack.reset();
    _arrCutPIPTracks.clear();
}

void CommonTimeline::releaseObjects()
{
    // The import is ended first, since its work goes through the library, the service and the
    // tracks that are dropped below.
    FileImport::shared().stopAndWait();
    {
        std::lock_guard guard(_librariesMutex);
        _resource.reset();
    }
    _program.reset();
    _service.reset();
    clearAllObjects();
}

// Takes effect at the next initNLEResourceLib(); a library already started stays in use.
void CommonTimeline::setResourceLibFactory(ResourceLibFactory factory)
{
    std::lock_guard guard(g_factoryMutex);
    g_resourceLibFactory = std::move(factory);
}

// One failure does not end the start: the fonts are asked for even when the library failed, and
// the reasons are gathered and joined with "; ". The finish notice is posted on success and on
// failure alike, so a listener waiting for it is not left hanging.
void CommonTimeline::initNLEResourceLib()
{
    QStringList errors;
    // An exception that left this method would also leave the thread function of
    // startInitNLEResourceLib(), which ends the program. Caught here, it becomes one more reason
    // in the notice.
    try {
        const ComPtr<INLEResourceLib> library = startResourceLibrary(errors);
        ComPtr<IFontLibrary> fonts;
        if (GetFontLibrary(fonts.put()) != NLE_OK)
            errors.append(QStringLiteral("the font library could not be made"));
        std::lock_guard guard(_librariesMutex);
        // Both members are set once both libraries have been tried, so an exception while making
        // either leaves them as they were. A library that failed without an exception is stored as
        // null, in place of an earlier one.
        _resource = library;
        _fontLibrary = fonts;
        registerResourceResolver();
    } catch (const std::exception& exception) {
        errors.append(QString::fromLocal8Bit(exception.what()));
    }
    ResourceLibraryStarted end{errors.isEmpty(), {}};
    if (!errors.isEmpty()) {
        end.error = errors.join(QStringLiteral("; "));
        WriteLog(QStringLiteral("Resource library start failed: ") + end.error);
    }
    notice::NLEResourceLibInitFinish.postOnMainThread(platform::notificationObject(this), end, false);
}

void CommonTimeline::startInitNLEResourceLib()
{
    QThread* thread = QThread::create([this] { initNLEResourceLib(); });
    // The thread object deletes itself through the event loop of the thread that called this
    // method, so the caller needs a running one. Nothing waits for the start to end, so the
    // timeline has to outlive it, as the instance of defaultCommonTimeline() does.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Fractions are cut off, not rounded: a width of 1279.9 becomes 1279. Without a program the size
// is not remembered for later.
void CommonTimeline::setStreamRenderSize(const QSizeF& size)
{
    if (_program)
        _program->SetRenderSize(static_cast<int32_t>(size.width()), static_cast<int32_t>(size.height()));
}

// The kind is in the map even without a program, while each stream key is there only when the
// engine gave a stream. A reader therefore has to look for the key first.
QVariantMap CommonTimeline::timelineStream() const
{
    QVariantMap result;
    if (_program) {
        ComPtr<IMediaStream> video, audio;
        _program->GetVideoStream(video.put());
        _program->GetAudioStream(audio.put());
        if (video)
            result.insert(kVideoStreamKey, streamHolder(video.get()));
        if (audio)
            result.insert(kAudioStreamKey, streamHolder(audio.get()));
    }
    result.insert(kStreamTypeKey, toStored(StreamKind::Timeline));
    return result;
}

// The longer of picture and sound counts: 10000 ms of picture with 12500 ms of sound gives 12500.
// A missing stream counts as 0.
int64_t CommonTimeline::timelineLength() const
{
    std::lock_guard guard(timelineInfoLock());
    if (!_program)
        return 0;
    ComPtr<IMediaStream> video, audio;
    _program->GetVideoStream(video.put());
    _program->GetAudioStream(audio.put());
    return std::max(streamMilliseconds(video.get()), streamMilliseconds(audio.get()));
}

// One lock for the whole process. It is recursive so that a thread holding it over several reads
// can call timelineLength(), which takes it again, without blocking itself.
std::recursive_mutex& CommonTimeline::timelineInfoLock()
{
    static std::recursive_mutex lock;
    return lock;
}

QStringList CommonTimeline::missFiles() const
{
    std::lock_guard guard(_missFilesMutex);
    return _missFiles;
}

QHash<QString, QString> CommonTimeline::missFileReasons() const
{
    std::lock_guard guard(_missFilesMutex);
    return _missFileReasons;
}

void CommonTimeline::setMissFiles(const QStringList& files)
{
    std::lock_guard guard(_missFilesMutex);
    _missFiles = files;
    // The reasons follow the list. With reasons kept for files A and B and a new list naming only
    // B, the reason for A is dropped and that for B stays.
    _missFileReasons.removeIf([&files](const auto& reason) { return !files.contains(reason.key()); });
}

// The path is appended without a look for duplicates. The reasons are keyed by path, so a file
// listed twice has one reason, the last one that was not empty.
void CommonTimeline::appendMissFile(const QString& path, const QString& reason)
{
    std::lock_guard guard(_missFilesMutex);
    _missFiles.append(path);
    if (!reason.isEmpty())
        _missFileReasons.insert(path, reason);
}

// --- Resource managers and library resources -----------------------------------------------

namespace {

// The manager that holds a resource type: its kind and, for media file managers, its
// picture-in-picture flag.
struct ManagerChoice {
    int32_t kind;
    int32_t pipFlag;
};

// Library media and picture-in-picture objects are both kept by media file managers, and the flag
// alone separates them. The four caption types share one manager and are told apart by subtype in
// allResourcesByType(). A type not named here, Audio among them, has no manager of its own; sound
// files come from the Video list.
std::optional<ManagerChoice> managerOfType(ResourceType type)
{
    switch (type) {
    case ResourceType::Video: return ManagerChoice{NLE_MANAGER_MEDIA_FILES, 0};
    case ResourceType::Transition: return ManagerChoice{NLE_MANAGER_TRANSITIONS, 0};
    case ResourceType::Title:
    case ResourceType::CaptionStyle:
    case ResourceType::TextAnimation:
    case ResourceType::IntroCredit: return ManagerChoice{NLE_MANAGER_CAPTIONS, 0};
    case ResourceType::Effect: return ManagerChoice{NLE_MANAGER_EFFECTS, 0};
    case ResourceType::Motion: return ManagerChoice{NLE_MANAGER_MOTIONS, 0};
    case ResourceType::PIPObject: return ManagerChoice{NLE_MANAGER_MEDIA_FILES, 1};
    case ResourceType::Mask: return ManagerChoice{NLE_MANAGER_MASKS, 0};
    default: return std::nullopt;
    }
}

bool isManager(INLEResourceMgr* manager, ManagerChoice choice)
{
    int32_t kind = -1;
    if (manager->GetKind(&kind) != NLE_OK || kind != choice.kind)
        return false;
    int32_t flag = 0;
    // A manager that is no media file list, or does not tell its flag, counts as flag 0. That is
    // what the choices for transitions, captions, effects, motions and masks ask for, so this one
    // test serves those kinds as well.
    const auto list = ComPtr<INLEResourceMgr>(manager).as<IAVFileResourceMgr>();
    if (!list || list->GetPIPFlag(&flag) != NLE_OK)
        flag = 0;
    return flag == choice.pipFlag;
}

// Calls `visit` with each resource of the manager, in the manager's order.
template <class Visit>
void forEachResource(INLEResourceMgr* manager, Visit visit)
{
    int32_t count = 0;
    if (!manager || manager->GetResourceCount(&count) != NLE_OK)
        return;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<INLEResource> resource;
        if (manager->GetResource(i, resource.put()) == NLE_OK && resource)
            visit(resource.get());
    }
}

// Answers -1 for a resource that is no caption or does not tell its subtype. allResourcesByType()
// filters by subtypes from 0 up, so such a resource is left out of a filtered list.
int32_t captionSubtypeOf(INLEResource* resource)
{
    int32_t subtype = -1;
    const auto caption = ComPtr<INLEResource>(resource).as<ICaptionResource>();
    if (!caption || caption->GetSubtype(&subtype) != NLE_OK)
        return -1;
    return subtype;
}

// The manager loads its built-in items and `folder` of the support folder again, in place of
// what it held.
void reloadManager(INLEResourceMgr* manager, const QString& folder)
{
    if (!manager)
        return;
    manager->Unload();
    manager->LoadFolder(getWCharString(ApplicationSupportFolder() + QLatin1Char('/') + folder).c_str());
}

}  // namespace

// The caller must hold `_librariesMutex`, because this reads `_service` and `_resource` together.
// It is called from both places that set one of them: a service made before the library has
// started gets its resolver from the later call in initNLEResourceLib().
void CommonTimeline::registerResourceResolver()
{
    if (_service)
        _service->SetResourceResolver(_resource.as<INLEResourceResolver>().get());
}

// Works on one counted copy of the library, so a restart on another thread cannot release it
// during the search. Null for a type without a manager, before the library has started, or when no
// manager fits.
ComPtr<INLEResourceMgr> CommonTimeline::getResourceMgrByType(ResourceType type) const
{
    const ComPtr<INLEResourceLib> library = resource();
    const std::optional<ManagerChoice> choice = managerOfType(type);
    int32_t count = 0;
    if (!library || !choice || library->GetManagerCount(&count) != NLE_OK)
        return nullptr;
    ComPtr<INLEResourceMgr> found;
    for (int32_t i = 0; i < count && !found; ++i) {
        ComPtr<INLEResourceMgr> manager;
        if (library->GetManager(i, manager.put()) == NLE_OK && manager && isManager(manager.get(), *choice))
            found = manager;
    }
    // Masks lie one step deeper. The manager found so far only leads to the one that holds them,
    // so it is asked for that one, and the result is null when it cannot give it.
    if (type != ResourceType::Mask)
        return found;
    ComPtr<INLEResourceMgr> masks;
    if (const auto overlays = found.as<ISubPicResourceMgr>();
        !overlays || overlays->GetMaskManager(masks.put()) != NLE_OK)
        masks.reset();
    return masks;
}

CommonResourceList CommonTimeline::allResourcesByType(ResourceType type) const
{
    // -1 means no filter. The caption types need one because their shared manager would otherwise
    // answer a request for titles with styles, text animations and intros as well.
    int32_t subtype = -1;
    switch (type) {
    case ResourceType::Title: subtype = engine::CAPTION_TITLE; break;
    case ResourceType::CaptionStyle: subtype = engine::CAPTION_STYLE; break;
    case ResourceType::TextAnimation: subtype = engine::CAPTION_TEXT_ANIMATION; break;
    case ResourceType::IntroCredit:
        // Intros are made for one frame shape, so only those that fit the project are listed: the
        // wide ones for project type 0 and the standard ones for type 1. A list fetched before the
        // project type changed is out of date.
        subtype = _curProjectType == 0 ? engine::CAPTION_INTRO_WIDE : engine::CAPTION_INTRO_STANDARD;
        break;
    default: break;
    }
    CommonResourceList resources;
    const ComPtr<INLEResourceMgr> manager = getResourceMgrByType(type);
    forEachResource(manager.get(), [&](INLEResource* resource) {
        if (subtype >= 0 && captionSubtypeOf(resource) != subtype)
            return;
        std::shared_ptr<CommonResource> wrapper = CommonResource::resourceWithPointer(resource);
        wrapper->setType(type);
        resources.append(wrapper);
    });
    return resources;
}

// Transitions, effects and picture-in-picture objects can be read again from their folders; a call
// for another type changes nothing.
void CommonTimeline::reInitResourceWithResourceType(ResourceType type)
{
    switch (type) {
    case ResourceType::Transition:
        reloadManager(getResourceMgrByType(type).get(), QStringLiteral("Transitions"));
        break;
    case ResourceType::Effect: reloadManager(getResourceMgrByType(type).get(), QStringLiteral("EffectPlug")); break;
    case ResourceType::PIPObject: initPIPResources(); break;
    default: break;
    }
}

// With `isSave` false the list is not saved here, so several removals can be followed by one
// saveAVFileResources(). Null entries are passed over, and without a media list nothing happens.
void CommonTimeline::deleteResourcesFromResourceManager(const CommonResourceList& resources, bool isSave)
{
    const auto list = getResourceMgrByType(ResourceType::Video).as<IAVFileResourceMgr>();
    if (!list)
        return;
    for (const std::shared_ptr<CommonResource>& resource : resources) {
        if (resource && resource->resource())
            list->RemoveResource(resource->resource());
    }
    if (isSave)
        saveAVFileResources();
}

// False when saving failed and also when the library has no media list yet.
bool CommonTimeline::saveAVFileResources()
{
    const auto list = getResourceMgrByType(ResourceType::Video).as<IAVFileResourceMgr>();
    return list && list->SaveList() == NLE_OK;
}

bool CommonTimeline::addCommonResourceToFileResourceManager(const std::shared_ptr<CommonResource>& resource)
{
    const auto list = getResourceMgrByType(ResourceType::Video).as<IAVFileResourceMgr>();
    if (!list || !resource || !resource->resource())
        return false;
    // The list refuses a file it holds already, also when two imports add it at once.
    if (list->AddResource(resource->resource()) != NLE_OK)
        return false;
    // Reached only when the list took the resource, so a refused duplicate is not collected a
    // second time.
    const QString path = engine::resourceText(resource->resource(), &INLEResource::GetFilePath);
    // Taken after the engine calls and held for the append alone. takeAutoCollectMediaFilesData()
    // empties the same list under this lock.
    std::lock_guard guard(_mediaStatisticsMutex);
    _autoCollectMediaFilesData.append({{ResourceObjectKey, QVariant::fromValue(resource)}, {FilePathKey, path}});
    return true;
}

void CommonTimeline::initPIPResources()
{
    reloadManager(getResourceMgrByType(ResourceType::PIPObject).get(), QStringLiteral("OtherAVFiles/stills"));
}

// A copy that leaves the collected data in place; takeAutoCollectMediaFilesData() is the call that
// empties it.
QList<QVariantMap> CommonTimeline::autoCollectMediaFilesData() const
{
    std::lock_guard guard(_mediaStatisticsMutex);
    return _autoCollectMediaFilesData;
}

// --- Picture-in-picture track list ---------------------------------------------------------

int CommonTimeline::indexOfPIPTrack(const CommonTrack* track) const
{
    for (qsizetype i = 0; i < _arrPIPTracks.size(); ++i) {
        if (_arrPIPTracks[i].get() == track)
            return static_cast<int>(i);
    }
    return -1;
}

// One level above `track`: over a track at level 4 the new one gets level 5. It belongs neither to
// the engine's group nor to the list until addPIPTrack() puts it there.
std::shared_ptr<CommonTrack> CommonTimeline::newPIPTrackAbove(const CommonTrack& track) const
{
    return wrapTrack(createTrack(NLE_TRACK_PIP, track.level() + 1).get(), TrackType::PIP);
}

// Removes empty tracks below the top and keeps one empty track on top while the limit allows it.
// Say A has clips and B and C are empty: C goes and B stays as the empty top. If A and C have
// clips and B is empty, B goes and a new track is made above C. Removals and additions go through
// removePIPTrack() and addPIPTrack(), so they can be undone.
void CommonTimeline::autoAdjustPIPTracks()
{
    if (g_disableAutoAjustPIPTrack)
        return;
    const TrackList tracks = _arrPIPTracks;
    const qsizetype count = tracks.size();
    const bool lastIsEmpty = count > 0 && tracks.last()->getAllClips().isEmpty();
    // The tracks are chosen first and removed afterwards, so that the indexes hold while the list
    // is read.
    TrackList chosen;
    for (qsizetype i = 0; i + 1 < count; ++i) {
        if (!tracks[i]->getAllClips().isEmpty())
            continue;
        // Of two empty tracks at the end, the lower one stays.
        chosen.append(i == count - 2 && lastIsEmpty ? tracks[count - 1] : tracks[i]);
    }
    for (const std::shared_ptr<CommonTrack>& track : chosen) {
        removePIPTrack(track);
        // A removed track that still has copied clips is held here, so that it lives on after
        // leaving the project's list.
        if (track->getCopiedClips())
            _arrCutPIPTracks.append(track);
    }
    if (_arrPIPTracks.isEmpty() || _arrPIPTracks.size() >= kMaxPIPTracks
        || _arrPIPTracks.last()->getAllClips().isEmpty())
        return;
    if (const std::shared_ptr<CommonTrack> track = newPIPTrackAbove(*_arrPIPTracks.last()))
        addPIPTrack(track, PIPTrackCount());
}

// Refuses null, a track already listed and one beyond the limit, and then registers no undo.
// Otherwise it registers removePIPTrack(), which in turn registers this method, so each step run
// provides the way back. The undo step shares ownership of the track, which keeps it alive while
// it is out of the project.
bool CommonTimeline::addPIPTrack(const std::shared_ptr<CommonTrack>& track, int index)
{
    if (!track || indexOfPIPTrack(track.get()) >= 0)
        return false;
    if (_arrPIPTracks.size() >= kMaxPIPTracks) {
        qWarning("A project has at most %d picture-in-picture tracks", kMaxPIPTracks);
        return false;
    }
    if (const ComPtr<ITrackGroup> group = trackGroupWithType(TrackGroup::Video))
        group->AddTrack(track->trackPointerValue());
    // An index out of range is pulled in: in a list of three, -1 becomes 0 and 9 becomes 3, which
    // appends.
    _arrPIPTracks.insert(std::clamp<qsizetype>(index, 0, _arrPIPTracks.size()), track);
    registerProjectUndo([this, track] { removePIPTrack(track); }, this);
    return true;
}

void CommonTimeline::removePIPTrack(const std::shared_ptr<CommonTrack>& track)
{
    const int index = indexOfPIPTrack(track.get());
    if (index < 0)
        return;
    // The index is captured before the track leaves the list, so that undo puts it back in the
    // same place.
    registerProjectUndo([this, track, index] { addPIPTrack(track, index); }, this);
    if (const ComPtr<ITrackGroup> group = trackGroupWithType(TrackGroup::Video))
        group->RemoveTrack(track->trackPointerValue());
    _arrPIPTracks.removeAt(index);
}

// Brings back a track that gets a clip while it is out of the project. The engine's group and the
// list are checked one by one, since the track may be missing from either alone. With levels 2 and
// 4 listed, a returning track of level 3 is appended and then sorted between them. This registers
// no undo step itself.
void CommonTimeline::clipAddedToPIPTrack(const std::shared_ptr<CommonTrack>& track)
{
    if (!track)
        return;
    const ComPtr<ITrackGroup> group = trackGroupWithType(TrackGroup::Video);
    const std::vector<ComPtr<ITrack>> engineTracks = tracksOfGroup(group.get());
    const bool inGroup =
        std::any_of(engineTracks.cbegin(), engineTracks.cend(),
                    [&](const ComPtr<ITrack>& engineTrack) { return engineTrack.get() == track->trackPointerValue(); });
    if (group && !inGroup)
        group->AddTrack(track->trackPointerValue());
    if (indexOfPIPTrack(track.get()) < 0) {
        _arrPIPTracks.append(track);
        std::stable_sort(_arrPIPTracks.begin(), _arrPIPTracks.end(), &CommonTimeline::sortPIPTracksUsingLevel);
    }
}

bool CommonTimeline::sortPIPTracksUsingLevel(const std::shared_ptr<CommonTrack>& first,
                                             const std::shared_ptr<CommonTrack>& second)
{
    return first->level() < second->level();
}

// --- Tracks, focus and lookup --------------------------------------------------------------

TrackList CommonTimeline::allTrack() const
{
    // The order is fixed: main track, effects, picture-in-picture tracks in list order, titles,
    // audio, record, music. clipPlaces() and focusClips() give their results in it. A single track
    // that does not exist is left out.
    TrackList tracks;
    for (const std::shared_ptr<CommonTrack>& track : {_videoTrack, _effectTrack}) {
        if (track)
            tracks.append(track);
    }
    tracks.append(_arrPIPTracks);
    for (const std::shared_ptr<CommonTrack>& track : {_titleTrack, _audioTrack, _recordTrack, _musicTrack}) {
        if (track)
            tracks.append(track);
    }
    return tracks;
}

// One inner list for each track of allTrack(), in that order, with an empty list for a track
// without clips, so that two snapshots can be compared track by track. The clip pointers are not
// owned and only tell clips apart.
CommonTimeline::ClipPlaces CommonTimeline::clipPlaces() const
{
    ClipPlaces places;
    for (const std::shared_ptr<CommonTrack>& track : allTrack()) {
        std::vector<std::pair<const IClip*, ClipTimes>>& onTrack = places.emplace_back();
        for (const std::shared_ptr<CommonClip>& clip : track->getAllClips())
            onTrack.emplace_back(clip->clipPointerValue(), clip->clipTimes());
    }
    return places;
}

std::shared_ptr<CommonTrack> CommonTimeline::CommonTrackByType(TrackRef ref) const
{
    switch (ref.kind) {
    case TrackType::Video: return _videoTrack;
    case TrackType::Effect: return _effectTrack;
    // The index counts for picture-in-picture alone; the other kinds have one track each and
    // ignore it.
    case TrackType::PIP: return ref.index >= 0 && ref.index < _arrPIPTracks.size() ? _arrPIPTracks[ref.index] : nullptr;
    case TrackType::Title: return _titleTrack;
    case TrackType::Audio: return _audioTrack;
    case TrackType::Record: return _recordTrack;
    case TrackType::Music: return _musicTrack;
    }
    return nullptr;
}

ClipList CommonTimeline::allClipByTrackType(TrackRef ref) const
{
    const std::shared_ptr<CommonTrack> track = CommonTrackByType(ref);
    return track ? track->getAllClips() : ClipList();
}

ClipList CommonTimeline::focusClips() const
{
    ClipList result;
    for (const std::shared_ptr<CommonTrack>& track : allTrack())
        result.append(track->focusClips());
    return result;
}

// Null when nothing is focused and also when several clips are, so a caller that gets a clip knows
// it is the only one.
std::shared_ptr<CommonClip> CommonTimeline::selectedClip() const
{
    const ClipList clips = focusClips();
    return clips.size() == 1 ? clips.first() : nullptr;
}

// The loop runs over a list gathered beforehand, so taking the focus away does not disturb it.
void CommonTimeline::resetAllFocusClips()
{
    for (const std::shared_ptr<CommonClip>& clip : focusClips()) {
        clip->setFocus(false);
        if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip))
            video->setTransFocus(false);
    }
}

// A null clip with `resetPreFocus` set simply clears the selection.
void CommonTimeline::setClipFocus(const std::shared_ptr<CommonClip>& clip, bool focus, bool resetPreFocus)
{
    if (resetPreFocus)
        resetAllFocusClips();
    if (clip)
        clip->setFocus(focus);
}

void CommonTimeline::setIndexClipFocus(int clipIndex, bool focus, TrackRef ref, bool resetPreFocus)
{
    const ClipList clips = allClipByTrackType(ref);
    // A wrong index returns before anything is reset, so the present selection stays.
    // setTransFocusOfIndexClip() does the opposite: it clears the selection first, and a wrong
    // index leaves nothing focused.
    if (clipIndex < 0 || clipIndex >= clips.size())
        return;
    setClipFocus(clips[clipIndex], focus, resetPreFocus);
}

void CommonTimeline::setTransFocusOfIndexClip(int clipIndex)
{
    resetAllFocusClips();
    const ClipList clips = allClipByTrackType({TrackType::Video, 0});
    if (clipIndex < 0 || clipIndex >= clips.size())
        return;
    if (const auto video = std::dynamic_pointer_cast<VideoClip>(clips[clipIndex]))
        video->setTransFocus(true);
}

std::shared_ptr<CommonClip> CommonTimeline::ClipByPosition(TrackRef ref, int64_t time) const
{
    const std::shared_ptr<CommonTrack> track = CommonTrackByType(ref);
    return track ? track->getClipByPosition(time) : nullptr;
}

namespace {

// The first track of `timeline` that `holds` answers true for, asking the tracks of `clip`'s
// own kind first and every track only after them (the views ask this of every clip they set
// up), or nullptr.
template <class Holds>
std::shared_ptr<CommonTrack> firstTrackHolding(const CommonTimeline& timeline, const CommonClip& clip, Holds holds)
{
    if (const TrackType kind = CommonTrack::trackTypeOfClipType(clip.clipType()); kind == TrackType::PIP) {
        for (int i = 0; i < timeline.PIPTrackCount(); ++i) {
            if (std::shared_ptr<CommonTrack> track = timeline.CommonTrackByType({kind, i}); track && holds(*track))
                return track;
        }
    } else if (std::shared_ptr<CommonTrack> track = timeline.CommonTrackByType({kind, 0}); track && holds(*track)) {
        return track;
    }
    // Reached when the clip lies on a track of another kind than its type names, or on none. The
    // tracks asked above are then simply asked again.
    for (const std::shared_ptr<CommonTrack>& track : timeline.allTrack()) {
        if (holds(*track))
            return track;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<CommonTrack> CommonTimeline::trackOfClip(const CommonClip* clip) const
{
    return clip ? firstTrackHolding(*this, *clip, [clip](const CommonTrack& track) { return track.containsClip(clip); })
                : nullptr;
}

std::shared_ptr<CommonClip> CommonTimeline::neighbourOfClip(const CommonClip* clip, int step) const
{
    if (!clip)
        return nullptr;
    // The test below leaves here the clip's place on the track it asked last. The search stops at
    // the first track that answers true, so this is the place on the track returned.
    int index = -1;
    const auto holds = [clip, &index](const CommonTrack& track) {
        index = track.indexOfClip(clip);
        return index >= 0;
    };
    const std::shared_ptr<CommonTrack> track = firstTrackHolding(*this, *clip, holds);
    if (!track)
        return nullptr;
    const ClipList clips = track->getAllClips();
    // From the first clip a step of -1 gives -1, and from the last a step of 1 gives the size;
    // both are outside the list and answer null.
    const qsizetype neighbour = index + step;
    return neighbour >= 0 && neighbour < clips.size() ? clips[neighbour] : nullptr;
}

std::shared_ptr<CommonClip> CommonTimeline::nextClipByClip(const CommonClip* clip) const
{
    return neighbourOfClip(clip, 1);
}

std::shared_ptr<CommonClip> CommonTimeline::previousClipByClip(const CommonClip* clip) const
{
    return neighbourOfClip(clip, -1);
}

// --- Main video track layout ---------------------------------------------------------------

void CommonTimeline::sortVideoTrackClips()
{
    // While this is set, nothing is laid out: the positions of the other tracks do not go to the
    // engine either.
    if (_disabledSortVideoTracks)
        return;
    // The layout moves clips itself, and these moves are not to be announced as changes to the
    // project. The edit that asked for the layout posts its own notice.
    DisableNoteProjectFileChanged quiet;
    // A main track that is as the last layout left it is clamped and laid out already.
    const bool mainLaidOut = _videoTrack && _videoTrack->isAsLaidOut(_videoTrack->getAllClips());
    // Clamping comes before laying out, because the length of a transition decides where the next
    // clip starts.
    if (_videoTrack && !mainLaidOut)
        clampTransitions();
    for (const std::shared_ptr<CommonTrack>& track : allTrack()) {
        if (track->trackType() == TrackType::Video) {
            if (track != _videoTrack || !mainLaidOut)
                layMainTrack(*track);
            continue;
        }
        // Other tracks may have gaps, so their clips keep the positions of the model, which are
        // only passed on.
        track->sendPositionsToEngine();
    }
}

// Needs a main track; the caller has checked for it. A transition may take at most half of each
// clip it joins, which leaves room for the one at the clip's other end.
void CommonTimeline::clampTransitions() const
{
    const ClipList clips = _videoTrack->getAllClips();
    // A clip laid out last time, followed by one, is clamped already.
    for (qsizetype i = std::max<qsizetype>(0, _videoTrack->laidOutLead(clips) - 1); i < clips.size(); ++i) {
        const auto video = std::dynamic_pointer_cast<VideoClip>(clips[i]);
        if (!video || !video->hasTransition())
            continue;
        // With a transition of 2000 between clips of 3000 and 1600, half of the first limits it to
        // 1500 and half of the second to 800. A result below kMinClipDuration becomes 0, that is,
        // no transition time at all.
        int64_t length = std::min(video->transitionDuration(), video->duration() / 2);
        if (i + 1 < clips.size())
            length = std::min(length, clips[i + 1]->duration() / 2);
        if (length < kMinClipDuration)
            length = 0;
        if (length != video->transitionDuration())
            video->setTransitionDurationInPlace(length);
    }
}

// Walks the clips from front to back and puts each where the one before ends, less the transition
// they share. Model and engine positions are set in the same pass, and what was set is handed to
// keepLayout(), so that the next call can begin at the first clip that changed.
void CommonTimeline::layMainTrack(CommonTrack& track) const
{
    ITrack* engineTrack = track.trackPointerValue();
    ITrack* transitions = &track == _videoTrack.get() ? engineTrack : nullptr;  // only the main track has them
    ITrack* sound = track.audioITrack();
    const ClipList clips = track.getAllClips();
    // The clips before the first one a change reached are laid out already; the clip before
    // it is laid out again too, as its transition leads into it.
    const qsizetype from = std::max<qsizetype>(0, track.laidOutLead(clips) - 1);
    // The clip at `from` has not moved since the last layout, so its position is the starting
    // point. With three clips still laid out, `from` is 2 and the first two are left alone.
    int64_t start = from > 0 ? clips[from]->position() : 0;
    bool complete = true;  // every clip, sound and transition met is on its engine track
    std::vector<CommonTrack::LaidOutClip> laidOut;
    laidOut.reserve(static_cast<size_t>(clips.size() - from));
    for (qsizetype i = from; i < clips.size(); ++i) {
        const std::shared_ptr<CommonClip>& clip = clips[i];
        const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
        // A video clip takes its sound and its transition along.
        if (video)
            complete =
                video->layAt(transitions, start, i + 1 < clips.size() ? clips[i + 1]->clipPointerValue() : nullptr)
                && complete;
        else
            clip->setPosition(start);
        // The engine call stands before `&& complete`, so it is made even after an earlier one
        // failed. The other way round, one refusal would leave the later clips unplaced in the
        // engine.
        complete = engineTrack->SetClipPosition(clip->clipPointerValue(), start) == NLE_OK && complete;
        const std::shared_ptr<AudioClip> audio = video ? video->audioClip() : nullptr;
        if (audio) {
            complete = sound && sound->SetClipPosition(audio->clipPointerValue(), start) == NLE_OK && complete;
            // The linked sound also takes the source range of its video clip, so a trim made on
            // the picture reaches the sound here.
            audio->setClipStartTime(video->clipStartTime());
            audio->setClipEndTime(video->clipEndTime());
        }
        const int64_t duration = clip->duration();
        laidOut.push_back({clip, clip->clipPointerValue(), clip->position(), clip->position() + duration, video.get(),
                           audio.get(), audio ? audio->clipPointerValue() : nullptr, audio ? audio->position() : 0,
                           video ? video->getTransitionClip() : nullptr});
        // The next clip starts inside this one by the length of the transition. Clips of 5000,
        // 5000 and 3000 with a transition of 1000 after the first start at 0, 4000 and 9000.
        start += duration - (video ? video->transitionDuration() : 0);
    }
    // The records replace those from index `from` on and leave the earlier ones standing.
    // `complete` tells the track whether the engine took every step of this pass.
    track.keepLayout(from, std::move(laidOut), complete);
}

// --- Moving, deleting, copy and paste --------------------------------------------------------

bool CommonTimeline::deleteFocusClips()
{
    return FocusClipEdits(*this).deleteFocusClips();
}

void CommonTimeline::removeFocusClipsFromTimeline()
{
    FocusClipEdits(*this).removeFocusClipsFromTimeline();
}

bool CommonTimeline::moveFocusClipsOffSetTime(int64_t offset, int64_t videoTrackClipsOffset)
{
    return FocusClipEdits(*this).moveFocusClipsOffSetTime(offset, videoTrackClipsOffset);
}

bool CommonTimeline::moveFocusPIPClipsOffSetTime(PIPTrackDrag drag)
{
    return FocusClipEdits(*this).moveFocusPIPClipsOffSetTime(drag);
}

bool CommonTimeline::copyOrCutFocusClips(bool cut)
{
    return FocusClipEdits(*this).copyOrCutFocusClips(cut);
}

bool CommonTimeline::canPasteClips() const
{
    return FocusClipEdits::canPasteClips(*this);
}

bool CommonTimeline::addCopiedOrCutedClipsAtPosition(int64_t position)
{
    return FocusClipEdits(*this).addCopiedOrCutedClipsAtPosition(position);
}

void CommonTimeline::setCutPIPTracks(const TrackList& tracks)
{
    // The list held until now is captured before it is replaced. Undo calls this method with it,
    // which registers the redo in the same way.
    registerProjectUndo([this, held = _arrCutPIPTracks] { setCutPIPTracks(held); }, this);
    _arrCutPIPTracks = tracks;
}

// --- Project file ----------------------------------------------------------------------------

bool CommonTimeline::saveToFile(const QString& path)
{
    // `_realDocumentPath` serves one save: it is handed over and emptied in the same step, whether
    // the save succeeds or not. An empty error text means success, here and in the two methods
    // below.
    _projectFileError = ProjectFile(*this).save(path, std::exchange(_realDocumentPath, QString()));
    return _projectFileError.isEmpty();
}

bool CommonTimeline::loadFromFile(const QString& path)
{
    // Stopped before the project is replaced, so that files of a running import do not land in the
    // new one.
    FileImport::shared().stopForProjectChange();
    _projectFileError = ProjectFile(*this).load(path);
    return _projectFileError.isEmpty();
}

bool CommonTimeline::clearTimeline(int projectType)
{
    FileImport::shared().stopForProjectChange();
    _projectFileError = ProjectFile(*this).clear(projectType);
    return _projectFileError.isEmpty();
}

// Any value but 1 becomes 0, so 2 and -1 both select type 0. The type is also stored as a property
// of the program, and it decides which intros allResourcesByType() lists.
void CommonTimeline::setNewProjectType(int projectType)
{
    _curProjectType = projectType == 1 ? 1 : 0;
    if (_program)
        _program->SetIntProperty(ProjectFile::kProjectTypeName, _curProjectType);
}

void CommonTimeline::adjustCaptionTrackLevel()
{
    ProjectUpgrade(*this).adjustCaptionTrackLevel();
}

void CommonTimeline::addjustMusicTrackWithAudioTrack()
{
    ProjectUpgrade(*this).addjustMusicTrackWithAudioTrack();
}

void CommonTimeline::sortTitleAndEffectClipsPosition(int32_t trackKind)
{
    ProjectUpgrade(*this).sortTitleAndEffectClipsPosition(trackKind);
}

// --- Inserting and splitting clips ----------------------------------------------------------

bool CommonTimeline::addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                             int64_t position)
{
    // Both switches count for a single insert. exchange() reads and clears them in one step, even
    // when the insert then fails, so the next clip is placed by the usual rule of its track.
    return ClipPlacement(*this).addClip(clip, track, position, _isRecordClipMerge.exchange(false),
                                        _isTitleClipInsert.exchange(false));
}

// A track that does not exist arrives as null and is refused with false.
bool CommonTimeline::addClip(const std::shared_ptr<CommonClip>& clip, TrackRef ref, int64_t position)
{
    return addClip(clip, CommonTrackByType(ref), position);
}

bool CommonTimeline::spliteClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                                int64_t position, bool focus)
{
    return ClipPlacement(*this).spliteClip(clip, track, position, focus);
}

// False says only that the clip was not cut. If the gap starts at or before the clip, the clip
// itself and those after it still move by the gap's length. A clip from 1000 to 5000 with a gap of
// 2000 at 3000 is cut, and its second piece moves from 3000 to 5000.
bool CommonTimeline::splitClipDidntSortPosition(const std::shared_ptr<CommonClip>& clip,
                                                const std::shared_ptr<CommonTrack>& track, TrackGap gap)
{
    return ClipPlacement(*this).splitClipDidntSortPosition(clip, track, gap);
}

bool CommonTimeline::splitFocusClipsAtPosition(int64_t position)
{
    return ClipPlacement(*this).splitFocusClipsAtPosition(position);
}

// --- Track switches, audio detach and speed upkeep -------------------------------------------

void CommonTimeline::setTrackEnable(bool enabled, TrackRef ref)
{
    if (const std::shared_ptr<CommonTrack> track = CommonTrackByType(ref))
        track->setEnable(enabled);
}

// A track that does not exist counts as disabled.
bool CommonTimeline::isTrackEnableByTrackType(TrackRef ref) const
{
    const std::shared_ptr<CommonTrack> track = CommonTrackByType(ref);
    return track && track->isEnabled();
}

void CommonTimeline::enableSound(bool enabled)
{
    for (const std::shared_ptr<CommonTrack>& track : {_audioTrack, _recordTrack, _musicTrack}) {
        if (track)
            track->setEnable(enabled);
    }
    // The linked sound has no track object of its own, so its engine track is switched directly.
    if (ITrack* linkedSound = _videoTrack ? _videoTrack->audioITrack() : nullptr)
        linkedSound->SetEnabled(enabled);
}

bool CommonTimeline::detachAudioFromSelectedVideoClip()
{
    const auto video = std::dynamic_pointer_cast<VideoClip>(selectedClip());
    // The class alone is not enough, as a VideoClip may have another clip type; only a clip of
    // type Video gives up its sound.
    const std::shared_ptr<AudioClip> sound =
        video && video->clipType() == ClipType::Video ? video->audioClip() : nullptr;
    if (!sound || !_videoTrack || !_videoTrack->containsClip(video.get()))
        return false;
    {
        // Keeps both steps quiet, so that the one notice after the block stands for the whole
        // detach.
        DisableNoteProjectFileChanged quiet;
        // The sound goes onto the audio track first and is unlinked after, keeping its source
        // range, volume and fades.
        if (!addClip(sound, _audioTrack, video->position()))
            return false;
        // Unlinked only after the audio track has taken the sound, so a refused insert leaves the
        // video clip with it. The insert makes room as usual: a sound of 4000 put at 2000 pushes a
        // clip at 3000 on to 6000.
        _videoTrack->removeAudioOfVideoClip(video);
        video->setFocus(false);
    }
    projectFileChangeNotification();
    return true;
}

// Makes room after a sound clip on the audio, record or music track has changed its length. The
// first clip that starts between this clip's start and its new end sets the push, and the clips
// after it move by the same amount, so the gaps among them stay. If the clip at 1000 is now 4000
// long, followers at 3000 and 6000 go to 5000 and 8000.
void CommonTimeline::audioClipChangedSpeed(const CommonClip* clip)
{
    for (const std::shared_ptr<CommonTrack>& track : {_audioTrack, _recordTrack, _musicTrack}) {
        if (!track || !track->containsClip(clip))
            continue;
        const int64_t end = clip->position() + clip->duration();
        ClipList pushed;
        int64_t push = 0;
        for (const std::shared_ptr<CommonClip>& other : track->getAllClips()) {
            if (other->isSameClip(clip))
                continue;
            // The test applies only until the first clip to push is found; from then on every
            // later clip is taken along, however far off it is.
            if (pushed.isEmpty() && (other->position() < clip->position() || other->position() > end))
                continue;
            if (pushed.isEmpty())
                push = end - other->position();
            pushed.append(other);
        }
        // A follower that starts exactly at the new end gives a push of 0. Nothing moves then, and
        // no undo step is made.
        if (pushed.isEmpty() || push == 0)
            continue;
        // The moves change model positions only; the frame lays the tracks out after an undo
        // and after a redo.
        const LayoutUndoFrame frame;
        for (const std::shared_ptr<CommonClip>& other : pushed)
            other->setPositionWithUndoRedo(other->position() + push);
    }
}

// --- Importing files ---------------------------------------------------------------------------

void CommonTimeline::addFilesToTrack(const QStringList& files, TrackRef ref, int64_t position)
{
    FileImport::shared().start({files, true, ref, position, _delegate});
}

void CommonTimeline::addFilesToFileResourceManager(const QStringList& files)
{
    FileImport::shared().start({files, false, {TrackType::Video, 0}, 0, _delegate});
}

void CommonTimeline::cancelAddingFilesToTrack()
{
    FileImport::shared().cancel();
}

// There is one shared import, so this ends the one that is running even if it was started for a
// track.
void CommonTimeline::cancelAddingFilesToResManager()
{
    FileImport::shared().cancel();
}

bool CommonTimeline::isAddingFiles() const
{
    return FileImport::shared().isRunning();
}

void CommonTimeline::addReourcesToTrack(const CommonResourceList& resources, TrackRef ref, int64_t position)
{
    {
        const DisableNoteProjectFileChanged quiet;
        resetAllFocusClips();
        ImportPlacement placement(ref, position);
        for (const std::shared_ptr<CommonResource>& resource : resources) {
            if (resource)
                placement.place(resource);
        }
    }
    // Posted after the quiet block has ended, once for all the resources. An empty list still
    // clears the selection and posts the notice.
    projectFileChanged();
}

// Makes a resource for a file without adding it to the media list;
// addCommonResourceToFileResourceManager() does that. Each refusal is logged, answers null and
// puts its reason into `why` if one was given; on success `why` is left untouched. The quick
// checks come first, before the engine has to open the file.
std::shared_ptr<CommonResource> CommonTimeline::createMediaResourceByFile(const QString& path,
                                                                          const std::atomic<bool>* stop,
                                                                          QString* why) const
{
    const auto refuse = [&path, why](const QString& reason) {
        WriteLog(QStringLiteral("%1 cannot be imported: %2").arg(path, reason));
        if (why)
            *why = reason;
        return nullptr;
    };
    if (FolderExist(path))
        return refuse(QStringLiteral("it is a folder"));
    const ComPtr<INLEResourceMgr> mediaList = getResourceMgrByType(ResourceType::Video);
    if (!mediaList)
        return refuse(QStringLiteral("the resource library has not started"));
    QString dvdRefusal;
    // The path to open may differ from the one asked for, so the steps below work with `file` and
    // only the log names `path`. `stop` is passed along for a caller that wants to break off.
    const QString file = DvdMedia::importablePath(path, stop, &dvdRefusal);
    if (file.isEmpty())
        return refuse(dvdRefusal);
    ComPtr<INLEResource> made;
    if (mediaList->CreateResource(getWCharString(file).c_str(), made.put()) != NLE_OK || !made) {
        // Asked only after the engine has failed: a file that cannot be read at all gets that
        // reason, and otherwise the general one is given.
        const QString unreadable = whyFileCannotBeRead(file);
        return refuse(unreadable.isEmpty() ? QStringLiteral("it is not a media file the editor can read") : unreadable);
    }
    // The protection shows in the media info, which needs the resource made first. On refusal the
    // resource is released again.
    ComPtr<IMediaInfo> info;
    if (made->GetMediaInfo(info.put()) == NLE_OK && MediaProtection::isProtected(info.get()))
        return refuse(QString::fromLatin1(MediaProtection::kRefusal));
    std::shared_ptr<CommonResource> resource = CommonResource::resourceWithPointer(made.get());
    // Cover art can make a sound file look as if it had a picture, so for these extensions the
    // type is set to Audio outright.
    if (ResourceClips::isCoversAudioFile(file))
        resource->setType(ResourceType::Audio);
    return resource;
}

// Reads and empties the list under one lock, so an entry added by an import at the same time is
// either in this answer or in the next one.
QList<QVariantMap> CommonTimeline::takeAutoCollectMediaFilesData()
{
    std::lock_guard guard(_mediaStatisticsMutex);
    return std::exchange(_autoCollectMediaFilesData, {});
}
