// SPDX-License-Identifier: GPL-3.0-or-later
// The power tools of a main-track clip in rendered frames: tilt-shift, static mosaic and
// face-off (on boxes a test detector gives, and with the real cascade on a photograph), under
// an image's motion, in melt, after a save and load, and with the program's face-off picture
// in a project another installation of the program saved.

#include "RenderFixtures.h"

#include "engine/EngineSetup.h"
#include "engine/com/WideString.h"
#include "engine/interfaces/IImageClipProcessor.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/program/ClipSettings.h"
#include "engine/program/MediaStream.h"
#include "engine/program/MotionPath.h"
#include "engine/render/StreamGraph.h"
#include "engine/render/services/CascadeFaceDetector.h"
#include "engine/render/services/FaceDetector.h"
#include "engine/render/services/Mosaic.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <atomic>
#include <cmath>

using namespace rendertest;

namespace {

const QSize kPreview(544, 306);
const QString kFacePhotograph = QStringLiteral("/usr/share/doc/opencv-doc/opencv4/html/face_swapped.jpg");

// A moving test pattern at the preview's size.
QString patternFile()
{
    return ffmpegFile(QStringLiteral("pattern.mkv"),
                      {"-f", "lavfi", "-i", "testsrc2=s=544x306:r=25:d=2", "-c:v", "ffv1"});
}

// Coloured noise at the preview's size, where no two neighbouring pixels are alike: a video
// or, with `still`, a picture file.
QString noiseFile(bool still = false)
{
    const QString source = QStringLiteral("color=c=gray:s=544x306:r=25:d=2,noise=c0s=100:c1s=100:c2s=100:allf=u");
    return ffmpegFile(
        still ? QStringLiteral("noise.png") : QStringLiteral("noise.mkv"),
        QStringList{"-f", "lavfi", "-i", source}
            + (still ? QStringList{"-frames:v", "1"} : QStringList{"-pix_fmt", "yuv444p", "-c:v", "ffv1"}));
}

// Two seconds of a frontal face, from a photograph that OpenCV's documentation installs.
QString faceFile()
{
    EXPECT_TRUE(QFileInfo::exists(kFacePhotograph)) << "install opencv-doc (scripts/install-deps.sh)";
    return ffmpegFile(QStringLiteral("face.mkv"),
                      {"-loop", "1", "-i", kFacePhotograph, "-t", "2", "-r", "25", "-c:v", "ffv1"});
}

// A 40 by 40 picture whose left half is opaque magenta and whose right half is see-through.
QString halfMagentaPicture()
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("faces")) + QStringLiteral("/half.png");
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(0, 0, 20, 40, Qt::magenta);
    picture.save(path);
    return path;
}

// Finds the same boxes on every picture and counts how often it was asked.
class FixedFaces final : public mltservices::FaceDetector {
public:
    explicit FixedFaces(std::vector<QRectF> boxes) : _boxes(std::move(boxes)) {}
    bool available() const override { return true; }
    std::vector<QRectF> faces(const QImage&) override
    {
        ++calls;
        return _boxes;
    }

    std::atomic<int> calls{0};

private:
    const std::vector<QRectF> _boxes;
};

// Puts `detector` in use for the life of the object, then the real cascade again.
class InstalledDetector {
public:
    explicit InstalledDetector(std::shared_ptr<mltservices::FaceDetector> detector)
    {
        mltservices::FaceDetector::install(std::move(detector));
    }
    ~InstalledDetector() { mltservices::FaceDetector::install(nullptr); }
};

// A rectangle given by centre and size as fractions, in pixels of `size`, rounded as the
// renderer rounds its edges.
QRect pixelRect(double x, double y, double width, double height, QSize size = kPreview)
{
    const QRectF fractions(x - width / 2, y - height / 2, width, height);
    return QRect(QPoint(qRound(fractions.left() * size.width()), qRound(fractions.top() * size.height())),
                 QPoint(qRound(fractions.right() * size.width()) - 1, qRound(fractions.bottom() * size.height()) - 1));
}

QRect pixelRect(const QRectF& box, QSize size = kPreview)
{
    return pixelRect(box.center().x(), box.center().y(), box.width(), box.height(), size);
}

// How many of the whole `block` squares of `area` (counted from its top left) hold more than
// one colour.
int mixedBlocks(const QImage& picture, const QRect& area, int block)
{
    int mixed = 0;
    for (int top = area.top(); top + block - 1 <= area.bottom(); top += block) {
        for (int left = area.left(); left + block - 1 <= area.right(); left += block) {
            const QRgb first = picture.pixel(left, top);
            bool same = true;
            for (int y = top; y < top + block && same; ++y) {
                for (int x = left; x < left + block && same; ++x)
                    same = picture.pixel(x, y) == first;
            }
            mixed += same ? 0 : 1;
        }
    }
    return mixed;
}

// How many pixels outside every rectangle of `inside` differ between the two pictures.
int changedOutside(const QImage& a, const QImage& b, const std::vector<QRect>& inside)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool covered =
                std::any_of(inside.begin(), inside.end(), [&](const QRect& r) { return r.contains(x, y); });
            changed += !covered && a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return changed;
}

// The mean difference of the grey values of two pictures over `area`.
double meanDifference(const QImage& a, const QImage& b, const QRect& area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / std::max(1LL, qint64(area.width()) * area.height());
}

// How much neighbouring pixels of `area` differ, on average.
double detail(const QImage& picture, const QRect& area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x)
            sum += std::abs(qGray(picture.pixel(x, y)) - qGray(picture.pixel(x + 1, y)));
    }
    return sum / std::max(1LL, qint64(area.width() - 1) * area.height());
}

// The timeline of `program` written as MLT XML, for melt.
QString writeGraph(IProgram* program)
{
    QString graph = testsupport::makeScratchFolder(QStringLiteral("melt-tools")) + QStringLiteral("/graph.mlt");
    ComPtr<IMediaStream> stream;
    program->GetVideoStream(stream.put());
    EXPECT_TRUE(render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()))->writeXml(graph));
    return graph;
}

class PowerToolRender : public RenderTest {
protected:
    ComPtr<IClip> addClip(const QString& path) { return timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, path); }

    QImage shown(int64_t time, IProgram* program = nullptr, QSize size = kPreview)
    {
        ComPtr<IMediaStream> stream;
        (program ? program : timeline.program.get())->GetVideoStream(stream.put());
        QImage picture;
        EXPECT_EQ(stream.as<IVideoFrameSource>()->GetPicture(time, size.width(), size.height(), &picture), NLE_OK);
        return picture.convertToFormat(QImage::Format_RGB32);
    }
};

void setMosaic(IClip* clip, bool enabled, const std::vector<NLEMosaicArea>& areas)
{
    NLEStaticMosaic mosaic = engine::ClipSettings::defaultStaticMosaic();
    mosaic.enabled = enabled ? 1 : 0;
    std::copy(areas.begin(), areas.end(), mosaic.areas);
    ASSERT_EQ(ComPtr<IClip>(clip).as<IVideoClipProcessor>()->SetStaticMosaic(&mosaic), NLE_OK);
}

void setTiltShift(IClip* clip, bool enabled, tagTiltShiftStruct band)
{
    ASSERT_EQ(ComPtr<IClip>(clip).as<IVideoClipProcessor>()->SetTiltShift(enabled, &band), NLE_OK);
}

void setFaceOff(IClip* clip, int32_t style, int32_t block, const QString& picture = QString())
{
    ASSERT_EQ(ComPtr<IClip>(clip).as<IVideoClipProcessor>()->SetFaceOff(style, block, picture.toStdWString().c_str()),
              NLE_OK);
}

}  // namespace

TEST_F(PowerToolRender, TiltShiftKeepsTheBandSharpAndBlursTheRest)
{
    const ComPtr<IClip> clip = addClip(checkerFile());
    const QImage plain = shown(500);
    const struct {
        const char* name;
        tagTiltShiftStruct band;
        std::vector<QPointF> sharp, blurred;
    } cases[] = {
        {"horizontal", {50, 50, 20, 0, 0}, {{0.2, 0.5}, {0.8, 0.5}}, {{0.5, 0.1}, {0.5, 0.9}}},
        {"vertical", {50, 50, 20, 90, 0}, {{0.5, 0.1}, {0.5, 0.9}}, {{0.2, 0.5}, {0.8, 0.5}}},
        // Rising to the right: the band runs from the bottom left to the top right.
        {"rising", {50, 50, 15, 45, 0}, {{0.63, 0.27}, {0.37, 0.73}}, {{0.63, 0.73}, {0.37, 0.27}}},
        {"moved up", {50, 20, 10, 0, 0}, {{0.5, 0.2}}, {{0.5, 0.5}, {0.5, 0.9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTiltShift(clip.get(), true, c.band);
        const QImage picture = shown(500);
        for (const QPointF& p : c.sharp)
            EXPECT_GT(contrastAround(picture, p.x(), p.y()), 200) << p.x() << ", " << p.y();
        for (const QPointF& p : c.blurred)
            EXPECT_LT(contrastAround(picture, p.x(), p.y()), 40) << p.x() << ", " << p.y();
    }
    setTiltShift(clip.get(), false, cases[0].band);
    EXPECT_TRUE(shown(500) == plain);
}

TEST_F(PowerToolRender, MosaicAreasArePixelatedAndNothingElse)
{
    const ComPtr<IClip> clip = addClip(noiseFile());
    const QImage plain = shown(500);
    std::vector<NLEMosaicArea> ten;
    ten.reserve(10);
    for (int i = 0; i < 10; ++i)
        ten.push_back({4 + 6 * i, 1, 0.1 + 0.2 * (i % 5), i < 5 ? 0.25 : 0.75, 0.12, 0.2});
    const struct {
        const char* name;
        std::vector<NLEMosaicArea> areas;
    } cases[] = {
        {"one area", {{20, 1, 0.3, 0.4, 0.25, 0.3}}},
        {"an unused area stays clear", {{20, 1, 0.3, 0.4, 0.25, 0.3}, {20, 0, 0.7, 0.7, 0.2, 0.2}}},
        {"ten areas at once", ten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setMosaic(clip.get(), true, c.areas);
        const QImage picture = shown(500);
        std::vector<QRect> used;
        for (const NLEMosaicArea& area : c.areas) {
            if (!area.inUse)
                continue;
            const QRect rect = pixelRect(area.centerX, area.centerY, area.width, area.height);
            const int block = mltservices::Mosaic::scaledBlock(area.blockSize, kPreview.height());
            EXPECT_EQ(mixedBlocks(picture, rect, block), 0) << area.centerX << ", " << area.centerY;
            EXPECT_GT(mixedBlocks(plain, rect, block), 0);
            used.push_back(rect);
        }
        EXPECT_EQ(changedOutside(picture, plain, used), 0);
    }
    setMosaic(clip.get(), false, cases[0].areas);
    EXPECT_EQ(changedOutside(shown(500), plain, {}), 0);
}

TEST_F(PowerToolRender, FaceOffCoversExactlyTheFacesFound)
{
    const std::vector<QRectF> faces = {{0.1, 0.2, 0.2, 0.3}, {0.6, 0.5, 0.25, 0.25}};
    const auto detector = std::make_shared<FixedFaces>(faces);
    InstalledDetector installed(detector);
    const ComPtr<IClip> clip = addClip(noiseFile());
    const QImage plain = shown(500);
    const std::vector<QRect> boxes = {pixelRect(faces[0]), pixelRect(faces[1])};
    const int block = mltservices::Mosaic::scaledBlock(12, kPreview.height());

    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffMosaic, 12);
    const QImage pixelated = shown(500);
    EXPECT_GT(detector->calls, 0);
    for (const QRect& box : boxes) {
        EXPECT_EQ(mixedBlocks(pixelated, box, block), 0);
        EXPECT_GT(mixedBlocks(plain, box, block), 0);
    }
    EXPECT_EQ(changedOutside(pixelated, plain, boxes), 0);

    // The picture is drawn at each box's size; where it is see-through the clip shows.
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffPicture, 12, halfMagentaPicture());
    const QImage covered = shown(500);
    for (const QRect& box : boxes) {
        const QRect left(box.left() + 2, box.top() + 2, box.width() / 2 - 4, box.height() - 4);
        const QRect right(box.center().x() + 3, box.top() + 2, box.width() / 2 - 6, box.height() - 4);
        for (int y = left.top(); y <= left.bottom(); y += 5) {
            for (int x = left.left(); x <= left.right(); x += 5)
                EXPECT_EQ(QColor(covered.pixel(x, y)), QColor(Qt::magenta)) << x << ", " << y;
        }
        EXPECT_EQ(meanDifference(covered, plain, right), 0.0);
    }
    EXPECT_EQ(changedOutside(covered, plain, boxes), 0);

    // A picture that cannot be read: the faces are pixelated instead.
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffPicture, 12, QStringLiteral("/no/such/face.png"));
    EXPECT_TRUE(shown(500) == pixelated);
}

TEST_F(PowerToolRender, TheCascadeFindsAndCoversTheFaceOfAPhotograph)
{
    ASSERT_TRUE(mltservices::FaceDetector::current()->available());
    const ComPtr<IClip> clip = addClip(faceFile());
    const QImage plain = shown(400);
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffMosaic, 20);
    const QImage covered = shown(400);

    // The photograph is square, so it stands in the middle of the frame, 306 pixels wide.
    const QRect photograph((kPreview.width() - kPreview.height()) / 2, 0, kPreview.height(), kPreview.height());
    const auto inPhotograph = [&](double x, double y) {
        return QPoint(photograph.left() + int(x * photograph.width()), int(y * photograph.height()));
    };
    QRect changed;
    for (int y = 0; y < covered.height(); ++y) {
        for (int x = 0; x < covered.width(); ++x) {
            if (covered.pixel(x, y) != plain.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    // The face (between the eyes, the nose, the mouth) is covered; the shoulders and the
    // background are not.
    for (const QPointF& p : {QPointF(0.4, 0.35), QPointF(0.6, 0.35), QPointF(0.5, 0.45), QPointF(0.5, 0.55)})
        EXPECT_TRUE(changed.contains(inPhotograph(p.x(), p.y()))) << p.x() << ", " << p.y();
    EXPECT_GT(changed.width(), photograph.width() / 4);
    EXPECT_LT(changed.width(), photograph.width() * 3 / 4);
    for (const QPointF& p : {QPointF(0.1, 0.9), QPointF(0.9, 0.9), QPointF(0.1, 0.1)})
        EXPECT_FALSE(changed.contains(inPhotograph(p.x(), p.y()))) << p.x() << ", " << p.y();
}

TEST_F(PowerToolRender, AMosaicAreaFollowsAnImageAlongItsMotion)
{
    ComPtr<IClip> image;
    const ComPtr<INLEResource> still = enginetest::makeResource(NLE_RESOURCE_IMAGE, noiseFile(true), 0);
    timeline.service->CreateClip({NLE_CLIP_IMAGE, still.get()}, image.put());
    image->SetSourceEnd(2000);
    ASSERT_EQ(timeline.main->AddClip(image.get(), 0), NLE_OK);
    setMosaic(image.get(), true, {{20, 1, 0.5, 0.5, 0.4, 0.4}});

    // The picture stands at half its size in the top left quarter of the frame.
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = descriptor->name = QStringLiteral("motion.corner");
    engine::MotionPath::KeyPoint corner;
    corner.center = {0.25f, 0.25f};
    corner.size = {0.5f, 0.5f};
    descriptor->motion.segments = engine::MotionPath::segmentsThrough({corner, corner});
    ASSERT_EQ(image.as<IImageClipProcessor>()->SetMotion(engine::makeLibraryResource(descriptor).get()), NLE_OK);
    const QImage pixelated = shown(1000);
    setMosaic(image.get(), false, {{20, 1, 0.5, 0.5, 0.4, 0.4}});
    const QImage plain = shown(1000);

    const QRect moved = pixelRect(0.25, 0.25, 0.2, 0.2);
    EXPECT_GT(meanDifference(pixelated, plain, moved.adjusted(4, 4, -4, -4)), 8.0);
    EXPECT_EQ(changedOutside(pixelated, plain, {moved.adjusted(-2, -2, 2, 2)}), 0);
}

TEST_F(PowerToolRender, MeltDrawsThePowerToolsLikeTheEditor)
{
    const ComPtr<IClip> clip = addClip(checkerFile());
    setTiltShift(clip.get(), true, {50, 45, 30, 20, 0});
    setMosaic(clip.get(), true, {{16, 1, 0.3, 0.8, 0.2, 0.2}, {30, 1, 0.7, 0.2, 0.15, 0.3}});
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffMosaic, 20);  // a checkerboard has no face
    // At the project's size, which melt renders at before it scales.
    const QSize frame(1280, 720);
    const QImage inProcess = shown(400, nullptr, frame);
    const QImage melted =
        meltFrame(writeGraph(timeline.program.get()), 10, frame).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(melted.size(), frame);
    EXPECT_LT(meanDifference(melted, inProcess, melted.rect()), 0.5);
    EXPECT_LT(contrastAround(melted, 0.5, 0.9), 40);    // blurred
    EXPECT_GT(contrastAround(melted, 0.1, 0.45), 200);  // in the band

    // melt finds the face of the photograph too (its colours come out a little different, so
    // the blocks may start a pixel apart).
    Timeline portrait;
    const ComPtr<IClip> face = portrait.addFile(portrait.main.get(), NLE_CLIP_VIDEO, faceFile());
    const QImage plain = shown(400, portrait.program.get());
    setFaceOff(face.get(), engine::ClipSettings::kFaceOffMosaic, 20);
    const QImage covered =
        meltFrame(writeGraph(portrait.program.get()), 10, kPreview).convertToFormat(QImage::Format_RGB32);
    const QRect middle = pixelRect(0.5, 0.42, 0.15, 0.15);  // eyes, nose and mouth
    EXPECT_LT(detail(covered, middle), detail(plain, middle) / 2);
}

TEST_F(PowerToolRender, ASavedAndLoadedProjectRendersTheSameFrames)
{
    InstalledDetector installed(std::make_shared<FixedFaces>(std::vector<QRectF>{{0.4, 0.3, 0.2, 0.3}}));
    const ComPtr<IClip> clip = addClip(patternFile());
    setTiltShift(clip.get(), true, {40, 60, 25, 135, 0});
    setMosaic(clip.get(), true, {{10, 1, 0.8, 0.2, 0.2, 0.3}});
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffMosaic, 30);
    const QImage before = shown(800);

    const QString path =
        testsupport::makeScratchFolder(QStringLiteral("tools-project")) + QStringLiteral("/project.nle");
    ASSERT_EQ(enginetest::saveProgram(timeline.program.get(), path), NLE_OK);
    Timeline reloaded;
    ASSERT_EQ(enginetest::loadProgram(reloaded.program.get(), path), NLE_OK);
    EXPECT_TRUE(shown(800, reloaded.program.get()) == before);
}

// A project whose clip has a face-off picture of the program, saved by one installation,
// covers the faces with that picture when another installation opens it, the first one gone:
// as saved, and as an older release saved it (by the first installation's absolute path
// alone). An installation without the picture lists it with the missing files and pixelates
// the faces.
TEST_F(PowerToolRender, AFaceOffPictureShowsInAProjectSavedByAnotherInstallation)
{
    InstalledDetector installed(std::make_shared<FixedFaces>(std::vector<QRectF>{{0.3, 0.2, 0.3, 0.4}}));
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("face-off-installations"));
    const auto resources = [&](const char* installation) {
        return scratch + QLatin1Char('/') + QLatin1String(installation)
               + QStringLiteral("/share/dravonix-video-editor/resources");
    };
    const QString picture = QStringLiteral("/FaceOffImg/Half.png");
    for (const char* installation : {"first", "second"}) {
        ASSERT_TRUE(QDir().mkpath(resources(installation) + QStringLiteral("/FaceOffImg")));
        ASSERT_TRUE(QFile::copy(halfMagentaPicture(), resources(installation) + picture));
    }
    ASSERT_TRUE(QDir().mkpath(resources("bare") + QStringLiteral("/FaceOffImg")));
    ASSERT_EQ(SetResourcePath(getWCharString(resources("first")).c_str()), NLE_OK);
    const ComPtr<IClip> clip = addClip(noiseFile());
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffMosaic, 12);
    const QImage pixelated = shown(500);
    setFaceOff(clip.get(), engine::ClipSettings::kFaceOffPicture, 12, resources("first") + picture);
    const QImage covered = shown(500);
    ASSERT_FALSE(covered == pixelated);
    const QString project =
        testsupport::makeScratchFolder(QStringLiteral("face-off-project")) + QStringLiteral("/project.nle");
    ASSERT_EQ(enginetest::saveProgram(timeline.program.get(), project), NLE_OK);
    const QByteArray asSaved = testsupport::readFile(project);
    EXPECT_TRUE(asSaved.contains("value=\"FaceOffImg/Half.png\"")) << asSaved.toStdString();
    // An older release kept the picture by its path alone.
    const QByteArray byOlderRelease =
        QString::fromUtf8(asSaved)
            .replace(QRegularExpression(QStringLiteral("<setting [^>]*value=\"FaceOffImg/Half.png\"/>")), QString())
            .toUtf8();
    ASSERT_FALSE(byOlderRelease.contains("value=\"FaceOffImg/Half.png\""));
    ASSERT_TRUE(QDir(scratch + QStringLiteral("/first")).removeRecursively());

    const struct {
        const char* name;
        const QByteArray& text;
        const char* installation;
        bool found;
    } cases[] = {
        {"as saved", asSaved, "second", true},
        {"saved by an older release", byOlderRelease, "second", true},
        {"as saved, by an installation without the picture", asSaved, "bare", false},
        {"saved by an older release, by an installation without the picture", byOlderRelease, "bare", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(SetResourcePath(getWCharString(resources(row.installation)).c_str()), NLE_OK);
        ASSERT_TRUE(testsupport::writeFile(project, row.text));
        Timeline reloaded;
        const QStringList missing = enginetest::loadListingMissing(reloaded.service.get(), project);
        EXPECT_EQ(missing.join('\n').toStdString(),
                  (row.found ? QString() : resources("first") + picture).toStdString());
        EXPECT_TRUE(shown(500, reloaded.program.get()) == (row.found ? covered : pixelated));
    }
}
