// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "model/clips/AudioClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ModelConsistency.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/clips/VideoClip.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <utility>
#include <vector>

// A fresh project (a new editing service; no resource library or preview size an earlier
// test of the same program left) and a fresh shared undo manager for every test, with makers
// of clips over stand-in media of a given length.
class TimelineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static CommonTimeline& timeline() { return CommonTimeline::defaultCommonTimeline(); }
    static TQCustomUndoManager& undoManager() { return *g_CommonUndoManager; }
    static std::shared_ptr<CommonTrack> track(TrackType trackType, int index = 0)
    {
        return timeline().CommonTrackByType({trackType, index});
    }

    // A stand-in media resource of `kind` (NLE_RESOURCE_*), `duration` ms long.
    static ComPtr<INLEResource> media(int32_t kind, int64_t duration, const QString& name = QStringLiteral("clip"),
                                      const QImage& thumbnail = {});
    // A new engine clip of `kind`: media kinds over a stand-in of `length` ms, the other kinds
    // `length` ms long.
    static ComPtr<IClip> engineClip(int32_t kind, int64_t length);
    // A wrapper of the class and type the tracks make for `clipType`, `length` ms long (the
    // media of source-bound types is `length` long too). Video clips come with their sound.
    static std::shared_ptr<CommonClip> makeClip(ClipType clipType, int64_t length);
    static std::shared_ptr<VideoClip> videoClip(int64_t length)
    {
        return std::static_pointer_cast<VideoClip>(makeClip(ClipType::Video, length));
    }
    // The track that holds clips of `clipType` (the first picture-in-picture track for 7, 8).
    static std::shared_ptr<CommonTrack> trackFor(ClipType clipType);
    // Gives a main-track clip a transition of `length` ms.
    static void giveTransition(VideoClip& clip, int64_t length);
    // A stand-in library transition named `name`.
    static std::shared_ptr<CommonResource> transitionResource(const QString& name);
    // A clip of `clipType` and `length` ms on its track at `position`.
    static std::shared_ptr<CommonClip> place(ClipType clipType, int64_t length, int64_t position = 0);

    // The real media file at `path` (a video with sound, `duration` ms long) as a main-track clip
    // at `position`.
    static std::shared_ptr<VideoClip> placeMediaFile(const QString& path, int64_t duration, int64_t position = 0);

    // The track's clips as "start-end" in list order, e.g. "0-3000 3000-5000".
    static std::string spans(const CommonTrack& track);
    static std::string spans(TrackType trackType, int index = 0) { return spans(*track(trackType, index)); }

    // Fails the test with every problem ModelConsistency finds.
    static void expectConsistent(ModelConsistency::PIPListRule rule = ModelConsistency::TidyPIPList);
    // The engine position of `clip` on `track`, or -1 when it is not there.
    static int64_t enginePosition(ITrack* track, IClip* clip);
    // Kind and level of every track of the engine group, in group order.
    static std::vector<std::pair<int32_t, int32_t>> engineTracks(ITrackGroup* group);
};

// The real file at `path`, probed, as a main-track clip of `clipType` (ClipType::Video, or
// ClipType::Image two seconds long) at `position` of the current project; null when the file cannot
// be probed or the clip not placed.
std::shared_ptr<VideoClip> probedMainTrackClip(const QString& path, ClipType clipType = ClipType::Video,
                                               int64_t position = 0);

// A fresh project whose resource library is the built-in one, copied into the support folder
// of the private home, with an empty media list.
class LibraryFixture : public TimelineFixture {
public:
    // Starts the built-in resource library of a fresh support folder (what SetUp does after
    // the fresh project), for fixtures that cannot derive from this one.
    static void startResourceLibrary();
    // A resource library installed at `builtIn` (the user's library folder the support folder),
    // made the resolver of the project's service, as another installation of the program has
    // it; the project object's own library stays as it was.
    static ComPtr<INLEResourceLib> libraryInstalledAt(const QString& builtIn);
    // The picture-in-picture object of `library` named `name`, or nullptr.
    static std::shared_ptr<CommonResource> pipObjectNamed(INLEResourceLib* library, const QString& name);

protected:
    void SetUp() override;
    void TearDown() override;

    // The resource of `type` named `name`, or nullptr.
    static std::shared_ptr<CommonResource> resourceNamed(ResourceType type, const QString& name);
    // A new resource of the media list's manager for the file; nullptr when it is refused.
    static std::shared_ptr<CommonResource> mediaResource(const QString& path);
};
