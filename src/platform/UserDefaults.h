#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

// The user's preferences store: a property-list file read and written through QSettings, so
// that numbers, booleans, dates, arrays and dictionaries keep their types across runs.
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
    explicit UserDefaults(std::unique_ptr<QSettings> settings);
    std::unique_ptr<QSettings> _settings;
};

}  // namespace platform
