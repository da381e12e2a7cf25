// SPDX-License-Identifier: GPL-3.0-or-later
// Title clips in the rendered timeline: drawn by our title service above everything, with
// the same pixels as the title renderer's own picture, along their motion, hidden with their
// track, in melt through the editor's module, and after a rebuild that took their segments over.

#include "CaptionFixtures.h"
#include "RenderFixtures.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/interfaces/INLETextItem.h"
#include "engine/interfaces/INLETitle.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/program/MediaStream.h"
#include "engine/program/Program.h"
#include "engine/render/GraphBuilder.h"
#include "engine/render/MltRuntime.h"
#include "engine/titles/TitleRenderer.h"
#include "engine/render/StreamGraph.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <QPainter>

using namespace rendertest;
using enginetest::inkOf;

namespace {

const QSize kPreview(544, 306);

class TitleRender : public RenderTest {
protected:
    // A title clip of `title` on the title track, 2 s from 0, over a black main track.
    ComPtr<IClip> addTitle(const engine::CaptionTitleData& title)
    {
        timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("black", 0), 0);
        const ComPtr<INLEResource> caption = enginetest::makeCaption(engine::CAPTION_TITLE, {title});
        ComPtr<IClip> clip = timeline.addClip(timeline.title.get(), NLE_CLIP_TITLE, caption.get(), 0);
        clip->SetSourceEnd(2000);
        return clip;
    }

    // A blue picture-in-picture clip that covers the whole frame.
    void addBackground()
    {
        ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("blue", 0), 0);
        placeOverlay(overlay.get(), 0.5, 0.5, 1.0, 1.0);
    }

    QImage shown(int64_t time)
    {
        ComPtr<IMediaStream> stream;
        timeline.program->GetVideoStream(stream.put());
        QImage picture;
        EXPECT_EQ(stream.as<IVideoFrameSource>()->GetPicture(time, kPreview.width(), kPreview.height(), &picture),
                  NLE_OK);
        return picture.convertToFormat(QImage::Format_ARGB32);
    }
};

}  // namespace

TEST_F(TitleRender, ATitleIsDrawnAboveEverythingWithTheRenderersOwnPixels)
{
    addBackground();
    engine::CaptionTitleData text = enginetest::captionTitle(QStringLiteral("HHHH"), 60, 30, 40);
    text.face = {1, 0x00FFFF, 0x00FFFF, {0, 255, 0}};  // yellow
    addTitle(text);
    const QImage frame = shown(1000);

    // What the title renderer draws for this frame size, laid over the blue overlay.
    const engine::TitleData data = engine::TitleData::fromDescriptor(text);
    const QImage title = engine::TitleRenderer::image(data, kPreview);
    QImage expected(kPreview, QImage::Format_ARGB32);
    expected.fill(Qt::blue);
    QPainter painter(&expected);
    painter.drawImage(engine::TitleRenderer::placeOf(title, data, kPreview), title);
    painter.end();

    const QRect ink = inkOf(frame, Qt::yellow);
    ASSERT_FALSE(ink.isNull());
    EXPECT_EQ(ink, inkOf(expected, Qt::yellow));
    EXPECT_NEAR(ink.center().x(), 0.3 * 544, 3);
    EXPECT_NEAR(ink.center().y(), 0.4 * 306, 3);
    int worst = 0;
    for (int y = 0; y < kPreview.height(); ++y) {
        for (int x = 0; x < kPreview.width(); ++x) {
            const QRgb a = frame.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 4);
}

TEST_F(TitleRender, ATitleTravelsAlongItsMotionOverTheClip)
{
    engine::CaptionTitleData text = enginetest::captionTitle(QStringLiteral("I"), 40);
    text.motion = enginetest::motionThrough({{0.25f, 0.5f}, {0.75f, 0.25f}});
    addTitle(text);
    EXPECT_NEAR(inkOf(shown(0), Qt::white).center().x(), 0.25 * 544, 3);
    const QPoint end = inkOf(shown(1960), Qt::white).center();
    EXPECT_NEAR(end.x(), 0.75 * 544, 3);
    EXPECT_NEAR(end.y(), 0.25 * 306, 3);
}

TEST_F(TitleRender, TheTitleTrackSwitchedOffShowsNoTitles)
{
    addTitle(enginetest::captionTitle(QStringLiteral("Hidden"), 60));
    EXPECT_FALSE(inkOf(shown(500), Qt::white).isNull());
    timeline.title->SetEnabled(false);
    EXPECT_TRUE(inkOf(shown(500), Qt::white).isNull());
    timeline.title->SetEnabled(true);
    EXPECT_FALSE(inkOf(shown(500), Qt::white).isNull());
}

// A rebuild takes over the segments of a title track whose titles it draws as before, and
// lays again the one whose title's text changed: every title still shows at its own place,
// the changed one with its new text.
TEST_F(TitleRender, ARebuildKeepsTheSegmentsOfUnchangedTitlesAndDrawsTheChangedOne)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("black", 0), 0);
    constexpr int kTitles = 24;  // several segments
    std::vector<ComPtr<IClip>> clips;
    for (int i = 0; i < kTitles; ++i) {
        const ComPtr<INLEResource> caption = enginetest::makeCaption(
            engine::CAPTION_TITLE, {enginetest::captionTitle(QStringLiteral("I"), 40, 10 + 3 * i)});
        clips.push_back(timeline.addClip(timeline.title.get(), NLE_CLIP_TITLE, caption.get(), int64_t{500} * i));
        clips.back()->SetSourceEnd(400);
    }
    const auto inkAt = [&](int i) { return inkOf(shown(i * 500 + 200), Qt::white); };
    const QRect before = inkAt(12);
    const std::unique_ptr<Mlt::Profile> profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services(*profile);
    render::GraphBuilder builder(*profile, services);
    const auto build = [&] {
        builder.build(render::TimelineSnapshot::of(*dynamic_cast<engine::Program*>(timeline.program.get())));
    };
    build();
    build();
    EXPECT_EQ(builder.segments(), 3u);  // the main track's, and the titles' 16 and 8
    EXPECT_EQ(builder.keptSegments(), builder.segments());

    ComPtr<INLETitle> title;
    ASSERT_EQ(clips[12].as<ICaptionResource>()->GetFirstTitle(title.put()), NLE_OK);
    ComPtr<INLETextBlock> block;
    ComPtr<INLETextItem> item;
    ASSERT_EQ(title->GetTextBlock(block.put()), NLE_OK);
    ASSERT_EQ(block->GetItem(0, item.put()), NLE_OK);
    ASSERT_EQ(item->SetText(L"IIII"), NLE_OK);
    build();
    EXPECT_EQ(builder.keptSegments() + 1, builder.segments());
    for (int i = 0; i < kTitles; ++i) {
        const QRect ink = inkAt(i);
        ASSERT_FALSE(ink.isNull()) << i;
        EXPECT_NEAR(ink.center().x(), (0.1 + 0.03 * i) * kPreview.width(), 3) << i;
    }
    EXPECT_GT(inkAt(12).width(), 2 * before.width());
}

TEST_F(TitleRender, MeltDrawsTheTitlesWithTheEditorsModule)
{
    addTitle(enginetest::captionTitle(QStringLiteral("melt"), 80, 50, 50));
    const QString graph = testsupport::makeScratchFolder(QStringLiteral("melt-title")) + QStringLiteral("/graph.mlt");
    ComPtr<IMediaStream> stream;
    timeline.program->GetVideoStream(stream.put());
    ASSERT_TRUE(render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()))->writeXml(graph));
    const QImage frame = meltFrame(graph, 10, kPreview);
    const QRect ink = inkOf(frame, Qt::white);
    const QRect expected = inkOf(shown(400), Qt::white);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), expected.left(), 2);
    EXPECT_NEAR(ink.right(), expected.right(), 2);
    EXPECT_NEAR(ink.top(), expected.top(), 2);
    EXPECT_NEAR(ink.bottom(), expected.bottom(), 2);
}
