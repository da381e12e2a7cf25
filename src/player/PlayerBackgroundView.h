// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

class PlayerBackgroundViewDelegate;

// The host of a player's surface: grey 50/255 behind the picture, keyboard focus when shown,
// and full screen. Space, Left, Right and Escape become the delegate's play, back, next and
// exitscreen; presses, drags and releases are forwarded to it (a player surface inside passes
// on what it does not take itself, while overlays placed on the surface, such as the title
// lines, get their own). With needFullScreenMode a double click enters or leaves full screen.
//
// In full screen the view is a window of its own covering the screen it was on, and tracks
// the mouse (each move: showFullScreenControllerView); leaving puts it back into its parent at
// its old place (and its old place in the parent's box layout). It leaves full screen when
// destroyed, and is destroyed with its parent should that go while it is in full screen.
class PlayerBackgroundView : public QWidget {
    Q_OBJECT

public:
    // The grey behind the picture in the window (full screen has black bars).
    static inline const QColor kBackgroundColor{50, 50, 50};

    explicit PlayerBackgroundView(QWidget* parent = nullptr);
    ~PlayerBackgroundView() override;

    // Not owned; may be null.
    PlayerBackgroundViewDelegate* delegate() const { return _delegate; }
    void setDelegate(PlayerBackgroundViewDelegate* delegate) { _delegate = delegate; }
    bool needFullScreenMode() const { return _needFullScreenMode; }
    void setNeedFullScreenMode(bool need) { _needFullScreenMode = need; }

    // Tells the delegate it is about to enter, enters unless already in full screen, tells it
    // the change and starts tracking the mouse. True when it is in full screen.
    bool playerEnterFullScreenMode();
    // In full screen only: tells the delegate it is about to leave, goes back into the
    // window, tells it the change and stops tracking the mouse.
    void playerExitFullScreenMode();
    bool isInFullScreenMode() const { return _fullScreen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void enterFullScreen();
    void leaveFullScreen();

    PlayerBackgroundViewDelegate* _delegate = nullptr;
    bool _needFullScreenMode = false;
    bool _fullScreen = false;
    // Where the view was before full screen.
    QPointer<QWidget> _windowParent;
    QRect _windowGeometry;
    int _layoutIndex = -1;
    int _layoutStretch = 0;
    QMetaObject::Connection _parentGone;
};
