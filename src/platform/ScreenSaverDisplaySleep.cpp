// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenSaverDisplaySleep.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QtDebug>

namespace platform {
namespace {

// Keeps the display awake through blocking D-Bus calls to the session's screen saver. inhibit()
// returns a cookie that the caller must keep and hand to release(), as the object stores none.
// Both go through call(), which reports a missing bus as an error reply, so they handle it like
// any other failed call.
constexpr int kCallTimeoutMs = 2000;

}  // namespace

ScreenSaverDisplaySleep::ScreenSaverDisplaySleep(const QDBusConnection& bus) : _bus(bus) {}

std::optional<uint32_t> ScreenSaverDisplaySleep::inhibit(const QString& reason)
{
    const QDBusMessage reply = call(QStringLiteral("Inhibit"), {QCoreApplication::applicationName(), reason});
    // The cookie must come as exactly one unsigned 32-bit value: toUInt() on another type could
    // yield a number, or 0, that would pass for a cookie.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1
        || reply.arguments().first().userType() != QMetaType::UInt) {
        qWarning().noquote() << "the screen saver did not keep the display awake:" << reply.errorMessage();
        return std::nullopt;
    }
    return reply.arguments().first().toUInt();
}

void ScreenSaverDisplaySleep::release(uint32_t cookie)
{
    const QDBusMessage reply = call(QStringLiteral("UnInhibit"), {cookie});
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning().noquote() << "the screen saver did not release its inhibition:" << reply.errorMessage();
}

QDBusMessage ScreenSaverDisplaySleep::call(const QString& method, const QVariantList& arguments)
{
    if (!_bus.isConnected())
        return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                         QStringLiteral("no session bus"));
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
    message.setArguments(arguments);
    // Blocks the calling thread; without an answer in 2000 ms the reply is an error message.
    return _bus.call(message, QDBus::Block, kCallTimeoutMs);
}

}  // namespace platform
