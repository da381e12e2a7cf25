// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector's rotation row (the quarter-turn rule, mirrors, the usage keys, the turned
// picture) and a photo's motion list over the built-in library.

#include "InspectorFixture.h"
#include "RenderFixtures.h"

#include "editors/RotationRow.h"
#include "engine/render/StreamSource.h"
#include "library/ResourceListView.h"
#include "model/clips/VideoClip.h"
#include "toolkit/ImageButton.h"

#include <QTest>

using namespace rendertest;

namespace {

// These tests press the buttons of the inspector's rotation row and the cells of its motion list,
// then read the result back from the clip, the window and the rendered frame. Each test places a
// clip on the timeline, opens the inspector on it and clicks real widgets, so the clip is the
// state that the checks and the window share. Usage keys are read after the window has been
// closed. The helper below pairs the stored angle with the mirror mask, because one press can
// change both.
class Rotation : public InspectorFixture {
protected:
    // The clip's rotation and mirror mask.
    static std::pair<int, int> turn(const VideoClip& clip) { return {clip.getRotation(), clip.getFlipFlag()}; }
};

class Motion : public LibraryInspectorFixture {
protected:
    // Presses the motion list's cell `index`.
    void clickMotion(int index)
    {
        // The cell's rectangle comes from the list itself, so the click lands on the right cell
        // whatever the grid's layout.
        ResourceListView* list = inspector().motionView();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rectOfIndex(index).center().toPoint());
    }
};

}  // namespace

TEST_F(Rotation, QuarterTurnsFollowTheMirrorRule)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    MedieEditWndCtrl& window = open(clip);
    RotationRow* row = window.rotationRow();
    // The forward button counts the stored angle down: 0, 270, 180, 90, 0. At 180 the mask becomes
    // 3, both mirrors at once, and the next press clears it again.
    const std::pair<int, int> forward[] = {{270, 0}, {180, 3}, {90, 0}, {0, 0}};
    for (const auto& expected : forward) {
        click(row->forward90());
        EXPECT_EQ(turn(*clip), expected);
    }
    // Back retraces the same states in reverse, including the mask of 3 at 180.
    click(row->back90());
    EXPECT_EQ(turn(*clip), std::make_pair(90, 0));
    click(row->back90());
    EXPECT_EQ(turn(*clip), std::make_pair(180, 3));
    click(row->back90());
    EXPECT_EQ(turn(*clip), std::make_pair(270, 0));

    // One mirror turns the other way.
    clip->setRotation(0);
    // With exactly one mirror bit set, the same button adds 90 instead of taking it away, so 0
    // becomes 90, and the mask stays 1.
    clip->setFlipFlag(1);
    click(row->forward90());
    EXPECT_EQ(turn(*clip), std::make_pair(90, 1));

    clip->setRotation(90);
    clip->setFlipFlag(0);
    // The opposite button toggles bit 1 and the flip button bit 2. From 0 the mask goes 1, 0, 1
    // and then 1 + 2 = 3, while the angle stays at 90.
    click(row->opposite());
    EXPECT_EQ(turn(*clip), std::make_pair(90, 1));
    click(row->opposite());
    EXPECT_EQ(turn(*clip), std::make_pair(90, 0));
    click(row->opposite());
    click(row->flip());
    EXPECT_EQ(turn(*clip), std::make_pair(90, 3));
    EXPECT_EQ(row->forward90()->toolTip(), QStringLiteral("+90°"));
}

TEST_F(Rotation, EachPageCountsItsOwnKey)
{
    RecordedUsage usage;
    MedieEditWndCtrl& video = open(place(ClipType::Video, 4000));
    // Two presses during one opening of the video page yield a single entry in the list.
    click(video.rotationRow()->flip());
    click(video.rotationRow()->back90());
    closeWindow();
    MedieEditWndCtrl& photo = open(place(ClipType::Image, 4000, 4000));
    click(photo.rotationRow()->opposite());
    closeWindow();
    EXPECT_EQ(usage.counted,
              (QStringList{QStringLiteral("video_edit/video_rotate"), QStringLiteral("photo_edit/photo_rotate")}));
}

TEST_F(Rotation, TheRenderedPictureTurns)
{
    render::StreamSource::attach();
    const ComPtr<INLEResource> resource = fileResource(cornerFile(), 2000);
    ComPtr<IClip> picture;
    // The clip is built here around a real file's resource, so that there are pixels to sample.
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
    auto clip = VideoClip::clipWithPointer(picture.get());
    clip->setClipType(ClipType::Video);
    ASSERT_TRUE(timeline().addClip(clip, track(TrackType::Video), 0));
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // The blue quarter of the picture is its top left.
    EXPECT_TRUE(near(colourAt(timelinePicture(timeline().program(), 500), 0.3, 0.3), blue));

    // +90°: a quarter turn counter-clockwise takes the top left to the bottom left.
    click(open(clip).rotationRow()->forward90());
    // The button labelled +90° stores 270, the value the picture below is drawn from.
    ASSERT_EQ(clip->getRotation(), 270);
    const QImage turned = timelinePicture(timeline().program(), 500);
    // Both samples lie just left of the middle. Blue below and red above can only come from a
    // counter-clockwise turn; a clockwise one would carry the blue quarter to the top right.
    EXPECT_TRUE(near(colourAt(turned, 0.45, 0.7), blue));
    EXPECT_TRUE(near(colourAt(turned, 0.45, 0.3), red));
}

TEST_F(Motion, AClickGivesThePhotoItsMotionAndResetTheFirst)
{
    RecordedUsage usage;
    const auto photo = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 5000));
    MedieEditWndCtrl& window = open(photo);
    const CommonResourceList motions = window.motionSource();
    ASSERT_GE(motions.size(), 3);
    // Before a cell is pressed, the first motion counts as the one the window opened with.
    EXPECT_EQ(window.originClipMotionIndex(), 0);
    click(window.btnMotion());
    ASSERT_TRUE(window.motionView()->isVisible());
    EXPECT_EQ(window.height(), window.originRect().height());

    clickMotion(2);
    ASSERT_NE(photo->motion(), nullptr);
    EXPECT_EQ(photo->motion()->name(), window.motionSource()[2]->name());
    EXPECT_EQ(window.motionView()->focusIndex(), 2);
    // Indices outside the list do nothing.
    window.selectedViewOfIndex(window.motionView(), -1);
    // The size itself is the first index past the end, the nearest wrong value above the range, as
    // -1 is below it.
    window.selectedViewOfIndex(window.motionView(), int(window.motionSource().size()));
    EXPECT_EQ(photo->motion()->name(), window.motionSource()[2]->name());

    // Reset gives the photo the library's first motion; it does not leave it without one.
    click(window.resetButton(1));
    EXPECT_EQ(photo->motion()->name(), window.motionSource()[0]->name());
    EXPECT_EQ(window.motionView()->focusIndex(), 0);
    closeWindow();
    EXPECT_TRUE(usage.counted.contains(QStringLiteral("photo_edit/photo_motion")));

    // Opening again highlights the photo's motion.
    photo->setMotion(motions[2]);
    EXPECT_EQ(open(photo).originClipMotionIndex(), 2);
    EXPECT_EQ(inspector().motionView()->focusIndex(), 2);
}

TEST_F(Motion, AMotionTheLibraryDoesNotHaveOpensAtTheFirst)
{
    const auto photo = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 5000));
    photo->setMotion(
        CommonResource::resourceWithPointer(media(NLE_RESOURCE_MOTION, 0, QStringLiteral("Elsewhere")).get()));
    // Without this check a photo holding no motion would pass too, since that case also opens at
    // index 0.
    ASSERT_NE(photo->motion(), nullptr);
    EXPECT_EQ(open(photo).originClipMotionIndex(), 0);
    EXPECT_EQ(inspector().motionView()->focusIndex(), 0);
}
