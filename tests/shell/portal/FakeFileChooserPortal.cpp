// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeFileChooserPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QDBusMessage control(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/control"),
                                          QStringLiteral("com.quillmere.test.FileChooserControl"), method);
}

}  // namespace

QList<FakeFileChooserPortal::Request> FakeFileChooserPortal::requests()
{
    const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(control(QStringLiteral("Requests")));
    QList<Request> requests;
    // A failed call gives an empty string, which parses to an empty array, so it looks like no
    // requests.
    for (const auto& value : QJsonDocument::fromJson(reply.value().toUtf8()).array()) {
        const QJsonObject made = value.toObject();
        QStringList filters;
        for (const auto& filter : made.value("filters").toArray())
            filters.append(filter.toString());
        requests.append({made.value("method").toString(), made.value("title").toString(), filters,
                         made.value("multiple").toBool(), made.value("current_name").toString(),
                         made.value("current_folder").toString(), made.value("accept_label").toString()});
    }
    return requests;
}

void FakeFileChooserPortal::choose(const QStringList& paths)
{
    QDBusMessage message = control(QStringLiteral("Choose"));
    message << paths;
    QDBusConnection::sessionBus().call(message);
}

void FakeFileChooserPortal::cancel()
{
    QDBusConnection::sessionBus().call(control(QStringLiteral("Cancel")));
}
