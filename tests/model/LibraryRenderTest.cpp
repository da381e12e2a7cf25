// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in library in the rendered timeline: every picture-in-picture object shows in its
// own stream, in the preview and in the export, every effect visibly changes a picture, a
// project opened before the library started gets its items when it starts, and one saved by
// another installation shows its picture-in-picture object from this installation's library.

#include "MediaFixtures.h"
#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/program/MediaStream.h"
#include "engine/render/StreamGraph.h"
#include "engine/render/StreamSource.h"
#include "engine/com/ComObject.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace rendertest;

namespace {

class LibraryRender : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        render::StreamSource::attach();
    }

    static QImage preview(int64_t time) { return timelinePicture(timeline().program(), time); }
};

// The mean of each colour channel over the picture.
struct Means {
    double red = 0, green = 0, blue = 0;
};

Means means(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    Means sum;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4) {
            sum.red += pixel[0];
            sum.green += pixel[1];
            sum.blue += pixel[2];
        }
    }
    const double count = double(rgba.width()) * rgba.height();
    return {sum.red / count, sum.green / count, sum.blue / count};
}

// The share of the pixels of two pictures of one size that differ by more than `limit` in a
// channel.
double changedShare(const QImage& a, const QImage& b, int limit)
{
    const QImage p = a.convertToFormat(QImage::Format_RGBA8888), q = b.convertToFormat(QImage::Format_RGBA8888);
    int changed = 0;
    for (int y = 0; y < p.height(); ++y) {
        const uchar* one = p.constScanLine(y);
        const uchar* other = q.constScanLine(y);
        for (int x = 0; x < p.width() * 4; x += 4) {
            const int most = std::max({std::abs(one[x] - other[x]), std::abs(one[x + 1] - other[x + 1]),
                                       std::abs(one[x + 2] - other[x + 2])});
            changed += most > limit ? 1 : 0;
        }
    }
    return double(changed) / (double(p.width()) * p.height());
}

// The picture at `time` of a resource's own stream, as a preview tile shows it.
QImage resourcePicture(const CommonResource& resource, int64_t time = 0)
{
    const auto held = resource.resourceStream().value(kVideoStreamKey).value<std::shared_ptr<ComObject>>();
    const auto stream = held ? ComPtr<IUnknown>(held->pointerValue()).as<IMediaStream>() : ComPtr<IMediaStream>();
    const auto source = stream ? stream.as<IVideoFrameSource>() : ComPtr<IVideoFrameSource>();
    QImage picture;
    EXPECT_TRUE(source && source->GetPicture(time, 160, 90, &picture) == NLE_OK);
    return picture;
}

}  // namespace

TEST_F(LibraryRender, EveryPictureInPictureObjectShowsAloneInThePreviewAndInTheExport)
{
    const CommonResourceList objects = timeline().allResourcesByType(ResourceType::PIPObject);
    ASSERT_GE(objects.size(), 17u);
    constexpr int64_t kSpacing = 6000;  // each object's clip is five seconds long
    const int64_t length = int64_t(objects.size()) * kSpacing;
    ComPtr<IClip> red;
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, fileResource(mediaFile("red", 0, int(length)), length).get()},
                                     red.put());
    auto main = std::make_shared<VideoClip>(red.get());
    main->setClipType(ClipType::Video);
    ASSERT_TRUE(track(TrackType::Video)->addClip(main, 0));
    const QImage plain = preview(0);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i]->name().toStdString());
        // Its own stream shows its opaque pixels over black, never a plain frame.
        const QImage alone = resourcePicture(*objects[i]);
        QImage black(alone.size(), alone.format());
        black.fill(Qt::black);
        EXPECT_GT(changedShare(alone, black, 8), 0.01);
        EXPECT_LT(means(alone).red + means(alone).green + means(alone).blue, 3 * 200.0);
        timeline().addReourcesToTrack({objects[i]}, {TrackType::PIP, 0}, int64_t(i) * kSpacing);
    }
    const auto clips = timeline().allClipByTrackType({TrackType::PIP, 0});
    ASSERT_EQ(clips.size(), objects.size());

    ComPtr<IMediaStream> stream;
    timeline().program()->GetVideoStream(stream.put());
    const auto graph = render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()));
    const QString graphFile =
        testsupport::makeScratchFolder(QStringLiteral("pip-objects")) + QStringLiteral("/graph.mlt");
    ASSERT_TRUE(graph->writeXml(graphFile));
    for (qsizetype i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(objects[i]->name().toStdString());
        const int64_t time = clips[i]->position() + 1000;
        const QImage shown = preview(time);
        EXPECT_GT(changedShare(shown, plain, 32), 0.005);
        if (i == 0 || i + 1 == clips.size()) {  // the export renders the same graph in a melt process
            const QImage exported =
                meltFrame(graphFile, int(time / 40), QSize(160, 90)).convertToFormat(shown.format());
            EXPECT_LT(changedShare(exported, shown, 32), 0.05);
        }
    }
}

TEST_F(LibraryRender, EveryBuiltInEffectVisiblyChangesAGradient)
{
    ComPtr<IClip> gradient;
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, fileResource(gradientFile()).get()}, gradient.put());
    auto clip = std::make_shared<VideoClip>(gradient.get());
    clip->setClipType(ClipType::Video);
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    // Large enough for effects drawn in proportion to the frame (a wave of a few pixels).
    const auto picture = [](int64_t time) { return timelinePicture(timeline().program(), time, QSize(544, 306)); };
    const QImage plain = picture(1000);
    const CommonResourceList effects = timeline().allResourcesByType(ResourceType::Effect);
    ASSERT_GE(effects.size(), 13u);
    for (const std::shared_ptr<CommonResource>& effect : effects) {
        SCOPED_TRACE(effect->name().toStdString());
        timeline().addReourcesToTrack({effect}, {TrackType::Effect, 0}, 0);
        // Effects that move (film jitter and flicker, waves) show more on some frames.
        double most = 0;
        for (const int64_t time : {200, 1000, 1800})
            most = std::max(most, changedShare(picture(time), plain, 8));
        EXPECT_GT(most, 0.05);
        if (effect->name() == QLatin1String("Warmth")) {  // warmer: less blue against the red
            const Means before = means(plain), after = means(picture(1000));
            EXPECT_GT((after.red - after.blue) - (before.red - before.blue), 10.0);
        }
        for (const std::shared_ptr<CommonClip>& placed : timeline().allClipByTrackType({TrackType::Effect, 0}))
            track(TrackType::Effect)->removeClip(placed);
    }
}

// A library effect or transition previewed alone plays what its thumbnail shows: the effect
// over the sample meadow, the transition from the meadow to the evening sea (halfway through in
// the middle of the stream), never a black picture.
TEST_F(LibraryRender, EveryEffectAndTransitionStreamShowsItsThumbnailsPicture)
{
    CommonResourceList items = timeline().allResourcesByType(ResourceType::Effect);
    items += timeline().allResourcesByType(ResourceType::Transition);
    ASSERT_GE(items.size(), 20u);
    for (const std::shared_ptr<CommonResource>& item : items) {
        SCOPED_TRACE(item->name().toStdString());
        const int64_t middle = item->type() == ResourceType::Transition ? 2000 : 1000;
        const QImage shown = resourcePicture(*item, middle);
        // Effects that move or draw in proportion to the frame differ in their details (the
        // vignette darkens less than in the thumbnail melt drew): the colours they leave must be
        // near the thumbnail's, and far from black.
        const Means alone = means(shown), thumbnail = means(item->image());
        EXPECT_NEAR(alone.red, thumbnail.red, 50);
        EXPECT_NEAR(alone.green, thumbnail.green, 50);
        EXPECT_NEAR(alone.blue, thumbnail.blue, 50);
    }
}

TEST_F(LibraryRender, AProjectOpenedBeforeTheLibraryStartedGetsItsItemsWhenItStarts)
{
    const auto mainClip = [](const char* colour, int64_t position) {
        ComPtr<IClip> picture;
        timeline().service()->CreateClip({NLE_CLIP_VIDEO, fileResource(mediaFile(colour, 0)).get()}, picture.put());
        auto clip = std::make_shared<VideoClip>(picture.get());
        clip->setClipType(ClipType::Video);
        EXPECT_TRUE(track(TrackType::Video)->addClip(clip, position));
        return clip;
    };
    const auto red = mainClip("red", 0);
    const auto blue = mainClip("blue", 2000);
    red->setTransitionResource(resourceNamed(ResourceType::Transition, QStringLiteral("Wipe Right")));
    red->setTransitionDuration(1000);
    timeline().sortVideoTrackClips();
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Effect, QStringLiteral("Negative"))},
                                  {TrackType::Effect, 0}, 0);
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("early-open"));
    ASSERT_TRUE(timeline().saveToFile(folder + QStringLiteral("/saved.nleproj")));
    const int64_t wipeMiddle = blue->position() + 500;
    // A wipe shows the two clips side by side; a dissolve shows one mix all over.
    const auto sidesDiffer = [&] {
        const QImage shown = preview(wipeMiddle);
        return !near(colourAt(shown, 0.1, 0.5), colourAt(shown, 0.9, 0.5), 40);
    };
    const QColor kCyan(0, 255, 255);
    ASSERT_TRUE(sidesDiffer());
    ASSERT_TRUE(near(colourAt(preview(500), 0.5, 0.5), kCyan));

    // Opened while the service has no resolver yet: the items are stand-ins.
    const ComPtr<INLEResourceResolver> resolver = timeline().resource().as<INLEResourceResolver>();
    timeline().service()->SetResourceResolver(nullptr);
    ASSERT_TRUE(timeline().loadFromFile(folder + QStringLiteral("/saved.nleproj")));
    EXPECT_TRUE(near(colourAt(preview(500), 0.5, 0.5), QColor(255, 0, 0)));
    EXPECT_FALSE(sidesDiffer());

    // The library starts: the next frame shows the effect and the wipe, and the file is the same.
    timeline().service()->SetResourceResolver(resolver.get());
    EXPECT_TRUE(near(colourAt(preview(500), 0.5, 0.5), kCyan));
    EXPECT_TRUE(sidesDiffer());
    EXPECT_FALSE(undoManager().canUndo());
    ASSERT_TRUE(timeline().saveToFile(folder + QStringLiteral("/again.nleproj")));
    QFile saved(folder + QStringLiteral("/saved.nleproj")), again(folder + QStringLiteral("/again.nleproj"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), saved.readAll());
}

// A project with a picture-in-picture object of the library, saved by one installation, shows
// the object when another installation opens it: as saved (the object named by its path below
// the library folder), and as an older release saved it (by the first installation's absolute
// path alone), with the first installation gone.
TEST_F(LibraryRender, ALibraryPictureInPictureObjectShowsInAProjectSavedByAnotherInstallation)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("other-installation"));
    const QString installed = QStringLiteral("/share/dravonix-video-editor/resources/library");
    ASSERT_TRUE(
        testsupport::copyFolder(BuiltInLibraryFolder() + QStringLiteral("/OtherAVFiles"),
                                scratch + QStringLiteral("/first") + installed + QStringLiteral("/OtherAVFiles")));
    const ComPtr<INLEResourceLib> first = libraryInstalledAt(scratch + QStringLiteral("/first") + installed);
    ComPtr<IClip> blue;
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, fileResource(mediaFile("blue", 0, 3000), 3000).get()},
                                     blue.put());
    auto main = std::make_shared<VideoClip>(blue.get());
    main->setClipType(ClipType::Video);
    ASSERT_TRUE(track(TrackType::Video)->addClip(main, 0));
    const QImage plain = preview(1000);
    const std::shared_ptr<CommonResource> cool = pipObjectNamed(first.get(), QStringLiteral("Cool"));
    ASSERT_TRUE(cool);
    timeline().addReourcesToTrack({cool}, {TrackType::PIP, 0}, 0);
    const QImage shown = preview(1000);
    ASSERT_EQ(shown.size(), plain.size());
    ASSERT_GT(changedShare(shown, plain, 32), 0.05);
    const QString project = scratch + QStringLiteral("/faces.nleproj");
    ASSERT_TRUE(timeline().saveToFile(project));
    const QByteArray saved = testsupport::readFile(project);
    ASSERT_TRUE(QDir().rename(scratch + QStringLiteral("/first"), scratch + QStringLiteral("/second")));
    const ComPtr<INLEResourceLib> second = libraryInstalledAt(scratch + QStringLiteral("/second") + installed);

    EXPECT_TRUE(saved.contains("identifier=\"OtherAVFiles/stills/Face/Cool.png\""));
    const QByteArray byOlderRelease =
        QString::fromUtf8(saved)
            .replace(QRegularExpression(QStringLiteral("identifier=\"[^\"]+\"")), QStringLiteral("identifier=\"\""))
            .toUtf8();
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "saved by an older release" : "as saved");
        ASSERT_TRUE(testsupport::writeFile(project, older ? byOlderRelease : saved));
        ASSERT_TRUE(timeline().clearTimeline(0));
        ASSERT_TRUE(timeline().loadFromFile(project));
        EXPECT_TRUE(timeline().missFiles().isEmpty()) << timeline().missFiles().join(' ').toStdString();
        const QImage reopened = preview(1000);
        ASSERT_EQ(reopened.size(), shown.size());
        EXPECT_LT(changedShare(reopened, shown, 32), 0.01);
    }
}

// A DVD title stored as three title files, imported by its information file as the import
// does: it lasts the whole title and plays across the files' boundaries, its picture past the
// first file's end (about 2 s in) and its sound.
TEST_F(LibraryRender, ATitleSetPlaysAcrossItsTitleFiles)
{
    const QString dvd = enginetest::splitTitleSet();
    ASSERT_FALSE(dvd.isEmpty());
    const std::shared_ptr<CommonResource> title =
        timeline().createMediaResourceByFile(dvd + QStringLiteral("/VTS_01_0.IFO"), nullptr);
    ASSERT_TRUE(title);
    timeline().addReourcesToTrack({title}, {TrackType::Video, 0}, 0);
    const QList<std::shared_ptr<CommonClip>> clips = timeline().allClipByTrackType({TrackType::Video, 0});
    ASSERT_EQ(clips.size(), 1);
    EXPECT_NEAR(clips.front()->duration(), 6000, 200);
    for (const auto& [time, colour] :
         {std::pair{1000, QColor(255, 0, 0)}, {3000, QColor(0, 128, 0)}, {5000, QColor(0, 0, 255)}}) {
        const QColor shown = colourAt(preview(time), 0.5, 0.5);
        EXPECT_TRUE(near(shown, colour)) << time << " ms: " << shown.name().toStdString();
    }
    EXPECT_GT(loudness(timelineSound(timeline().program(), 4500, 400)), 1000.0);
}
