// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerBackgroundView.h"

#include "model/core/GlobalData.h"
#include "player/PlayerBackgroundViewDelegate.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Moves the view between its place in a parent and a frameless full-screen window, and passes keys
// and mouse events to a delegate. enterFullScreen() records the parent, geometry and layout slot
// that leaveFullScreen() needs for the way back, so the two belong in pairs. The public methods
// guard that pairing with _fullScreen and tell the delegate before and after the move.
PlayerBackgroundView::PlayerBackgroundView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    WriteLog(QStringLiteral("PlayerBackgroundView init"));
}

PlayerBackgroundView::~PlayerBackgroundView()
{
    // The delegate may already be going: it is not told.
    if (_fullScreen)
        leaveFullScreen();
    WriteLog(QStringLiteral("PlayerBackgroundView dealloc"));
}

// --- Full screen --------------------------------------------------------------------------

bool PlayerBackgroundView::playerEnterFullScreenMode()
{
    if (_delegate)
        _delegate->backgroundViewEnterFullScreenMode();
    // Entering twice would record the full-screen geometry and no parent, and the way back would
    // be lost. The delegate gets both calls even when the view is already full screen.
    if (!_fullScreen)
        enterFullScreen();
    if (_delegate)
        _delegate->playerFullScreenChange();
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent() could
    // not bring up the controls on a bare move.
    setMouseTracking(true);
    return _fullScreen;
}

void PlayerBackgroundView::playerExitFullScreenMode()
{
    if (!_fullScreen)
        return;
    if (_delegate)
        _delegate->backgroundViewExitFullScreenMode();
    leaveFullScreen();
    if (_delegate)
        _delegate->playerFullScreenChange();
    setMouseTracking(false);
}

void PlayerBackgroundView::enterFullScreen()
{
    // Taken before the view leaves its parent, since as a window of its own it may belong to
    // another screen.
    QScreen* screen = this->screen();
    _windowParent = parentWidget();
    _windowGeometry = geometry();
    // Stays -1 when the parent has no box layout holding the view; the way back then restores only
    // parent and geometry.
    _layoutIndex = -1;
    if (_windowParent) {
        if (auto* box = qobject_cast<QBoxLayout*>(_windowParent->layout())) {
            _layoutIndex = box->indexOf(this);
            _layoutStretch = _layoutIndex >= 0 ? box->stretch(_layoutIndex) : 0;
        }
        // Out of its parent, the view would outlive it.
        _parentGone = connect(_windowParent, &QObject::destroyed, this, [this] {
            // With the flag cleared, the destructor does not try to return to a parent that is
            // gone.
            _fullScreen = false;
            _delegate = nullptr;
            deleteLater();
        });
        setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    }
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    activateWindow();
    setFocus();
    _fullScreen = true;
}

void PlayerBackgroundView::leaveFullScreen()
{
    _fullScreen = false;
    // Back in its parent, the view is deleted as its child, so the handler must not fire as well.
    disconnect(_parentGone);
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (_windowParent) {
        setParent(_windowParent, Qt::Widget);
        auto* box = qobject_cast<QBoxLayout*>(_windowParent->layout());
        // The layout may have shrunk meanwhile: a recorded index of 3 with 2 items left becomes 2,
        // the end.
        if (box && _layoutIndex >= 0)
            box->insertWidget(std::min(_layoutIndex, box->count()), this, _layoutStretch);
    }
    setGeometry(_windowGeometry);
    // Changing the parent hides a widget in Qt, so it has to be shown again.
    show();
    setFocus();
}

// --- Drawing, keys and mouse --------------------------------------------------------------

// Around the picture: grey in the window, black bars in full screen.
void PlayerBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _fullScreen ? QColor(Qt::black) : kBackgroundColor);
}

void PlayerBackgroundView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus();
}

void PlayerBackgroundView::keyPressEvent(QKeyEvent* event)
{
    if (!_delegate)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Space: _delegate->play(nullptr); break;
    case Qt::Key_Left: _delegate->back(nullptr); break;
    case Qt::Key_Right: _delegate->next(nullptr); break;
    case Qt::Key_Escape: {
        // Read before exitscreen(), which may leave full screen and clear the flag.
        const bool wasFullScreen = _fullScreen;
        _delegate->exitscreen(nullptr);
        // Out of full screen it is the window's too (an editor's Cancel).
        if (!wasFullScreen)
            QWidget::keyPressEvent(event);
        break;
    }
    default: QWidget::keyPressEvent(event); break;
    }
}

void PlayerBackgroundView::mousePressEvent(QMouseEvent* event)
{
    if (_delegate)
        _delegate->backgroundViewMouseDownClick(event);
}

void PlayerBackgroundView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so the delegate gets it as a press
    // too.
    mousePressEvent(event);
    if (!_needFullScreenMode || event->button() != Qt::LeftButton)
        return;
    if (_fullScreen)
        playerExitFullScreenMode();
    else
        playerEnterFullScreenMode();
}

void PlayerBackgroundView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_delegate)
        return;
    // A held button makes the move a drag; a bare move, which needs mouse tracking, shows the
    // full-screen controls.
    if (event->buttons() != Qt::NoButton)
        _delegate->backgroundViewMouseDragged(event);
    else
        _delegate->showFullScreenControllerView();
}

void PlayerBackgroundView::mouseReleaseEvent(QMouseEvent* event)
{
    if (_delegate)
        _delegate->backgroundViewMouseUp(event);
}
