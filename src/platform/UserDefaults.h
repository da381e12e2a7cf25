// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {

// The user's preferences store: a property-list file read and written through QSettings, so
// that numbers, booleans, dates, arrays and dictionaries keep their types across runs. A file
// that cannot be read as a property list (PropertyList::fromData) is set aside and the
// preferences start empty. Only changes are written.
class UserDefaults {
public:
    // The application's defaults, in the user's configuration folder (or the replacement).
    static UserDefaults& standardUserDefaults();
    // Makes `replacement` (not owned) the application's defaults, e.g. a test's temporary
    // file; nullptr goes back to the file in the user's configuration folder.
    static void setStandardUserDefaults(UserDefaults* replacement);
    // Defaults kept in one explicit file (tests, tools).
    explicit UserDefaults(const QString& filePath);

    QVariant objectForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    bool synchronize();

    QString filePath() const;

    // The QSettings format that stores settings as an XML property list.
    static QSettings::Format propertyListFormat();

private:
    // Opens the settings with `open`; a damaged file is set aside and they are opened again.
    explicit UserDefaults(const std::function<std::unique_ptr<QSettings>()>& open);
    std::unique_ptr<QSettings> _settings;
};

}  // namespace platform
