#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The application's bundle: its resources folder, its product information ("Info.plist")
// and its strings table ("Localizable.strings").
class Bundle {
public:
    // The bundle of the running program: "resources" beside the executable, the shared data
    // folder of an installed program, or the source tree's resources folder.
    static Bundle& mainBundle();
    explicit Bundle(const QString& resourcePath);

    QString resourcePath() const { return _resourcePath; }
    // Full path of resource `name`.`type` ("" type: `name` as given); empty when missing.
    QString pathForResource(const QString& name, const QString& type = {}) const;

    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString& key) const;
    // The translated value from "InfoPlist.strings" when the bundle has one for `key`, else
    // the value of "Info.plist".
    QVariant objectForLocalizedInfoDictionaryKey(const QString& key) const;

    // The text for `key` in the strings table; when the table lacks it, `fallback`, or the
    // key itself when no fallback is given.
    QString localizedString(const QString& key, const QString& fallback = {}) const;

private:
    void loadInfo() const;
    void loadStrings() const;

    QString _resourcePath;
    mutable bool _infoLoaded = false;
    mutable QVariantMap _info;
    mutable bool _stringsLoaded = false;
    mutable QHash<QString, QString> _strings;
    mutable bool _infoStringsLoaded = false;
    mutable QHash<QString, QString> _infoStrings;
};

// The strings-table text for `key` from the main bundle (see Bundle::localizedString).
QString LocalizedString(const QString& key, const QString& fallback = {});

}  // namespace platform
