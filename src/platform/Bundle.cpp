#include "platform/Bundle.h"

#include "platform/PropertyList.h"
#include "platform/StringsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

QString findResourcePath()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        appDir + QStringLiteral("/resources"),
        appDir + QStringLiteral("/../share/dravonix-video-editor/resources"),
        QStringLiteral(EDITOR_SOURCE_RESOURCES_DIR),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate + QStringLiteral("/Info.plist")).isFile())
            return QDir(candidate).canonicalPath();
    }
    return QStringLiteral(EDITOR_SOURCE_RESOURCES_DIR);
}

}  // namespace

Bundle& Bundle::mainBundle()
{
    static Bundle bundle(findResourcePath());
    return bundle;
}

Bundle::Bundle(const QString& resourcePath) : _resourcePath(resourcePath) {}

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString path = QDir(_resourcePath).filePath(file);
    return QFileInfo::exists(path) ? path : QString();
}

void Bundle::loadInfo() const
{
    if (_infoLoaded)
        return;
    _infoLoaded = true;
    _info = PropertyList::readDictionary(QDir(_resourcePath).filePath(QStringLiteral("Info.plist")));
}

QVariantMap Bundle::infoDictionary() const
{
    loadInfo();
    return _info;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    loadInfo();
    return _info.value(key);
}

QVariant Bundle::objectForLocalizedInfoDictionaryKey(const QString& key) const
{
    if (!_infoStringsLoaded) {
        _infoStringsLoaded = true;
        const QString path = pathForResource(QStringLiteral("InfoPlist"), QStringLiteral("strings"));
        if (!path.isEmpty())
            _infoStrings = StringsFile::load(path);
    }
    const auto translated = _infoStrings.constFind(key);
    if (translated != _infoStrings.constEnd())
        return *translated;
    return objectForInfoDictionaryKey(key);
}

void Bundle::loadStrings() const
{
    if (_stringsLoaded)
        return;
    _stringsLoaded = true;
    _strings = StringsFile::load(QDir(_resourcePath).filePath(QStringLiteral("Localizable.strings")));
}

QString Bundle::localizedString(const QString& key, const QString& fallback) const
{
    loadStrings();
    return _strings.value(key, fallback.isEmpty() ? key : fallback);
}

QString LocalizedString(const QString& key, const QString& fallback)
{
    return Bundle::mainBundle().localizedString(key, fallback);
}

}  // namespace platform
