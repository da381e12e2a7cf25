// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/MarkTimelineView.h"

#include "timeline/LineSeprateView.h"
#include "timeline/MarkTrackView.h"
#include "timeline/ViewTree.h"
#include "timeline/VisibleArea.h"
#include "timeline/YFlip.h"

#include <QWheelEvent>

#include <algorithm>

// Stacks the track heads into a column, with a separator after each. setArrMarkTrackViews changes
// just the list of heads; flushViews then sizes the column and makes new separators, while
// sortMarkTrackViewsFrame moves the existing ones. Both go through stackHeads, which reads the
// widget's current height, so a resize has to come first.
MarkTimelineView::MarkTimelineView(QWidget* parent) : QWidget(parent) {}

MarkTimelineView::~MarkTimelineView()
{
    // Deleted at once: setting views aside in their window would make a widget in a window
    // that is being deleted.
    qDeleteAll(_arrMarkTrackViews);
}

void MarkTimelineView::setArrMarkTrackViews(const QList<MarkTrackView*>& heads)
{
    for (MarkTrackView* head : std::as_const(_arrMarkTrackViews)) {
        if (!heads.contains(head))
            ViewTree::discard(head);
    }
    _arrMarkTrackViews = heads;
}

template <typename PlaceSeparator>
void MarkTimelineView::stackHeads(PlaceSeparator placeSeparator)
{
    // y counts up from the bottom edge and YFlip turns it into Qt's downward y: in a column 100
    // high, a head 30 high gets y = 69 and lands at top 1, its separator at 31.
    const int viewHeight = height();
    int y = viewHeight - 1;
    for (int i = 0; i < _arrMarkTrackViews.size(); ++i) {
        MarkTrackView* head = _arrMarkTrackViews[i];
        y -= head->height();
        head->move(YFlip::rect(QRect(0, y, head->width(), head->height()), viewHeight).topLeft());
        ViewTree::adopt(*this, *head);
        y -= 2;
        placeSeparator(i, YFlip::rect(QRect(head->x(), y, head->width(), 2), viewHeight));
    }
}

void MarkTimelineView::flushViews()
{
    // The last head's separator is not counted: two heads of 30 need 1 + 30 + 2 + 30 = 63.
    int needed = 1;
    for (int i = 0; i < _arrMarkTrackViews.size(); ++i)
        needed += _arrMarkTrackViews[i]->height() + (i + 1 < _arrMarkTrackViews.size() ? 2 : 0);
    for (LineSeprateView* separator : std::as_const(_arrLineSeprateViews))
        ViewTree::discard(separator);
    _arrLineSeprateViews.clear();
    resize(width(), std::max(_minHeight, needed));
    stackHeads([this](int, const QRect& frame) {
        auto* separator = new LineSeprateView(this);
        separator->setSliceName(QStringLiteral("timeline_head_lineseprate"));
        separator->setGeometry(frame);
        separator->show();
        _arrLineSeprateViews.append(separator);
    });
}

void MarkTimelineView::sortMarkTrackViewsFrame()
{
    stackHeads([this](int index, const QRect& frame) {
        // The list of heads may have grown since flushViews last made separators, so a head can be
        // without one.
        if (index < _arrLineSeprateViews.size())
            _arrLineSeprateViews[index]->setGeometry(frame);
    });
}

void MarkTimelineView::scrollWheelWithTimeline(const QRect& visibleRect)
{
    VisibleArea::scrollToShow(*this, visibleRect);
}

void MarkTimelineView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
