// SPDX-License-Identifier: GPL-3.0-or-later
#include "RenderFixtures.h"

#include "engine/com/ComBase.h"
#include "engine/interfaces/IAudioSampleSource.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/program/PipSettings.h"
#include "engine/render/FrameTime.h"
#include "engine/render/StreamSource.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cmath>
#include <map>

namespace rendertest {
namespace {

using render::kSampleRate;

// Answers every GetRenderRecipe call with a copy of the recipe given at construction. The member
// is a const value, so the caller's recipe may change or go away afterwards without altering what
// the renderer is told.
class RecipeResource final : public enginetest::BlankResource<engine::ComBase<INLEResource, IRenderRecipe>> {
public:
    RecipeResource(int32_t kind, NLERenderRecipe recipe) : BlankResource(kind), _recipe(std::move(recipe)) {}

    int32_t GetRenderRecipe(NLERenderRecipe* recipe) override
    {
        *recipe = _recipe;
        return NLE_OK;
    }

private:
    const NLERenderRecipe _recipe;
};

}  // namespace

QString ffmpegFile(const QString& name, const QStringList& arguments)
{
    // The cache is keyed by name alone and lives as long as the process. The arguments are not
    // compared, so two different recipes need two different names or the second caller gets the
    // first one's file. A file that has since been deleted is made again.
    static std::map<QString, QString> made;
    if (const auto known = made.find(name); known != made.end() && QFileInfo::exists(known->second))
        return known->second;
    QString path = testsupport::makeScratchFolder(QStringLiteral("media")) + QLatin1Char('/') + name;
    const int result =
        QProcess::execute(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The path is
    // returned even on failure, so the caller goes on with a file that may not exist.
    EXPECT_EQ(result, 0) << "ffmpeg could not make " << name.toStdString();
    made[name] = path;
    return path;
}

QString mediaFile(const QString& colour, int toneHz, int milliseconds)
{
    const QString seconds = QString::number(milliseconds / 1000.0);
    // Silence is a real stereo track of zeros, so a file with toneHz 0 still has an audio stream.
    const QString sound =
        toneHz > 0 ? QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(toneHz).arg(seconds)
                   : QStringLiteral("anullsrc=r=48000:cl=stereo:d=%1").arg(seconds);
    // The name carries all three parameters, for example red-440-2000.mkv, because ffmpegFile
    // tells files apart by name only. FFV1 and PCM are lossless, which keeps colours and tone
    // close to what was asked for; -ac 2 turns the mono sine into stereo.
    return ffmpegFile(QStringLiteral("%1-%2-%3.mkv").arg(colour).arg(toneHz).arg(milliseconds),
                      {"-f", "lavfi", "-i", QStringLiteral("color=c=%1:s=160x90:r=25:d=%2").arg(colour, seconds), "-f",
                       "lavfi", "-i", sound, "-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", "-shortest"});
}

QString cornerFile(bool still, int milliseconds)
{
    const QString source = QStringLiteral("color=c=red:s=160x90:r=25:d=%1,drawbox=x=0:y=0:w=80:h=45:color=blue:t=fill")
                               .arg(milliseconds / 1000.0);
    // The still is a single frame whatever the duration, so its name leaves the duration out.
    return ffmpegFile(still ? QStringLiteral("corner.png") : QStringLiteral("corner-%1.mkv").arg(milliseconds),
                      QStringList{"-f", "lavfi", "-i", source}
                          + (still ? QStringList{"-frames:v", "1"} : QStringList{"-c:v", "ffv1"}));
}

// The source lasts 0.04 s, one frame at 25 fps, and the loop filter adds 49 repeats: 50 frames, or
// 2 s. Blue is drawn where X mod 16 is below 8, so columns 0 to 7 have it and 8 to 15 do not. The
// quotes keep the commas inside the formulas from ending the filter.
QString gradientFile()
{
    // One frame drawn, then repeated: drawing each pixel by formula is slow.
    const char* const filters = "color=s=544x306:r=25:d=0.04,format=gbrp,"
                                "geq=r='X*255/W':g='Y*255/H':b='if(lt(mod(X,16),8),255-X*255/W,0)',loop=loop=49:size=1";
    return ffmpegFile(QStringLiteral("gradient.mkv"), {"-f", "lavfi", "-i", filters, "-c:v", "ffv1"});
}

QString checkerFile()
{
    // One pixel a square at 136 by 77, enlarged four times to 544 by 308 and cropped to 306 rows,
    // so the bottom row of squares is only 2 pixels high. Neighbour scaling keeps the edges hard;
    // a smoothing scaler would lower the contrast.
    const char* const filters =
        "nullsrc=s=136x77:r=25:d=2,geq=lum='255*mod(X+Y,2)':cb=128:cr=128,scale=544:308:flags=neighbor,"
        "crop=544:306:0:0";
    return ffmpegFile(QStringLiteral("checker.mkv"), {"-f", "lavfi", "-i", filters, "-c:v", "ffv1"});
}

QString turnedCornerFile()
{
    const QString source = QStringLiteral("color=c=red:s=160x90:r=25:d=2,drawbox=x=0:y=0:w=80:h=45:color=blue:t=fill");
    const QString flat = ffmpegFile(QStringLiteral("corner-flat.mp4"),
                                    {"-f", "lavfi", "-i", source, "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p"});
    // Only a copy carries the rotation into the file's display matrix.
    return ffmpegFile(QStringLiteral("corner-turned.mp4"), {"-i", flat, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
}

ComPtr<INLEResource> recipeResource(int32_t kind, const NLERenderRecipe& recipe)
{
    return makeCom<RecipeResource>(kind, recipe);
}

ComPtr<INLEResource> fileResource(const QString& path, int64_t duration)
{
    // The file is not opened here: the duration is the caller's word, and the kind is video
    // whatever the path names. That lets a test pass a path that is no plain file.
    return enginetest::makeResource(NLE_RESOURCE_VIDEO, path, duration, QFileInfo(path).baseName());
}

void setOverlayMotion(IClip* clip, const NLEMotionSegment& segment)
{
    const ComPtr<ISubPicResource> overlay = ComPtr<IClip>(clip).as<ISubPicResource>();
    ComPtr<IMotion> motion;
    // The checks run left to right, so a clip without ISubPicResource stops here before a null
    // pointer is used. The old motion is cleared before the current one is fetched and written to.
    // ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(overlay && overlay->SetMotion(nullptr) == NLE_OK && overlay->GetMotion(motion.put()) == NLE_OK);
    EXPECT_EQ(motion->SetSegment(0, segment), NLE_OK);
}

void placeOverlay(IClip* clip, double x, double y, double width, double height, int32_t angle)
{
    const NLEPointF center{float(x), float(y)};
    const NLESizeF size{float(width), float(height)};
    setOverlayMotion(clip, engine::PipSettings::stillMotion(center, size, angle).front());
}

QImage timelinePicture(IProgram* program, int64_t time, int32_t* result)
{
    // 160 by 90 is the size of the mediaFile and cornerFile pictures.
    return timelinePicture(program, time, QSize(160, 90), result);
}

QImage timelinePicture(IProgram* program, int64_t time, QSize size, int32_t* result)
{
    ComPtr<IMediaStream> stream;
    program->GetVideoStream(stream.put());
    ComPtr<IVideoFrameSource> source = stream.as<IVideoFrameSource>();
    EXPECT_TRUE(source) << "the renderer is not attached";
    QImage picture;
    // A refusal by GetPicture does not fail the test here; callers that care pass `result`.
    // Without a frame source the answer is NLE_NO_INTERFACE and the picture stays null.
    const int32_t answer = source ? source->GetPicture(time, size.width(), size.height(), &picture) : NLE_NO_INTERFACE;
    if (result)
        *result = answer;
    return picture;
}

std::vector<int16_t> timelineSound(IProgram* program, int64_t start, int64_t length)
{
    ComPtr<IMediaStream> stream;
    program->GetAudioStream(stream.put());
    ComPtr<IAudioSampleSource> source = stream.as<IAudioSampleSource>();
    std::vector<int16_t> samples;
    // Unlike timelinePicture, this fails the test when the samples are refused. The check matters
    // because an empty vector has a loudness of 0.0, the same as true silence.
    EXPECT_TRUE(source && source->GetSamples(start, length, &samples) == NLE_OK);
    return samples;
}

QImage meltFrame(const QString& graphFile, int frame, QSize size)
{
    // The picture is written beside the graph under a fixed name, so a later call for the same
    // folder overwrites it. The returned image is already loaded into memory by then.
    const QString image = QFileInfo(graphFile).dir().filePath(QStringLiteral("frame.png"));
    QProcess melt;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MLT_REPOSITORY"), QStringLiteral(EDITOR_MLT_REPOSITORY));
    // In a sanitizer build our module needs the sanitizer's runtime, which melt does not link.
    // melt is a third-party program: its own allocations are unwound the fast way (complete
    // unwinding takes minutes a frame) and its own leaks are not reported. Our services' leaks
    // are: the test programs register the same services in their own process.
    if (const QString runtime = QStringLiteral(EDITOR_SANITIZER_RUNTIME); !runtime.isEmpty()) {
        environment.insert(QStringLiteral("LD_PRELOAD"), runtime);
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:fast_unwind_on_malloc=1"));
    }
    // The environment has to be set before start, since a running process does not pick up
    // changes.
    melt.setProcessEnvironment(environment);
    // Square pixels: melt's consumer would take the sample aspect of its default profile.
    melt.start(QStringLiteral("melt"),
               {graphFile, QStringLiteral("in=%1").arg(frame), QStringLiteral("out=%1").arg(frame),
                QStringLiteral("-consumer"), QStringLiteral("avformat:") + image, QStringLiteral("f=image2"),
                QStringLiteral("vcodec=png"), QStringLiteral("update=1"), QStringLiteral("width=%1").arg(size.width()),
                QStringLiteral("height=%1").arg(size.height()), QStringLiteral("sample_aspect_num=1"),
                QStringLiteral("sample_aspect_den=1")});
    EXPECT_TRUE(melt.waitForFinished(60000));
    EXPECT_EQ(melt.exitCode(), 0) << melt.readAllStandardError().toStdString();
    QImage result(image);
    EXPECT_FALSE(result.isNull()) << melt.readAllStandardError().toStdString();
    return result;
}

QImage rampFrame()
{
    // Dividing by 319 and 179, the last column and row, makes the ramps run the full 0 to 255;
    // column 160 gives 160 * 255 / 319 = 127.
    QImage picture(320, 180, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 255 / 319, y * 255 / 179, 96));
    }
    return picture;
}

QColor colourAt(const QImage& picture, double x, double y)
{
    if (picture.isNull())
        return QColor();
    // The clamp lets 1.0 mean the last pixel: at width 160 it would otherwise be column 160, one
    // past the end. 0.5 gives column 80, the first one right of cornerFile's blue quarter.
    return picture.pixelColor(std::min(picture.width() - 1, int(x * picture.width())),
                              std::min(picture.height() - 1, int(y * picture.height())));
}

int contrastAround(const QImage& picture, double x, double y)
{
    const int cx = int(x * picture.width());
    const int cy = int(y * picture.height());
    // The window is cut off at the borders, so at (0, 0) it covers 5 by 5 pixels. With a null
    // picture neither loop runs and the result is 0 - 255 = -255, below any real contrast.
    int low = 255, high = 0;
    for (int py = std::max(0, cy - 4); py <= std::min(picture.height() - 1, cy + 4); ++py) {
        for (int px = std::max(0, cx - 4); px <= std::min(picture.width() - 1, cx + 4); ++px) {
            const int grey = qGray(picture.pixel(px, py));
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
    }
    return high - low;
}

bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    // An invalid colour reads as 0, 0, 0, so without the isValid test a missing picture would pass
    // for black. Alpha is not compared.
    return actual.isValid() && std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

double loudness(const std::vector<int16_t>& samples)
{
    // Both channels go into one sum, kept in double because squares of 16-bit samples soon
    // overflow an int.
    double sum = 0;
    for (int16_t sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

double toneFrequency(const std::vector<int16_t>& samples)
{
    // A cycle is a climb from below -threshold to above +threshold (left channel), so that
    // small ripples around zero do not count.
    int peak = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2)
        peak = std::max(peak, std::abs(int(samples[i])));
    // Three tenths of the left channel's peak: a peak of 10000 gives 3000. The threshold follows
    // the volume, so quiet tones are counted too.
    const int threshold = peak * 3 / 10;
    int cycles = 0;
    bool low = false;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        if (samples[i] < -threshold) {
            low = true;
        } else if (low && samples[i] > threshold) {
            // Clearing `low` makes the signal dip below -threshold again before the next count, so
            // one climb counts once.
            low = false;
            ++cycles;
        }
    }
    const std::size_t frames = samples.size() / 2;  // two samples a frame
    const double seconds = double(frames) / kSampleRate;
    // 44 climbs in 9600 samples (4800 frames, 0.1 s) give 440 Hz. Only whole climbs count, so a
    // short sound gives a coarse result: one climb more or less in 0.1 s is 10 Hz.
    return seconds > 0 ? cycles / seconds : 0.0;
}

Timeline::Timeline()
{
    // The four audio tracks share one type and differ only in the last number, 0 to 3; linkedSound
    // has the same number as main.
    main = addTrack(true, NLE_TRACK_VIDEO, 0);
    effect = addTrack(true, NLE_TRACK_EFFECT, 1);
    pip = addTrack(true, NLE_TRACK_PIP, 2);
    title = addTrack(true, NLE_TRACK_TITLE, 100);
    linkedSound = addTrack(false, NLE_TRACK_AUDIO, 0);
    audio = addTrack(false, NLE_TRACK_AUDIO, 1);
    record = addTrack(false, NLE_TRACK_AUDIO, 2);
    music = addTrack(false, NLE_TRACK_AUDIO, 3);
}

ComPtr<IClip> Timeline::addFile(ITrack* track, int32_t kind, const QString& path, int64_t position)
{
    // The resource gets fileResource's default length of 2000 and stays a video resource even when
    // `kind` is an audio clip.
    return addClip(track, kind, fileResource(path).get(), position);
}

void RenderTest::SetUp()
{
    // Runs before each test body but after the `timeline` member is built. timelinePicture and
    // timelineSound need the renderer attached to find their sources.
    render::StreamSource::attach();
}

}  // namespace rendertest
