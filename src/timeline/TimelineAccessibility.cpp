// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineAccessibility.h"

#include "model/clips/CommonClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/TrackType.h"
#include "model/resources/CommonResource.h"
#include "platform/Bundle.h"
#include "timeline/AccessibleTrack.h"
#include "timeline/ClipView.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/ScaleAndVernierViewDelegate.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"
#include "toolkit/AccessibleSlider.h"
#include "toolkit/TQTimeView.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QAccessibleActionInterface>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Frames per second for the times read out: one frame lasts 40 ms, the same step as kFrameTime in
// TimelineClipEdits.cpp, so spoken times and trims count the same frames.
constexpr double kFrameRate = 25;

QString timeText(qint64 milliseconds)
{
    return TQTimeView::timeText(milliseconds, kFrameRate);
}

// Serves both as the kind in a clip's description and as the name of a clip view that has none. A
// clip type without a case of its own is read as "PiP".
QString clipKindName(ClipType clipType)
{
    switch (clipType) {
    case ClipType::Video: return platform::localized("Video");
    case ClipType::Audio: return platform::localized("Audio");
    case ClipType::Record: return platform::localized("Voice-over");
    case ClipType::Music: return platform::localized("Music");
    case ClipType::Image: return platform::localized("Image");
    case ClipType::Effect: return platform::localized("Effect");
    case ClipType::Title: return platform::localized("Title");
    default: return platform::localized("PiP");
    }
}

// Null in two cases: the view's clip is gone from the model, or the clip is not a video clip.
// Callers test for null before reading the transition.
std::shared_ptr<VideoClip> videoClipOf(const ClipView& view)
{
    return std::dynamic_pointer_cast<VideoClip>(TimelineGeometry::clipOfView(view));
}

// The transition's name, or the word "Transition" when its resource has none.
QString transitionName(const VideoClip& clip)
{
    const std::shared_ptr<CommonResource> resource = clip.transitionResource();
    return resource && !resource->name().isEmpty() ? resource->name() : platform::localized("Transition");
}

// The transition occupies the end of its clip, so its start is counted back from there: a clip at
// 3000 ms lasting 2000 ms with a 400 ms transition gives 3000 + 2000 - 400 = 4600 ms.
QString transitionDescription(const VideoClip& clip)
{
    const qint64 length = clip.transitionDuration();
    // All three texts go in with one arg() call, which replaces the markers in a single pass; with
    // chained calls a resource name containing "%2" would itself be filled in.
    return platform::localized("TransitionAccessibleDescription")
        .arg(transitionName(clip), timeText(clip.position() + clip.duration() - length), timeText(length));
}

// Only this clip selected, as a click on it without modifiers does.
void selectOnly(ClipView* view)
{
    if (ClipViewDelegate* delegate = view->delegate())
        delegate->setFocusView(view);
}

// The closures hold the bare view pointer and read the view each time they are called, so name,
// description and selection follow later changes. They must not be called once the view is
// destroyed.
QAccessibleInterface* clipView(ClipView* view)
{
    AccessibleControl::Parts parts;
    parts.name = [view] { return view->strName().isEmpty() ? clipKindName(view->clipType()) : view->strName(); };
    parts.description = [view] { return clipAccessibleDescription(*view); };
    parts.state = [view](QAccessible::State& state) {
        state.selectable = true;
        state.selected = view->focus();
    };
    parts.actions.append({QAccessibleActionInterface::pressAction(), [view] { selectOnly(view); }});
    parts.actions.append({QAccessibleActionInterface::showMenuAction(), [view] {
                              // No mouse position exists here, so the menu opens at the middle of
                              // the clip; the same point is passed in the view's and in screen
                              // coordinates.
                              const QPoint centre = view->rect().center();
                              view->rightMouseUp(centre, view->mapToGlobal(centre));
                          }});
    // The cast gives null for other kinds of clip view, so the extra action is offered just by a
    // video clip view that has a transition view when the interface is made.
    if (auto* video = qobject_cast<VideoClipView*>(view); video && video->transitionView()) {
        parts.actions.append(
            {platform::localized("Select Transition"), [video] { video->mouseDownOnTransitionView(1); }});
    }
    return new AccessibleControl(view, QAccessible::ListItem, std::move(parts));
}

QAccessibleInterface* transitionView(TransitionView* view)
{
    // Finds the clip through the parent widget at every call instead of keeping it, so an edited
    // or removed clip is noticed: the name then falls back to "Transition" and the description to
    // an empty text.
    auto clipOfTransition = [view]() -> std::shared_ptr<VideoClip> {
        const auto* clip = qobject_cast<const ClipView*>(view->parentWidget());
        return clip ? videoClipOf(*clip) : nullptr;
    };
    AccessibleControl::Parts parts;
    parts.name = [clipOfTransition] {
        const std::shared_ptr<VideoClip> clip = clipOfTransition();
        return clip ? transitionName(*clip) : platform::localized("Transition");
    };
    parts.description = [clipOfTransition] {
        const std::shared_ptr<VideoClip> clip = clipOfTransition();
        return clip ? transitionDescription(*clip) : QString();
    };
    parts.state = [view](QAccessible::State& state) {
        state.selectable = true;
        state.selected = view->focus();
    };
    // Selection is the parent clip view's work, through the same call as the clip's own "Select
    // Transition" action. With any other parent the press does nothing.
    parts.actions.append({QAccessibleActionInterface::pressAction(), [view] {
                              if (auto* clip = qobject_cast<VideoClipView*>(view->parentWidget()))
                                  clip->mouseDownOnTransitionView(1);
                          }});
    return new AccessibleControl(view, QAccessible::ListItem, std::move(parts));
}

QAccessibleInterface* trackView(TrackView* row)
{
    AccessibleControl::Parts parts;
    parts.name = [row] { return trackAccessibleName(row->trackRef()); };
    return new AccessibleTrack(row, std::move(parts));
}

// Slider values are timeline milliseconds carried as doubles. Moves go through movePlayheadTo
// rather than setCurrentTime, because only the former tells the delegate where the playhead went.
QAccessibleInterface* ruler(ScaleAndVernierView* view)
{
    AccessibleSlider::Range range;
    range.name = [] { return platform::localized("Playhead"); };
    range.value = [view] { return double(view->vernierTime()); };
    // Asked anew at each call, since the limit changes with the timeline's length. Without a
    // delegate, or when it names no limit, the maximum is 0.
    range.maximum = [view] {
        ScaleAndVernierViewDelegate* delegate = view->delegate();
        const std::optional<qint64> latest = delegate ? delegate->maxVernierPosition() : std::nullopt;
        return double(latest.value_or(0));
    };
    // The cast drops any fraction of a millisecond (1999.7 becomes 1999) before movePlayheadTo
    // lowers the time to a whole frame and applies the limit.
    range.moveTo = [view](double time) { view->movePlayheadTo(qint64(time)); };
    range.text = [](double time) { return timeText(qint64(time)); };
    return new AccessibleSlider(view, std::move(range));
}

// A view whose name is all there is to read.
QAccessibleInterface* named(QWidget* view, QAccessible::Role role, const char* name)
{
    AccessibleControl::Parts parts;
    // The closure keeps the pointer, not the characters, so `name` must outlive the interface; the
    // callers pass string literals.
    parts.name = [name] { return platform::localized(name); };
    return new AccessibleControl(view, role, std::move(parts));
}

QAccessibleInterface* separator(QWidget* view)
{
    return new AccessibleControl(view, QAccessible::Separator, {});
}

// Qt asks with the object's own class name first and then with those of its base classes, so a
// VideoClipView is served by the "ClipView" entry. The strings must equal the class names exactly:
// renaming a class without its entry here silently loses its interface, and each static_cast
// relies on the matched name.
QAccessibleInterface* timelineView(const QString& className, QObject* object)
{
    if (className == QLatin1String("ClipView"))
        return clipView(static_cast<ClipView*>(object));
    if (className == QLatin1String("TransitionView"))
        return transitionView(static_cast<TransitionView*>(object));
    if (className == QLatin1String("TrackView"))
        return trackView(static_cast<TrackView*>(object));
    if (className == QLatin1String("ScaleAndVernierView"))
        return ruler(static_cast<ScaleAndVernierView*>(object));
    if (className == QLatin1String("LineSeprateView"))
        return separator(static_cast<QWidget*>(object));
    if (className == QLatin1String("TimelineView"))
        return named(static_cast<QWidget*>(object), QAccessible::Pane, "Tracks");
    if (className == QLatin1String("MarkTimelineView"))
        return named(static_cast<QWidget*>(object), QAccessible::Pane, "Track Heads");
    if (className == QLatin1String("SeekTimePositionView"))
        return named(static_cast<QWidget*>(object), QAccessible::Indicator, "Playhead");
    if (className == QLatin1String("TimelineViewController"))
        return named(static_cast<QWidget*>(object), QAccessible::Pane, "Timeline");
    // Null means "not one of these", which lets Qt go on to the base class name and to other
    // factories.
    return nullptr;
}

}  // namespace

void installTimelineAccessibility()
{
    installAccessibilityFactory(timelineView);
}

void nameScrollBarsForAssistiveTools(QAbstractScrollArea& trackArea)
{
    // The names belong to the bar objects present at this call; a scroll bar set on the area
    // afterwards needs naming again.
    trackArea.horizontalScrollBar()->setAccessibleName(platform::localized("Timeline"));
    trackArea.verticalScrollBar()->setAccessibleName(platform::localized("Tracks"));
}

QString trackAccessibleName(TrackRef track)
{
    // Only picture-in-picture rows use the index, counted from 0 but read from 1: index 1 gives
    // "PiP Track 2". A kind without a case falls through to the empty name below.
    switch (track.kind) {
    case TrackType::Video: return platform::localized("Video Track");
    case TrackType::Effect: return platform::localized("Effect Track");
    case TrackType::PIP: return platform::localized("PiP Track %1").arg(track.index + 1);
    case TrackType::Title: return platform::localized("Title Track");
    case TrackType::Audio: return platform::localized("Audio Track");
    case TrackType::Record: return platform::localized("Voice-over Track");
    case TrackType::Music: return platform::localized("Music Track");
    }
    return {};
}

QString clipAccessibleDescription(const ClipView& view)
{
    // Times come from the model's clip, not from the view's pixels, so they do not depend on the
    // zoom.
    const std::shared_ptr<CommonClip> clip = TimelineGeometry::clipOfView(view);
    if (!clip)
        return {};
    QString description =
        platform::localized("ClipAccessibleDescription")
            .arg(clipKindName(view.clipType()), timeText(clip->position()), timeText(clip->duration()));
    // A plain pointer is enough here because `clip` keeps the object alive until the function
    // returns.
    const auto* video = dynamic_cast<const VideoClip*>(clip.get());
    // The resource decides whether a transition is mentioned; without one the text ends after the
    // clip's length.
    if (video && video->transitionResource())
        description += QStringLiteral("; ") + transitionDescription(*video);
    return description;
}
