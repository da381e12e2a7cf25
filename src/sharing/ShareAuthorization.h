// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/OAuthClient.h"
#include "sharing/OAuthSignIn.h"
#include "sharing/SignInParameters.h"
#include "sharing/SignInSheet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QWidget;

namespace sharing {

// The sign-in a web page (YouTube, Facebook) runs, one class for both, told apart by their
// SignInParameters. Signing in is OAuth 2.0 with PKCE (OAuthSignIn): the provider's page
// opens in the sign-in sheet, or in the user's browser with the sheet waiting. The result is
// the user-defaults record under the page's key ("status", "social", "oauth_uid", "name",
// "email", "avatar"), the tokens go to the keyring (SignInTokens), never to the defaults.
// Signing out revokes the token (RFC 7009). The client id the user entered in Preferences
// (the page's preference) takes the place of the one the endpoints were made with, as soon
// as it is entered; without any, sign-in is not set up and none starts.
class ShareAuthorization : public QObject, public SignInSheetDelegate {
    Q_OBJECT
public:
    ShareAuthorization(const SignInParameters& parameters, const OAuthEndpoints& endpoints, QObject* parent = nullptr);
    ~ShareAuthorization() override;

    // The Share window (not owned).
    void setDelegate(ShareAuthorDelegate* delegate) { _delegate = delegate; }
    // The sheet the sign-in shows in (not owned; null: none is shown), or what makes it when
    // it is needed. A sheet is also a QObject, forgotten when it is deleted.
    void setSheet(SignInSheet* sheet);
    void setSheetMaker(std::function<SignInSheet*()> maker) { _sheetMaker = std::move(maker); }
    // The page's refresh of its sign-in display.
    void setDisplayRefresher(std::function<void()> refresh) { _flushDisplay = std::move(refresh); }
    // What the page does when a page has loaded in the sign-in sheet.
    void setPageLoadedHandler(std::function<void()> loaded) { _pageLoaded = std::move(loaded); }

    const SignInParameters& parameters() const { return _parameters; }
    // The endpoints with the user's client id when the preferences hold one.
    OAuthEndpoints endpoints() const;
    // A sign-in can start: a client id and safe addresses.
    bool isSetUp() const { return endpoints().isUsable(); }
    // A record under the page's key with the page's "social" value.
    bool isAuthorized() const;
    // The access token while signed in (empty otherwise or when it is not kept any more).
    QString getAccessToken() const;
    // The record's "oauth_uid".
    QString getUserID() const;
    // The stored record (empty when none).
    QVariantMap authorInfo() const;
    // false removes the record and the tokens; the delegate is told in both cases.
    void setAuthorInfoToUserDefault(bool authorized);
    // Signed out (the service refused the token), the display refreshed.
    void reAuthor();
    // The sign-in button: signs out when signed in, else starts a sign-in over `window`; when
    // sign-in is not set up, no sign-in starts, the pages are enabled again and the display
    // refreshed.
    void authorButtonClicked(QWidget* window);
    // The outcome of our own sign-in as the record shows it: 200 with the page's "social"
    // stores the record, 411/478, 471 and other statuses show their alert; the display is
    // refreshed last.
    void authorizeDidFinishWithRecord(const QVariantMap& record);
    // Revokes the token and signs out; a refused or failed revocation keeps the sign-in and
    // shows the "DeauthorizeFailedTitle" alert. Without a token or revocation address only
    // the local sign-in ends.
    bool cancelAuthorize();
    // The page leaves the sheet and the sheet closes.
    void closeAuthorWnd();
    // Given an access token, or an empty one with `refused` true when the sign-in is gone or
    // was refused (the caller then signs out with reAuthor), false when the token server could
    // not give one just now (the sign-in stays).
    using TokenCallback = std::function<void(const QString& accessToken, bool refused)>;
    // A fresh access token for an upload: the kept one while it has not run out, else one
    // refresh.
    void withFreshAccessToken(TokenCallback done);
    // One refresh of the access token (the service refused it).
    void refreshAccessToken(TokenCallback done);
    bool isSigningIn() const { return _signIn != nullptr; }

    // SignInSheetDelegate.
    void setPageEnable(bool enable) override;
    void authorizeDidFinishWithInfo(const QVariantMap& info) override;
    void sheetDidEnd() override;
    void webViewDidFinishLoad() override;

private:
    // The client of the current endpoints (made again when the client id changed).
    OAuthClient& client();
    void signInFinished(int status, const OAuthTokens& tokens, const QVariantMap& account);
    // The sign-in page could not be shown: the sign-in ends before it began, with the alert.
    void failToShowPage(const QString& messageKey, const QString& messageFallback);
    void revocationFinished(const OAuthClient::Reply& reply);
    void endSignIn();
    void flushDisplay();
    // The sheet, made when there is none and `make`.
    SignInSheet* sheet(bool make = false);
    static void showAlert(const QString& titleKey, const QString& titleFallback, const QString& message);

    SignInParameters _parameters;
    OAuthEndpoints _endpoints;
    std::unique_ptr<OAuthClient> _client;
    std::unique_ptr<OAuthSignIn> _signIn;
    ShareAuthorDelegate* _delegate = nullptr;
    // The SignInSheet, as the QObject it also is.
    QPointer<QObject> _sheet;
    std::function<SignInSheet*()> _sheetMaker;
    std::function<void()> _flushDisplay;
    std::function<void()> _pageLoaded;
};

}  // namespace sharing
