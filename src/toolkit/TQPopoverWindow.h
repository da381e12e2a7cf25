// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class PopoverContentView;
class QColorDialog;
class TQPopoverWindowDelegate;

// The application's own popover: a frameless, translucent window that shows one content
// widget inside a skinned frame (PopoverContentView) with an arrow pointing at a rectangle of
// another widget, placed on the screen that holds that rectangle. It closes itself as soon
// as the user turns to anything else: when it stops being the active window (telling its
// delegate first), when another window becomes active, the application becomes inactive, a
// menu bar's menu opens or a window is minimised. Pop-ups opened inside it (a combo box's
// list, a context menu) leave it open, and so does a visible colour dialog, so that a colour
// can be picked for its content. It is made once by its owner and shown many times; closing
// only hides it. Main thread only.
class TQPopoverWindow : public QWidget {
    Q_OBJECT
public:
    // Where a popover of `size` goes for the anchor rectangle `anchor` on `screen` (global,
    // top-down coordinates) and the preferred edge `edge` (0 left of the anchor, 1 below,
    // 2 right, 3 above): the window's frame, the arrow point in the window's own top-down
    // coordinates and the side that carries the arrow (0 right, 1 top, 2 left, 3 bottom).
    // An edge without room turns to the other side; an edge outside 0 to 3 gives the anchor's
    // corner and no arrow.
    struct Placement {
        QRectF frame;
        QPointF arrowPoint;
        int side = 0;
    };
    static Placement placement(const QRectF& anchor, const QSizeF& size, const QRectF& screen, int edge);

    explicit TQPopoverWindow(QWidget* parent = nullptr);
    ~TQPopoverWindow() override;

    // The widget shown inside the frame. Not owned: it is lent to the popover while the
    // popover lives and handed back (without a parent) when the popover goes.
    void setContentViewController(QWidget* content);
    QWidget* contentViewController() const { return _contentViewController; }
    void setDelegate(TQPopoverWindowDelegate* delegate) { _delegate = delegate; }
    TQPopoverWindowDelegate* delegate() const { return _delegate; }
    PopoverContentView* backgroundView() const { return _bkView; }

    // The whole popover's size, margins included.
    QSizeF contentSize() const;
    // Resizes the content to `size` and the popover around it, moving the window so that
    // the arrow keeps pointing at the same place.
    void setContentSize(const QSizeF& size);
    // Lays the content into the frame: the background takes the content's size plus the
    // margins (`size` itself when there is no content) and the content sits inside the
    // margins. Content that was never given a size takes its size hint.
    void adjustView(const QSizeF& size);
    // Places the popover at `rect` of `view` (in the view's coordinates) on the side `edge`
    // (see placement()), shows it and makes it the active window.
    void showRelativeToRect(const QRectF& rect, QWidget* view, int edge);
    bool isShown() const { return isVisible(); }
    // Closes a visible colour dialog, then the popover, without telling the delegate.
    void closePopoverWindow();

    // Whether losing activation and the closing events close the popover (true at first).
    bool isNeedCloseWindow() const { return _isNeedCloseWindow; }
    // Makes the popover follow `dialog`: when it closes, the popover becomes active again and
    // stays open for the next 0.2 s whatever happens (windowShouldClose()).
    void watchColorDialog(QColorDialog* dialog);
    // `window` is closing: a colour dialog makes the popover active again and keeps it from
    // closing itself until resetNeedClose() runs 0.2 s later. Always true.
    bool windowShouldClose(QWidget* window);
    void resetNeedClose() { _isNeedCloseWindow = true; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lost the active-window status: tells the delegate and closes, unless a colour dialog
    // is visible or closing is held off.
    void resignKeyWindow();
    // One of the closing events came from `object` (a window, a menu, or none for the
    // application).
    void closeForEventOf(QObject* object);
    void placeAndShape(const QPointF& topLeft);

    PopoverContentView* _bkView;
    QPointer<QWidget> _contentViewController;
    TQPopoverWindowDelegate* _delegate = nullptr;
    bool _isNeedCloseWindow = true;
    bool _watchingWindow = false;
};
