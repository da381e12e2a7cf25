// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/SignInWebPage.h"

#include "sharing/JS_Communicate_OC.h"

#include <QLoggingCategory>

namespace {
// Passes or refuses each navigation the page asks for; a refused one is logged and handed on
// through leftOrigins.
Q_LOGGING_CATEGORY(lcSignInPage, "editor.sharing.sheet")
}

SignInWebPage::SignInWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool SignInWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Qt gives the typed kind to loads the application starts itself, so they skip the origin
    // check.
    if (!isMainFrame || type == NavigationTypeTyped || url.scheme() == QLatin1String("about")
        || JS_Communicate_OC::isPageOf(url, _allowedOrigins))
        return true;
    qCInfo(lcSignInPage) << "the sign-in page may not go to" << JS_Communicate_OC::originOf(url) << "type" << type;
    emit leftOrigins(url, type);
    return false;
}
