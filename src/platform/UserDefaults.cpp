// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"
#include "platform/PropertyListCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

namespace platform {
namespace {

// Keeps preferences in a property-list file by giving QSettings a reader and a writer of its own.
// A reader that returns false puts QSettings into FormatError, which the constructor answers by
// setting the file aside and opening the settings anew. Reads and writes then go through the one
// QSettings object, and standardUserDefaults() picks between this replacement and the store in the
// user's configuration folder.
UserDefaults* g_replacement = nullptr;

bool readPropertyList(QIODevice& device, QSettings::SettingsMap& map)
{
    if (!PropertyListCheck::sizeProblem(device.size()).isEmpty())
        return false;  // not read at all: the constructor sets the file aside
    const QByteArray data = device.readAll();
    // A file that is empty or holds only white space counts as a store without settings, not as a
    // damaged one.
    if (data.trimmed().isEmpty())
        return true;
    const QVariant root = PropertyList::fromData(data);
    // A list with another root, such as an array, has no keys to hand to QSettings and is refused
    // too.
    if (root.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap values = root.toMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        map.insert(it.key(), it.value());
    return true;
}

bool writePropertyList(QIODevice& device, const QSettings::SettingsMap& map)
{
    QVariantMap values;
    for (auto it = map.begin(); it != map.end(); ++it)
        values.insert(it.key(), it.value());
    const QByteArray data = PropertyList::toData(values);
    // No data or a short write is reported as a failure.
    return !data.isEmpty() && device.write(data) == data.size();
}

}  // namespace

QSettings::Format UserDefaults::propertyListFormat()
{
    // Registered once, because each call of registerFormat takes another of the few custom formats
    // QSettings has.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("plist"), readPropertyList, writePropertyList);
    return format;
}

UserDefaults::UserDefaults(const std::function<std::unique_ptr<QSettings>()>& open) : _settings(open())
{
    // Only damaged content is handled here; an access error leaves the file where it is.
    if (_settings->status() != QSettings::FormatError)
        return;
    const QString path = _settings->fileName();
    QFile file(path);
    QString problem = PropertyListCheck::sizeProblem(file.size());
    // QSettings tells only that reading failed, so the file is parsed again to get the reason.
    if (problem.isEmpty() && file.open(QIODevice::ReadOnly))
        PropertyList::fromData(file.readAll(), &problem);
    file.close();
    // The failed object goes before the file is set aside, so that it no longer stands for that
    // path when the settings are opened again.
    _settings.reset();
    PropertyList::setAside(path, problem.isEmpty() ? QStringLiteral("it holds no dictionary") : problem);
    _settings = open();
}

UserDefaults::UserDefaults(const QString& filePath)
    : UserDefaults([filePath] { return std::make_unique<QSettings>(filePath, propertyListFormat()); })
{
}

void UserDefaults::setStandardUserDefaults(UserDefaults* replacement)
{
    g_replacement = replacement;
}

UserDefaults& UserDefaults::standardUserDefaults()
{
    if (g_replacement)
        return *g_replacement;
    // Built at the first call without a replacement, so the organization and application names
    // must be set before that.
    static UserDefaults defaults([] {
        return std::make_unique<QSettings>(propertyListFormat(), QSettings::UserScope,
                                           QCoreApplication::organizationName(), QCoreApplication::applicationName());
    });
    return defaults;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    return _settings->value(key);
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    // An invalid QVariant stands for "no value": the key is removed rather than stored.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // QSettings rewrites its file for every value set, even an unchanged one.
    if (_settings->contains(key) && _settings->value(key) == value)
        return;
    _settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    if (_settings->contains(key))
        _settings->remove(key);
}

bool UserDefaults::synchronize()
{
    // Writes pending changes and also takes in those another process made to the file.
    _settings->sync();
    return _settings->status() == QSettings::NoError;
}

QString UserDefaults::filePath() const
{
    return _settings->fileName();
}

}  // namespace platform
