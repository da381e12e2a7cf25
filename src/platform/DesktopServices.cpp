// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopServices.h"

#include "platform/FreedesktopServices.h"

#include <QFileInfo>
#include <QtDebug>

namespace platform {
namespace {

// Links are checked here and opened elsewhere. openLink() and openGuide() build a URL through
// webLink() and guideLink(), take an empty URL as a refusal, and pass only a non-empty one to the
// virtual openWebLink(). Callers get their service from current(), which prefers the pointer set
// by install() to a static desktop service.
DesktopServices* g_installed = nullptr;

}  // namespace

bool DesktopServices::openLink(const QString& link)
{
    if (link.isEmpty())
        return false;
    const QUrl url = webLink(link);
    if (url.isEmpty()) {
        qWarning().noquote() << "refused to open a link that is not a plain web link:" << link;
        return false;
    }
    return openWebLink(url);
}

QUrl DesktopServices::webLink(const QString& link)
{
    QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

bool DesktopServices::openGuide(const QString& resourceFolder)
{
    const QUrl url = guideLink(resourceFolder);
    if (url.isEmpty()) {
        qWarning().noquote() << "no user guide in" << resourceFolder;
        return false;
    }
    return openWebLink(url);
}

QUrl DesktopServices::guideLink(const QString& resourceFolder)
{
    // Both paths are resolved through links before they are compared, so a guide page that links
    // out of the folder fails the prefix test below. A missing file resolves to an empty path.
    const QString folder = QFileInfo(resourceFolder).canonicalFilePath();
    const QString pagePath = QFileInfo(resourceFolder + QStringLiteral("/guide/index.html")).canonicalFilePath();
    if (folder.isEmpty() || pagePath.isEmpty() || !QFileInfo(pagePath).isFile()
        || !pagePath.startsWith(folder + QStringLiteral("/guide/")))
        return {};
    return QUrl::fromLocalFile(pagePath);
}

DesktopServices& DesktopServices::current()
{
    // Built at the first call, even while another service is installed.
    static FreedesktopServices desktop(QDBusConnection::sessionBus(), FreedesktopServices::desktopLauncher());
    return g_installed ? *g_installed : desktop;
}

void DesktopServices::install(DesktopServices* service)
{
    g_installed = service;
}

}  // namespace platform
