// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace engine {
class Program;
}

namespace bench {

// An ffmpeg test pattern (`pattern`: testsrc2, smptebars, ...) of `size` (1280 by 720 unless
// told) with a tone, `seconds` long, in H.264/AAC, made once per run in a temporary folder.
QString mediaFile(const QString& pattern, int seconds, QSize size = {1280, 720});
// A path named `name` in the benchmarks' temporary folder (BENCH_SCRATCH_FOLDER when set: a
// folder kept for the next run, whose media and rich projects are found there again).
QString scratchPath(const QString& name);
// Makes `folder` (another run's temporary folder, with its media) the benchmarks' folder.
void useScratchFolder(const QString& folder);

// The time a piece of work took: wall and processor seconds, and the peak resident memory
// of the process that did it in MB (0 where not measured).
struct Timing {
    double wall = 0;
    double cpu = 0;
    double peakMb = 0;
};
// Runs `program` with `arguments` to its end, its output thrown away; its wall time, the
// processor time of the process (all its threads) and its peak resident memory (the wall
// time -1 when it could not be started).
Timing runProgram(const QString& program, const QStringList& arguments);
// Runs melt with `arguments`, the editor's own MLT services loaded.
Timing runMelt(const QStringList& arguments);
// The processor time this process has used so far, all threads, in seconds.
double ownCpuSeconds();

// A fresh editing service and its program, with helpers to lay out tracks and clips.
struct Project {
    Project();
    ComPtr<ITrack> track(bool video, int32_t kind, int32_t level);
    // Where a clip goes and how much of its media it shows, in ms: the first `length` ms of
    // media `mediaLength` ms long, at `position`.
    struct Span {
        int64_t position = 0;
        int64_t length = 0;
        int64_t mediaLength = 10'000;
    };
    // A clip of `kind` over a media resource of `path`, as `span` says.
    ComPtr<IClip> clip(ITrack* track, int32_t kind, const QString& path, int32_t resourceKind, Span span);
    // A two-line caption with a border and a shadow on `track`, `length` ms from 0.
    void caption(ITrack* track, int64_t length);
    engine::Program& own();

    ComPtr<INLEService> service;
    ComPtr<IProgram> program;
    ComPtr<ITrackGroup> videoGroup, audioGroup;
};

// Gives a picture-in-picture clip a still place: centre and size as fractions of the frame,
// angle in degrees clockwise.
void placeOverlay(IClip* clip, NLEPointF center, NLESizeF size, int32_t angle = 0);

// Two picture-in-picture tracks (one turned by 10 degrees) and a title track over a main
// track: one 10 s clip, or with `dissolve` two 6 s clips joined by a 0.4 s dissolve.
std::unique_ptr<Project> overlayProject(bool dissolve = false);

// The export comparison's 20 s timeline over 1920 by 1080 media of 11 s: a main track of two
// 10.2 s clips joined by a 0.4 s dissolve; with `overlays` also two picture-in-picture tracks
// (one turned by 10 degrees) of two 10 s clips each and a 20 s title.
std::unique_ptr<Project> exportProject(bool overlays);
// The media of exportProject: the main track's first and second file.
QStringList exportMedia();

// A main track of one 10 s test-pattern clip; with `tools` it has a tilt-shift band, ten
// mosaic areas and face-off (faces pixelated: detection runs on every frame, since the
// pattern changes every frame).
std::unique_ptr<Project> powerToolProject(bool tools);

}  // namespace bench
