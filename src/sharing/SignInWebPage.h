// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWebEnginePage>

// The page of the sign-in sheet's web view: the page itself can only go to pages of the
// allowed origins (the sign-in provider's, the loopback redirect's, the bundle's pages folder)
// and about:blank; what the application loads is not limited. Any other place the page tries
// to go is refused and reported as leftOrigins, so that a link the user clicked can open in
// the user's browser instead. Frames inside the page are not limited.
class SignInWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    SignInWebPage(QWebEngineProfile* profile, QObject* parent);

    // Origins ("https://host:443") and folders (file URLs ending in "/").
    void setAllowedOrigins(const QStringList& origins) { _allowedOrigins = origins; }
    const QStringList& allowedOrigins() const { return _allowedOrigins; }

signals:
    // The page tried to go to `url`, outside the allowed origins.
    void leftOrigins(const QUrl& url, QWebEnginePage::NavigationType type);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QStringList _allowedOrigins;
};
