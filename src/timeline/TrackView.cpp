// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TrackView.h"

#include "model/project/TrackType.h"

#include <QChildEvent>
// A row widget that holds clip views as children and answers, from its track type alone, which
// files and library resources may be dropped on it. It also counts children coming and going, so a
// caller can tell whether a list of views it kept is still current.
TrackView::TrackView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void TrackView::childEvent(QChildEvent* event)
{
    // Other child events, such as a polish, leave the set of children unchanged and must not make
    // kept lists look stale.
    if (event->added() || event->removed())
        ++_childChanges;
    QWidget::childEvent(event);
}

bool TrackView::acceptAddDraggingFiles() const
{
    return _trackType == TrackType::Video || _trackType == TrackType::PIP || _trackType == TrackType::Music;
}

bool TrackView::acceptResourceType(ResourceType resourceType) const
{
    switch (_trackType) {
    case TrackType::Video:
        return resourceType == ResourceType::Video || resourceType == ResourceType::Image
               || resourceType == ResourceType::Transition;
    case TrackType::Effect: return resourceType == ResourceType::Effect;
    case TrackType::PIP:
        return resourceType == ResourceType::Video || resourceType == ResourceType::Image
               || resourceType == ResourceType::PIPObject;
    case TrackType::Title: return resourceType == ResourceType::Title;
    case TrackType::Music: return resourceType == ResourceType::Audio;
    default: return false;
    }
}
