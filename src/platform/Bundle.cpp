// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bundle.h"

#include "platform/PropertyList.h"
#include "platform/StringsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

// Beside the program (where the build links the source tree's resources beside every program
// it makes), else in the installed program's prefix.
QString findResourcePath()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        appDir + QStringLiteral("/resources"),
        appDir + QStringLiteral("/../share/dravonix-video-editor/resources"),
    };
    // The first folder with a readable Info.plist wins, so resources beside the program come
    // before an installed copy. A folder that exists without that file is passed over.
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate + QStringLiteral("/Info.plist")).isReadable())
            return QDir(candidate).canonicalPath();
    }
    // With no readable Info.plist in either place the installed location is still returned, so the
    // bundle has a definite path and isComplete() reports false. absolutePath is used because
    // canonicalPath gives an empty string for a folder that does not exist.
    return QDir(candidates.value(1)).absolutePath();
}

}  // namespace

Bundle& Bundle::mainBundle()
{
    // Built on the first call and kept for the rest of the run. That call must come after the
    // QCoreApplication exists, because findResourcePath() asks it for the program's folder.
    static Bundle bundle(findResourcePath());
    return bundle;
}

Bundle::Bundle(const QString& resourcePath) : _resourcePath(resourcePath) {}

bool Bundle::isComplete() const
{
    const QFileInfo info(QDir(_resourcePath).filePath(QStringLiteral("Info.plist")));
    // The local variable hides the method, hence this->info(). A readable file that yields no
    // entries also counts as incomplete.
    return info.isFile() && info.isReadable() && !this->info().isEmpty();
}

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString path = QDir(_resourcePath).filePath(file);
    return QFileInfo::exists(path) ? path : QString();
}

const QVariantMap& Bundle::info() const
{
    // Threads arriving during the read wait for it, so the returned reference is to a filled map.
    // An empty result is kept too, and the file is not tried again.
    std::call_once(_infoRead, [this] {
        _info = PropertyList::readDictionary(QDir(_resourcePath).filePath(QStringLiteral("Info.plist")));
    });
    return _info;
}

const QHash<QString, QString>& Bundle::strings() const
{
    std::call_once(_stringsRead, [this] {
        _strings = StringsFile::load(QDir(_resourcePath).filePath(QStringLiteral("Localizable.strings")));
    });
    return _strings;
}

const QHash<QString, QString>& Bundle::infoStrings() const
{
    std::call_once(_infoStringsRead, [this] {
        const QString path = pathForResource(QStringLiteral("InfoPlist"), QStringLiteral("strings"));
        if (!path.isEmpty())
            _infoStrings = StringsFile::load(path);
    });
    return _infoStrings;
}

QVariantMap Bundle::infoDictionary() const
{
    return info();
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    return info().value(key);
}

QVariant Bundle::objectForLocalizedInfoDictionaryKey(const QString& key) const
{
    const QHash<QString, QString>& translations = infoStrings();
    // Searching with constFind tells a missing key from an empty translation: the empty one is
    // returned, and only a missing one falls back to Info.plist.
    const auto translated = translations.constFind(key);
    if (translated != translations.constEnd())
        return *translated;
    return objectForInfoDictionaryKey(key);
}

QString Bundle::localizedString(const QString& key, const QString& fallback) const
{
    return strings().value(key, fallback.isEmpty() ? key : fallback);
}

void Bundle::useStringsTable(const QString& path)
{
    std::call_once(_stringsRead, [] {});  // a later first use must not read over the switch
    _strings =
        StringsFile::load(path.isEmpty() ? QDir(_resourcePath).filePath(QStringLiteral("Localizable.strings")) : path);
}

QString LocalizedString(const QString& key, const QString& fallback)
{
    return Bundle::mainBundle().localizedString(key, fallback);
}

QString localized(const char* key, const char* fallback)
{
    // fromUtf8 turns a null fallback into an empty string, which localizedString takes as no
    // fallback, so an unknown key comes back as its own text.
    return LocalizedString(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

}  // namespace platform
