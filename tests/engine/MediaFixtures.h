// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace enginetest {

// Media files made with ffmpeg (lavfi sources) in the private home on first use:
enum class Media {
    Movie,           // movie.mp4: H.264 640x360 at 25 fps and AAC 48 kHz stereo, 2 s
    SongWithCover,   // song.mp3: MP3 44.1 kHz stereo, 2 s, with a red 300x300 cover picture
    Picture,         // picture.png: 1920x1080
    StillGif,        // still.gif: one frame, 200x100
    Tone,            // tone.wav: 16-bit PCM 44.1 kHz stereo, 1.5 s
    DvdTitle,        // VIDEO_TS/VTS_01_1.VOB: a PAL DVD title (MPEG-2 program stream), 1 s
    ScrambledTitle,  // VIDEO_TS/VTS_02_1.VOB: the same with every PES packet marked scrambled
    Truncated,       // truncated.mp4: the first half of a movie whose index comes last
    EncryptedMovie,  // encrypted.mp4: a Movie whose tracks are encrypted (CENC, AES-CTR), 1 s
    NarratedMpeg,    // narrated.mpg: an MPEG-1 program stream, 1 s of pictures and 3 s of sound
};

// The path of the file; empty (and a test failure) when ffmpeg cannot make it.
QString mediaFile(Media which);

// Whether dvdauthor is installed (tests of DVD folders skip without it).
bool hasDvdAuthor();
// A VIDEO_TS folder authored with dvdauthor from the DvdTitle file: VIDEO_TS.IFO,
// VTS_01_0.IFO, VTS_01_1.VOB and their backups, made once. Empty without dvdauthor, or (with
// a test failure) when it cannot be made.
QString dvdFolder();
// A VIDEO_TS folder authored with dvdauthor from a 6 s PAL title (red, green and blue for 2 s
// each, with a 440 Hz tone), whose title file is then cut at 2048-byte sectors into
// VTS_01_1.VOB, VTS_01_2.VOB and VTS_01_3.VOB of about 2 s each, as a disc stores a long
// title; made once.
// Empty (with a test failure) when it cannot be made.
QString splitTitleSet();

}  // namespace enginetest
