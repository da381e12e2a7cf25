// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControllerScenes.h"

#include "GallerySupport.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MediaResource.h"
#include "model/core/StreamKind.h"
#include "model/clips/AudioClip.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "platform/NotificationCenter.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineMenus.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TransitionView.h"
#include "toolkit/EditMenu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>

#include <cstdio>

namespace {

// A stand-in library item or media file of `kind`, `length` ms long.
ComPtr<INLEResource> resource(int32_t kind, const QString& name, int64_t length, const QColor& sky = {})
{
    engine::MediaResource::Description description;
    description.kind = kind;
    description.name = name;
    description.path = QStringLiteral("/media/") + name;
    description.duration = length;
    auto made = makeCom<engine::MediaResource>(description);
    // A default QColor is invalid, so effects, titles, sounds and transitions, which pass no
    // colour, get no picture.
    if (sky.isValid())
        made->setThumbnail(thumbnail(sky).toImage());
    return ComPtr<INLEResource>(made);
}

// Makes the clip through the shared timeline's service, so fillProject calls initService before
// its first clip. The callers pass on the raw pointer of the returned ComPtr; that temporary lives
// to the end of the full expression, long enough for the model clip to be built from it.
ComPtr<IClip> engineClip(int32_t clipKind, INLEResource* source, int64_t length)
{
    ComPtr<IClip> clip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({clipKind, source}, clip.put());
    clip->SetSourceEnd(length);
    return clip;
}

// A clip of `clipType` named `name`, `length` ms long, put on its track at `position`.
std::shared_ptr<CommonClip> place(ClipType clipType, const QString& name, int64_t length, int64_t position,
                                  const QColor& sky = {}, int pipTrack = 0)
{
    std::shared_ptr<CommonClip> clip;
    switch (clipType) {
    case ClipType::Video: {
        // Picture and sound are two engine clips over the same resource; the VideoClip gets the
        // sound as its partner.
        const ComPtr<INLEResource> movie = resource(NLE_RESOURCE_VIDEO, name, length, sky);
        auto sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, movie.get(), length).get());
        sound->setClipType(ClipType::Audio);
        clip = std::make_shared<VideoClip>(engineClip(NLE_CLIP_VIDEO, movie.get(), length).get(), sound);
        break;
    }
    // A photo is a VideoClip as well, but has no sound partner.
    case ClipType::Image:
        clip = VideoClip::clipWithPointer(
            engineClip(NLE_CLIP_IMAGE, resource(NLE_RESOURCE_IMAGE, name, length, sky).get(), length).get());
        break;
    case ClipType::Effect:
        clip = EffectClip::clipWithPointer(
            engineClip(NLE_CLIP_EFFECT, resource(NLE_RESOURCE_EFFECT, name, length).get(), length).get());
        break;
    case ClipType::Title:
        clip = TitleClip::clipWithPointer(
            engineClip(NLE_CLIP_TITLE, resource(NLE_RESOURCE_TITLE, name, length).get(), length).get());
        break;
    case ClipType::PIPVideo:
        clip = PIPClip::clipWithPointer(
            engineClip(NLE_CLIP_PIP_VIDEO, resource(NLE_RESOURCE_VIDEO, name, length, sky).get(), length).get());
        break;
    // Sounds, voice-overs and music are all AudioClip objects over an audio resource; the clip
    // type set below is what tells them apart.
    default:
        clip = AudioClip::clipWithPointer(
            engineClip(NLE_CLIP_AUDIO, resource(NLE_RESOURCE_AUDIO, name, length).get(), length).get());
        break;
    }
    // The type is set before the clip joins the timeline, so the timeline never holds it without
    // one.
    clip->setClipType(clipType);
    // The track follows from the clip type; pipTrack is its index, which stays 0 except for the
    // second picture-in-picture track.
    CommonTimeline::defaultCommonTimeline().addClip(clip, {CommonTrack::trackTypeOfClipType(clipType), pipTrack},
                                                    position);
    return clip;
}

// A short film on every track: three main-track clips (a dissolve between the first two), an
// effect, two picture-in-picture tracks, titles, a sound, a voice-over and music. The second
// film, a title and the overlay on the second picture-in-picture track are selected.
void fillProject()
{
    CommonTimeline::defaultCommonTimeline().initService();
    // place returns the base type, while a transition can only be set on a VideoClip; the cast
    // holds because place builds one for ClipType::Video.
    const auto beach = std::static_pointer_cast<VideoClip>(
        place(ClipType::Video, "Beach walk.mp4", 14000, 0, QColor(0x5A, 0x9B, 0xD8)));
    // The main track has no gaps: 0 to 14000, 14000 to 30000 and 30000 to 36000 ms, and the music
    // below runs the same 36000.
    const auto harbour = place(ClipType::Video, "Harbour at dusk.mov", 16000, 14000, QColor(0xD8, 0x7A, 0x5A));
    const auto lighthouse = place(ClipType::Image, "Lighthouse.jpg", 6000, 30000, QColor(0x8A, 0x9B, 0xB8));
    // A transition belongs to the clip before the cut, so the dissolve from beach to harbour is
    // set on beach.
    beach->setTransitionResource(
        CommonResource::resourceWithPointer(resource(NLE_RESOURCE_TRANSITION, "Dissolve", 2000).get()));
    beach->setTransitionDuration(2000);
    place(ClipType::Effect, "Old film", 9000, 3000);
    place(ClipType::PIPVideo, "Frame overlay", 12000, 5000, QColor(0xB8, 0x8A, 0xC8), 0);
    const auto sticker = place(ClipType::PIPVideo, "Sticker", 8000, 9000, QColor(0xC8, 0xB8, 0x6A), 1);
    place(ClipType::Title, "Opening title", 7000, 1000);
    const auto credits = place(ClipType::Title, "Credits", 5000, 30000);
    place(ClipType::Audio, "Waves.wav", 20000, 2000);
    place(ClipType::Record, "Voice 1", 8000, 4000);
    place(ClipType::Music, "Theme.mp3", 36000, 0);
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    // Clears the selection first, so that exactly the three clips of the loop end up selected.
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    for (const auto& clip : {harbour, credits, std::static_pointer_cast<CommonClip>(sticker)})
        CommonTimeline::defaultCommonTimeline().setClipFocus(clip, true, false);
}

// Reports the time in milliseconds through the player's notification rather than by a call on the
// controller, so a controller has to exist already to take it in.
void playTimelineAt(qint64 time)
{
    notice::PlayerPosDidChanged.post({}, {time, 36, StreamKind::Timeline});
}

// Sends one left-button event and then runs the queued events, so the effects of one step are in
// place before the next. `held` is the button's state after the event: true for a press or a drag,
// false for a hover or a release.
void mouse(QWidget& widget, QEvent::Type type, const QPoint& point, bool held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget.mapToGlobal(QPointF(point)), button,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
    QApplication::processEvents();
}

// Selects only `clip`, rebuilds, and returns the point of its view at `fraction` of its width
// (track-area coordinates).
QPoint selectOnly(TimelineViewController& controller, const std::shared_ptr<CommonClip>& clip, double fraction)
{
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    CommonTimeline::defaultCommonTimeline().setClipFocus(clip, true, false);
    // The rebuild comes before the search, so the point is taken from the views that show the new
    // selection.
    controller.needReloadTimelineEx();
    for (ClipView* view : controller.timelineView()->arrClipViews()) {
        const std::shared_ptr<CommonClip> shown = TimelineGeometry::clipOfView(*view);
        // Views are matched by the model clip they show, which still works after a rebuild has
        // replaced the view objects.
        if (shown && shown->isSameClip(clip.get()))
            return view->mapTo(controller.timelineView(), QPoint(int(view->width() * fraction), view->height() / 2));
    }
    // A null point, the track area's top left corner, when no view shows the clip.
    return {};
}

// Presses at `from`, drags by `by` and photographs the gesture before its release.
bool saveGesture(TimelineViewController& controller, const QPoint& from, const QPoint& by, const QString& folder,
                 const QString& name)
{
    TimelineView& trackArea = *controller.timelineView();
    // The pointer first comes to the spot without a button, as a real one would, so the views see
    // a hover before the press.
    mouse(trackArea, QEvent::MouseMove, from, false);
    mouse(trackArea, QEvent::MouseButtonPress, from, true);
    // Four equal steps, so a drag by 100 pixels passes 25, 50 and 75; the last step reaches from +
    // by exactly, and the release there adds no further movement.
    for (int step = 1; step <= 4; ++step)
        mouse(trackArea, QEvent::MouseMove, from + by * step / 4, true);
    // The picture has to be taken before the release, which ends the gesture and its ghosts.
    const bool saved = save(controller, folder, name);
    mouse(trackArea, QEvent::MouseButtonRelease, from + by, false);
    return saved;
}

// The view of `clip`, or null.
ClipView* viewOf(TimelineViewController& controller, const std::shared_ptr<CommonClip>& clip)
{
    for (ClipView* view : controller.timelineView()->arrClipViews()) {
        const std::shared_ptr<CommonClip> shown = TimelineGeometry::clipOfView(*view);
        if (shown && shown->isSameClip(clip.get()))
            return view;
    }
    return nullptr;
}

// A click of `button` at `point` of the track area, with `modifiers` held.
void click(TimelineView& trackArea, Qt::MouseButton button, const QPoint& point,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A press counts its own button among those held and a release does not, as Qt reports them.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(point), trackArea.mapToGlobal(QPointF(point)), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, modifiers);
        QApplication::sendEvent(&trackArea, &event);
        QApplication::processEvents();
    }
}

// The screen around the controller and the menu that a right click at `point` of the track
// area opened; the menu is closed afterwards.
bool saveMenu(TimelineViewController& controller, const QPoint& point, const QString& folder, const QString& name)
{
    click(*controller.timelineView(), Qt::RightButton, point);
    EditMenu* shown = nullptr;
    // Asks every menu whether it is open instead of expecting a certain one, so the picture shows
    // whichever menu the click really brought up.
    for (int kind = 0; kind < TimelineMenus::MenuCount; ++kind) {
        EditMenu* menu = controller.menus().menu(TimelineMenus::Kind(kind));
        if (menu->isVisible())
            shown = menu;
    }
    if (!shown) {
        std::fprintf(stderr, "no menu for %s\n", qPrintable(name));
        return false;
    }
    // The pop-up window is mapped and drawn by the display server a moment later.
    QElapsedTimer waited;
    // Waits 300 ms while still handling events in slices of up to 20 ms; a plain sleep would also
    // hold back the menu's own painting.
    waited.start();
    while (waited.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The menu can reach beyond the controller's window, so the picture covers both frames and 8
    // pixels around them.
    const QRect area = controller.frameGeometry().united(shown->frameGeometry()).adjusted(-8, -8, 8, 8);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Window 0 is the whole screen. Grabbing the controller alone would miss the menu, which is a
    // window of its own.
    const bool saved = controller.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path);
    // Closed before the next scene, whose search for an open menu would otherwise find this one as
    // well.
    shown->dropDown();
    if (saved)
        std::printf("%s\n", qPrintable(path));
    return saved;
}

// Each of the seven context menus, opened by a right click over a clip (over the dissolve for
// the transition's, with a second clip Ctrl-clicked first for the multi menu).
bool saveMenuScenes(const QString& folder)
{
    TimelineViewController controller;
    controller.resize(1200, 420);
    // Leaves room to the left and above for the margin that saveMenu adds.
    controller.move(40, 40);
    controller.show();
    controller.setTimelineScaleValue(420);
    controller.needReloadTimelineEx();
    TimelineView& trackArea = *controller.timelineView();
    // A point a third of the way along the clip at half its height. The view is looked up on every
    // call, so the result stays right after the controller has replaced its views.
    const auto middle = [&](const std::shared_ptr<CommonClip>& clip) {
        const ClipView* view = viewOf(controller, clip);
        return view ? view->mapTo(&trackArea, QPoint(view->width() / 3, view->height() / 2)) : QPoint();
    };
    // Needs a clip on the track asked for; fillProject has put one on each of them.
    const auto first = [](TrackType trackType, int index = 0) {
        return CommonTimeline::defaultCommonTimeline().allClipByTrackType({trackType, index}).first();
    };
    // The main track is in time order: beach, harbour, lighthouse.
    const std::shared_ptr<CommonClip> harbour =
        CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0}).at(1);
    bool ok = true;
    const struct {
        std::shared_ptr<CommonClip> clip;
        const char* name;
    } clips[] = {{harbour, "video"},
                 {CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0}).last(), "photo"},
                 {first(TrackType::Audio), "audio"},
                 {first(TrackType::Effect), "other"},
                 {first(TrackType::PIP), "pip"}};
    for (const auto& entry : clips) {
        // fillProject left three clips selected, while these menus are for a single clip, so a
        // plain left click comes before each right click.
        click(trackArea, Qt::LeftButton, middle(entry.clip));
        ok &= saveMenu(controller, middle(entry.clip), folder, QStringLiteral("controller-menu-%1").arg(entry.name));
    }
    const ClipView* beach = viewOf(controller, first(TrackType::Video));
    if (beach && beach->transitionView()) {
        // The transition's geometry is relative to its clip view, hence the mapping from there to
        // the track area.
        const QPoint dissolve = beach->mapTo(&trackArea, beach->transitionView()->geometry().center());
        ok &= saveMenu(controller, dissolve, folder, QStringLiteral("controller-menu-transition"));
    }
    click(trackArea, Qt::LeftButton, middle(harbour));
    // Ctrl keeps harbour selected while the title joins it; the right click then lands on a clip
    // of that selection.
    click(trackArea, Qt::LeftButton, middle(first(TrackType::Title)), Qt::ControlModifier);
    ok &= saveMenu(controller, middle(harbour), folder, QStringLiteral("controller-menu-multi"));
    return ok;
}

}  // namespace

// All scenes share the one default timeline, so their order matters: the empty scene comes before
// fillProject, and the menu scenes come last, after the gestures have worked on the project. Each
// scene has its own controller in its own block, which is gone before the next begins.
bool saveControllerScenes(const QString& folder)
{
    // Gathered with &=, which still evaluates its right side after a failure, so one bad picture
    // does not stop the others.
    bool ok = true;
    {
        CommonTimeline::defaultCommonTimeline().initService();
        TimelineViewController controller;
        controller.resize(1200, 420);
        controller.show();
        ok &= save(controller, folder, QStringLiteral("controller-empty"));
    }
    fillProject();
    for (const int scale : {150, 400, 600}) {
        TimelineViewController controller;
        controller.resize(1200, 420);
        controller.show();
        controller.setTimelineScaleValue(scale);
        // Posted once the scale is set, so the playhead is placed with the final pixels per
        // millisecond.
        playTimelineAt(12000);
        ok &= save(controller, folder, QStringLiteral("controller-scale-%1").arg(scale));
    }
    {
        // Playing at the finest of the three: the playhead ran out of view and was centred.
        TimelineViewController controller;
        controller.resize(1200, 420);
        controller.show();
        controller.setTimelineScaleValue(600);
        // Feeds 26 s of playback in steps of 40 ms, 651 reports in all. Running the events after
        // each one lets the scrolling follow step by step instead of in one jump.
        for (qint64 time = 0; time <= 26000; time += 40) {
            playTimelineAt(time);
            QApplication::processEvents();
        }
        ok &= save(controller, folder, QStringLiteral("controller-playing"));
    }
    {
        // The opening title dragged 3 s later, and the end of the voice-over trimmed 3 s shorter.
        TimelineViewController controller;
        controller.resize(1200, 420);
        controller.show();
        controller.setTimelineScaleValue(560);
        // Asked for after the scale is set, since the point depends on it. The fraction 0.5 hits
        // the middle of the clip, where a drag moves it.
        const QPoint title = selectOnly(
            controller, CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Title, 0}).first(), 0.5);
        ok &= saveGesture(controller, title, QPoint(controller.geometry().timeToPixel(3000), 0), folder,
                          QStringLiteral("controller-moving"));
        // 0.995 of the width falls within the trim zone at the right end: in a view 300 pixels
        // wide it is x 298, next to the last pixel.
        const QPoint voiceEnd = selectOnly(
            controller, CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Record, 0}).first(),
            0.995);
        // The negative distance pulls the end to the left, which shortens the clip.
        ok &= saveGesture(controller, voiceEnd, QPoint(-controller.geometry().timeToPixel(3000), 0), folder,
                          QStringLiteral("controller-trimming"));
    }
    ok &= saveMenuScenes(folder);
    return ok;
}
