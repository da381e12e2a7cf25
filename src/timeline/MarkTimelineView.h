// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class LineSeprateView;
class MarkTrackView;

// The column of track heads left of the track area: one head per shown row, at the height of
// its row, each followed by a separator. It is the document of a scroll area of its own and
// follows the track area's scrolling; the wheel over it scrolls nothing.
class MarkTimelineView : public QWidget {
    Q_OBJECT
public:
    explicit MarkTimelineView(QWidget* parent = nullptr);
    ~MarkTimelineView() override;

    QList<MarkTrackView*> arrMarkTrackViews() const { return _arrMarkTrackViews; }
    // The column owns the heads it is handed: the heads of the previous list that are not in
    // the new one leave the screen and are deleted. An empty list takes every head away.
    void setArrMarkTrackViews(const QList<MarkTrackView*>& heads);

    // Lays the heads out from the top, 1 pixel below the top edge, each followed by a new
    // 2-pixel separator; the column becomes as tall as they need, at least minHeight().
    void flushViews();
    // Re-stacks the heads and their separators from the top after the column changed size.
    void sortMarkTrackViewsFrame();
    // Scrolls the column to show `visibleRect`, the track area's newly shown part.
    void scrollWheelWithTimeline(const QRect& visibleRect);

    int minHeight() const { return _minHeight; }
    void setMinHeight(int height) { _minHeight = height; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // Places each head and calls `placeSeparator` with its index and the separator's frame.
    template <typename PlaceSeparator>
    void stackHeads(PlaceSeparator placeSeparator);

    QList<MarkTrackView*> _arrMarkTrackViews;
    QList<LineSeprateView*> _arrLineSeprateViews;
    int _minHeight = 0;
};
