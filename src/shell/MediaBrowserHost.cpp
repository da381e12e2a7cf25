// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MediaBrowserHost.h"

#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

// Opens, closes and hides a separate window for the main window and carries its geometry from one
// opening to the next as text in the user defaults. Only toggle() touches that text: its closing
// half writes it through storeFrame(), its opening half reads it through frameToOpen(), which
// parses it and moves the result onto a screen. The other operations change visibility alone. The
// button is refreshed after each change made here, so code that shows or hides the window by
// another way has to call updateButton() itself.
const QString MediaBrowserHost::kFrameKey = QStringLiteral("MediaBrowserRect");

MediaBrowserHost::MediaBrowserHost(QWidget* mainWindow, QAbstractButton* button, QObject* parent)
    : QObject(parent), _mainWindow(mainWindow), _button(button)
{
    updateButton();
}

void MediaBrowserHost::setWindow(QWidget* window)
{
    _window = window;
    updateButton();
}

bool MediaBrowserHost::isVisible() const
{
    return _window && _window->isVisible();
}

void MediaBrowserHost::toggle()
{
    if (!_window)
        return;
    if (isVisible()) {
        storeFrame();
        _window->close();
    } else {
        // Placed before it is shown, so that it does not appear at its old place first.
        _window->setGeometry(frameToOpen());
        _window->show();
        _window->raise();
    }
    updateButton();
}

void MediaBrowserHost::show()
{
    if (!_window)
        return;
    if (!isVisible())
        _window->show();
    _window->raise();
    _window->activateWindow();
    updateButton();
}

void MediaBrowserHost::close()
{
    if (isVisible())
        _window->close();
    updateButton();
}

void MediaBrowserHost::mainWindowWillMinimize()
{
    if (isVisible())
        _window->hide();
    updateButton();
}

void MediaBrowserHost::updateButton()
{
    _button->setEnabled(_window != nullptr);
    // Qt ignores setChecked() on a button that is not checkable, so this comes first.
    _button->setCheckable(true);
    _button->setChecked(isVisible());
}

QString MediaBrowserHost::stringFromRect(const QRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Accepts spaces and decimals, rounding to whole pixels: "{{100.4, 50}, {640, 480}}" gives x 100.
// A minus sign is allowed for the position only.
QRect MediaBrowserHost::rectFromString(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*\{\s*\{\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*\}\s*,\s*\{\s*([\d.]+)\s*,\s*([\d.]+)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const auto number = [&match](int group) { return qRound(match.captured(group).toDouble()); };
    return {number(1), number(2), number(3), number(4)};
}

// One shared pixel is enough to keep the frame as it is. With a single area of 1920 x 1080 at 0,
// 0, a 640 x 480 frame at 3000, 200 moves to 1280, 200.
QRect MediaBrowserHost::onScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QRect nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        if (area.intersects(frame))
            return frame;
        const QPoint offset = area.center() - frame.center();
        // Squared in 64 bits, as the square of a large offset overflows an int.
        const qint64 distance = qint64(offset.x()) * offset.x() + qint64(offset.y()) * offset.y();
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = area;
        }
    }
    // Without screens there is nothing to move onto.
    if (nearest.isNull())
        return frame;
    // Bounding the size first keeps the upper limit of each clamp from falling below the lower
    // one, which std::clamp requires.
    QRect moved(frame.topLeft(), frame.size().boundedTo(nearest.size()));
    moved.moveLeft(std::clamp(moved.left(), nearest.left(), nearest.right() - moved.width() + 1));
    moved.moveTop(std::clamp(moved.top(), nearest.top(), nearest.bottom() - moved.height() + 1));
    return moved;
}

QRect MediaBrowserHost::frameToOpen() const
{
    const QRect stored =
        rectFromString(platform::UserDefaults::standardUserDefaults().objectForKey(kFrameKey).toString());
    if (stored.isEmpty())
        return {kFirstLeft, _mainWindow->geometry().y(), _window->width(), _window->height()};
    return onScreen(stored);
}

void MediaBrowserHost::storeFrame() const
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(stringFromRect(_window->geometry()), kFrameKey);
    defaults.synchronize();
}
