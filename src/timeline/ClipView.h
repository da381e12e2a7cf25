// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/DragFlagView.h"
#include "model/clips/CommonClip.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class ClipViewDelegate;
class TransitionView;

// The box of one clip on its row. It draws the clip from skin slices (body, focus border,
// thumbnail under its frame mark, sound and motion marks, the name), tells from the pointer
// which gesture a press would start (move, or trim at either end) and, while a trim is dragged,
// snaps the dragged edge, shows a trimming flag and reports to its delegate. It edits nothing:
// the controller makes every model change.
//
// Left-button presses pass through to the track area, which runs the gesture and calls the
// mouse...Action operations with points in this view's coordinates. The view itself handles
// hover reports, the Delete and Backspace keys and the context click.
class ClipView : public QWidget {
    Q_OBJECT
public:
    // What a press or drag means now.
    enum DragType {
        NoDrag = 0,
        MoveDrag = 1,
        LeftTrim = 2,             // the clip's start
        RightTrim = 3,            // the clip's end
        TransitionLeftTrim = 4,   // the left edge of the clip's transition
        TransitionRightTrim = 5,  // the right edge of the clip's transition
    };

    explicit ClipView(QWidget* parent = nullptr);
    ~ClipView() override;

    // Not owned; may be null.
    ClipViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ClipViewDelegate* delegate) { _delegate = delegate; }

    // Selected (not keyboard focus: QWidget::setFocus() keeps that meaning).
    bool focus() const { return _focus; }
    virtual void setFocus(bool focus);
    using QWidget::setFocus;

    int dragType() const { return _dragType; }
    void setDragType(int type) { _dragType = type; }
    // The clip views still there that had mouse events since the last call: gesture state (a
    // drag type, a cursor of the view's own) comes from them, other views hold none taken since.
    static QList<ClipView*> takeTouchedViews();
    // Clip type: 0 video, 1 audio, 2 recorded voice, 3 music, 4 image, 5 effect, 6 title, 7 and
    // 8 picture-in-picture.
    ClipType clipType() const { return _clipType; }
    void setClipType(ClipType type);
    // Track type: 0 video, 1 effect, 2 picture-in-picture, 3 title, 4 audio, 5 record, 6 music.
    TrackType trackType() const { return _trackType; }
    void setTrackType(TrackType type);
    int clipIndex() const { return _clipIndex; }
    void setClipIndex(int index) { _clipIndex = index; }
    // The thumbnail, or a null pixmap for a clip drawn without one.
    QPixmap imgThumb() const { return _imgThumb; }
    void setImgThumb(const QPixmap& thumbnail);
    QString strName() const { return _strName; }
    void setStrName(const QString& name);
    int piptrackIndex() const { return _piptrackIndex; }
    void setPiptrackIndex(int index) { _piptrackIndex = index; }
    // The lowest x a left trim may reach (negative: the clip grows to the left).
    int minLeftTrimPixel() const { return _minLeftTrimPixel; }
    void setMinLeftTrimPixel(int pixels) { _minLeftTrimPixel = pixels; }
    // How far a right trim may go past the right edge.
    int maxRigthTrimPixel() const { return _maxRigthTrimPixel; }
    void setMaxRigthTrimPixel(int pixels) { _maxRigthTrimPixel = pixels; }
    // The clip carries a motion: draws the motion mark.
    bool motionFlag() const { return _motionFlag; }
    void setMotionFlag(bool flag);
    // Shift or Ctrl held at the last press.
    bool isShiftKeyDown() const { return _isShiftKeyDown; }
    bool isCommondKeyDown() const { return _isCommondKeyDown; }

    // The clip's sound can be detached (video clip views only).
    virtual bool canDetachAudio() const { return false; }
    // The transition at the end of the clip (video clip views only).
    virtual TransitionView* transitionView() const { return nullptr; }

    // False while the delegate says the timeline takes no mouse or key work.
    bool canOperation() const;

    // The gesture, points in this view's coordinates. A press outside the box returns false.
    virtual void mouseMovedAction(const QPoint& point);
    virtual bool mouseDownAction(const QPoint& point, int clickCount, Qt::KeyboardModifiers modifiers);
    void mouseDraggedAction(const QPoint& point);
    void mouseUpAction(const QPoint& point);
    // The press ended without its release: the trimming flag goes and nothing is reported.
    void cancelMouseAction();
    // The context click at `point` (`screenPoint` on the screen).
    virtual void rightMouseUp(const QPoint& point, const QPoint& screenPoint);

    // The body (background, focus border, thumbnail with its marks, name) drawn in a box of
    // `size`; `exposed` is the part to draw.
    void drawBody(QPainter& painter, const QSize& size, const QRect& exposed);
    // While one of the clip's own edges is dragged, the trimming flag draws the body at its
    // new length, live, and the view draws nothing.
    bool isBodyTrimmed() const;

    // The trim machinery.
    bool clipIsTrimming() const { return _dragTrimmingView != nullptr; }
    DragFlagView* trimmingFlag() const { return _dragTrimmingView; }
    qint64 curTrimmingTime() const { return _curTrimmingTime; }
    QPoint curMousePoint() const { return _curMousePoint; }
    int leftOrRightTrimDistance();
    QRect leftOrRightTrimRect();
    void clipViewTrimming();
    void sortCurrentDraggingPoint();
    virtual bool canAcceptClipMoveAtPoint(const QPoint& point) const;
    void updateCursor();

    // The 10-pixel trim zones at either end; empty for a box 20 pixels wide or narrower.
    QRect acceptLeftTrimArea() const;
    QRect acceptRightTrimArea() const;

    // Slice names and sizes.
    QString backgroundImageName() const;
    QString focusBorderImageName() const;
    QString ThumbMarkImage() const;
    static QString motionFlagImage();
    QSize thumbSize() const;
    // The name's colour: white when selected, else white at 0.9 ("BrandType" 1) or 0.4.
    QColor titleAttribute() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Where the thumbnail starts and how much room the clip's own transition takes at the end.
    virtual int thumbnailLeftInset() const { return 4; }
    virtual int transitionReserve() const { return 0; }
    // The context menu after the view made its selection.
    void popUpMenu(const QPoint& screenPoint);

    bool _focus = false;
    bool _touched = false;  // listed in s_touched
    int _dragType = NoDrag;
    bool _isMouseDown = false;
    QPoint _mouseDownPoint;

private:
    static inline QList<QPointer<ClipView>> s_touched;  // main thread only

    // The name, the thumbnail with its marks: each only what fits in a body `viewHeight` or
    // `size` tall.
    void drawThumbnail(QPainter& painter, int viewHeight, const QRect& box, int drawnWidth);
    void drawName(QPainter& painter, const QSize& size, int textX, int boxY, int boxHeight);
    // `_curTrimmingTime` from the delegate for pixel `x` of the track on `view` (or any clip).
    bool takeTrimmingTime(ClipView* view);
    std::optional<qint64> trimmedEdgeTime(int edge) const;
    bool snapToEdges(const QList<ClipView*>& views, int distance, bool otherTracksOnly);
    void setTrimCursor(const QString& slice);

    ClipViewDelegate* _delegate = nullptr;
    ClipType _clipType = ClipType::Video;
    TrackType _trackType = TrackType::Video;
    int _clipIndex = 0;
    QPixmap _imgThumb;
    QString _strName;
    int _piptrackIndex = 0;
    int _minLeftTrimPixel = 0;
    int _maxRigthTrimPixel = 0;
    bool _motionFlag = false;
    bool _isShiftKeyDown = false;
    bool _isCommondKeyDown = false;
    bool _isMouseDownToChageFocus = false;
    bool _isMouseDragging = false;
    QPointer<DragFlagView> _dragTrimmingView;
    QPoint _curMousePoint;
    qint64 _curTrimmingTime = 0;
};
