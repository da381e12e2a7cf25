// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowWillCloseFilter.h"

#include "platform/NotificationCenter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

const QString WindowWillCloseFilter::WindowWillCloseNotification = QStringLiteral("NSWindowWillCloseNotification");

bool WindowWillCloseFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow())
        return false;
    if (event->type() == QEvent::Close) {
        // close() hides the window right after an accepted close event, before it returns;
        // the mark is dropped on the next turn of the event loop when it did not.
        _closing.insert(window);
        QTimer::singleShot(0, this, [this, window] { _closing.remove(window); });
    } else if (_closing.remove(window)) {
        platform::NotificationCenter::defaultCenter().postNotificationName(WindowWillCloseNotification,
                                                                           platform::notificationObject(window));
    }
    return false;
}
