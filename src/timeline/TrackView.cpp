#include "timeline/TrackView.h"

TrackView::TrackView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

bool TrackView::acceptAddDraggingFiles() const
{
    return _trackType == 0 || _trackType == 2 || _trackType == 6;
}

bool TrackView::acceptResourceType(int resourceType) const
{
    switch (_trackType) {
    case 0:
        return resourceType == 1 || resourceType == 5 || resourceType == 6;
    case 1:
        return resourceType == 10;
    case 2:
        return resourceType == 1 || resourceType == 5 || resourceType == 13;
    case 3:
        return resourceType == 7;
    case 6:
        return resourceType == 4;
    default:
        return false;
    }
}
