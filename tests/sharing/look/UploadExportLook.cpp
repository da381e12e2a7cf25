// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a YouTube and a Facebook export's end, for a person to look at (not a test): the
// Share window's YouTube page exports a 2 s timeline (a real conversion) and uploads it to a
// service on 127.0.0.1; the sharing window with the watch link ends it. A second export meets a
// service that refuses the token: the failure alert with its support link, and the page signed
// out. The Facebook page then does the same against a loopback Facebook service.
//
//   upload_export_look [FOLDER]    writes FOLDER/upload-youtube-page.png,
//                                  upload-sharing-window.png, upload-token-refused.png,
//                                  upload-signed-out.png, upload-facebook-sharing-window.png and
//                                  upload-facebook-token-refused.png
//
// Run it on a display: SCREENSHOT_DELAY=90 scripts/screenshots.sh FOLDER upload_export_look

#include "ExportFakes.h"
#include "FakeKeyring.h"
#include "PhotographingRunner.h"
#include "RenderFixtures.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/InfoAlertController.h"
#include "engine/render/StreamSource.h"
#include "export/ExportPipeline.h"
#include "export/ExportSharingWindow.h"
#include "export/ExportWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "sharing/FacebookControl.h"
#include "sharing/FacebookViewController.h"
#include "sharing/SignInTokens.h"
#include "sharing/UploadExportSteps.h"
#include "sharing/YouTubeControl.h"
#include "sharing/YoutubePageViewController.h"
#include "support/FacebookUploadServer.h"
#include "support/LookCamera.h"
#include "support/MainWindowStandIn.h"
#include "support/ResumableUploadServer.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/MyCustomButton.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Drives one Share window through four exports in turn, two to a loopback YouTube service and two
// to a loopback Facebook one, the second of each pair meeting a refused token. Before any window
// exists, main points the home folder, the product description, the keyring and the output paths
// at private ones. The camera is shared: main photographs the pages itself, while the runner holds
// the same camera and takes its picture names from runner.names. So each export keeps one order:
// set the service's behaviour and runner.names, click OK, then wait for isExportFinished().
testsupport::LookCamera g_camera;

// Being signed in takes two parts: the author record in the defaults and an access token in
// SignInTokens. It is called after the fake keyring is installed, so storing the token finds that
// one, and before the page is built, so the page starts with the account present.
void signIn()
{
    platform::UserDefaults::standardUserDefaults().setObject(
        QVariantMap{{"status", 200}, {"social", "google"}, {"name", "Ann"}}, QStringLiteral("YoutubeAuthorInfoKey"));
    sharing::SignInTokens::shared().store(QStringLiteral("google"), {QStringLiteral("access-1"), {}, {}});
}

}  // namespace

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the folder outlives the windows, services and
    // application that use paths inside it.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/upload-look-home-XXXXXX"));
    // Comes before QApplication, so that nothing the application sets up starts from the user's
    // own home.
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    InitGlobalData();
    // The description must be on disk before a Bundle is made from the folder. Its SupportURL is
    // there for the support link of the failure alert.
    platform::PropertyList::write(
        QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Dravonix Video Editor")},
                    {QStringLiteral("SupportURL"), QStringLiteral("https://example.com/support")}},
        home.filePath(QStringLiteral("Info.plist")));
    platform::Bundle bundle(home.path());
    // IMHostInfo is given the address of a local, so the bundle has to live as long as windows ask
    // for product information.
    IMHostInfo::setBundle(&bundle);
    sharingtest::FakeKeyring keyring;
    sharing::TokenKeyring::install(&keyring);
    exporttest::FakePower power;
    exporttest::FakeDesktop desktop;
    exporttest::FakeSound sound;
    PhotographingRunner runner(g_camera, 500, false);
    g_dicPreferences.insert(OutputPlistFilePathKey, home.filePath(QStringLiteral("Output.plist")));
    // The folder is created before the preference names it, and both output paths stay under the
    // temporary home.
    QDir(home.path()).mkpath(QStringLiteral("upload"));
    g_dicPreferences.insert(PreYoutubeUploadFolderKey, home.filePath(QStringLiteral("upload")));

    testsupport::ResumableUploadServer service;
    // Answers the category request with two entries, both assignable. It is registered before the
    // control is given this address.
    service.server.handle(QStringLiteral("/categories"), [](const testsupport::HttpRequest&) {
        return testsupport::HttpResponse::json(
            R"({"items": [{"id": "22", "snippet": {"title": "People & Blogs", "assignable": true}},
                          {"id": "19", "snippet": {"title": "Travel & Events", "assignable": true}}]})");
    });

    QWidget* mainWindow = testsupport::showMainWindowStandIn();
    buildLookTimeline(QStringLiteral("green"));
    signIn();
    ExportWndController window;
    // The window is the page's parent and deletes it, so main must not.
    auto* page = new YoutubePageViewController(sharing::OAuthEndpoints{}, &window);
    window.setYoutubePage(page);
    auto control = std::make_unique<sharing::YouTubeControl>(sharing::YouTubeControl::Endpoints{
        QUrl(service.server.url(QStringLiteral("/categories"))), QUrl(service.uploadUrl()),
        QStringLiteral("https://video.example/watch?v=%@")});
    // 256 * 1024 is 262144 bytes a chunk. It has to be set here, because the control is moved into
    // the steps just below and the local pointer is empty afterwards.
    control->setChunkSize(qint64{256} * 1024);
    // Declared after the window it refers to, so it is destroyed before it.
    UploadExportSteps steps(window, page, std::move(control));
    window.setUploadSteps(&steps);
    window.move(300, 120);
    window.show();
    window.showYoutubePage();
    // The button is enabled from the event loop, not by the call that shows the page, so this
    // waits up to 10 s before going on.
    testsupport::waitUntil([&] { return window.okButton()->isEnabled(); }, 10'000);
    page->titleField()->setText(QStringLiteral("A green afternoon"));
    g_camera.photograph(QStringLiteral("upload-youtube-page"));

    // Set before the click, since the picture is due while the export runs and main is held in the
    // wait below.
    runner.names = {QStringLiteral("upload-sharing-window")};
    window.okButton()->click();
    testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000);

    window.show();
    // The same window, page and steps are used again; only the service's answer changes, which
    // brings the export to its failure alert.
    service.refuseToken = true;
    runner.names = {QStringLiteral("upload-token-refused")};
    window.okButton()->click();
    testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000);
    window.show();
    // Taken after the refused export has ended, so the page shows what the refusal did to the
    // account.
    g_camera.photograph(QStringLiteral("upload-signed-out"));

    testsupport::FacebookUploadServer facebook;
    platform::UserDefaults::standardUserDefaults().setObject(
        QVariantMap{{"status", 200}, {"social", "facebook"}, {"name", "Ann"}}, QStringLiteral("FacebookAuthorInfoKey"));
    // Stores the very token the loopback service holds, so the first Facebook export is accepted.
    sharing::SignInTokens::shared().store(QStringLiteral("facebook"), {QString::fromLatin1(facebook.token), {}, {}});
    auto* facebookPage = new FacebookViewController(sharing::OAuthEndpoints{}, &window);
    window.setFacebookPage(facebookPage);
    // The steps take ownership of the Facebook control and keep the YouTube one they were built
    // with.
    steps.setFacebook(facebookPage, std::make_unique<sharing::FacebookControl>(
                                        sharing::FacebookControl::Endpoints{QUrl(facebook.uploadUrl())}));
    window.showFacebookPage();
    testsupport::waitUntil([&] { return window.okButton()->isEnabled(); }, 10'000);
    facebookPage->titleField()->setText(QStringLiteral("A green afternoon"));
    runner.names = {QStringLiteral("upload-facebook-sharing-window")};
    window.okButton()->click();
    testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000);

    window.show();
    // Left alone for the first Facebook export and set only now, so that the same stored token is
    // turned down.
    facebook.refuseTokenAtTransfer = 1;
    runner.names = {QStringLiteral("upload-facebook-token-refused")};
    window.okButton()->click();
    testsupport::waitUntil([&] { return window.isExportFinished(); }, 120'000);

    // The keyring is a local of main, so it is taken out of use before it goes out of scope.
    sharing::TokenKeyring::install(nullptr);
    // main owns this widget, and a widget has to be deleted while the QApplication still exists.
    delete mainWindow;
    return g_camera.exitCode();
}
