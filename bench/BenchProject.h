#pragma once

// Projects and media the benchmarks share: generated test patterns and a timeline with two
// picture-in-picture tracks and a title.

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/ITrackGroup.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace engine {
class Program;
}

namespace bench {

// A 1280 by 720 ffmpeg test pattern (`pattern`: testsrc2, smptebars, ...) with a tone,
// `seconds` long, made once per run in a temporary folder.
QString mediaFile(const QString& pattern, int seconds);
// A path named `name` in the benchmarks' temporary folder.
QString scratchPath(const QString& name);
// Runs melt with `arguments`, the editor's own MLT services loaded; its wall time in seconds.
double runMelt(const QStringList& arguments);

// A fresh editing service and its program, with helpers to lay out tracks and clips.
struct Project {
    Project();
    ComPtr<ITrack> track(bool video, int32_t kind, int32_t level);
    // A clip of `kind` over a media resource of `path`, the first `length` ms at `position`.
    ComPtr<IClip> clip(ITrack* track, int32_t kind, const QString& path, int32_t resourceKind, int64_t position,
                       int64_t length);
    engine::Program& own();

    ComPtr<INLEService> service;
    ComPtr<IProgram> program;
    ComPtr<ITrackGroup> videoGroup, audioGroup;
};

// Gives a picture-in-picture clip a still place: centre and size as fractions of the frame,
// angle in degrees clockwise.
void placeOverlay(IClip* clip, NLEPointF center, NLESizeF size, int32_t angle = 0);

// A main track of two 6 s clips joined by a 0.4 s dissolve, nothing over it.
std::unique_ptr<Project> dissolveProject();

// Two picture-in-picture tracks (one turned by 10 degrees) and a title track over a main
// track: one 10 s clip, or with `dissolve` two 6 s clips joined by a 0.4 s dissolve.
std::unique_ptr<Project> overlayProject(bool dissolve = false);

// A main track of one 10 s test-pattern clip; with `tools` it has a tilt-shift band, ten
// mosaic areas and face-off (faces pixelated: detection runs on every frame, since the
// pattern changes every frame).
std::unique_ptr<Project> powerToolProject(bool tools);

}  // namespace bench
