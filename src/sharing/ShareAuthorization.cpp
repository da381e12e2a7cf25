// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/ShareAuthorization.h"

#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "sharing/SignInTokens.h"

#include <QLoggingCategory>

namespace sharing {

namespace {

// Signs an account of one service in and out and hands out its access token. A click starts an
// OAuthSignIn and shows its page in the sheet or the browser; its result is stored, the sheet
// closed and the record passed to authorizeDidFinishWithRecord(), which tells the delegate or
// shows an alert. The account record lives in the user defaults and the tokens in SignInTokens,
// and both are written and removed together. Signing out asks the server to revoke first, where it
// can, and clears the local state only on success.
Q_LOGGING_CATEGORY(lcAuthor, "editor.sharing.author")

const QString kStatusKey = QStringLiteral("status");
const QString kSocialKey = QStringLiteral("social");
// A token is refreshed this long before it runs out.
constexpr int kExpiryMarginSecs = 60;

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

}  // namespace

ShareAuthorization::ShareAuthorization(const SignInParameters& parameters, const OAuthEndpoints& endpoints,
                                       QObject* parent)
    : QObject(parent), _parameters(parameters), _endpoints(endpoints)
{
}

ShareAuthorization::~ShareAuthorization()
{
    // The sheet may outlive this object and must not keep it as its delegate.
    if (SignInSheet* shown = sheet())
        shown->removeAuthorDelegate(this);
}

void ShareAuthorization::setSheet(SignInSheet* sheet)
{
    // The sheet is held as a QObject and cast back in sheet(), so a sheet class must derive from
    // both types; otherwise the cast gives null.
    _sheet = dynamic_cast<QObject*>(sheet);
    Q_ASSERT(_sheet || !sheet);
}

OAuthEndpoints ShareAuthorization::endpoints() const
{
    OAuthEndpoints current = _endpoints;
    // A client id from the preferences wins over the built-in one; a value of blanks only counts
    // as not set. The change is made on a copy, so clearing the preference brings the built-in id
    // back.
    const QString configured = g_dicPreferences.value(_parameters.clientIdPreference).toString().trimmed();
    if (!configured.isEmpty())
        current.clientId = configured;
    return current;
}

OAuthClient& ShareAuthorization::client()
{
    const OAuthEndpoints current = endpoints();
    // The client is kept between calls and replaced only when the client id has changed, so the
    // reference returned should not be held on to.
    if (!_client || _client->endpoints().clientId != current.clientId)
        _client = std::make_unique<OAuthClient>(current);
    return *_client;
}

QVariantMap ShareAuthorization::authorInfo() const
{
    return defaults().objectForKey(_parameters.defaultsKey).toMap();
}

bool ShareAuthorization::isAuthorized() const
{
    // The stored record decides, not the tokens: an account whose tokens are missing or expired
    // still counts as signed in.
    return authorInfo().value(kSocialKey).toString() == _parameters.social;
}

QString ShareAuthorization::getAccessToken() const
{
    // The token is given as stored, even if it has run out; withFreshAccessToken() is the way that
    // looks at the expiry.
    return isAuthorized() ? SignInTokens::shared().tokens(_parameters.social).access : QString();
}

QString ShareAuthorization::getUserID() const
{
    return authorInfo().value(QStringLiteral("oauth_uid")).toString();
}

void ShareAuthorization::setAuthorInfoToUserDefault(bool authorized)
{
    // Only signing out changes the stores here, as signInFinished() has already saved a new
    // sign-in. The delegate is told in both cases, through the member pointer that the service's
    // parameters name.
    if (!authorized) {
        defaults().removeObjectForKey(_parameters.defaultsKey);
        defaults().synchronize();
        SignInTokens::shared().forget(_parameters.social);
    }
    if (_delegate)
        (_delegate->*_parameters.authorizeDidChange)(authorized);
}

void ShareAuthorization::reAuthor()
{
    setAuthorInfoToUserDefault(false);
    flushDisplay();
}

void ShareAuthorization::authorButtonClicked(QWidget* window)
{
    // The same button signs out when an account is there.
    if (isAuthorized()) {
        cancelAuthorize();
        return;
    }
    // A sign-in is already waiting for its redirect; a second click must not replace it.
    if (_signIn)
        return;
    const OAuthEndpoints current = endpoints();
    if (!current.isUsable()) {
        setPageEnable(true);
        flushDisplay();
        return;
    }
    _signIn = std::make_unique<OAuthSignIn>(current);
    connect(_signIn.get(), &OAuthSignIn::finished, this, &ShareAuthorization::signInFinished);
    const QUrl page = _signIn->start();
    // A sheet is made only when there is a page to show. When the browser shows the page, a
    // missing sheet does not stop the sign-in.
    SignInSheet* shownIn = page.isEmpty() ? nullptr : sheet(true);
    if (page.isEmpty()) {
        _signIn.reset();
        setPageEnable(true);
        // A sign-in that could not start takes the ordinary path of a failed one, so the user gets
        // the server error alert and the display is refreshed.
        authorizeDidFinishWithRecord({{kStatusKey, OAuthSignIn::kStatusServerError}, {kSocialKey, _parameters.social}});
        return;
    }
    // No sheet to show the page on: the sign-in module could not be loaded or the web engine
    // cannot start here (the reason is logged).
    if (!shownIn && !current.openInBrowser) {
        failToShowPage(QStringLiteral("SignInPageUnavailable"),
                       QStringLiteral("The sign-in page cannot be shown: the web engine could not start. The "
                                      "editor's log says why."));
        return;
    }
    // Full encoding keeps the escapes in the query, such as those of the redirect address, as the
    // provider must receive them.
    if (current.openInBrowser && !platform::DesktopServices::current().openLink(page.toString(QUrl::FullyEncoded))) {
        failToShowPage(QStringLiteral("SignInBrowserUnavailable"),
                       QStringLiteral("The sign-in page could not be opened: no web browser could be started."));
        return;
    }
    if (shownIn) {
        shownIn->setAuthorDelegate(this);
        // With the browser in use the sheet only shows that the sign-in is awaited; otherwise it
        // loads the page itself.
        if (current.openInBrowser)
            shownIn->showWaitingPage(window);
        else
            shownIn->loadWebViewInWindow(window, page);
    }
}

void ShareAuthorization::failToShowPage(const QString& messageKey, const QString& messageFallback)
{
    // Dropped without a report, so this alert is the only one the user sees. Deleting at once is
    // possible because no signal of the sign-in is being handled here.
    _signIn.reset();
    setPageEnable(true);
    showAlert(QStringLiteral("AuthorizeFaildeTitle"), QStringLiteral("Authorize Failed"),
              platform::LocalizedString(messageKey, messageFallback));
    flushDisplay();
}

void ShareAuthorization::signInFinished(int status, const OAuthTokens& tokens, const QVariantMap& account)
{
    QVariantMap record = account;
    record.insert(kStatusKey, status);
    record.insert(kSocialKey, _parameters.social);
    // Tokens and record are saved before authorizeDidFinishWithRecord() tells the delegate, which
    // may ask for the account or its token straight away.
    if (status == OAuthSignIn::kStatusSignedIn) {
        SignInTokens::shared().store(_parameters.social, tokens);
        defaults().setObject(record, _parameters.defaultsKey);
        defaults().synchronize();
    }
    // Ended before the sheet closes: if closing leads to sheetDidEnd(), endSignIn() finds nothing
    // left to cancel.
    endSignIn();
    closeAuthorWnd();
    authorizeDidFinishWithRecord(record);
}

void ShareAuthorization::authorizeDidFinishWithRecord(const QVariantMap& record)
{
    const int status = record.value(kStatusKey).toInt();
    if (status == OAuthSignIn::kStatusSignedIn) {
        // A record of another service changes nothing here and raises no alert.
        if (record.value(kSocialKey).toString() == _parameters.social)
            setAuthorInfoToUserDefault(true);
    } else if (status == OAuthSignIn::kStatusNetworkError || status == 478) {
        showAlert(QStringLiteral("AuthorizeFaildeTitle"), QStringLiteral("Authorize Failed"),
                  platform::LocalizedString(QStringLiteral("NetWorkError"),
                                            QStringLiteral("Network cannot be connected, please try again!")));
    } else if (status == OAuthSignIn::kStatusUserCancelled) {
        showAlert(QStringLiteral("AuthorizeFaildeTitle"), QStringLiteral("Authorize Failed"),
                  platform::LocalizedString(
                      QStringLiteral("UserCancelAuthor"),
                      QStringLiteral(
                          "You have cancel to authorize, make sure you have authorized before publish your movie")));
    } else {
        showAlert(QStringLiteral("AuthorizeFaildeTitle"), QStringLiteral("Authorize Failed"),
                  platform::LocalizedString(QStringLiteral("AuthorServerError"),
                                            QStringLiteral("author server error, please try again!")));
    }
    flushDisplay();
}

bool ShareAuthorization::cancelAuthorize()
{
    const OAuthTokens tokens = SignInTokens::shared().tokens(_parameters.social);
    // The refresh token is the one to revoke when there is one, because it could still fetch new
    // access tokens after the current one has run out.
    const bool hasRefresh = !tokens.refresh.isEmpty();
    const QString token = hasRefresh ? tokens.refresh : tokens.access;
    // With no token, or no address to revoke it at, signing out is a local matter and done at
    // once.
    if (token.isEmpty() || _endpoints.revocation.isEmpty()) {
        reAuthor();
        return true;
    }
    client().revoke(token, hasRefresh ? QStringLiteral("refresh_token") : QStringLiteral("access_token"),
                    [this](const OAuthClient::Reply& reply) { revocationFinished(reply); });
    return true;
}

void ShareAuthorization::revocationFinished(const OAuthClient::Reply& reply)
{
    // The local account goes only when the server has agreed. After a failure the user stays
    // signed in and can try again.
    if (reply.outcome == OAuthClient::Outcome::Ok) {
        reAuthor();
        return;
    }
    QString message;
    if (reply.outcome == OAuthClient::Outcome::Network) {
        message = platform::LocalizedString(QStringLiteral("NetWorkError"),
                                            QStringLiteral("Network cannot be connected, please try again!"));
    } else {
        const QString reason = reply.json.value(QLatin1String("error")).toString();
        // The server's error word fills the placeholder, cut to 100 characters; without one the
        // HTTP status does, for example "503".
        message =
            platform::LocalizedString(QStringLiteral("The failure reason %@"), QStringLiteral("The failure reason %@"))
                .replace(QLatin1String("%@"), reason.isEmpty() ? QString::number(reply.httpStatus) : reason.left(100));
    }
    showAlert(QStringLiteral("DeauthorizeFailedTitle"), QStringLiteral("Deauthorize failed"), message);
    flushDisplay();
}

void ShareAuthorization::closeAuthorWnd()
{
    if (SignInSheet* shown = sheet())
        shown->closeShareViewWindow();
}

void ShareAuthorization::withFreshAccessToken(TokenCallback done)
{
    if (!isAuthorized()) {
        // The callback runs before this method returns here and when the stored token is good, but
        // later when a refresh is needed; callers must cope with both.
        done({}, true);
        return;
    }
    const OAuthTokens tokens = SignInTokens::shared().tokens(_parameters.social);
    // With the 60 s margin a token that ends at 12:00:00 is refreshed from 11:59:00 on, so it does
    // not run out on its way to the service. A token without an expiry is used as it is.
    const bool expired =
        tokens.expiry.isValid() && tokens.expiry <= QDateTime::currentDateTimeUtc().addSecs(kExpiryMarginSecs);
    if (tokens.isEmpty() || expired)
        refreshAccessToken(std::move(done));
    else
        done(tokens.access, false);
}

void ShareAuthorization::refreshAccessToken(TokenCallback done)
{
    const OAuthTokens tokens = SignInTokens::shared().tokens(_parameters.social);
    // Without a refresh token only a new sign-in helps, so this is reported as refused.
    if (tokens.refresh.isEmpty()) {
        done({}, true);
        return;
    }
    client().refresh(tokens.refresh, [this, tokens, done = std::move(done)](const OAuthClient::Reply& reply) {
        // The old refresh token is passed in because a refresh reply may leave it out; storing the
        // reply alone would then lose it.
        const OAuthTokens fresh =
            OAuthTokens::fromTokenReply(reply.json, QDateTime::currentDateTimeUtc(), tokens.refresh);
        if (reply.outcome != OAuthClient::Outcome::Ok || fresh.isEmpty()) {
            qCInfo(lcAuthor) << _parameters.social << "token refresh failed, HTTP" << reply.httpStatus;
            // The flag is true only when the server turned the refresh down, so a lost connection
            // is not taken for the end of the sign-in. ResumableUpload's renewal callback makes
            // the same distinction, as 401 or 0.
            done({}, reply.outcome == OAuthClient::Outcome::Refused);
            return;
        }
        SignInTokens::shared().store(_parameters.social, fresh);
        done(fresh.access, false);
    });
}

void ShareAuthorization::setPageEnable(bool enable)
{
    if (_delegate)
        _delegate->setPageEnable(enable);
}

void ShareAuthorization::authorizeDidFinishWithInfo(const QVariantMap& info)
{
    // A page's own report is not a sign-in: records come only from our code exchange.
    qCInfo(lcAuthor) << _parameters.social << "sign-in report of a page ignored, status"
                     << info.value(kStatusKey).toString().left(10);
}

void ShareAuthorization::webViewDidFinishLoad()
{
    if (_pageLoaded)
        _pageLoaded();
}

void ShareAuthorization::sheetDidEnd()
{
    // Closing the sheet gives up the sign-in without an alert, since cancel() reports nothing.
    endSignIn();
}

void ShareAuthorization::endSignIn()
{
    if (!_signIn)
        return;
    _signIn->cancel();
    // This can run inside the sign-in's own finished() signal, so the object is deleted later,
    // from the event loop. release() empties _signIn at once, which lets the next click start a
    // new sign-in.
    _signIn.release()->deleteLater();
}

SignInSheet* ShareAuthorization::sheet(bool make)
{
    // The sheet is made on first need and only when the caller asks for it; closing or clean-up
    // calls never create one.
    if (!_sheet && make && _sheetMaker)
        setSheet(_sheetMaker());
    return dynamic_cast<SignInSheet*>(_sheet.data());
}

void ShareAuthorization::flushDisplay()
{
    if (_flushDisplay)
        _flushDisplay();
}

void ShareAuthorization::showAlert(const QString& titleKey, const QString& titleFallback, const QString& message)
{
    platform::DialogService::current().showAlert(
        {.message = platform::LocalizedString(titleKey, titleFallback),
         .informative = message,
         .button = platform::LocalizedString(QStringLiteral("OK"), QStringLiteral("OK"))});
}

}  // namespace sharing
