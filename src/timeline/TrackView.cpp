// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TrackView.h"

#include "model/project/TrackType.h"
TrackView::TrackView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

bool TrackView::acceptAddDraggingFiles() const
{
    return _trackType == TrackTypeVideo || _trackType == TrackTypePIP || _trackType == TrackTypeMusic;
}

bool TrackView::acceptResourceType(int resourceType) const
{
    switch (_trackType) {
    case TrackTypeVideo: return resourceType == 1 || resourceType == 5 || resourceType == 6;
    case TrackTypeEffect: return resourceType == 10;
    case TrackTypePIP: return resourceType == 1 || resourceType == 5 || resourceType == 13;
    case TrackTypeTitle: return resourceType == 7;
    case TrackTypeMusic: return resourceType == 4;
    default: return false;
    }
}
