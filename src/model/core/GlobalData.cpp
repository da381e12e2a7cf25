// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalData.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QtDebug>

#include <cmath>

namespace {

// A global that is never destroyed. The sign-in module carries its own copy of this file, and
// both copies would register a destructor for the one object the process uses: a program
// ended by exit() (as the web engine does) would destroy it twice, after Qt too. These have no
// destructor at exit: ReleaseGlobalData() empties them at a normal end.
template <class T>
union NeverDestroyed {
    constexpr NeverDestroyed() : value() {}
    // NOLINTNEXTLINE(modernize-use-equals-default): a union's defaulted one is deleted here
    ~NeverDestroyed() {}
    T value;
};

NeverDestroyed<QVariantMap> preferencesStorage;
NeverDestroyed<QVariantMap> appSettingStorage;
NeverDestroyed<std::unique_ptr<platform::MacLog>> macLogStorage;

}  // namespace

constinit QVariantMap& g_dicPreferences = preferencesStorage.value;
constinit QVariantMap& g_dicAppSetting = appSettingStorage.value;
constinit std::unique_ptr<platform::MacLog>& g_maclog = macLogStorage.value;
int g_PreviewVideoWidth = 544;
int g_PreviewVideoHeight = 306;
int g_projectType = 0;

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

platform::UserDefaults& userDefaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// A switch keeps a stored number; anything else is replaced by the default in both places.
QVariant readSwitch(const QString& key, bool defaultValue)
{
    const QVariant stored = userDefaults().objectForKey(key);
    if (isNumber(stored))
        return stored.toBool();
    userDefaults().setObject(defaultValue, key);
    return defaultValue;
}

// The update-check mode is 0 to 3; anything else becomes 2 in both places.
QVariant readUpdateMode()
{
    constexpr int kDefaultMode = 2;
    const QVariant stored = userDefaults().objectForKey(PreCheckUpdateModeKey);
    if (isNumber(stored)) {
        const double mode = std::trunc(stored.toDouble());
        if (mode >= 0 && mode < 4)
            return int(mode);
    }
    userDefaults().setObject(kDefaultMode, PreCheckUpdateModeKey);
    return kDefaultMode;
}

// A text setting keeps a stored text, trimmed; anything else reads as empty.
QString readText(const QString& key)
{
    const QVariant stored = userDefaults().objectForKey(key);
    return stored.typeId() == QMetaType::QString ? stored.toString().trimmed() : QString();
}

QVariant readRecentFiles()
{
    const QVariant stored = userDefaults().objectForKey(RecentlyOpenedProjectFilesKey);
    if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList)
        return stored.toList();
    return QVariantList();
}

QColor grayColor()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}

// The colour of the four components, or none when one is missing or not a number.
QVariant colorFromComponents(const QVariantMap& components)
{
    float values[4];
    const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const QVariant component = components.value(QLatin1String(names[i]));
        if (!isNumber(component))
            return {};
        values[i] = qBound(0.0f, component.toFloat(), 1.0f);
    }
    return QColor::fromRgbF(values[0], values[1], values[2], values[3]);
}

// A brush of the bundle's picture `name`, or none when there is no such picture.
QVariant patternFromPicture(const QString& name, const platform::Bundle& bundle)
{
    QString path = bundle.pathForResource(name);
    if (path.isEmpty())
        path = bundle.pathForResource(name, QStringLiteral("png"));
    const QImage picture = path.isEmpty() ? QImage() : QImage(path);
    if (picture.isNull())
        return {};
    return QBrush(picture);
}

// Keys longer than "Color" that end in it become colours; "...Colors" entries stay
// dictionaries, numbers stay numbers.
void convertColors(QVariantMap& settings, const platform::Bundle& bundle)
{
    const QString suffix = QStringLiteral("Color");
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.key().size() <= suffix.size() || !it.key().endsWith(suffix))
            continue;
        QVariant colour;
        if (it.value().typeId() == QMetaType::QVariantMap)
            colour = colorFromComponents(it.value().toMap());
        else if (it.value().typeId() == QMetaType::QString)
            colour = patternFromPicture(it.value().toString(), bundle);
        else
            continue;
        if (!colour.isValid()) {
            WriteLog(QStringLiteral("use gray color for key:%1").arg(it.key()));
            colour = grayColor();
        }
        it.value() = colour;
    }
}

}  // namespace

QString MoviesProductFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/') + ProductFolderName;
}

QString ApplicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + ProductFolderName;
}

QString BuiltInLibraryFolder()
{
    return QDir(platform::Bundle::mainBundle().resourcePath()).filePath(QStringLiteral("library"));
}

QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// Qt names no state folder: $XDG_STATE_HOME when it is an absolute path, else ~/.local/state,
// then the organisation and the program as in the cache folder's name.
QString StateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    for (const QString& name : {QCoreApplication::organizationName(), QCoreApplication::applicationName()}) {
        if (!name.isEmpty())
            base += QLatin1Char('/') + name;
    }
    return base;
}

void InitGlobalData()
{
    // The output folders below MoviesProductFolder() are made when something is first written
    // into them, not here.
    InitPreferencesData();
    InitAppSetting();
    InitMacLog();

    MakeSureFolderExist(QFileInfo(g_dicPreferences.value(RecordedVideoPlistFilePathKey).toString()).path());
    g_dicPreferences.insert(ForceQuitApplicatinKey, false);
}

void ReleaseGlobalData()
{
    ReleasePreferencesData();
    ReleaseAppSetting();
    ReleaseMacLog();
}

QString ReadPreferencePath(const QString& key, const QString& defaultPath)
{
    if (key.isEmpty())
        return defaultPath;
    const QVariant stored = userDefaults().objectForKey(key);
    if (stored.typeId() == QMetaType::QString && FolderExist(stored.toString()))
        return stored.toString();
    userDefaults().setObject(defaultPath, key);
    return defaultPath;
}

void InitPreferencesData()
{
    const QString movies = MoviesProductFolder();
    const QString output = movies + QStringLiteral("/Output");
    const QString mediaBrowser = ApplicationSupportFolder() + QStringLiteral("/MediaBrowser");

    QVariantMap preferences;
    auto folder = [&](const QString& key, const QString& defaultPath) {
        preferences.insert(key, ReadPreferencePath(key, defaultPath));
    };
    folder(PreSnapshotFolderKey, movies + QStringLiteral("/Snapshot"));
    folder(PreYoutubeUploadFolderKey, movies + QStringLiteral("/Upload"));
    for (const QString& key :
         {PreEchoCancellationKey, PreOpenSnapshotFolderKey, PreOpenOutputFolderKey, PreTipsVoiceKey})
        preferences.insert(key, readSwitch(key, true));
    preferences.insert(PreCheckUpdateModeKey, readUpdateMode());
    for (const QString& key : {PreYoutubeClientIdKey, PreFacebookClientIdKey})
        preferences.insert(key, readText(key));
    folder(LastVideoRecordFolderKey, movies + QStringLiteral("/Record"));
    folder(LastProjectSaveFolderKey, movies);
    folder(OutputFolderKey, output);
    for (const QString& key : {AppleFormatOutputFolderKey, DevicesFomatOutputFolderKey, DVDFolderOutputFolderKey,
                               DVDMediaOutputFolderKey, ISOOutputFolderKey})
        folder(key, output);
    preferences.insert(RecordedVideoPlistFilePathKey, mediaBrowser + QStringLiteral("/RecordedVideo.plist"));
    preferences.insert(SnapshotPlistFilePathKey, mediaBrowser + QStringLiteral("/Snapshot.plist"));
    preferences.insert(OutputPlistFilePathKey, mediaBrowser + QStringLiteral("/Output.plist"));
    preferences.insert(RecentlyOpenedProjectFilesKey, readRecentFiles());
    preferences.insert(ForceQuitApplicatinKey, readSwitch(ForceQuitApplicatinKey, false));
    g_dicPreferences = preferences;
}

void SavePreferencesData()
{
    auto& defaults = userDefaults();
    for (const QString& key :
         {PreSnapshotFolderKey, PreYoutubeUploadFolderKey, PreEchoCancellationKey, PreCheckUpdateModeKey,
          PreOpenSnapshotFolderKey, PreOpenOutputFolderKey, PreTipsVoiceKey, PreYoutubeClientIdKey,
          PreFacebookClientIdKey, LastVideoRecordFolderKey, RecentlyOpenedProjectFilesKey})
        defaults.setObject(g_dicPreferences.value(key), key);
    if (!defaults.synchronize())
        WriteLog(QStringLiteral("preferences could not be saved to %1").arg(defaults.filePath()));
}

void ReleasePreferencesData()
{
    SavePreferencesData();
    g_dicPreferences.clear();
}

void InitAppSetting()
{
    const platform::Bundle& bundle = platform::Bundle::mainBundle();
    g_dicAppSetting = LoadAppSetting(QDir(bundle.resourcePath()).filePath(QStringLiteral("AppSetting.plist")), bundle);
}

void ReleaseAppSetting()
{
    g_dicAppSetting.clear();
}

QVariantMap LoadAppSetting(const QString& path, const platform::Bundle& bundle)
{
    QVariantMap settings = platform::PropertyList::readDictionary(path);
    convertColors(settings, bundle);
    return settings;
}

int RecentlyFileMaxCount()
{
    constexpr int kDefaultCount = 10;
    const QVariant stored = g_dicAppSetting.value(QStringLiteral("RecentlyFileMaxCount"));
    const int count = isNumber(stored) ? stored.toInt() : 0;
    return count > 0 ? count : kDefaultCount;
}

void InitMacLog()
{
    const QString folder = StateFolder();
    MakeSureFolderExist(folder);
    g_maclog = std::make_unique<platform::MacLog>(folder, platform::MacLog::Owner{ProductBrandName, ProductFolderName});
    g_maclog->setRate(2);
}

void ReleaseMacLog()
{
    g_maclog.reset();
}

void WriteLog(const QString& text, int logRate)
{
    if (g_maclog)
        g_maclog->writeLog(text, logRate);
    else
        qInfo().noquote() << text;
}
