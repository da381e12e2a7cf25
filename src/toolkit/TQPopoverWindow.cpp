// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQPopoverWindow.h"

#include "toolkit/CloseOnEscape.h"
#include "toolkit/PopoverContentView.h"
#include "toolkit/TQPopoverWindowDelegate.h"
#include "toolkit/ToolkitDrawing.h"
#include "toolkit/WindowEvents.h"

#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Positions a popover beside an anchor rectangle, keeps its arrow on the same spot when the size
// changes, and hides it when activation moves elsewhere. showRelativeToRect() runs adjustView()
// first because placement() needs the final size, then gives the background its arrow and sets the
// geometry before showing. Closing has two automatic routes: the window's own deactivation, which
// tells the delegate, and the shared WindowEvents signals, which do not. Both respect
// _isNeedCloseWindow, which windowShouldClose() clears briefly after a watched colour dialog
// hides, while closePopoverWindow() disregards it.
constexpr int kResetNeedCloseDelay = 200;  // milliseconds
constexpr qreal kTopGap = 22;              // a popover over its anchor hangs this far below the screen's top

QColorDialog* visibleColorDialog()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QColorDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The screen's extent along one axis.
struct Extent {
    qreal low = 0;
    qreal high = 0;
};

// Keeps the window's `start` (left or bottom edge) between `screen.low` and `screen.high` −
// `length`, moving `arrow` by the opposite amount so that the arrow still points at the same
// place.
void keepOnScreen(qreal& start, qreal& arrow, qreal length, Extent screen)
{
    const qreal low = screen.low;
    const qreal high = screen.high;
    // The sum of start and arrow stays constant: with low 0, a start of -30 and an arrow of 100
    // become 0 and 70. The high limit is applied second, so a window longer than the screen ends
    // at high and runs past low.
    if (start < low) {
        arrow -= low - start;
        start = low;
    }
    if (start > high - length) {
        arrow += start - (high - length);
        start = high - length;
    }
}

// The placement's arithmetic, in bottom-up coordinates (y grows upward).
struct BottomUp {
    qreal x, y, width, height;
};

// Negating the lower edge turns the axis over: a rectangle with top 100 and height 20 gets y =
// -120 for its bottom edge, and y + height = -100 for its top.
BottomUp bottomUp(const QRectF& rect)
{
    return {rect.x(), -rect.bottom(), rect.width(), rect.height()};
}

}  // namespace

TQPopoverWindow::Placement TQPopoverWindow::placement(const QRectF& anchor, const QSizeF& size, const QRectF& screen,
                                                      int edge)
{
    const qreal W = size.width(), H = size.height();
    BottomUp a = bottomUp(anchor);
    const BottomUp s = bottomUp(screen);
    int side = edge;
    switch (edge) {
    case 0: side = a.x - W < s.x ? 2 : 0; break;
    case 1: side = a.y - H >= s.y ? 1 : 3; break;
    case 2: side = a.x + a.width + W > s.x + s.width ? 0 : 2; break;
    case 3:
        // Edge 3 keeps its side and lowers the working copy of the anchor instead. On a screen
        // from 0 to 1080 with an anchor at top 100, height 20 and H = 200, a.y becomes -242, the
        // popover's lower edge -222, and its frame starts at 22.
        if (a.y + a.height + H > s.y + s.height)
            a.y = s.y + s.height - H - a.height - kTopGap;
        break;
    default: break;
    }
    qreal x = a.x, y = a.y, arrowX = 0, arrowY = 0;
    if (side == 0 || side == 2) {
        arrowX = side == 0 ? W : 0;
        arrowY = H / 2;
        y = a.y + a.height / 2 - H / 2;
        keepOnScreen(y, arrowY, H, {s.y, s.y + s.height});
        x = std::max(s.x, side == 0 ? a.x - W : a.x + a.width);
    } else if (side == 1 || side == 3) {
        arrowX = W / 2;
        arrowY = side == 1 ? H : 0;
        x = a.x + a.width / 2 - W / 2;
        keepOnScreen(x, arrowX, W, {s.x, s.x + s.width});
        y = std::max(s.y, side == 1 ? a.y - H : a.y + a.height);
    }
    // Back to top-down: the top is the negated upper edge, and the arrow is measured from the top,
    // so side 1's arrowY of H becomes 0.
    return {QRectF(x, -(y + H), W, H), QPointF(arrowX, H - arrowY), side};
}

TQPopoverWindow::TQPopoverWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      _bkView(new PopoverContentView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    closeOnEscape(*this);  // as turning to another window does
    WindowEvents& events = WindowEvents::shared();
    connect(&events, &WindowEvents::windowDidBecomeKey, this, [this](QWidget* window) { closeForEventOf(window); });
    connect(&events, &WindowEvents::applicationWillResignActive, this, [this] { closeForEventOf(nullptr); });
    connect(&events, &WindowEvents::menuDidBeginTracking, this, [this](QMenu* menu, bool inMenuBar) {
        if (inMenuBar)  // only the menu bar's menus: pop-ups inside the popover leave it open
            closeForEventOf(menu);
    });
    connect(&events, &WindowEvents::windowWillMiniaturize, this, [this](QWidget* window) { closeForEventOf(window); });
}

TQPopoverWindow::~TQPopoverWindow()
{
    // The content is a child of the background, which the QWidget destructor deletes with its
    // children, so it has to be detached first. Content that has since moved to another parent is
    // left alone.
    if (_contentViewController && _contentViewController->parent() == _bkView)
        _contentViewController->setParent(nullptr);
}

void TQPopoverWindow::setContentViewController(QWidget* content)
{
    if (_contentViewController && _contentViewController != content && _contentViewController->parent() == _bkView)
        _contentViewController->setParent(nullptr);
    _contentViewController = content;
}

QSizeF TQPopoverWindow::contentSize() const
{
    return _bkView->size();
}

void TQPopoverWindow::adjustView(const QSizeF& size)
{
    QWidget* content = _contentViewController;
    if (!content) {
        _bkView->resize(size.toSize());
        return;
    }
    // With content present the `size` argument plays no part: the content's own size decides, so
    // callers resize the content beforehand.
    if (!content->testAttribute(Qt::WA_Resized))
        content->resize(content->sizeHint());
    const QSizeF margin = PopoverContentView::margin();
    _bkView->resize(QSizeF(content->width() + 2 * margin.width(), content->height() + 2 * margin.height()).toSize());
    if (content->parent() != _bkView)
        content->setParent(_bkView);
    // Reparenting hides a widget and puts it at its new parent's origin, so the move and the show
    // must follow setParent().
    content->move(margin.toSize().width(), margin.toSize().height());
    content->show();
}

void TQPopoverWindow::showRelativeToRect(const QRectF& rect, QWidget* view, int edge)
{
    adjustView(_contentViewController ? QSizeF(_contentViewController->size()) : contentSize());
    const QRectF anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    QScreen* screen = QGuiApplication::screenAt(anchor.center().toPoint());
    if (!screen)
        screen = view->screen();
    const Placement placed = placement(anchor, contentSize(), screen->geometry(), edge);
    _bkView->setPopoverPt(placed.arrowPoint);
    _bkView->setPopType(placed.side);
    _bkView->update();
    placeAndShape(placed.frame.topLeft());
    show();
    raise();
    activateWindow();
    // The native window may not exist until show() has created it, so the filter is installed
    // here, and the flag keeps later showings from installing it again.
    if (!_watchingWindow && windowHandle()) {  // presses anywhere in it make it active first
        windowHandle()->installEventFilter(this);
        _watchingWindow = true;
    }
}

void TQPopoverWindow::setContentSize(const QSizeF& size)
{
    QWidget* content = _contentViewController;
    if (content)
        content->resize(size.toSize());
    const QSizeF margin = content ? PopoverContentView::margin() : QSizeF();
    // The background still has its old size here, since only adjustView() below changes it. Its
    // margins are taken off so that both sizes compared are content sizes; without content there
    // are none to remove.
    const QSizeF old = contentSize() - 2 * margin;
    const qreal dx = size.width() - old.width(), dy = size.height() - old.height();
    QPointF topLeft = geometry().topLeft();
    QPointF arrow = _bkView->popoverPt();
    switch (_bkView->popType()) {
    case 0:
        // The edge that carries the arrow stays put and the other axis grows evenly both ways.
        // Growing from 200 x 100 to 240 x 120 moves the corner by (-40, -10) and the arrow by (40,
        // 10), so the arrow's global position is unchanged.
        topLeft += QPointF(-dx, -dy / 2);
        arrow += QPointF(dx, dy / 2);
        break;
    case 1:
        topLeft.rx() -= dx / 2;
        arrow.rx() += dx / 2;
        break;
    case 2:
        topLeft.ry() -= dy / 2;
        arrow.ry() += dy / 2;
        break;
    case 3:
        topLeft += QPointF(-dx / 2, -dy);
        arrow += QPointF(dx / 2, dy);
        break;
    default: break;
    }
    adjustView(size);
    _bkView->setPopoverPt(arrow);
    placeAndShape(topLeft);
    _bkView->update();
    if (content)
        content->update();
}

void TQPopoverWindow::placeAndShape(const QPointF& topLeft)
{
    setGeometry(QRect(topLeft.toPoint(), _bkView->size()));
    maskWindowToPainting(*this);
}

void TQPopoverWindow::closePopoverWindow()
{
    // Hiding a watched dialog makes windowShouldClose() hold off automatic closing, but the direct
    // close() below does not consult that flag.
    if (QColorDialog* dialog = visibleColorDialog())
        dialog->close();
    close();
}

void TQPopoverWindow::watchColorDialog(QColorDialog* dialog)
{
    dialog->installEventFilter(this);
}

bool TQPopoverWindow::windowShouldClose(QWidget* window)
{
    if (qobject_cast<QColorDialog*>(window)) {
        // Cleared before activateWindow(), so that activation changes caused by the dialog's
        // disappearance find closing already held off. The timer is bound to this object and does
        // not fire after its destruction.
        _isNeedCloseWindow = false;
        QTimer::singleShot(kResetNeedCloseDelay, this, &TQPopoverWindow::resetNeedClose);
        activateWindow();
    }
    return true;
}

bool TQPopoverWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        resignKeyWindow();
    return QWidget::event(event);
}

bool TQPopoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // The press is not consumed: the filter falls through to the base class, so the widget
        // under the pointer still receives it.
        if ((button == Qt::LeftButton || button == Qt::RightButton) && !isActiveWindow())
            activateWindow();
    } else if (qobject_cast<QColorDialog*>(watched) && event->type() == QEvent::Hide) {
        windowShouldClose(static_cast<QWidget*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void TQPopoverWindow::resignKeyWindow()
{
    // Hiding the popover can itself cause a deactivation; the visibility test keeps that from
    // notifying the delegate a second time.
    if (!isVisible() || visibleColorDialog() || !_isNeedCloseWindow)
        return;
    // The delegate is called while the popover is still visible, and close() runs on this object
    // afterwards, so the callback must not delete the popover.
    if (_delegate)
        _delegate->wndWillClose(this);
    close();
}

void TQPopoverWindow::closeForEventOf(QObject* object)
{
    // While a colour dialog is visible, any QDialog may become active without closing the popover.
    // Other windows and menus get no such exemption, and neither does the null object sent for the
    // application.
    if (visibleColorDialog() && qobject_cast<QDialog*>(object))
        return;
    if (!isVisible() || object == this || !_isNeedCloseWindow)
        return;
    close();
}
