// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the XDG desktop portal's file chooser, run as a process of its own on a
// test's private session bus (the portal tests start it before their application, whose Qt
// theme asks the portal for its version as it is made). It owns org.freedesktop.portal.Desktop
// with the file chooser (version 3) and records each OpenFile and SaveFile request; the test
// reads them and gives the user's answer through the control object "/control"
// (com.quillmere.test.FileChooserControl), which the portal sends as the Response signal of
// the request. It prints "ready" once it owns its name.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cstdio>

namespace {

// The "filters" option, a(sa(us)): each file type as "Name (pattern pattern)".
QJsonArray filtersOf(const QVariantMap& options)
{
    QJsonArray filters;
    if (!options.contains(QStringLiteral("filters")))
        return filters;
    const QDBusArgument argument = options.value(QStringLiteral("filters")).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QStringList patterns;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint kind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> kind >> pattern;
            argument.endStructure();
            patterns.append(pattern);
        }
        argument.endArray();
        argument.endStructure();
        filters.append(QStringLiteral("%1 (%2)").arg(name.trimmed(), patterns.join(QLatin1Char(' '))));
    }
    argument.endArray();
    return filters;
}

class RequestLog {
public:
    QDBusObjectPath add(const QString& method, const QString& title, const QVariantMap& options)
    {
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/test/r%1").arg(_all.size());
        QByteArray folder = options.value(QStringLiteral("current_folder")).toByteArray();
        folder.chop(folder.endsWith('\0') ? 1 : 0);
        _all.append(QJsonObject{{"method", method},
                                {"title", title},
                                {"handle", handle},
                                {"filters", filtersOf(options)},
                                {"multiple", options.value(QStringLiteral("multiple")).toBool()},
                                {"current_name", options.value(QStringLiteral("current_name")).toString()},
                                {"current_folder", QString::fromUtf8(folder)},
                                {"accept_label", options.value(QStringLiteral("accept_label")).toString()}});
        return QDBusObjectPath(handle);
    }
    QString json() const { return QString::fromUtf8(QJsonDocument(_all).toJson(QJsonDocument::Compact)); }
    QString lastHandle() const
    {
        return _all.isEmpty() ? QString() : _all.last().toObject().value("handle").toString();
    }

private:
    QJsonArray _all;
};

class FileChooser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    explicit FileChooser(RequestLog& requests) : _requests(requests) {}
    uint version() const { return 3; }

public slots:
    QDBusObjectPath OpenFile(const QString&, const QString& title, const QVariantMap& options)
    {
        return _requests.add(QStringLiteral("OpenFile"), title, options);
    }
    QDBusObjectPath SaveFile(const QString&, const QString& title, const QVariantMap& options)
    {
        return _requests.add(QStringLiteral("SaveFile"), title, options);
    }

private:
    RequestLog& _requests;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quillmere.test.FileChooserControl")
public:
    explicit Control(RequestLog& requests) : _requests(requests) {}

public slots:
    QString Requests() const { return _requests.json(); }
    void Choose(const QStringList& paths)
    {
        QStringList uris;
        for (const QString& path : paths)
            uris.append(QUrl::fromLocalFile(path).toString());
        respond(0, {{QStringLiteral("uris"), uris}});
    }
    void Cancel() { respond(1, {}); }

private:
    void respond(uint response, const QVariantMap& results)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            _requests.lastHandle(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        QDBusConnection::sessionBus().send(signal);
    }

    RequestLog& _requests;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RequestLog requests;
    FileChooser chooser(requests);
    Control control(requests);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &chooser,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        || !bus.registerObject(QStringLiteral("/control"), &control, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "the fake portal could not take its name: %s\n",
                     qUtf8Printable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "FakePortalService.moc"
