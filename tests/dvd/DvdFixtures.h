// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DFBuildTypes.h"

#include <QString>

#include <optional>

namespace dvdtest {

// A 2 s DVD program stream (MPEG-2 video, AC-3 sound) of the standard and shape given, made
// with FFmpeg at `path`; false, with a test failure, when FFmpeg fails.
bool makeDvdClip(const QString& path, DFVideoFormatType format, DFVideoAspectType aspect);

// A VIDEO_TS folder authored directly with dvdauthor from a 2 s NTSC clip, inside `folder`
// (which gets VIDEO_TS and AUDIO_TS); for the image tests.
bool makeDvdFolder(const QString& folder);

// A DVD-Video ISO image (genisoimage) of a folder made by makeDvdFolder, made once per test
// program; empty, with a test failure, when a tool fails.
QString dvdImage();

// What libdvdread reads back of a disc (a VIDEO_TS folder, or an ISO image through its UDF
// file system): the number of titles of the manager file and, of title set 1's information
// file, the title video's standard (0 NTSC, 1 PAL) and display shape (0 4:3, 3 16:9), its
// sound streams, and the first one's coding (0 AC-3, 2 MPEG-1, 3 MPEG-2 extended, 4 LPCM)
// and sampling (0 48 kHz), and the playback time of its first program chain, in frames of
// the standard (its hours, minutes and seconds at 30 frames a second for NTSC, 25 for PAL, and
// its frames). Nothing when either file cannot be read.
struct DiscAttributes {
    int titles = 0;
    int standard = -1;
    int aspect = -1;
    int soundStreams = 0;
    int soundCoding = -1;
    int soundSampling = -1;
    int titleFrames = -1;
};
std::optional<DiscAttributes> readBackDisc(const QString& disc);

// Runs `program` with `arguments`; its standard output, or an empty text with a test
// failure when it does not end well.
QString runTool(const QString& program, const QStringList& arguments);

}  // namespace dvdtest
