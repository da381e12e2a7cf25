// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ClipView;
class ClipViewDelegate;

// The box of the transition at the end of a main-track clip, a child of that clip's view. It
// shows only while selected; an unselected transition is drawn as a dashed outline by the clips
// it joins. Its edges are dragged through its clip view.
class TransitionView : public QWidget {
    Q_OBJECT
public:
    explicit TransitionView(QWidget* parent = nullptr);

    // Not owned; may be null.
    ClipViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ClipViewDelegate* delegate) { _delegate = delegate; }

    // Selected: shown while set, hidden while cleared.
    bool focus() const { return _focus; }
    void setFocus(bool focus);
    using QWidget::setFocus;
    // How far the transition may grow, in pixels.
    int maxRigthTrimPixel() const { return _maxRigthTrimPixel; }
    void setMaxRigthTrimPixel(int pixels) { _maxRigthTrimPixel = pixels; }
    // An edge drag is under way: the selection border gives way to the trimming flag.
    bool isTrimming() const { return _isTrimming; }
    void setIsTrimming(bool trimming);

    bool canOperation() const;
    QString backgroundImageName() const;
    // The mark centred at the top: "timeline_transmark_focus" when selected, else
    // "timeline-trans-normal".
    QString markThumbImg() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ClipView* clipView() const;

    ClipViewDelegate* _delegate = nullptr;
    bool _focus = false;
    int _maxRigthTrimPixel = 0;
    bool _isTrimming = false;
};
