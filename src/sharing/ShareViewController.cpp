// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/ShareViewController.h"

#include "dialogs/WindowSheet.h"
#include "platform/Bundle.h"
#include "sharing/DistributeJSMsg.h"
#include "sharing/JS_Communicate_OC.h"
#include "sharing/KZWebView.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

QT_BEGIN_NAMESPACE
// Qt's own setter of the shared GL context, which the web engine uses too.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {
Q_LOGGING_CATEGORY(lcSheet, "editor.sharing.sheet")
constexpr int kWebWidth = 800;
constexpr int kWebHeight = 560;
}  // namespace

ShareViewController& ShareViewController::sharedShareViewController()
{
    // Deleted when the program quits: its web pages must go before the web engine releases
    // their profile at exit.
    static QPointer<ShareViewController> shared;
    if (!shared) {
        shared = new ShareViewController;
        connect(qApp, &QCoreApplication::aboutToQuit, shared, [] { delete shared.data(); });
    }
    return *shared;
}

// The module's entry: the program loads the sheet with the web engine when it is first needed.
// The web engine draws through the GL context that it makes to share when it is linked into a
// program, before the application; loaded later, it finds none (and would crash), so that the
// module makes it here, as the web engine does.
extern "C" Q_DECL_EXPORT sharing::SignInSheet* editorSignInSheet()
{
    if (!QOpenGLContext::globalShareContext()) {
        auto* context = new QOpenGLContext(qApp);
        if (!context->create())
            qCInfo(lcSheet) << "no GL context to share: the web pages are drawn in software";
        qt_gl_set_global_share_context(context);
    }
    return &ShareViewController::sharedShareViewController();
}

ShareViewController::ShareViewController()
    : _authorWebView(new KZWebView(this)),
      _quitShareViewBtn(
          new QPushButton(platform::LocalizedString(QStringLiteral("Quit"), QStringLiteral("Quit")), this))
{
    setObjectName(QStringLiteral("ShareViewController"));
    _authorWebView->setFixedSize(kWebWidth, kWebHeight);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(_quitShareViewBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(_authorWebView);
    layout->addLayout(bar);
    bar->setContentsMargins(0, 0, 12, 0);
    connect(_quitShareViewBtn, &QPushButton::clicked, this, &ShareViewController::closeShareViewWindow);
    connect(_authorWebView, &KZWebView::closeRequested, this, &ShareViewController::closeShareViewWindow);
    connect(this, &QDialog::finished, this, &ShareViewController::sheetWindowDidEnd);
    DistributeJSMsg::sharedDistributeJSMsg().setDistributeDelegate(this);
}

ShareViewController::~ShareViewController()
{
    DistributeJSMsg::sharedDistributeJSMsg().removeDistributeDelegate(this);
}

void ShareViewController::setAuthorDelegate(sharing::SignInSheetDelegate* delegate)
{
    if (delegate && !_delegates.contains(delegate))
        _delegates.append(delegate);
}

void ShareViewController::removeAuthorDelegate(sharing::SignInSheetDelegate* delegate)
{
    _delegates.removeAll(delegate);
}

QString ShareViewController::bundlePagesFolder()
{
    return QUrl::fromLocalFile(QDir(platform::Bundle::mainBundle().resourcePath()).filePath(QStringLiteral("html"))
                               + u'/')
        .toString();
}

void ShareViewController::loadWebViewInWindow(QWidget* parent, const QUrl& url)
{
    // A new sheet starts on a page of its own, which keeps nothing of the last sheet's (after
    // one that ended on the error page, the bridge would not reach the next sheet's later pages).
    if (!isVisible())
        _authorWebView->renewPage();
    const QStringList pages{JS_Communicate_OC::originOf(url), bundlePagesFolder()};
    JS_Communicate_OC::sharedJS_Communicate_OC().setAllowedOrigins(pages);
    // The provider sends the page back to our listener on this machine at the end.
    const QUrl redirect(QUrlQuery(url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    const bool loopback = redirect.scheme() == QLatin1String("http") && QHostAddress(redirect.host()).isLoopback();
    _authorWebView->setAllowedOrigins(loopback ? pages + QStringList{JS_Communicate_OC::originOf(redirect)} : pages);
    DistributeJSMsg::sharedDistributeJSMsg().loadWebView(_authorWebView, url.toString(QUrl::FullyEncoded));
    for (sharing::SignInSheetDelegate* delegate : QList(_delegates))
        delegate->setPageEnable(false);
    beginSheet(parent);
}

void ShareViewController::showWaitingPage(QWidget* parent)
{
    loadWebViewInWindow(parent, QUrl(bundlePagesFolder() + QStringLiteral("waiting.html")));
}

void ShareViewController::beginSheet(QWidget* parent)
{
    if (isVisible())
        return;
    if (parent)
        WindowSheet::beginSheet(this, parent);
    else
        show();
}

void ShareViewController::closeShareViewWindow()
{
    if (!isVisible())
        return;
    if (WindowSheet::isSheet(this))
        WindowSheet::endSheet(this, 0);
    else
        done(0);
}

void ShareViewController::runPageScript(const QString& script)
{
    _authorWebView->page()->runJavaScript(script);
}

void ShareViewController::reject()
{
    closeShareViewWindow();
}

void ShareViewController::sheetWindowDidEnd(int returnCode)
{
    _authorWebView->stop();
    _authorWebView->setUrl(QUrl(QStringLiteral("about:blank")));
    const QList<sharing::SignInSheetDelegate*> ending = _delegates;
    _delegates.clear();
    for (sharing::SignInSheetDelegate* delegate : ending) {
        delegate->setPageEnable(true);
        delegate->sheetDidEnd();
    }
    qCInfo(lcSheet) << "sheetWindowDidEnd:" << objectName() << "returnCode:" << returnCode;
}

JSMsgListener::Reply ShareViewController::getVersion(const QVariant& paras)
{
    qCInfo(lcSheet) << "getVersion" << paras.toMap().keys();
    const QString version =
        platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("FullVersion")).toString();
    return QVariantMap{{QStringLiteral("status"), QStringLiteral("200")},
                       {QStringLiteral("msg"), QStringLiteral("OK")},
                       {QStringLiteral("result"), QVariantMap{{QStringLiteral("platform"), QStringLiteral("mac")},
                                                              {QStringLiteral("version"), version}}}};
}

JSMsgListener::Reply ShareViewController::authCallback(const QVariant& paras)
{
    for (sharing::SignInSheetDelegate* delegate : QList(_delegates))
        delegate->authorizeDidFinishWithInfo(paras.toMap());
    return QVariantMap{{QStringLiteral("status"), QStringLiteral("200")}};
}

JSMsgListener::Reply ShareViewController::closeWebWindow(const QVariant&)
{
    closeShareViewWindow();
    return QVariantMap{{QStringLiteral("status"), QStringLiteral("200")}};
}

void ShareViewController::webViewDidFinishLoad(KZWebView*)
{
    for (sharing::SignInSheetDelegate* delegate : QList(_delegates))
        delegate->webViewDidFinishLoad();
}
