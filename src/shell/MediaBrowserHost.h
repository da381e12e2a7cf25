// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QAbstractButton;
class QWidget;

// How the main window hosts the media browser window: opening it where the user left it
// (the user default "MediaBrowserRect"), closing it, hiding it while the main window is
// minimised, and keeping the tool bar's button in step with its visibility. Without a media
// browser window every operation does nothing and the button stays off and disabled.
class MediaBrowserHost : public QObject {
    Q_OBJECT
public:
    static const QString kFrameKey;
    // The first opening's left edge.
    static constexpr int kFirstLeft = 100;

    MediaBrowserHost(QWidget* mainWindow, QAbstractButton* button, QObject* parent = nullptr);

    // The media browser window; not owned. Null until there is one.
    QWidget* window() const { return _window; }
    void setWindow(QWidget* window);
    bool isVisible() const;

    // The button's action: a visible window stores its frame and closes; a hidden one opens
    // at the stored frame (first time: x kFirstLeft, the main window's y, its own size).
    void toggle();
    // Shows it (when hidden) and makes it the active window.
    void show();
    // Closes it when visible.
    void close();
    // The main window is being minimised: a visible media browser is hidden with it.
    void mainWindowWillMinimize();
    // The button's state follows the window's visibility.
    void updateButton();

    // "{{x, y}, {w, h}}", and back (an empty rectangle for a text that is not one).
    static QString stringFromRect(const QRect& rect);
    static QRect rectFromString(const QString& text);
    // `frame` when it lies on a screen; otherwise moved (and shrunk when larger) onto the
    // available area of the screen nearest to it.
    static QRect onScreen(const QRect& frame);

private:
    QRect frameToOpen() const;
    void storeFrame() const;

    QWidget* _mainWindow;
    QAbstractButton* _button;
    QPointer<QWidget> _window;
};
