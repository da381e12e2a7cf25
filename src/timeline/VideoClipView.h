// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/ClipView.h"
#include "timeline/TransitionView.h"

#include <QPointer>

// A clip on the main video track. It owns the view of the transition at its end, marks the
// part that the previous clip's transition covers, and lets a transition be selected and its
// two edges dragged.
class VideoClipView : public ClipView {
    Q_OBJECT
public:
    explicit VideoClipView(QWidget* parent = nullptr);

    // The transition at this clip's end, a child of this view (replacing one deletes it).
    TransitionView* transitionView() const override { return _transitionView; }
    void setTransitionView(TransitionView* transition);
    bool canDetachAudio() const override { return _canDetachAudio; }
    void setCanDetachAudio(bool canDetach);
    // Width of the previous clip's transition, which covers the start of this clip.
    int preTransitionWidth() const { return _preTransitionWidth; }
    void setPreTransitionWidth(int width);

    // Selecting the clip first unselects its transition.
    void setFocus(bool focus) override;
    using ClipView::setFocus;
    bool transitionViewIsFocus() const;

    // Only inside the moving area on the video track; anywhere on other tracks.
    bool canAcceptClipMoveAtPoint(const QPoint& point) const override;
    void mouseMovedAction(const QPoint& point) override;
    bool mouseDownAction(const QPoint& point, int clickCount, Qt::KeyboardModifiers modifiers) override;
    void mouseDownOnTransitionView(int clickCount);
    void rightMouseUp(const QPoint& point, const QPoint& screenPoint) override;

    // Zones: the transition's two 10-pixel edges (empty for a box 20 pixels wide or narrower),
    // the part a move may start from, and the previous transition's part.
    QRect acceptLeftTransTrimArea() const;
    QRect acceptRightTransTrimArea() const;
    QRect acceptMovingArea() const;
    QRect previousTransitionArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    int thumbnailLeftInset() const override;
    int transitionReserve() const override;

private:
    // The clip view before this one on the track, from the delegate's list.
    ClipView* previousClipView() const;
    QRect transitionFrame() const;

    QPointer<TransitionView> _transitionView;
    bool _canDetachAudio = false;
    int _preTransitionWidth = 0;
};
