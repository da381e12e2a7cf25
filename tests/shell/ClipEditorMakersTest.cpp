// SPDX-License-Identifier: GPL-3.0-or-later
// The clip editors the program registers with the main window: its Crop command opens the
// real crop window on the selected clip, modally, and the window given back frees it (the
// power tools button the power tools window, alike); its
// Edit command opens the media inspector with the preview, and closing it frees the window;
// for a selected title clip it opens the title inspector over the preview, whose title lines
// take clicks and drags through the main window; editing an effect clip opens the effect
// inspector; editing a selected transition opens the transition chooser above it, whose pick,
// length and "Apply duration to all" reach the timeline's transitions; editing a
// picture-in-picture clip opens its inspector modally, at the green screen page from that
// command, showing its picture at once and leaving the preview on its frame after OK.

#include "MainWindowFixture.h"
#include "RenderFixtures.h"

#include "editors/CropViewWndCtrl.h"
#include "engine/render/MltRuntime.h"
#include "editors/DurationFields.h"
#include "editors/EffectViewWndCtrl.h"
#include "editors/MedieEditWndCtrl.h"
#include "editors/PowerToolWndCtrl.h"
#include "editors/TransitionEditViewCtrl.h"
#include "library/ResourceListView.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "pip_title/CaptionTilteClip.h"
#include "pip_title/PIPWndController.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "shell/ClipEditorMakers.h"
#include "support/DesktopOfSize.h"
#include "support/ScreenOfSize.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TransitionView.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KZTabView.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PopoverContentView.h"
#include "toolkit/TQPopoverWindow.h"
#include "toolkit/TQStateExtensionView.h"
#include "toolkit/TQTimeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <framework/mlt.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace {

// Runs `open`, which shows a modal window; once it is up, notes whether the main window is
// blocked and lets `close` end it. The window that was up, or null.
template <typename Window>
Window* whileModal(const std::function<void()>& open, const std::function<void(Window&)>& close, bool& blocked)
{
    Window* opened = nullptr;
    QTimer::singleShot(200, [&] {
        opened = qobject_cast<Window*>(QApplication::activeModalWidget());
        blocked = MainWndController::shareMainWndController().window()->isBlocked();
        if (opened)
            close(*opened);
    });
    open();
    return opened;
}

// A picture filter that, while its gate is shut, holds every picture made on another thread
// than the one that made the last picture before (a minute at most, so that a failing test
// ends): a player shows no picture of its own until the gate opens, while the player that
// rendered last goes on.
class PictureGate {
public:
    static ComPtr<INLEResource> effect()
    {
        render::MltRuntime::initialise();
        mlt_repository_register(mlt_factory_repository(), mlt_service_filter_type, "test_gated_picture",
                                reinterpret_cast<mlt_register_callback>(&PictureGate::create));
        return rendertest::recipeResource(
            NLE_RESOURCE_EFFECT,
            NLERenderRecipe{NLERenderRecipe::Role::Filter, QStringLiteral("test_gated_picture"), QString(), {}});
    }
    static void shut() { setOpen(false); }
    static void open() { setOpen(true); }

private:
    static void setOpen(bool open)
    {
        {
            std::lock_guard guard(_mutex);
            _open = open;
        }
        _opened.notify_all();
    }
    static mlt_filter create(mlt_profile, mlt_service_type, const char*, const void*)
    {
        mlt_filter filter = mlt_filter_new();
        if (filter)
            filter->process = &process;
        return filter;
    }
    static mlt_frame process(mlt_filter, mlt_frame frame)
    {
        mlt_frame_push_get_image(frame, &picture);
        return frame;
    }
    static int picture(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height,
                       int writable)
    {
        {
            std::unique_lock lock(_mutex);
            if (_open)
                _free = std::this_thread::get_id();
            else
                _opened.wait_for(lock, std::chrono::minutes(1),
                                 [] { return _open || std::this_thread::get_id() == _free; });
        }
        return mlt_frame_get_image(frame, image, format, width, height, writable);
    }

    static inline std::mutex _mutex;
    static inline std::condition_variable _opened;
    static inline bool _open = true;
    static inline std::thread::id _free;
};

// The mean difference of two pictures of one size, per colour channel (0-255); infinite when
// their sizes differ.
double meanDifference(const QImage& first, const QImage& second)
{
    if (first.size() != second.size() || first.isNull())
        return std::numeric_limits<double>::infinity();
    const QImage a = first.convertToFormat(QImage::Format_RGB32), b = second.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The frame of the tests' titled picture-in-picture project: red over the top left quarter,
// sepia (no blue left) elsewhere, the title's white letters across the middle.
bool showsTheFrame(const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QColor pictureInPicture = rendertest::colourAt(picture, 0.1, 0.1);
    const QColor main = rendertest::colourAt(picture, 0.9, 0.9);
    bool letters = false;
    for (int x = 0; x < picture.width() && !letters; ++x)
        letters = picture.pixelColor(x, picture.height() / 2).lightness() > 200;
    return pictureInPicture.red() > 150 && pictureInPicture.blue() < 100 && main.blue() < main.red() && letters;
}

// Where `widget` lies on the screen.
QRect onScreen(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint()), widget.size()};
}

}  // namespace

// The main window with the clip editors' makers installed.
class ClipEditorMakers : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        installClipEditorMakers(controller());
    }

    // The only clip on an emptied timeline, of `clipType` and 3 s long, selected, with the
    // main window's buttons brought up to date.
    static std::shared_ptr<CommonClip> placeOnlySelected(ClipType clipType)
    {
        timeline().clearTimeline(g_projectType);
        std::shared_ptr<CommonClip> clip = place(clipType, 3000);
        clip->setFocus(true);
        postProjectChanged(true);
        controller().updateButtonState();
        return clip;
    }
};

TEST_F(ClipEditorMakers, TheCropCommandOpensTheCropWindowOnTheSelectedClip)
{
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipType::Video);
    ASSERT_TRUE(window().cropButton()->isEnabled());

    bool blocked = false;
    CropViewWndCtrl* opened =
        whileModal<CropViewWndCtrl>([] { QTest::mouseClick(window().cropButton(), Qt::LeftButton); },
                                    [](CropViewWndCtrl& crop) { crop.cancelAction(); }, blocked);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(window().isBlocked());
    EXPECT_EQ(std::static_pointer_cast<VideoClip>(clip)->getCropRect(), NLECropRect{});
}

TEST_F(ClipEditorMakers, TheEditButtonOpensTheMediaInspectorOnTheSelectedClip)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    timeline().setClipFocus(clip, true, true);
    postProjectChanged(true);
    controller().updateButtonState();
    ASSERT_TRUE(window().editButton()->isEnabled());
    EXPECT_TRUE(window().rotateButton()->isEnabled());
    QTest::mouseClick(window().editButton(), Qt::LeftButton);

    auto* inspector = qobject_cast<MedieEditWndCtrl*>(controller().editorWindows().window(EditorWindows::MediaEdit));
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector));
    EXPECT_EQ(inspector->playerCtrl(), controller().playerViewController());
    EXPECT_EQ(inspector->videoClip(), clip);
    EXPECT_TRUE(window().isBlocked());
    QTest::mouseClick(inspector->colourRow(MedieEditWndCtrl::Brightness)->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(clip->getBrightness(), 1);

    inspector->close();
    EXPECT_FALSE(window().isBlocked());
    EXPECT_TRUE(testsupport::waitUntil([] { return !controller().editorWindows().window(EditorWindows::MediaEdit); }));
}

TEST_F(ClipEditorMakers, TheTitleInspectorOpensOverThePreviewAndGivesTheTitleTrackBack)
{
    PlayerViewController& preview = *controller().playerViewController();
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.currentPlayResourceType() == StreamKind::Timeline; }));
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipType::Title);
    controller().clipEditors().performEditClip();
    auto* editor =
        qobject_cast<CaptionEditorWindowController*>(controller().editorWindows().window(EditorWindows::Caption));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const QList<CaptionEditView*> overlays = preview.playerView()->findChildren<CaptionEditView*>();
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_TRUE(overlays.first()->isVisible());
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));

    controller().preview().playerWillStart();
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    EXPECT_FALSE(overlays.first()->isVisible());
    controller().preview().playerWillPaused();
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    EXPECT_TRUE(overlays.first()->isVisible());

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return !controller().editorWindows().window(EditorWindows::Caption)
               && preview.playerView()->findChildren<CaptionEditView*>().isEmpty();
    }));
}

// The title lines on the preview answer the mouse as the window system delivers it: a click
// on the second line selects it, a drag of the first moves it.
TEST_F(LibraryWindowFixture, TheTitleLinesOnThePreviewTakeClicksAndDrags)
{
    installClipEditorMakers(controller());
    PlayerViewController& preview = *controller().playerViewController();
    timeline().clearTimeline(g_projectType);
    place(ClipType::Video, 5000);
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Title, QStringLiteral("Two Lines"))},
                                  {TrackType::Title, 0}, 0);
    const ClipList titles = timeline().allClipByTrackType({TrackType::Title, 0});
    ASSERT_EQ(titles.size(), 1);
    const auto title = std::dynamic_pointer_cast<TitleClip>(titles.front());
    ASSERT_TRUE(title);
    ASSERT_EQ(title->titleCount(), 2);
    timeline().resetAllFocusClips();
    title->setFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    controller().clipEditors().performEditClip();
    auto* editor =
        qobject_cast<CaptionEditorWindowController*>(controller().editorWindows().window(EditorWindows::Caption));
    ASSERT_NE(editor, nullptr);
    const QList<CaptionEditView*> lines = preview.playerView()->findChildren<CaptionEditView*>();
    ASSERT_EQ(lines.size(), 2);
    CaptionEditView* first = editor->lineEditors()[0]->captionEditView();
    CaptionEditView* second = editor->lineEditors()[1]->captionEditView();
    ASSERT_TRUE(first && second && second->isVisible());
    ASSERT_TRUE(first->isSeleted());

    // Through the main window, as a pointer over the preview would.
    QWindow* shown = window().windowHandle();
    const auto at = [&](CaptionEditView* line, QPoint offset = {}) {
        return line->mapTo(&window(), line->rect().center() + offset);
    };
    QTest::mouseClick(shown, Qt::LeftButton, {}, at(second));
    EXPECT_TRUE(second->isSeleted());
    EXPECT_FALSE(first->isSeleted());
    EXPECT_EQ(editor->controls().text->toPlainText(), title->getStringAtIndex(1));

    const QPointF before = title->getCenterPointAtIndex(0);
    const QPoint from = at(first);
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(shown, from + QPoint(10 * step, 5 * step));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, from + QPoint(40, 20));
    EXPECT_TRUE(first->isSeleted());
    EXPECT_GT(title->getCenterPointAtIndex(0).x(), before.x());
    EXPECT_LT(title->getCenterPointAtIndex(0).y(), before.y());  // y upward
    EXPECT_EQ(at(first), from + QPoint(40, 20));
    editor->close();
}

// The title inspector over the main window as that opens on a user's screen.
class TitleInspectorOnAScreen : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        installClipEditorMakers(controller());
    }

    // The inspector on a two-line title over a clip, opened with the edit command as a user
    // opens it; null when it does not open.
    static CaptionEditorWindowController* openOnATitle()
    {
        timeline().clearTimeline(g_projectType);
        place(ClipType::Video, 5000);
        timeline().addReourcesToTrack({resourceNamed(ResourceType::Title, QStringLiteral("Two Lines"))},
                                      {TrackType::Title, 0}, 0);
        const ClipList titles = timeline().allClipByTrackType({TrackType::Title, 0});
        if (titles.size() != 1)
            return nullptr;
        timeline().resetAllFocusClips();
        titles.front()->setFocus(true);
        postProjectChanged(true);
        controller().updateButtonState();
        controller().clipEditors().performEditClip();
        auto* editor =
            qobject_cast<CaptionEditorWindowController*>(controller().editorWindows().window(EditorWindows::Caption));
        return editor && QTest::qWaitForWindowExposed(editor) ? editor : nullptr;
    }

    // The inspector lies wholly on the screen and covers neither a transport button under the
    // preview nor the timeline's tool bar; its page shows its first row of two tiles whole and
    // its Reset and Done buttons lie inside it.
    static void expectItFits(CaptionEditorWindowController& editor)
    {
        const QRect frame = editor.frameGeometry();
        EXPECT_TRUE(editor.screen()->availableGeometry().contains(frame));
        const QList<ImageButton*> transport =
            controller().playerViewController()->transportBar()->findChildren<ImageButton*>();
        ASSERT_EQ(transport.size(), 5);
        for (const ImageButton* button : transport)
            EXPECT_FALSE(frame.intersects(onScreen(*button))) << button->objectName().toStdString();
        EXPECT_FALSE(frame.intersects(onScreen(*window().toolCtrlView())));

        VEResourceBrowserView* grid = editor.animationBrowserView();
        ASSERT_EQ(editor.shownPage(), grid->parentWidget()->parentWidget());
        ASSERT_GE(grid->items().size(), 2U);
        const QWidget* page = grid->parentWidget();
        for (int index : {0, 1}) {
            const QRectF tile = grid->widgetRect(grid->items()[index]->resourceItemFrame());
            EXPECT_TRUE(page->rect().contains(grid->mapTo(page, tile.toAlignedRect().topLeft()))) << index;
            EXPECT_TRUE(page->rect().contains(grid->mapTo(page, tile.toAlignedRect().bottomRight()))) << index;
        }
        EXPECT_EQ(grid->widgetRect(grid->items()[0]->resourceItemFrame()).top(),
                  grid->widgetRect(grid->items()[1]->resourceItemFrame()).top());
        for (const QWidget* button : {editor.resetButton(), editor.doneButton()})
            EXPECT_TRUE(editor.rect().contains(QRect(button->mapTo(&editor, QPoint()), button->size())));
    }

    // The first line of the screen below the main window's menu bar.
    static int belowTheMenuBar()
    {
        const QMenuBar* bar = window().menuBar();
        return bar->mapToGlobal(QPoint(0, bar->height())).y();
    }

    // On a desktop: the inspector opens framed beside the main window's left edge, below its
    // menu bar (which stays in sight), on the screen's available area.
    static void expectItOpensUnderTheMenuBar()
    {
        ASSERT_TRUE(ApplicationLook::install());  // as the program runs
        CaptionEditorWindowController* editor = openOnATitle();
        ASSERT_NE(editor, nullptr);
        testsupport::waitUntilWindowsSettle();
        const QRect frame = testsupport::frameOnScreen(*editor);
        EXPECT_GT(frame.height(), editor->height()) << "framed by the window manager";
        EXPECT_GE(frame.top(), belowTheMenuBar());
        EXPECT_EQ(frame.left(), testsupport::frameOnScreen(window()).left());
        EXPECT_TRUE(editor->screen()->availableGeometry().contains(frame));
        editor->close();
    }
};

TEST_F(TitleInspectorOnAScreen, OnALaptopScreenItEndsAboveTheTransportAndToolBars)
{
    if (testsupport::rerunOnScreenOfSize({1366, 768}))
        return;
    ASSERT_EQ(window().screen()->geometry(), QRect(0, 0, 1366, 768));
    CaptionEditorWindowController* editor = openOnATitle();
    ASSERT_NE(editor, nullptr);
    expectItFits(*editor);
    EXPECT_EQ(editor->frameGeometry().topLeft(), QPoint(window().frameGeometry().left(), belowTheMenuBar()));
    EXPECT_EQ(editor->width(), editor->sizeHint().width());
    editor->close();
}

TEST_F(TitleInspectorOnAScreen, OnALaptopDesktopItOpensUnderTheMenuBar)
{
    if (testsupport::rerunOnDesktopOfSize({1366, 768}))
        return;
    expectItOpensUnderTheMenuBar();
}

TEST_F(TitleInspectorOnAScreen, OnALargeDesktopItOpensUnderTheMenuBar)
{
    if (testsupport::rerunOnDesktopOfSize({1600, 1000}))
        return;
    expectItOpensUnderTheMenuBar();
}

TEST_F(TitleInspectorOnAScreen, OnALargeScreenItHasTheSizeItAsksFor)
{
    if (testsupport::rerunOnScreenOfSize({1920, 1080}))
        return;
    ASSERT_EQ(window().screen()->geometry(), QRect(0, 0, 1920, 1080));
    window().setGeometry(100, 40, 1600, 1000);  // the room a large screen gives
    CaptionEditorWindowController* editor = openOnATitle();
    ASSERT_NE(editor, nullptr);
    expectItFits(*editor);
    EXPECT_EQ(editor->size(), editor->sizeHint());
    editor->close();
}

TEST_F(ClipEditorMakers, EditingASelectedEffectClipOpensTheEffectInspector)
{
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipType::Effect);
    ASSERT_TRUE(window().editButton()->isEnabled());
    QTest::mouseClick(window().editButton(), Qt::LeftButton);
    auto* inspector = qobject_cast<EffectViewWndCtrl*>(controller().editorWindows().window(EditorWindows::Effect));
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspector->editClip(), std::dynamic_pointer_cast<EffectClip>(clip));
    inspector->returnAction();
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_FALSE(window().isBlocked());
}

// On a laptop's screen the media and effect inspectors open centred across it, wholly on it, and
// end above the preview's transport bar, whose buttons stay in reach while they are up.
TEST_F(ClipEditorMakers, OnALaptopScreenTheCentredInspectorsEndAboveTheTransportBar)
{
    if (testsupport::rerunOnScreenOfSize({1366, 768}))
        return;
    const struct {
        const char* name;
        ClipType clipType;
        EditorWindows::Kind kind;
    } cases[] = {{"media inspector", ClipType::Video, EditorWindows::MediaEdit},
                 {"effect inspector", ClipType::Effect, EditorWindows::Effect}};
    const QRect transport = onScreen(*controller().playerViewController()->transportBar());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placeOnlySelected(c.clipType);
        controller().clipEditors().performEditClip();
        QWidget* inspector = controller().editorWindows().window(c.kind);
        ASSERT_NE(inspector, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector));
        const QRect frame = inspector->frameGeometry();
        const QRect screen = inspector->screen()->availableGeometry();
        EXPECT_FALSE(frame.intersects(transport));
        EXPECT_TRUE(screen.contains(frame));
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
        inspector->close();
        EXPECT_TRUE(testsupport::waitUntil([] { return !window().isBlocked(); }));
    }
}

TEST_F(LibraryWindowFixture, EditingASelectedTransitionOpensTheChooserAboveIt)
{
    installClipEditorMakers(controller());
    timeline().clearTimeline(g_projectType);
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    place(ClipType::Video, 3000, 3000);
    const CommonResourceList transitions = timeline().allResourcesByType(ResourceType::Transition);
    ASSERT_GE(transitions.size(), 2);
    first->setTransitionResource(transitions[0]);
    first->setTransitionDuration(1000);
    timeline().sortVideoTrackClips();
    timeline().resetAllFocusClips();
    first->setTransFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    ASSERT_TRUE(window().editButton()->isEnabled());
    QTest::mouseClick(window().editButton(), Qt::LeftButton);

    auto* popover = qobject_cast<TQPopoverWindow*>(controller().editorWindows().window(EditorWindows::Transition));
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover));
    auto* chooser = qobject_cast<TransitionEditViewCtrl*>(popover->contentViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->videoClip(), first);
    EXPECT_EQ(chooser->transListView()->focusIndex(), 0);
    EXPECT_TRUE(window().isBlocked());
    const TransitionView* box = controller().timelineViewController()->focus().foucsTransView();
    ASSERT_NE(box, nullptr);
    // The arrow is on the popover's bottom edge, pointing down at the box.
    EXPECT_EQ(popover->backgroundView()->popType(), 3);
    const qreal tip = popover->geometry().x() + popover->backgroundView()->popoverPt().x();
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    EXPECT_GE(tip, boxOnScreen.left());
    EXPECT_LE(tip, boxOnScreen.right() + 1);

    ResourceListView* grid = chooser->transListView();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(1).center().toPoint());
    QTest::mouseClick(chooser->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(window().isBlocked());
    EXPECT_EQ(first->transitionResource()->name(), transitions[1]->name());
    EXPECT_EQ(first->transitionDuration(), 1000);
    undoManager().undo();
    EXPECT_EQ(first->transitionResource()->name(), transitions[0]->name());
}

// What the chooser sets lands on the timeline's transitions: the pick and its typed length on
// the edited one, and "Apply duration to all" on every one of the main track.
TEST_F(LibraryWindowFixture, TheChoosersPickLengthAndApplyToAllReachTheTimelinesTransitions)
{
    installClipEditorMakers(controller());
    timeline().clearTimeline(g_projectType);
    std::vector<std::shared_ptr<VideoClip>> clips;
    clips.reserve(3);
    for (int64_t index = 0; index < 3; ++index)
        clips.push_back(std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000, 4000 * index)));
    const CommonResourceList transitions = timeline().allResourcesByType(ResourceType::Transition);
    ASSERT_GE(transitions.size(), 3);
    for (int index = 0; index < 2; ++index) {
        clips[index]->setTransitionResource(transitions[0]);
        clips[index]->setTransitionDuration(1000);
    }
    timeline().sortVideoTrackClips();
    const auto openChooser = [&] {
        timeline().resetAllFocusClips();
        clips[0]->setTransFocus(true);
        postProjectChanged(true);
        controller().updateButtonState();
        QTest::mouseClick(window().editButton(), Qt::LeftButton);
        auto* popover = qobject_cast<TQPopoverWindow*>(controller().editorWindows().window(EditorWindows::Transition));
        return popover ? qobject_cast<TransitionEditViewCtrl*>(popover->contentViewController()) : nullptr;
    };
    // The widths of the main track's transition boxes, and the width a length is drawn at.
    TimelineViewController& area = *controller().timelineViewController();
    const auto drawnWidths = [&] {
        QList<int> widths;
        for (const ClipView* view : area.allClipViews().value_or(QList<ClipView*>())) {
            if (const TransitionView* transition = view->transitionView())
                widths << transition->width();
        }
        return widths;
    };
    const auto widthOf = [&](qint64 length) { return area.geometry().timeToPixel(length); };
    const auto type = [](TransitionEditViewCtrl& chooser, DurationFields::Field which, const char* digits) {
        QLineEdit* field = chooser.durationFields()->field(which);
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(digits));
    };

    TransitionEditViewCtrl* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    ResourceListView* grid = chooser->transListView();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(2).center().toPoint());
    type(*chooser, DurationFields::Seconds, "02");
    QTest::mouseClick(chooser->doneButton(), Qt::LeftButton);
    EXPECT_EQ(clips[0]->transitionResource()->name(), transitions[2]->name());
    EXPECT_EQ(clips[0]->transitionDuration(), 2000);
    EXPECT_EQ(clips[1]->transitionDuration(), 1000);
    EXPECT_EQ(drawnWidths(), QList<int>({widthOf(2000), widthOf(1000)}));

    chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    type(*chooser, DurationFields::Seconds, "01");
    type(*chooser, DurationFields::Frames, "10");
    QTest::mouseClick(chooser->applyToAllBox(), Qt::LeftButton, {}, QPoint(8, chooser->applyToAllBox()->height() / 2));
    QTest::mouseClick(chooser->doneButton(), Qt::LeftButton);
    EXPECT_EQ(clips[0]->transitionDuration(), 1400);
    EXPECT_EQ(clips[1]->transitionDuration(), 1400);
    EXPECT_EQ(drawnWidths(), QList<int>({widthOf(1400), widthOf(1400)}));
}

TEST_F(ClipEditorMakers, EditingAPictureInPictureClipOpensItsInspectorModally)
{
    timeline().clearTimeline(g_projectType);
    const std::shared_ptr<CommonClip> clip = place(ClipType::PIPVideo, 3000);
    for (const bool greenScreen : {false, true}) {
        timeline().setClipFocus(clip, true, true);
        postProjectChanged(true);
        controller().updateButtonState();
        int page = -1;
        bool blocked = false;
        PIPWndController* opened = whileModal<PIPWndController>(
            [greenScreen] {
                if (greenScreen)
                    controller().clipEditors().showPIPWndThenShowGreenScreen();
                else
                    controller().clipEditors().performEditClip();
            },
            [&page](PIPWndController& inspector) {
                page = inspector.tabView()->indexOfSelectedView();
                inspector.ok();
            },
            blocked);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(blocked);
        EXPECT_EQ(page, greenScreen ? PIPWndController::GreenScreenPage : PIPWndController::MotionPage);
        EXPECT_FALSE(window().isBlocked());
    }
}

// The main window with the built-in library, where a red picture-in-picture clip is laid over
// the picture's top left quarter.
class PictureInPictureWindow : public LibraryWindowFixture {
protected:
    // A red clip `milliseconds` long on the picture-in-picture track at `position`; null when
    // it is refused.
    static std::shared_ptr<PIPClip> addRedQuarterOverlay(int64_t position = 1000, int milliseconds = 2000)
    {
        const auto media = mediaResource(rendertest::mediaFile(QStringLiteral("red"), 0, milliseconds));
        if (!media)
            return nullptr;
        ComPtr<IClip> red;
        timeline().service()->CreateClip({NLE_CLIP_PIP_VIDEO, media->resource()}, red.put());
        auto pip = PIPClip::clipWithPointer(red.get());
        pip->setClipType(ClipType::PIPVideo);
        if (!timeline().addClip(pip, {TrackType::PIP, 0}, position))
            return nullptr;
        pip->setPIPPositionConfig({{kPIPPointXKey, 0.25},
                                   {kPIPPointYKey, 0.25},
                                   {kPIPScaleWidthKey, 0.5},
                                   {kPIPScaleHeightKey, 0.5},
                                   {kPIPAngleKey, 0.0}},
                                  0);
        return pip;
    }
};

// The picture-in-picture inspector shows its clip over the timeline as it opens, without Play,
// and after OK the main preview shows the frame under the playhead with its effect and title.
TEST_F(PictureInPictureWindow, ThePictureInPictureInspectorShowsItsPictureAtOnceAndAfterOKThePreviewItsFrame)
{
    installClipEditorMakers(controller());
    PlayerViewController& preview = *controller().playerViewController();
    timeline().clearTimeline(g_projectType);
    ASSERT_TRUE(probedMainTrackClip(rendertest::mediaFile(QStringLiteral("blue"), 0, 4000)));
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Effect, QStringLiteral("Sepia"))},
                                  {TrackType::Effect, 0}, 1000);
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Title, QStringLiteral("Simple"))}, {TrackType::Title, 0},
                                  1000);
    const std::shared_ptr<PIPClip> pip = addRedQuarterOverlay();
    ASSERT_TRUE(pip);
    timeline().resetAllFocusClips();
    pip->setFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    // Opened at once, before the preview has shown the frame and moved the playhead's line.
    controller().timelineViewController()->playerSync().seekPlayerToPosition(2000, false);

    const auto surfaceOf = [](QWidget* host) { return host->findChild<playback::PlayerSurface*>(); };
    bool shownAtOnce = false;
    bool blocked = false;
    PIPWndController* opened = whileModal<PIPWndController>(
        [] { QTest::mouseClick(window().editButton(), Qt::LeftButton); },
        [&](PIPWndController& inspector) {
            shownAtOnce = testsupport::waitUntil(
                [&] { return showsTheFrame(surfaceOf(inspector.playerView())->picture()); }, 20'000);
            QTest::mouseClick(inspector.okButton(), Qt::LeftButton);
        },
        blocked);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(shownAtOnce);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return showsTheFrame(surfaceOf(preview.playerView())->picture()); }, 20'000));
    EXPECT_NEAR(preview.position(), 2.0, 0.05);
}

// Opened by the Edit button or a double click on the clip, the picture-in-picture inspector shows
// the clip's first frame at once, as the main preview's player makes it from the timeline's
// graph it has built, while its own player still builds one (held here by a gated effect): the
// same picture its player then shows, not black.
TEST_F(PictureInPictureWindow, ThePictureInPictureInspectorShowsTheFirstFrameBeforeItsPlayerHasBuiltItsGraph)
{
    installClipEditorMakers(controller());
    PlayerViewController& preview = *controller().playerViewController();
    timeline().clearTimeline(g_projectType);
    ASSERT_TRUE(probedMainTrackClip(rendertest::mediaFile(QStringLiteral("blue"), 0, 4000)));
    const ComPtr<INLEResource> gated = PictureGate::effect();
    timeline().addReourcesToTrack({CommonResource::resourceWithPointer(gated.get())}, {TrackType::Effect, 0}, 0);
    ASSERT_TRUE(addRedQuarterOverlay());
    postProjectChanged(true);
    const auto surfaceOf = [](QWidget* host) { return host->findChild<playback::PlayerSurface*>(); };
    // Red over the top left quarter, blue elsewhere.
    const auto showsTheClip = [](const QImage& picture) {
        return !picture.isNull() && rendertest::near(rendertest::colourAt(picture, 0.2, 0.2), Qt::red)
               && rendertest::near(rendertest::colourAt(picture, 0.8, 0.8), Qt::blue);
    };
    TimelineView* timelineView = controller().timelineViewController()->timelineView();
    const auto onClip = [&] {
        for (ClipView* view : controller().timelineViewController()->allClipViews().value_or(QList<ClipView*>())) {
            if (view->clipType() == ClipType::PIPVideo)
                return view->mapTo(timelineView, view->rect().center());
        }
        return QPoint();
    };
    const std::function<void()> ways[] = {[] { QTest::mouseClick(window().editButton(), Qt::LeftButton); },
                                          [&] { QTest::mouseDClick(timelineView, Qt::LeftButton, {}, onClip()); }};
    qint64 time = 2000;
    for (const std::function<void()>& way : ways) {
        // The main preview inside the clip, not on its first frame; its picture is the last one
        // made before the gate shuts.
        const int shown = surfaceOf(preview.playerView())->picturesShown();
        controller().timelineViewController()->playerSync().seekPlayerToPosition(time += 200, false);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                playback::PlayerSurface* surface = surfaceOf(preview.playerView());
                return surface->picturesShown() > shown && showsTheClip(surface->picture());
            },
            20'000));
        ASSERT_FALSE(onClip().isNull());
        QTest::mouseClick(timelineView, Qt::LeftButton, {}, onClip());
        controller().updateButtonState();
        PictureGate::shut();
        QImage standIn, own;
        bool blocked = false;
        PIPWndController* opened = whileModal<PIPWndController>(
            way,
            [&](PIPWndController& inspector) {
                playback::PlayerSurface* surface = surfaceOf(inspector.playerView());
                if (testsupport::waitUntil([&] { return showsTheClip(surface->grab().toImage()); }, 20'000))
                    standIn = surface->picture();
                // Its own player's picture is held until now.
                const int shown = surface->picturesShown();
                PictureGate::open();
                if (testsupport::waitUntil([&] { return surface->picturesShown() > shown; }, 20'000))
                    own = surface->picture();
                QTest::mouseClick(inspector.okButton(), Qt::LeftButton);
            },
            blocked);
        PictureGate::open();
        ASSERT_NE(opened, nullptr);
        ASSERT_FALSE(standIn.isNull());
        ASSERT_FALSE(own.isNull());
        EXPECT_LT(meanDifference(standIn, own), 2.0);
    }
}

// Opened at 19 s of a project with a title and an effect over the picture-in-picture clip,
// paused there with the play button after playing or sought to, and closed by OK after a
// change, the inspector leaves the main preview on the frame under the playhead with its
// title, effect and change, and its time where it was. The pause puts the time display, the
// playhead and the ruler's knob on the frame shown before anything else runs: the inspector
// opened at once keeps that time.
TEST_F(PictureInPictureWindow, AfterAChangeInThePictureInPictureInspectorOKLeavesThePreviewOnTheFrameUnderThePlayhead)
{
    installClipEditorMakers(controller());
    PlayerViewController& preview = *controller().playerViewController();
    timeline().clearTimeline(g_projectType);
    ASSERT_TRUE(probedMainTrackClip(rendertest::mediaFile(QStringLiteral("blue"), 0, 24'000)));
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Effect, QStringLiteral("Sepia"))},
                                  {TrackType::Effect, 0}, 18'000);
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Title, QStringLiteral("Simple"))}, {TrackType::Title, 0},
                                  18'000);
    const std::shared_ptr<PIPClip> pip = addRedQuarterOverlay(18'000, 4000);
    ASSERT_TRUE(pip);
    timeline().resetAllFocusClips();
    pip->setFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    const auto surfaceOf = [](QWidget* host) { return host->findChild<playback::PlayerSurface*>(); };
    // The time display, the playhead (its time and its line) and the ruler's knob show the
    // preview's position.
    TimelinePlayerSync& sync = controller().timelineViewController()->playerSync();
    const ScaleAndVernierView& ruler = *controller().timelineViewController()->scaleAndVernierView();
    const TimelineGeometry& geometry = controller().timelineViewController()->geometry();
    const auto expectAllOnThePreviewsPosition = [&] {
        const qint64 shown = std::llround(preview.position() * 1000);
        EXPECT_EQ(window().playerRevealTime()->time(), shown);
        EXPECT_EQ(sync.curVernierTime(), shown);
        EXPECT_EQ(sync.playheadPixel(), geometry.timeToPixel(shown));
        EXPECT_EQ(ruler.vernierTime(), shown);
    };
    auto* const playButton = preview.findChild<ImageButton*>(QStringLiteral("btnForPlay"));
    ASSERT_NE(playButton, nullptr);
    for (const bool played : {false, true}) {
        SCOPED_TRACE(played ? "paused after playing" : "sought to");
        if (played) {
            controller().timelineViewController()->playerSync().seekPlayerToPosition(18'600, false);
            ASSERT_TRUE(testsupport::waitUntil(
                [&] { return !preview.hasPendingResource() && std::abs(preview.position() - 18.6) < 0.01; }, 20'000));
            QTest::mouseClick(playButton, Qt::LeftButton);
            ASSERT_TRUE(testsupport::waitUntil([&] { return preview.position() >= 19.0; }, 20'000));
            QTest::mouseClick(playButton, Qt::LeftButton);
            ASSERT_FALSE(preview.player()->isPlay());
            SCOPED_TRACE("at once after the pause");
            expectAllOnThePreviewsPosition();
        } else {
            controller().timelineViewController()->playerSync().seekPlayerToPosition(19'000, false);
        }
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return showsTheFrame(surfaceOf(preview.playerView())->picture()); }, 20'000));
        const double position = preview.position();
        const QString time = preview.lostTimeString();
        const int flips = pip->getFlipFlag();
        bool blocked = false;
        PIPWndController* opened =
            whileModal<PIPWndController>([] { QTest::mouseClick(window().editButton(), Qt::LeftButton); },
                                         [&](PIPWndController& inspector) {
                                             QTest::mouseClick(inspector.horizontalButton(), Qt::LeftButton);
                                             QTest::mouseClick(inspector.okButton(), Qt::LeftButton);
                                         },
                                         blocked);
        ASSERT_NE(opened, nullptr);
        EXPECT_NE(pip->getFlipFlag(), flips);
        // The preview draws the frame again after the change.
        const int shown = surfaceOf(preview.playerView())->picturesShown();
        EXPECT_TRUE(
            testsupport::waitUntil([&] { return surfaceOf(preview.playerView())->picturesShown() > shown; }, 20'000));
        EXPECT_TRUE(
            testsupport::waitUntil([&] { return showsTheFrame(surfaceOf(preview.playerView())->picture()); }, 20'000));
        EXPECT_NEAR(preview.position(), position, 0.05);
        EXPECT_EQ(preview.lostTimeString(), time);
        // Played, the pause lands where the playing had got to when it was seen past 19 s.
        if (!played) {
            EXPECT_TRUE(time.startsWith(QStringLiteral("00:00:19"))) << time.toStdString();
        }
        expectAllOnThePreviewsPosition();
    }
}

// Play pressed at once after the inspector's OK, before the preview's redraw would come back by
// itself, shows the playing: after a pause the time display, the playhead and the ruler's knob
// are on the frame shown.
TEST_F(PictureInPictureWindow, PlayPressedAtOnceAfterTheInspectorClosesMovesTheTimeDisplayAndThePlayhead)
{
    installClipEditorMakers(controller());
    PlayerViewController& preview = *controller().playerViewController();
    timeline().clearTimeline(g_projectType);
    ASSERT_TRUE(probedMainTrackClip(rendertest::mediaFile(QStringLiteral("blue"), 0, 8'000)));
    const std::shared_ptr<PIPClip> pip = addRedQuarterOverlay(1'000, 4000);
    ASSERT_TRUE(pip);
    timeline().resetAllFocusClips();
    pip->setFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    TimelinePlayerSync& sync = controller().timelineViewController()->playerSync();
    sync.seekPlayerToPosition(2'000, false);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !preview.hasPendingResource() && std::abs(preview.position() - 2.0) < 0.01; }, 20'000));
    bool blocked = false;
    ASSERT_NE(whileModal<PIPWndController>(
                  [] { QTest::mouseClick(window().editButton(), Qt::LeftButton); },
                  [](PIPWndController& inspector) { QTest::mouseClick(inspector.okButton(), Qt::LeftButton); },
                  blocked),
              nullptr);
    auto* const playButton = preview.findChild<ImageButton*>(QStringLiteral("btnForPlay"));
    ASSERT_NE(playButton, nullptr);
    QTest::mouseClick(playButton, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.position() >= 2.2; }, 20'000));
    QTest::mouseClick(playButton, Qt::LeftButton);
    ASSERT_FALSE(preview.player()->isPlay());
    const qint64 shown = std::llround(preview.position() * 1000);
    EXPECT_GE(shown, 2'200);
    EXPECT_EQ(window().playerRevealTime()->time(), shown);
    EXPECT_EQ(sync.curVernierTime(), shown);
    EXPECT_EQ(controller().timelineViewController()->scaleAndVernierView()->vernierTime(), shown);
}

TEST_F(ClipEditorMakers, ThePowerToolsButtonOpensThePowerToolsWindowOnTheSelectedClip)
{
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipType::Video);
    ASSERT_TRUE(window().powertoolButton()->isEnabled());

    bool blocked = false;
    PowerToolWndCtrl* opened =
        whileModal<PowerToolWndCtrl>([] { QTest::mouseClick(window().powertoolButton(), Qt::LeftButton); },
                                     [](PowerToolWndCtrl& tools) { tools.okAction(); }, blocked);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(window().isBlocked());
}
