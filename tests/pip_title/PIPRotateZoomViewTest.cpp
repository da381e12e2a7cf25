// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture handles on a real player surface of 544 x 306, driven by real
// presses, moves and releases; this test is their host (the main window's part): it lays the
// view over the picture and its margins and binds it again after each release.

#include "CaptionEditFixture.h"
#include "RenderFixtures.h"
#include "SavedProject.h"

#include "engine/interfaces/INLEService.h"
#include "engine/library/MotionResource.h"
#include "engine/program/MotionPath.h"
#include "engine/render/StreamSource.h"
#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTrack.h"
#include "pip_title/PIPRotateZoomView.h"
#include "pip_title/PIPRotateZoomViewDelegate.h"

#include <QTest>

#include <cmath>

namespace {

using V = PIPRotateZoomView;

constexpr double kDegrees = M_PI / 180;

// Points worked out from fractions the engine keeps as floats.
void expectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3);
}

QVariantMap placement(double x, double y, double width, double height, double angle = 0)
{
    return {{kPIPPointXKey, x},
            {kPIPPointYKey, y},
            {kPIPScaleWidthKey, width},
            {kPIPScaleHeightKey, height},
            {kPIPAngleKey, angle}};
}

// A 200 x 100 box in the middle of the 544 x 306 picture.
QVariantMap middleBox()
{
    return placement(0.5, 0.5, 200.0 / 544, 100.0 / 306);
}

std::shared_ptr<CommonResource> libraryMotion(const QString& identifier,
                                              const std::vector<engine::MotionPath::KeyPoint>& points)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = descriptor->name = identifier;
    descriptor->motion.segments = engine::MotionPath::segmentsThrough(points);
    return CommonResource::resourceWithPointer(makeCom<engine::MotionResource>(descriptor).get());
}

// From the left to the right of the picture, growing, over the clip's span.
std::shared_ptr<CommonResource> panningMotion()
{
    return libraryMotion("motion.pan", {{{0.2f, 0.5f}, {0.2f, 0.2f}, 0, {}}, {{0.8f, 0.5f}, {0.4f, 0.4f}, 0, {}}});
}

bool isWhite(const QColor& colour)
{
    return colour.red() > 230 && colour.green() > 230 && colour.blue() > 230;
}

// A green line (drawn smooth, so spread over neighbouring pixels) passes through `point`.
bool greenLineAt(const QImage& image, const QPoint& point)
{
    int green = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor colour = image.pixelColor(point + QPoint(dx, dy));
            if (colour.red() < 80 && colour.blue() < 80)
                green = std::max(green, colour.green());
        }
    return green > 180;
}

}  // namespace

class PIPHandlesTest : public TimelineFixture, public PIPRotateZoomViewDelegate {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        _stage = std::make_unique<titletest::PreviewStage>();
        overlay = new PIPRotateZoomView(_stage->host.get());
        overlay->setGeometry(picture.toRect());
        overlay->setDelegate(this);
        overlay->show();
        placeMainClip();
    }
    virtual void placeMainClip() { place(ClipType::Video, 6000); }
    void TearDown() override
    {
        delete overlay;
        _stage.reset();
        TimelineFixture::TearDown();
    }

    // The host's part.
    QRectF playerRect() const override { return playerRectAnswer; }
    void needToChangeRotateZoomViewAndSuperViewFrameFrame() override
    {
        overlay->setGeometry(QRectF(picture.x() - overlay->leftAdd(), picture.y() - overlay->topAdd(),
                                    picture.width() + overlay->leftAdd() + overlay->rightAdd(),
                                    picture.height() + overlay->topAdd() + overlay->bottomAdd())
                                 .toAlignedRect());
    }
    void reinitRotateZoomViewFrame() override { bind(); }
    void needChangeAnotherPIP() override { ++selectionChanges; }

    // A picture-in-picture clip of `length` ms at `position` on track `index`, placed by `where`.
    static std::shared_ptr<PIPClip> pipClip(const QVariantMap& where, int index = 0, int64_t length = 4000,
                                            int64_t position = 0)
    {
        auto clip = std::static_pointer_cast<PIPClip>(makeClip(ClipType::PIPVideo, length));
        EXPECT_TRUE(track(TrackType::PIP, index)->addClip(clip, position));
        timeline().autoAdjustPIPTracks();
        clip->setPIPPositionConfig(where, 0);
        undoManager().removeAllActions();
        return clip;
    }
    static void select(const std::shared_ptr<CommonClip>& clip)
    {
        timeline().resetAllFocusClips();
        clip->setFocus(true);
    }
    // The selected clip `where` at the playhead, bound.
    std::shared_ptr<PIPClip> selectedBox(const QVariantMap& where = middleBox())
    {
        auto clip = pipClip(where);
        select(clip);
        bind();
        return clip;
    }
    void bind() { overlay->setMainWndPIPParamFromPlayerCurrentTime(playhead, picture); }

    // Pointer events at overlay points (y upward).
    QPoint at(const QPointF& point) const { return overlay->toWidget(point).toPoint(); }
    void hover(const QPointF& point) { QTest::mouseMove(overlay, at(point)); }
    // Hovers `from`, presses, moves through `path` one event a point, releases at the last.
    void drag(const QPointF& from, const std::vector<QPointF>& path)
    {
        hover(from);
        QTest::mousePress(overlay, Qt::LeftButton, {}, at(from));
        for (const QPointF& point : path)
            QTest::mouseMove(overlay, at(point));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, at(path.empty() ? from : path.back()));
    }
    // `count` steps of `step` from `from`.
    static std::vector<QPointF> steps(const QPointF& from, const QPointF& step, int count)
    {
        std::vector<QPointF> path;
        for (int i = 1; i <= count; ++i)
            path.push_back(from + step * i);
        return path;
    }
    QImage shown() const { return _stage->host->grab().toImage(); }

    std::unique_ptr<titletest::PreviewStage> _stage;
    PIPRotateZoomView* overlay = nullptr;
    QRectF picture{0, 0, 544, 306};
    QRectF playerRectAnswer{0, 0, 544, 306};
    qint64 playhead = 1000;
    int selectionChanges = 0;
};

TEST_F(PIPHandlesTest, TheBoxLiesOnThePictureWithItsHandlesAndThePointerFindsThemInOrder)
{
    selectedBox();
    expectNear(overlay->centerPoint(), {272, 153});
    EXPECT_NEAR(overlay->areaSize().width(), 200, 1e-3);
    EXPECT_NEAR(overlay->areaSize().height(), 100, 1e-3);
    expectNear(overlay->rotatePoint(), {315, 153});
    const std::pair<V::Handle, QPointF> handles[] = {
        {V::Left, {172, 153}},  {V::LeftTop, {172, 203}},     {V::Top, {272, 203}},    {V::TopRight, {372, 203}},
        {V::Right, {372, 153}}, {V::RightBottom, {372, 103}}, {V::Bottom, {272, 103}}, {V::LeftBottom, {172, 103}}};
    for (const auto& [handle, point] : handles)
        expectNear(overlay->handlePoint(handle), point);
    EXPECT_EQ(overlay->leftAdd() + overlay->rightAdd() + overlay->topAdd() + overlay->bottomAdd(), 0);

    const std::pair<QPointF, V::DragType> cases[] = {
        {{315, 160}, V::Rotate},  // 7 points from the rotation handle
        {{172, 203}, V::TopLeftCorner},
        {{181, 195}, V::TopLeftCorner},  // within the 20 x 20 square
        {{172, 153}, V::LeftEdge},
        {{272, 203}, V::TopEdge},
        {{372, 203}, V::TopRightCorner},
        {{372, 153}, V::RightEdge},
        {{372, 103}, V::BottomRightCorner},
        {{272, 103}, V::BottomEdge},
        {{172, 103}, V::BottomLeftCorner},
        {{250, 140}, V::Move},
        {{360, 190}, V::Move},
        {{100, 153}, V::Outside},
        {{272, 220}, V::Outside},
    };
    for (const auto& [point, type] : cases) {
        hover(point);
        EXPECT_EQ(overlay->dragType(), type) << point.x() << ", " << point.y();
    }
    hover({250, 140});
    EXPECT_NE(overlay->cursor().shape(), Qt::ArrowCursor);
    hover({100, 153});
    EXPECT_EQ(overlay->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PIPHandlesTest, TheTopLeftCornerStretchesAboutTheBottomRightOne)
{
    selectedBox();
    hover({172, 203});
    QTest::mousePress(overlay, Qt::LeftButton, {}, at({172, 203}));
    for (const QPointF& point : steps({172, 203}, {-4, 2}, 5))
        QTest::mouseMove(overlay, at(point));
    expectNear(overlay->handlePoint(V::RightBottom), {372, 103});
    EXPECT_GT(overlay->areaSize().width(), 210);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, at({152, 213}));
}

TEST_F(PIPHandlesTest, TheLeftEdgeScalesTheBoxAboutItsTopRightCornerKeepingItsProportions)
{
    const auto clip = selectedBox();
    hover({172, 153});
    QTest::mousePress(overlay, Qt::LeftButton, {}, at({172, 153}));
    for (const QPointF& point : steps({172, 153}, {-5, 0}, 8))
        QTest::mouseMove(overlay, at(point));
    expectNear(overlay->handlePoint(V::TopRight), {372, 203});
    EXPECT_LT(overlay->handlePoint(V::RightBottom).y(), 100);  // the bottom-right corner moves too
    EXPECT_GT(overlay->areaSize().width(), 220);
    EXPECT_NEAR(overlay->areaSize().width() / overlay->areaSize().height(), 2.0, 1e-5);
    const QSizeF grown = overlay->areaSize();
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, at({132, 153}));

    const QVariantMap stored = clip->getPIPPositionConfigByCurClipTime(playhead);
    EXPECT_NEAR(stored[kPIPScaleWidthKey].toDouble() * 544, grown.width(), 1e-3);
    EXPECT_NEAR(stored[kPIPScaleHeightKey].toDouble() * 306, grown.height(), 1e-3);
    // Bound again from the model: the top-right corner is still where it was.
    EXPECT_NEAR(overlay->handlePoint(V::TopRight).x(), 372, 1e-3);
    EXPECT_NEAR(overlay->handlePoint(V::TopRight).y(), 203, 1e-3);
    EXPECT_TRUE(undoManager().canUndo());
}

TEST_F(PIPHandlesTest, AWideBoxStopsShrinkingBeforeItIs45PointsHighAndGrowsWithoutLimit)
{
    selectedBox(placement(0.5, 0.5, 0.5, 0.5));  // 272 x 153, 16:9
    EXPECT_NEAR(overlay->minimumSize().width(), 80, 1e-4);
    EXPECT_NEAR(overlay->minimumSize().height(), 45, 1e-4);
    // The bottom-right corner pulled far past the top-left one.
    const QPointF corner = overlay->handlePoint(V::RightBottom);
    hover(corner);
    QTest::mousePress(overlay, Qt::LeftButton, {}, at(corner));
    for (const QPointF& point : steps(corner, {-8, 4}, 30))
        QTest::mouseMove(overlay, at(point));
    EXPECT_GT(overlay->areaSize().height(), 45);
    EXPECT_LT(overlay->areaSize().height(), 50);
    EXPECT_NEAR(overlay->areaSize().width() / overlay->areaSize().height(), 272.0 / 153, 1e-5);
    // Back outward: it grows beyond the picture.
    const QPointF reached = overlay->handlePoint(V::RightBottom);
    for (const QPointF& point : steps(reached, {20, -12}, 30))
        QTest::mouseMove(overlay, at(point));
    EXPECT_GT(overlay->areaSize().width(), 544);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, at(reached + QPointF(600, -360)));
}

TEST_F(PIPHandlesTest, AClockwiseAngleIsDrawnTurnedClockwise)
{
    selectedBox(placement(0.5, 0.5, 200.0 / 544, 100.0 / 306, 30));
    EXPECT_NEAR(overlay->areaAngle(), -0.5235988, 1e-6);
    QTest::qWait(1);
    const QImage image = shown();
    // On the screen (y downward) the top-right corner turns clockwise about (272, 153) to
    // (272 + 100 cos 30 + 50 sin 30, 153 + 100 sin 30 - 50 cos 30).
    const QPointF turned(272 + 86.6 + 25, 153 + 50 - 43.3);
    EXPECT_TRUE(isWhite(image.pixelColor(turned.toPoint()))) << image.pixelColor(turned.toPoint()).name().toStdString();
    const QPointF otherWay(272 + 86.6 - 25, 153 - 50 - 43.3);
    EXPECT_FALSE(isWhite(image.pixelColor(otherWay.toPoint())));
    // The rotation arm points along the turned x axis, 15 to 40 points from the centre.
    const QPointF arm(272 + 30 * std::cos(M_PI / 6), 153 + 30 * std::sin(M_PI / 6));
    EXPECT_TRUE(greenLineAt(image, arm.toPoint()));
    EXPECT_FALSE(greenLineAt(image, QPoint(272 + 30, 153)));  // not along the upright x axis
}

TEST_F(PIPHandlesTest, TurningByTenAndAHalfDegreesStoresTen)
{
    const auto clip = selectedBox();
    // From the rotation handle round to where the pointer lies 10.6 degrees clockwise of the
    // box's x axis (atan(30 / 160)).
    std::vector<QPointF> path;
    for (int i = 1; i <= 6; ++i) {
        const double angle = -10.62 * kDegrees * i / 6;
        path.push_back(QPointF(272, 153) + QPointF(std::cos(angle), std::sin(angle)) * (43 + 117.0 * i / 6));
    }
    path.back() = QPointF(272 + 160, 153 - 30);
    drag({315, 153}, path);
    EXPECT_EQ(clip->getPIPPositionConfigByCurClipTime(playhead)[kPIPAngleKey].toDouble(), 10.0);
    EXPECT_NEAR(overlay->areaAngle(), -10 * kDegrees, 1e-6);
    EXPECT_NEAR(overlay->centerPoint().x(), 272, 1e-3);
}

TEST_F(PIPHandlesTest, ClicksAndDragsThatChangeNothingWriteNothing)
{
    selectedBox();
    const SavedProject before(timeline());
    drag({250, 140}, {});                         // a click inside the box
    drag({60, 60}, steps({60, 60}, {10, 5}, 6));  // a drag outside it
    drag({250, 140}, {{260, 140}, {250, 140}});   // a move back to where it began
    drag({350, 250}, {{352, 250}});               // a press on nothing near the box
    playerRectAnswer = QRectF();                  // a host without a picture
    drag({250, 140}, steps({250, 140}, {5, 5}, 4));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_EQ(selectionChanges, 0);
}

TEST_F(PIPHandlesTest, ADragWhoseShrinkStepsAreAllRefusedWritesNothing)
{
    selectedBox(placement(0.5, 0.5, 80.0 / 544, 45.0 / 306));  // its own minimum
    const SavedProject before(timeline());
    const QPointF corner = overlay->handlePoint(V::RightBottom);
    drag(corner, steps(corner, {-4, 2}, 5));
    EXPECT_NEAR(overlay->areaSize().height(), 45, 1e-3);
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(PIPHandlesTest, AClickOnAnotherClipsBoxSelectsItTheLowerTrackFirst)
{
    const auto left = pipClip(placement(0.25, 0.5, 0.3, 0.3), 0);
    const auto lower = pipClip(placement(0.75, 0.5, 0.3, 0.3), 1);
    const auto upper = pipClip(placement(0.8, 0.5, 0.3, 0.3), 2);
    pipClip(placement(0.8, 0.5, 0.3, 0.3), 3, 500, 2000);  // not under the playhead
    select(left);
    bind();
    ASSERT_EQ(overlay->otherPIPClips().size(), 2);
    EXPECT_EQ(overlay->otherPIPClips().front(), lower);

    drag({272, 280}, {});  // nothing there
    EXPECT_EQ(timeline().selectedClip(), left);
    // Both other boxes hold (0.78, 0.5) of the picture (y upward: 153).
    drag({0.78 * 544, 153}, {});
    EXPECT_EQ(timeline().selectedClip(), lower);
    EXPECT_FALSE(upper->focus());
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(overlay->clip(), lower);  // the host bound it again
}

TEST_F(PIPHandlesTest, AnEditMidClipReplacesThePathForTheWholeClipAndUndoRestoresIt)
{
    const auto clip = pipClip(middleBox());
    clip->setMotionResource(panningMotion());
    undoManager().removeAllActions();
    select(clip);
    playhead = 2000;
    bind();
    const QVariantMap atStart = clip->getPIPPositionConfigByCurClipTime(0);
    const QVariantMap middle = clip->getPIPPositionConfigByCurClipTime(2000);
    const QPointF centre = overlay->centerPoint();
    drag(centre, steps(centre, {-10, 5}, 6));

    const float x = middle[kPIPPointXKey].toFloat() - 60.0f / 544;
    const float y = middle[kPIPPointYKey].toFloat() - 30.0f / 306;
    for (int64_t time : {0, 2000, 3960}) {
        const QVariantMap at = clip->getPIPPositionConfigByCurClipTime(time);
        EXPECT_NEAR(at[kPIPPointXKey].toFloat(), x, 1e-5) << time;
        EXPECT_NEAR(at[kPIPPointYKey].toFloat(), y, 1e-5) << time;
        EXPECT_FLOAT_EQ(at[kPIPScaleWidthKey].toFloat(), middle[kPIPScaleWidthKey].toFloat()) << time;
    }
    undoManager().undo();
    EXPECT_EQ(clip->getPIPPositionConfigByCurClipTime(0), atStart);
    EXPECT_EQ(clip->getPIPPositionConfigByCurClipTime(2000), middle);
    EXPECT_FALSE(undoManager().canUndo());  // one step
}

TEST_F(PIPHandlesTest, ATurnedBoxStickingOutLeftOfThePictureGetsALeftMargin)
{
    selectedBox(placement(0.1, 0.5, 0.3, 0.3, 45));
    EXPECT_GT(overlay->leftAdd(), 0);
    EXPECT_EQ(overlay->rightAdd(), 0);
    // The picture's left edge lies at leftAdd: the box centre shifted right by it.
    EXPECT_NEAR(overlay->centerPoint().x(), 0.1f * 544 + overlay->leftAdd(), 1e-3);
    EXPECT_EQ(overlay->geometry().left(), -int(std::ceil(overlay->leftAdd())));
    // The pointer still finds the box where it is drawn.
    hover(overlay->centerPoint() + QPointF(10, 0));
    EXPECT_EQ(overlay->dragType(), V::Move);
}

TEST_F(PIPHandlesTest, AFullPictureBoxHasNoMarginsInALargerPicture)
{
    picture = playerRectAnswer = QRectF(0, 0, 1088, 612);
    selectedBox(placement(0.5, 0.5, 1, 1));
    EXPECT_NEAR(overlay->areaSize().width(), 1088, 1e-3);
    EXPECT_NEAR(overlay->areaSize().height(), 612, 1e-3);
    EXPECT_EQ(overlay->leftAdd(), 0);
    EXPECT_EQ(overlay->rightAdd(), 0);
    EXPECT_EQ(overlay->topAdd(), 0);
    EXPECT_EQ(overlay->bottomAdd(), 0);
}

TEST_F(PIPHandlesTest, WithoutASelectedClipUnderThePlayheadNothingIsDrawnOrWritten)
{
    const auto clip = pipClip(middleBox(), 0, 500);  // ends before the playhead
    const SavedProject before(timeline());
    const QImage empty = shown();
    for (bool selected : {false, true}) {
        if (selected)
            select(clip);
        bind();
        EXPECT_EQ(overlay->clip(), nullptr);
        drag({272, 153}, steps({272, 153}, {10, 0}, 5));
        EXPECT_EQ(shown(), empty);
    }
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

// Two clips copied from one library motion: an edit of one on the preview leaves the other.
TEST_F(PIPHandlesTest, AnEditLeavesAnotherClipOfTheSameMotionAsItWas)
{
    LibraryFixture::startResourceLibrary();
    const std::shared_ptr<CommonResource> still = timeline().allResourcesByType(ResourceType::Motion).value(0);
    ASSERT_TRUE(still);
    const auto edited = pipClip(middleBox(), 0);
    const auto other = pipClip(middleBox(), 1);
    for (const auto& clip : {edited, other})
        clip->setMotionResource(still);
    const QVariantMap otherBefore = other->getPIPPositionConfigByCurClipTime(0);
    select(edited);
    bind();
    drag({250, 140}, steps({250, 140}, {-10, 0}, 5));
    EXPECT_NE(edited->getPIPPositionConfigByCurClipTime(0), otherBefore);
    EXPECT_EQ(other->getPIPPositionConfigByCurClipTime(0), otherBefore);
    const auto fresh = pipClip(placement(0.1, 0.1, 0.1, 0.1), 2);
    fresh->setMotionResource(still);
    EXPECT_EQ(fresh->getPIPPositionConfigByCurClipTime(0), otherBefore);  // the library item is as it was
}

// The rendered timeline (real media) shows the clip where the drag left it.
class PIPHandlesRenderTest : public PIPHandlesTest {
protected:
    void SetUp() override
    {
        render::StreamSource::attach();
        PIPHandlesTest::SetUp();
    }
    // A red one.
    void placeMainClip() override
    {
        ComPtr<IClip> red;
        timeline().service()->CreateClip(
            {NLE_CLIP_VIDEO, rendertest::fileResource(rendertest::mediaFile("red", 0)).get()}, red.put());
        auto main = std::make_shared<VideoClip>(red.get());
        main->setClipType(ClipType::Video);
        ASSERT_TRUE(track(TrackType::Video)->addClip(main, 0));
    }
};

TEST_F(PIPHandlesRenderTest, ARenderedFrameShowsTheClipAtItsNewPlace)
{
    ComPtr<IClip> blue;
    timeline().service()->CreateClip(
        {NLE_CLIP_PIP_VIDEO, rendertest::fileResource(rendertest::mediaFile("blue", 0)).get()}, blue.put());
    auto clip = PIPClip::clipWithPointer(blue.get());
    clip->setClipType(ClipType::PIPVideo);
    ASSERT_TRUE(track(TrackType::PIP)->addClip(clip, 0));
    timeline().autoAdjustPIPTracks();
    clip->setPIPPositionConfig(placement(0.25, 0.25, 0.3, 0.3), 0);
    select(clip);
    playhead = 400;
    bind();

    // Half the picture to the right and down.
    const QPointF centre = overlay->centerPoint();
    drag(centre, steps(centre, {34, -19.125}, 8));
    const QImage frame = rendertest::timelinePicture(timeline().program(), 400);
    EXPECT_TRUE(rendertest::near(rendertest::colourAt(frame, 0.75, 0.75), QColor(0, 0, 255)));
    EXPECT_TRUE(rendertest::near(rendertest::colourAt(frame, 0.25, 0.25), QColor(255, 0, 0)));
}
