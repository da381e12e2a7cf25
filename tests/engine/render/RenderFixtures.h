// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineTestSupport.h"

#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/IRenderRecipe.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace rendertest {

// The media file `name`, made by ffmpeg from `arguments` (the output path goes last) once per
// test run.
QString ffmpegFile(const QString& name, const QStringList& arguments);

// A media file made by ffmpeg once per test run: `colour` pictures at 160 by 90 and a sine
// tone of `toneHz` (silence for 0), 25 frames per second, 48 kHz stereo, `milliseconds` long.
QString mediaFile(const QString& colour, int toneHz, int milliseconds = 2000);

// A red picture at 160 by 90 whose top left quarter is blue, made by ffmpeg once per test run:
// a video of `milliseconds` (silent) or, with `still`, a PNG picture.
QString cornerFile(bool still = false, int milliseconds = 2000);

// A gradient made by ffmpeg once per test run, 544 by 306, 2 s at 25 fps: red grows from left
// to right, green from top to bottom, and blue shrinks from left to right in stripes 8 pixels
// wide (so that blurring and sharpening show).
QString gradientFile();

// A checkerboard of 4 pixel squares at 544 by 306, 2 s at 25 fps: full contrast everywhere.
QString checkerFile();

// The corner picture as a phone stores an upright video: 160 by 90 pixels (MPEG-4 in MP4,
// 2 s) and a display rotation of a quarter turn, so it shows 90 by 160 with the blue quarter
// at the bottom left.
QString turnedCornerFile();

// A library resource that renders through `recipe` (a transition, effect or generator).
ComPtr<INLEResource> recipeResource(int32_t kind, const NLERenderRecipe& recipe);

// A media resource of the file's kind (video) and length.
ComPtr<INLEResource> fileResource(const QString& path, int64_t duration = 2000);

// Gives a picture-in-picture clip the motion of `segment` alone through its ISubPicResource.
void setOverlayMotion(IClip* clip, const NLEMotionSegment& segment);
// Gives a picture-in-picture clip a still placement through its ISubPicResource: centre
// (x, y) and size as fractions of the frame, angle in degrees clockwise.
void placeOverlay(IClip* clip, double x, double y, double width, double height, int32_t angle = 0);

// The timeline's picture at `time` at 160 by 90 (through IVideoFrameSource), or a null image.
QImage timelinePicture(IProgram* program, int64_t time, int32_t* result = nullptr);
// The same at `size`.
QImage timelinePicture(IProgram* program, int64_t time, QSize size, int32_t* result = nullptr);
// The timeline's sound of [start, start + length) ms (through IAudioSampleSource).
std::vector<int16_t> timelineSound(IProgram* program, int64_t start, int64_t length);

// Frame `frame` of the MLT XML graph in `graphFile`, rendered at `size` by a melt process that
// loads the editor's module; a null image (and a test failure) when melt fails.
QImage meltFrame(const QString& graphFile, int frame, QSize size);

// An opaque 320 by 180 picture of soft colour ramps (premultiplied RGBA), as a frame an overlay
// is drawn on.
QImage rampFrame();

// The colour at (x, y) given as fractions of the picture.
QColor colourAt(const QImage& picture, double x, double y);
// Darkest to lightest grey in the 9 by 9 pixels around (x, y) given as fractions.
int contrastAround(const QImage& picture, double x, double y);
// True when every channel of `actual` is within `tolerance` of `expected`.
bool near(const QColor& actual, const QColor& expected, int tolerance = 24);
// Root mean square of the samples.
double loudness(const std::vector<int16_t>& samples);
// The frequency of a tone in interleaved stereo samples at 48 kHz, by counting its cycles.
double toneFrequency(const std::vector<int16_t>& samples);

// A program with the editor's track layout: main video (0, 0) with its linked sound (audio
// group 1, 0), effect (2, 1), one picture-in-picture track (4, 2), title (3, 100), audio
// (1, 1), record (1, 2) and music (1, 3).
struct Timeline : enginetest::Engine {
    Timeline();
    // A clip of `kind` over the media file at `path` (fileResource), on `track` at `position`.
    ComPtr<IClip> addFile(ITrack* track, int32_t kind, const QString& path, int64_t position = 0);

    ComPtr<ITrack> main, linkedSound, effect, pip, title, audio, record, music;
};

// A rendering test: the renderer attached and a fresh timeline.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;

    Timeline timeline;
};

}  // namespace rendertest
