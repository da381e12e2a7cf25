// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the sharing windows, for a person to look at (not a test): the sign-in sheet
// over a window with a sign-in page served from 127.0.0.1, the sheet waiting for a sign-in in
// the browser, the sheet whose page never answered, the YouTube page signed out and signed in
// with its categories, and the Facebook page signed out and signed in.
//
//   sharing_look [FOLDER]    writes FOLDER/signin-sheet.png, signin-waiting.png,
//                            signin-timed-out.png, youtube-page-out.png, youtube-page-in.png,
//                            facebook-page-out.png and facebook-page-in.png
//
// Run it on a display: SCREENSHOT_DELAY=40 scripts/screenshots.sh FOLDER sharing_look

#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "sharing/FacebookViewController.h"
#include "sharing/KZWebView.h"
#include "sharing/ShareViewController.h"
#include "sharing/YoutubePageViewController.h"
#include "support/LookCamera.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

testsupport::LookCamera g_camera;

const char* kSignInPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Sign in</title>
<style>body{font-family:"DejaVu Sans",sans-serif;background:#fff;margin:0}
main{width:360px;margin:80px auto;border:1px solid #ddd;border-radius:8px;padding:32px}
h1{font-size:22px;font-weight:normal}input{width:100%;padding:8px;margin:8px 0;box-sizing:border-box}
button{background:#3b8eea;color:#fff;border:0;padding:10px 24px;border-radius:4px;float:right}</style></head>
<body><main><h1>Sign in</h1><p>to continue to the video service</p>
<input placeholder="Email or phone"><button>Next</button></main></body></html>)";

}  // namespace

int main(int argc, char** argv)
{
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/sharing-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    InitGlobalData();

    testsupport::LoopbackHttpServer server;
    server.handle(QStringLiteral("/authorize"), [](const testsupport::HttpRequest&) {
        testsupport::HttpResponse response;
        response.body = kSignInPage;
        response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        return response;
    });

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Share"));
    window.resize(900, 720);
    window.move(120, 60);
    window.show();
    ShareViewController& sheet = ShareViewController::sharedShareViewController();
    // The first page starts the web engine, which takes a while on a busy machine.
    QSignalSpy loaded(sheet.authorWebView(), &QWebEngineView::loadFinished);
    sheet.loadWebViewInWindow(&window, QUrl(server.url(QStringLiteral("/authorize"))));
    loaded.wait(30000);
    QTest::qWait(1000);
    g_camera.photograph(QStringLiteral("signin-sheet"));
    sheet.closeShareViewWindow();
    sheet.showWaitingPage(&window);
    QTest::qWait(3000);
    g_camera.photograph(QStringLiteral("signin-waiting"));
    sheet.closeShareViewWindow();
    // A sign-in page that never answers gives way to the error page.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    sheet.authorWebView()->setLoadTimeoutMs(2000);
    sheet.loadWebViewInWindow(&window, QUrl(QStringLiteral("http://127.0.0.1:%1/authorize").arg(silent.serverPort())));
    QTest::qWait(4000);
    g_camera.photograph(QStringLiteral("signin-timed-out"));
    sheet.closeShareViewWindow();
    window.hide();

    platform::UserDefaults::standardUserDefaults().setObject(QStringList{"ann@example.org"},
                                                             QStringLiteral("YoutubeAccountKey"));
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("ann@example.org"),
                                                             QStringLiteral("YoutubeAccountNameKey"));
    YoutubePageViewController page;
    page.move(200, 160);
    page.show();
    g_camera.photograph(QStringLiteral("youtube-page-out"));
    platform::UserDefaults::standardUserDefaults().setObject(
        QVariantMap{{"status", 200}, {"social", "google"}, {"name", "Ann"}}, QStringLiteral("YoutubeAuthorInfoKey"));
    page.setYoutubeVideoCategory({{"Film & Animation", "Music", "Travel & Events"}, {"1", "10", "19"}});
    page.titleField()->setText(QStringLiteral("Summer at the sea"));
    page.flushAuthorBtn();
    g_camera.photograph(QStringLiteral("youtube-page-in"));
    page.hide();

    FacebookViewController facebook;
    facebook.move(200, 160);
    facebook.show();
    g_camera.photograph(QStringLiteral("facebook-page-out"));
    platform::UserDefaults::standardUserDefaults().setObject(
        QVariantMap{{"status", 200}, {"social", "facebook"}, {"name", "Ann"}}, QStringLiteral("FacebookAuthorInfoKey"));
    facebook.titleField()->setText(QStringLiteral("Summer at the sea"));
    facebook.descriptionField()->setPlainText(QStringLiteral("Boats, the harbour and a long swim."));
    facebook.flushAuthorStatus();
    g_camera.photograph(QStringLiteral("facebook-page-in"));
    // Ends as the editor does, through the application's loop, which deletes the sign-in sheet.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QApplication::exec();
    return g_camera.exitCode();
}
