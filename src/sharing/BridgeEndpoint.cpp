// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/BridgeEndpoint.h"

#include <QEvent>

// Passes a page's text to the given handler and swallows deferred-delete events, so that
// deleteLater() does not destroy the object.
BridgeEndpoint::BridgeEndpoint(std::function<QString(const QString&)> handler) : _handler(std::move(handler)) {}

bool BridgeEndpoint::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(event);
}
