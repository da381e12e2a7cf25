// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <mutex>

namespace platform {

// The application's bundle: its resources folder, its product information ("Info.plist")
// and its strings table ("Localizable.strings"). Each file is read once, on first use; safe on
// any thread.
class Bundle {
public:
    // The bundle of the running program: "resources" beside the executable (the build links
    // the source tree's there, beside every program it makes), else the shared data folder of
    // an installed program.
    static Bundle& mainBundle();
    explicit Bundle(const QString& resourcePath);

    QString resourcePath() const { return _resourcePath; }
    // Whether the resources folder exists and its "Info.plist" can be read.
    bool isComplete() const;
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
    // Makes the strings table at `path` the bundle's table in place of its own (tests and the
    // control gallery use a fixture table); an empty path goes back to the bundle's own.
    // Not while other threads read texts.
    void useStringsTable(const QString& path);

private:
    const QVariantMap& info() const;
    const QHash<QString, QString>& strings() const;
    const QHash<QString, QString>& infoStrings() const;

    QString _resourcePath;
    mutable std::once_flag _infoRead;
    mutable QVariantMap _info;
    mutable std::once_flag _stringsRead;
    mutable QHash<QString, QString> _strings;
    mutable std::once_flag _infoStringsRead;
    mutable QHash<QString, QString> _infoStrings;
};

// The strings-table text for `key` from the main bundle (see Bundle::localizedString).
QString LocalizedString(const QString& key, const QString& fallback = {});
// The same for a key and fallback written in the sources (UTF-8 text): localized("Cancel"),
// localized("ExportFailed", "The export failed.").
QString localized(const char* key, const char* fallback = nullptr);

}  // namespace platform
