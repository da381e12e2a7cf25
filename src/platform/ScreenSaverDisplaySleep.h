// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DisplaySleep.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform {

// Display sleep held through org.freedesktop.ScreenSaver "Inhibit" and "UnInhibit" on the
// session bus; the screen saver also drops an inhibition when this program's connection ends.
class ScreenSaverDisplaySleep : public DisplaySleep {
public:
    explicit ScreenSaverDisplaySleep(const QDBusConnection& bus = QDBusConnection::sessionBus());

    std::optional<uint32_t> inhibit(const QString& reason) override;
    void release(uint32_t cookie) override;

private:
    // A call of the screen saver's `method` (a short wait at most: the screen saver answers
    // at once or not at all).
    QDBusMessage call(const QString& method, const QVariantList& arguments);

    QDBusConnection _bus;
};

}  // namespace platform
