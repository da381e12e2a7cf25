// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/IMHostInfo.h"

#include "platform/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>

namespace {

// Borrowed and process-wide: a bundle set here must outlive the getter calls that follow, or be
// replaced before it goes.
const platform::Bundle* g_bundle = nullptr;

// Asks Qt's image readers rather than trusting the extension, so a file in a format for which no
// image plugin is installed counts as no picture.
bool isPicture(const QString& path)
{
    return !path.isEmpty() && QImageReader(path).canRead();
}

}  // namespace

void IMHostInfo::setBundle(const platform::Bundle* bundle)
{
    g_bundle = bundle;
}

const platform::Bundle& IMHostInfo::bundle()
{
    // Chosen anew at each call, so a change through setBundle() shows in the very next getter.
    return g_bundle ? *g_bundle : platform::Bundle::mainBundle();
}

QString IMHostInfo::infoString(const QString& key)
{
    return bundle().objectForLocalizedInfoDictionaryKey(key).toString();
}

QString IMHostInfo::productName()
{
    const QString name = infoString(QStringLiteral("CFBundleName"));
    return name.isEmpty() ? infoString(QStringLiteral("CFBundleDisplayName")) : name;
}

QString IMHostInfo::displayName()
{
    return infoString(QStringLiteral("CFBundleDisplayName"));
}

QString IMHostInfo::shortVersion()
{
    return version();
}

QString IMHostInfo::version()
{
    return infoString(QStringLiteral("CFBundleVersion"));
}

QIcon IMHostInfo::icon()
{
    const QString name = infoString(QStringLiteral("CFBundleIconFile"));
    // Without a name the search is skipped: the folder pattern in iconFile() would otherwise
    // become ".*", which names no particular icon.
    const QString file = name.isEmpty() ? QString() : iconFile(name);
    if (!file.isEmpty())
        return QIcon(file);
    // The style's own icon is the second argument, used when the desktop theme has no icon of that
    // name.
    return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            QApplication::style()->standardIcon(QStyle::SP_DesktopIcon));
}

QString IMHostInfo::iconFile(const QString& name)
{
    // Each candidate must be readable, so an "icns" file that Qt cannot decode gives way to the
    // next one instead of ending the search.
    for (const QString& path :
         {bundle().pathForResource(name, QStringLiteral("icns")), bundle().pathForResource(name)}) {
        if (isPicture(path))
            return path;
    }
    // Last resort: the name with any extension. Sorting by name keeps the choice the same from run
    // to run; with "App.png" and "App.svg" both readable, "App.png" is taken.
    const QDir folder(bundle().resourcePath());
    for (const QString& file : folder.entryList({name + QStringLiteral(".*")}, QDir::Files, QDir::Name)) {
        if (isPicture(folder.filePath(file)))
            return folder.filePath(file);
    }
    return {};
}

QString IMHostInfo::copyright()
{
    return infoString(QStringLiteral("NSHumanReadableCopyright"));
}

QString IMHostInfo::bundleID()
{
    const QVariant identifier = bundle().objectForLocalizedInfoDictionaryKey(QStringLiteral("CFBundleIdentifier"));
    return identifier.isValid() ? identifier.toString() : QString();
}

// The code is appended as it stands, so it must need no percent-encoding. With nothing configured
// for "HomePageURL", a base ending in "pid=12&vid=3" becomes "pid=12&vid=3&m=dh".
QString IMHostInfo::linkFor(const WebLink& link)
{
    QString configured = infoString(link.key);
    if (!configured.isEmpty())
        return configured;
    const QString base = rvlString();
    return base.isEmpty() ? QString() : base + QStringLiteral("&m=") + link.code;
}

QString IMHostInfo::homePageURL()
{
    return linkFor({.key = QStringLiteral("HomePageURL"), .code = QStringLiteral("dh")});
}
QString IMHostInfo::supportURL()
{
    return linkFor({.key = QStringLiteral("SupportURL"), .code = QStringLiteral("ds")});
}
QString IMHostInfo::helpOnlineURL()
{
    return linkFor({.key = QStringLiteral("HelpOnlineURL"), .code = QStringLiteral("do")});
}
QString IMHostInfo::customerServiceURL()
{
    return linkFor({.key = QStringLiteral("CustomerServiceURL"), .code = QStringLiteral("dc")});
}
QString IMHostInfo::productPageURL()
{
    return linkFor({.key = QStringLiteral("ProductPageURL"), .code = QStringLiteral("dp")});
}
QString IMHostInfo::custom1URL()
{
    return linkFor({.key = QStringLiteral("Custom1URL"), .code = QStringLiteral("c1")});
}
QString IMHostInfo::custom2URL()
{
    return linkFor({.key = QStringLiteral("Custom2URL"), .code = QStringLiteral("c2")});
}
QString IMHostInfo::custom3URL()
{
    return linkFor({.key = QStringLiteral("Custom3URL"), .code = QStringLiteral("c3")});
}
QString IMHostInfo::custom4URL()
{
    return linkFor({.key = QStringLiteral("Custom4URL"), .code = QStringLiteral("c4")});
}
QString IMHostInfo::custom5URL()
{
    return linkFor({.key = QStringLiteral("Custom5URL"), .code = QStringLiteral("c5")});
}
QString IMHostInfo::jumpRVLInstallURL()
{
    return linkFor({.key = QStringLiteral("JumpAfterInstallURL"), .code = QStringLiteral("i")});
}
// The configuration key differs from the method's name here and in jumpRVLInstallURL(); bundles
// are read by the key, so it must stay when a method is renamed.
QString IMHostInfo::jumpRVLUpdateURL()
{
    return linkFor({.key = QStringLiteral("CheckUpdateURL"), .code = QStringLiteral("o")});
}

QString IMHostInfo::surveyURL()
{
    return infoString(QStringLiteral("SurveyURL"));
}

QString IMHostInfo::liveChatURL()
{
    const QString configured = infoString(QStringLiteral("LiveChatURL"));
    // The fallback runs through up to three steps: "LiveChatURL", then "SupportURL", then the
    // redirect link with the code "ds". It is empty only when all of them are.
    return configured.isEmpty() ? supportURL() : configured;
}

bool IMHostInfo::shouldJumpRVL()
{
    // A missing key gives an invalid QVariant, which reads as false and so lets the jump happen.
    // For a text value QVariant takes only "", "0" and "false" as false.
    return !bundle().objectForLocalizedInfoDictionaryKey(QStringLiteral("NoRVLJump")).toBool();
}

// For the identifier "com.Maker.editor" the split gives three components and the host is built
// from "maker". The base always carries a query already, which is why linkFor() can append its
// code with "&".
QString rvlString()
{
    const QString pid = IMHostInfo::infoString(QStringLiteral("PID"));
    const QString version = IMHostInfo::version();
    const QStringList components = IMHostInfo::bundleID().split(QLatin1Char('.'));
    // One host label: letters, digits and inner hyphens. A component with a space, slash or
    // underscore, or a hyphen at either end, gives no link at all.
    static const QRegularExpression hostLabel(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?$"));
    // The count is tested before at(1) is read, since at() must not be called with an index
    // outside the list.
    if (pid.isEmpty() || version.isEmpty() || components.size() < 3 || !hostLabel.match(components.at(1)).hasMatch())
        return {};
    // Encoding keeps a "&" or space in a value from breaking the query: the version "1.2 b&3" is
    // sent as "1.2%20b%263". The encoded bytes are plain ASCII, so fromLatin1() loses nothing.
    return QStringLiteral("http://www.") + components.at(1).toLower() + QStringLiteral(".com/go.php?pid=")
           + QString::fromLatin1(QUrl::toPercentEncoding(pid)) + QStringLiteral("&vid=")
           + QString::fromLatin1(QUrl::toPercentEncoding(version));
}

QString GetPreferedLanguage(const QStringList& languages)
{
    // The user's order decides, not the order of the comparisons below: "fr-FR", "de-AT", "en-US"
    // skips French and returns "de" without reaching English.
    for (const QString& language : languages) {
        QString primary = language.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
        if (primary == QLatin1String("ja") || primary == QLatin1String("de") || primary == QLatin1String("en"))
            return primary;
    }
    return QStringLiteral("en");
}

QString GetPreferedLanguage()
{
    return GetPreferedLanguage(QLocale::system().uiLanguages());
}
