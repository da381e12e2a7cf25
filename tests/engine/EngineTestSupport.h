// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/ITrackGroup.h"

#include <QString>
#include <QStringList>

namespace enginetest {

// A plain media resource of `kind` with a length in milliseconds.
ComPtr<INLEResource> makeResource(int32_t kind, const QString& path, int64_t duration = 10'000,
                                  const QString& name = QStringLiteral("clip"));

// A test resource that is nothing but its kind: empty name, path and identifier, no
// thumbnail, streams or media information. `Base` brings the reference counting: INLEResource
// itself (the test counts), or an engine::ComBase of INLEResource and further interfaces.
template <class Base>
class BlankResource : public Base {
public:
    explicit BlankResource(int32_t kind = NLE_RESOURCE_VIDEO) : _kind(kind) {}

    int32_t SetName(const wchar_t*) override { return NLE_OK; }
    int32_t GetName(const wchar_t** name) override { return emptyText(name); }
    int32_t GetKind(int32_t* kind) override
    {
        *kind = _kind;
        return NLE_OK;
    }
    int32_t GetThumbnail(IThumbnail** thumbnail) override
    {
        *thumbnail = nullptr;
        return NLE_FAIL;
    }
    int32_t GetStreams(IMediaStream** video, IMediaStream** audio) override
    {
        *video = *audio = nullptr;
        return NLE_OK;
    }
    int32_t GetMediaInfo(IMediaInfo** info) override
    {
        *info = nullptr;
        return NLE_NOT_IMPLEMENTED;
    }
    int32_t GetFilePath(const wchar_t** path) override { return emptyText(path); }
    int32_t GetIdentifier(const wchar_t** identifier) override { return emptyText(identifier); }

private:
    static int32_t emptyText(const wchar_t** out)
    {
        *out = L"";
        return NLE_OK;
    }

    const int32_t _kind;
};

// Everything observable of a program (groups, tracks, clips, settings, properties, render
// size, resources), one line per object, for comparing two programs.
QStringList dumpProgram(IProgram* program);

// The program saved to, or loaded from, the project file at `path` (ISerialize).
int32_t saveProgram(IProgram* program, const QString& path);
int32_t loadProgram(IProgram* program, const QString& path);
// The program of `service` loaded from the project file at `path` (a test failure when the
// load fails), and the files the load reports missing, in the order reported.
QStringList loadListingMissing(INLEService* service, const QString& path);

// A fresh service and its program.
struct Engine {
    Engine();
    ComPtr<ITrack> addTrack(bool video, int32_t kind, int32_t level);
    ComPtr<IClip> addClip(ITrack* track, int32_t kind, INLEResource* resource, int64_t position);

    ComPtr<INLEService> service;
    ComPtr<IProgram> program;
    ComPtr<ITrackGroup> videoGroup;
    ComPtr<ITrackGroup> audioGroup;
};

}  // namespace enginetest
