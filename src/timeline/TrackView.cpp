#include "timeline/TrackView.h"

TrackView::TrackView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}
