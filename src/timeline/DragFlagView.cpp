// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/DragFlagView.h"

#include "model/project/TrackType.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineSlices.h"

#include <QPaintEvent>
#include <QPainter>

// Paints a clip's body, if one is set, and then lays a border slice chosen by track type over it;
// changing the body or the track type schedules a repaint. The body and the attached ghost are
// both held through QPointer, so either may be destroyed elsewhere first and then reads as null,
// but only the attached ghost is deleted here.
DragFlagView::DragFlagView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

DragFlagView::~DragFlagView()
{
    delete _attachedView.data();
}

void DragFlagView::setTrackType(TrackType type)
{
    _trackType = type;
    update();
}

void DragFlagView::setAttachedView(DragFlagView* view)
{
    // Setting the same ghost again must stop here, or the delete below would destroy the view
    // about to be kept.
    if (view == _attachedView)
        return;
    delete _attachedView.data();
    _attachedView = view;
}

ClipView* DragFlagView::body() const
{
    return _body;
}

void DragFlagView::setBody(ClipView* clip)
{
    _body = clip;
    update();
}

QString DragFlagView::trimBorderImageName() const
{
    switch (_trackType) {
    case TrackType::Video: return QStringLiteral("timeline-vclip-trim");
    case TrackType::PIP: return QStringLiteral("timeline-pipclip-trim");
    default: return QStringLiteral("timeline-otherclip-trim");
    }
}

void DragFlagView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // If the clip view is destroyed while the ghost is up, this turns null and the border is still
    // drawn.
    if (_body)
        _body->drawBody(painter, size(), event->rect());
    TimelineSlices::drawBox(painter, trimBorderImageName(), rect(), event->rect(),
                            TimelineSlices::narrowLimit(_trackType));
}
