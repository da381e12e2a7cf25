#pragma once

#include "engine/ComPtr.h"
#include "engine/IClip.h"
#include "engine/INLEResource.h"
#include "engine/INLEService.h"
#include "engine/IProgram.h"
#include "engine/ITrack.h"
#include "engine/ITrackGroup.h"

#include <QString>
#include <QStringList>

namespace enginetest {

// A plain media resource of `kind` with a length in milliseconds.
ComPtr<INLEResource> makeResource(int32_t kind, const QString& path, int64_t duration = 10'000,
                                  const QString& name = QStringLiteral("clip"));

// Everything observable of a program (groups, tracks, clips, settings, properties, render
// size, resources), one line per object, for comparing two programs.
QStringList dumpProgram(IProgram* program);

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
