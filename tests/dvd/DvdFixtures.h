#pragma once

#include "dvd/DFBuildTypes.h"

#include <QString>

namespace dvdtest {

// A 2 s DVD program stream (MPEG-2 video, MP2 sound) of the standard and shape given, made
// with FFmpeg at `path`; false, with a test failure, when FFmpeg fails.
bool makeDvdClip(const QString& path, DFVideoFormatType format, DFVideoAspectType aspect);

// A VIDEO_TS folder authored directly with dvdauthor from a 2 s NTSC clip, inside `folder`
// (which gets VIDEO_TS and AUDIO_TS); for the image tests.
bool makeDvdFolder(const QString& folder);

// A DVD-Video ISO image (genisoimage) of a folder made by makeDvdFolder, made once per test
// program; empty, with a test failure, when a tool fails.
QString dvdImage();

// The title video attributes of a title set's information file (VTS_nn_0.IFO): the standard
// (0 NTSC, 1 PAL) and the display shape (0 4:3, 3 16:9); -1 for both when unreadable.
struct VideoAttributes {
    int standard = -1;
    int aspect = -1;
};
VideoAttributes titleVideoAttributes(const QString& ifoPath);

// Runs `program` with `arguments`; its standard output, or an empty text with a test
// failure when it does not end well.
QString runTool(const QString& program, const QStringList& arguments);

}  // namespace dvdtest
