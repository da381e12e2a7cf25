// SPDX-License-Identifier: GPL-3.0-or-later
// Title clip edits seen in the rendered timeline: the title editor's line image is what the
// preview shows, at the title's place, in its face colour; alignment and moves show in the
// next frame; the title track can be switched off and on.

#include "CaptionFixtures.h"
#include "RenderFixtures.h"
#include "TimelineFixture.h"
#include "TitleClipFixture.h"

#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/render/StreamSource.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/TitleClip.h"

using enginetest::inkOf;

namespace {

const QColor kYellow(255, 255, 0);

class TitleClipRender : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        render::StreamSource::attach();
        place(ClipType::Video, 2000);  // a stand-in without a file: black
    }

    // A yellow title clip of `text` centred on (x, y) percent with y from the top.
    std::shared_ptr<TitleClip> titleClip(const QString& text, int x = 50, int y = 50)
    {
        engine::CaptionTitleData title = enginetest::captionTitle(text, 40, x, y);
        title.face = {1, 0x00FFFF, 0x00FFFF, {0, 255, 0}};
        return placeTitleClip(enginetest::makeCaption(engine::CAPTION_TITLE, {title}).get());
    }

    // The timeline at `time` at the preview's size.
    static QImage shown(int64_t time = 1000)
    {
        ComPtr<IMediaStream> stream;
        timeline().program()->GetVideoStream(stream.put());
        QImage picture;
        EXPECT_EQ(stream.as<IVideoFrameSource>()->GetPicture(time, g_PreviewVideoWidth, g_PreviewVideoHeight, &picture),
                  NLE_OK);
        return picture;
    }

    // Where the title editor puts the line image over the preview (its frame, top down).
    static QRect overlayOf(const TitleClip& clip, int index)
    {
        const QImage image = clip.titleImageAtIndex(index);
        const QPointF centre = clip.getCenterPointAtIndex(index);
        const double x = centre.x() * g_PreviewVideoWidth / 100 - image.width() / 2.0;
        const double bottom = centre.y() * g_PreviewVideoHeight / 100 - image.height() / 2.0;
        return QRect(qRound(x), qRound(g_PreviewVideoHeight - bottom - image.height()), image.width(), image.height());
    }
};

}  // namespace

TEST_F(TitleClipRender, TheLineImageIsWhatThePreviewShowsAtTheTitlesPlace)
{
    auto clip = titleClip(QStringLiteral("Title"), 30, 25);
    const QRect overlay = overlayOf(*clip, 0);
    const QRect ink = inkOf(shown(), kYellow);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(overlay.contains(ink)) << overlay.x() << "," << overlay.y() << " " << ink.x() << "," << ink.y();
    EXPECT_EQ(ink, inkOf(clip->titleImageAtIndex(0), kYellow).translated(overlay.topLeft()));
    EXPECT_NEAR(ink.center().x(), 0.3 * 544, 3);
    EXPECT_NEAR(ink.center().y(), 0.25 * 306, 3);
    EXPECT_TRUE(inkOf(shown(), Qt::white).isNull());

    clip->setColor({{kTextStartColorKey, QColor(Qt::white)}, {kTextEndColorKey, QColor(Qt::white)}}, 0);
    EXPECT_EQ(inkOf(shown(), Qt::white), ink);
    clip->setCenterPoint(QPointF(70, 25), 0);  // y upward: the lower part of the picture
    EXPECT_NEAR(inkOf(shown(), Qt::white).center().x(), 0.7 * 544, 3);
    EXPECT_NEAR(inkOf(shown(), Qt::white).center().y(), 0.75 * 306, 3);
    undoManager().undo();
    EXPECT_EQ(inkOf(shown(), Qt::white), ink);
}

TEST_F(TitleClipRender, AlignmentMovesTheShorterLine)
{
    auto clip = titleClip(QStringLiteral("WWWWWWWW\nI"));
    const auto shortLine = [&] {
        const QRect ink = inkOf(shown(), kYellow);
        return inkOf(shown(), kYellow, QRect(0, ink.center().y() + 4, 544, 306)).center().x();
    };
    clip->setLineAlign(LineAlign::Left, 0);
    const int left = shortLine();
    clip->setLineAlign(LineAlign::Centre, 0);
    const int centre = shortLine();
    clip->setLineAlign(LineAlign::Right, 0);
    const int right = shortLine();
    EXPECT_LT(left + 50, centre);
    EXPECT_LT(centre + 50, right);
    EXPECT_NEAR(centre, 272, 3);
}

TEST_F(TitleClipRender, TheTitleTrackCanBeSwitchedOffAndOn)
{
    titleClip(QStringLiteral("Track"));
    EXPECT_FALSE(inkOf(shown(), kYellow).isNull());
    track(TrackType::Title)->setEnable(false);
    EXPECT_TRUE(inkOf(shown(), kYellow).isNull());
    track(TrackType::Title)->setEnable(true);
    EXPECT_FALSE(inkOf(shown(), kYellow).isNull());
}
