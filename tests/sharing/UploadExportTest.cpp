// SPDX-License-Identifier: GPL-3.0-or-later
// YouTube and Facebook exports of the project's 2 s timeline from the Share window's pages, end
// to end: the real conversion, then the upload to a service on 127.0.0.1, the bar's share of
// the upload, and the end (the sharing window with the watch link, or the failure alerts).

#include "ExportFakes.h"
#include "FakeKeyring.h"
#include "FakeOAuthProvider.h"
#include "TimelineExportFixture.h"

#include "export/ExportKeys.h"
#include "export/ExportPipeline.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportSharingWindow.h"
#include "export/ExportTaskRules.h"
#include "export/ExportWndController.h"
#include "export/KZURLTextField.h"
#include "export/MediaConverterControl.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "sharing/FacebookControl.h"
#include "sharing/FacebookViewController.h"
#include "sharing/SignInTokens.h"
#include "sharing/UploadExportSteps.h"
#include "sharing/YouTubeControl.h"
#include "sharing/YoutubePageViewController.h"
#include "support/FacebookUploadServer.h"
#include "support/PrivateMounts.h"
#include "support/ResumableUploadServer.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

using namespace exporttest;
using testsupport::HttpRequest;
using testsupport::HttpResponse;

namespace {

// Runs whole exports through a real Share window, with loopback servers in place of the services.
// The fixture stores a sign-in, builds the window, its page and the upload steps, and a test then
// clicks OK and waits until the window says the export is finished. Dialogs go to a fake runner,
// which records them and copies the sharing window's texts, so a test reads the outcome from
// there, from the pipeline and from what the service received. Tokens and the keyring are shared
// by the whole process, so they are cleared around the tests, and the steps are always dropped
// before the window they refer to.
constexpr int kExportTimeoutMs = 180'000;

// What the sharing window showed at the end of an upload.
struct SharingContent {
    QString info;
    QString link;
    QString linkTitle;
};

class UploadExport : public TimelineExportFixture {
protected:
    void SetUp() override
    {
        TimelineExportFixture::SetUp();
        // Converted files land in this folder of the test's own. The full-disk test mounts its
        // small file system on the same path, so the two names must stay equal.
        g_dicPreferences.insert(PreYoutubeUploadFolderKey, folder(QStringLiteral("upload")));
        // The fake keyring goes in before any token is touched. The token store outlives a single
        // test, so a Google token kept from an earlier one is forgotten here.
        sharing::TokenKeyring::install(&keyring);
        sharing::SignInTokens::shared().forget(QStringLiteral("google"));
        // One category is enough: the YouTube page lets OK be clicked only once the list has been
        // read, and the id 22 comes back later in the uploaded video's metadata.
        service.server.handle(QStringLiteral("/categories"), [](const HttpRequest&) {
            return HttpResponse::json(
                R"({"items": [{"id": "22", "snippet": {"title": "People", "assignable": true}}]})");
        });
        // Called with the dialog still alive, so the texts are copied here rather than read after
        // the export. For an alert the cast gives null and `shared` stays empty, which is how
        // tests tell that no success window came up. Every dialog is answered with 1, the value of
        // QDialog::Accepted.
        runner.answer = [this](QDialog& dialog) {
            if (auto* sharingWindow = qobject_cast<ExportSharingWindow*>(&dialog))
                shared = {sharingWindow->youtubeFinishedWndInfo()->text(), sharingWindow->youtubeLink()->linkString(),
                          sharingWindow->youtubeLink()->titleString()};
            return 1;
        };
    }
    void TearDown() override
    {
        // The steps were built with a reference to the window, so they go first. Tokens are
        // forgotten while the keyring is still installed, and the keyring is taken out before the
        // fixture that holds it is destroyed.
        steps.reset();
        window.reset();
        sharing::SignInTokens::shared().forget(QStringLiteral("google"));
        sharing::SignInTokens::shared().forget(QStringLiteral("facebook"));
        sharing::TokenKeyring::install(nullptr);
        TimelineExportFixture::TearDown();
    }

    // The Share window with the YouTube page and the upload steps, the page signed in and shown
    // with its categories; `watchFormat` is the service's watch address.
    void openYoutubePage(const QString& watchFormat = QStringLiteral("https://www.example.org/watch?v=%@"))
    {
        makeYoutubeWindow(watchFormat);
        window->show();
        window->showYoutubePage();
        // The categories arrive over HTTP, so OK turns on only some time after the page is shown.
        // A failed ASSERT leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->okButton()->isEnabled(); }));
        EXPECT_EQ(page->categoryPopUp()->currentText(), QStringLiteral("People"));
    }
    // The window of openYoutubePage, the page signed in, not shown yet.
    void makeYoutubeWindow(const QString& watchFormat = QStringLiteral("https://www.example.org/watch?v=%@"))
    {
        // The sign-in record and the token are both in place before the page is created. The token
        // has an access part only, with no refresh token and no expiry; tests about refreshing
        // store another one over it.
        _defaults->setObject(QVariantMap{{"status", 200}, {"social", "google"}},
                             QStringLiteral("YoutubeAuthorInfoKey"));
        sharing::SignInTokens::shared().store(QStringLiteral("google"), {QStringLiteral("access-1"), {}, {}});
        window = std::make_unique<ExportWndController>();
        // The window is the page's parent and deletes it, so `page` is valid only until
        // window.reset() and is set anew with each window.
        page = new YoutubePageViewController(provider.endpoints(), window.get());
        window->setYoutubePage(page);
        auto control = std::make_unique<sharing::YouTubeControl>(sharing::YouTubeControl::Endpoints{
            QUrl(service.server.url(QStringLiteral("/categories"))), QUrl(service.uploadUrl()), watchFormat});
        // Chunks of 262,144 bytes; a converted file larger than that goes up in several PUT
        // requests.
        control->setChunkSize(qint64{256} * 1024);
        steps = std::make_unique<UploadExportSteps>(*window, page, std::move(control));
        window->setUploadSteps(steps.get());
    }
    bool exportAndWait()
    {
        // The window also counts as finished before any export has run, so the wait means
        // something only because the click has already started one. True covers success, failure
        // and cancelling alike; callers tell them apart with isExportTaskFailed() and the alerts.
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        return testsupport::waitUntil([&] { return window->isExportFinished(); }, kExportTimeoutMs);
    }
    ExportProgressWndController& progress() const { return window->exportPipeline().progressWindow(); }
    QString convertedFile() const { return window->exportPipeline().request().convertedFilePath; }
    // Gives the raw 32-byte digest. The service reports its own as hex text, so callers add
    // toHex() before comparing.
    static QByteArray sha256Of(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    // Keeps only the alerts, since the runner also records the sharing window. The list is built
    // anew on each call, so a reference from alerts().front() is good only within the same
    // expression.
    QList<ShownDialog> alerts() const
    {
        QList<ShownDialog> shown;
        for (const ShownDialog& dialog : runner.shown) {
            if (dialog.className == QLatin1String("InfoAlertController"))
                shown << dialog;
        }
        return shown;
    }

    FakePower power;
    FakeDesktop desktop;
    FakeSound sound;
    FakeModalRunner runner;
    sharingtest::FakeKeyring keyring;
    sharingtest::FakeOAuthProvider provider;
    testsupport::ResumableUploadServer service;
    std::unique_ptr<ExportWndController> window;
    YoutubePageViewController* page = nullptr;
    // Declared after `window`, so it is destroyed before it, in the same order as in TearDown.
    std::unique_ptr<UploadExportSteps> steps;
    // Empty as long as no sharing window has been shown, so a set value means the upload reached
    // its success window.
    std::optional<SharingContent> shared;
};

TEST_F(UploadExport, ConvertsThenUploadsAndShowsTheWatchLink)
{
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    QTest::keyClicks(page->titleField(), QStringLiteral("Red day"));
    // The moment the upload's bar starts, a report of 40 % of the upload is given.
    bool reported = false;
    // Set only inside the handler below, so the later ASSERT on it also proves that the bar moved
    // during the upload.
    std::optional<double> atForty;
    QList<double> bar;
    QObject::connect(progress().progProgress(), &QProgressBar::valueChanged, [&] {
        bar << progress().progress();
        if (!reported && window->exportPipeline().taskType() == ExportTask::Uploading) {
            // Set before the report, because upLoadProcess moves the bar and so enters this
            // handler again from within itself. With the flag set later, each report would give
            // another one.
            reported = true;
            steps->upLoadProcess(40);
            atForty = progress().progress();
        }
    });

    ASSERT_TRUE(exportAndWait());
    ASSERT_TRUE(atForty);
    // The upload starts at 50 and has the remaining 50 points to itself, so 40 % of it is 0.4 * 50
    // = 20 and the bar stands at 50 + 20 = 70.
    EXPECT_DOUBLE_EQ(*atForty, 70.0);
    const ExportRequest& request = window->exportPipeline().request();
    EXPECT_DOUBLE_EQ(request.taskStartProgress, 50.0);
    EXPECT_EQ(request.currentTaskIndex, 2);
    EXPECT_FALSE(window->exportPipeline().isExportTaskFailed());
    // last() needs a non-empty list; the check of `atForty` above has shown that the handler ran
    // at least once.
    EXPECT_DOUBLE_EQ(bar.last(), 100.0);

    // The converted file arrived unchanged, with the page's title and category.
    ASSERT_TRUE(QFile::exists(convertedFile()));
    // The title typed into the page also names the converted file.
    EXPECT_TRUE(convertedFile().endsWith(QStringLiteral("/Red day.mp4"))) << convertedFile().toStdString();
    EXPECT_EQ(service.received.size(), QFileInfo(convertedFile()).size());
    EXPECT_EQ(service.receivedSha256(), sha256Of(convertedFile()).toHex());
    EXPECT_TRUE(service.faults.isEmpty()) << service.faults.join(u'\n').toStdString();
    const QJsonObject snippet = QJsonDocument::fromJson(service.metadata).object().value("snippet").toObject();
    EXPECT_EQ(snippet.value("title").toString(), QStringLiteral("Red day"));
    EXPECT_EQ(snippet.value("categoryId").toString(), QStringLiteral("22"));

    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->info, platform::localized("The file has been successfully uploaded to YouTube."));
    // The %@ of the watch format is replaced by vid123, the id the service gave the video.
    EXPECT_EQ(shared->link, QStringLiteral("https://www.example.org/watch?v=vid123"));
    EXPECT_EQ(shared->linkTitle, platform::localized("Watch it on YouTube now"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(steps->isUploading());
}

TEST_F(UploadExport, ATickedMessageBoxChangesTheSuccessTextAndOnlyWebLinksAreShown)
{
    // With this format the finished address is a file: URL. The upload itself still succeeds, so
    // the sharing window appears, but with an empty link.
    ASSERT_NO_FATAL_FAILURE(openYoutubePage(QStringLiteral("file:///tmp/%@")));
    QTest::mouseClick(page->twitterCheckBox(), Qt::LeftButton);
    ASSERT_TRUE(exportAndWait());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->info, platform::localized("YoutubeUploadSucceedAndSendMsg"));
    EXPECT_TRUE(shared->link.isEmpty()) << shared->link.toStdString();
}

TEST_F(UploadExport, ARefusedTokenSignsThePageOutWithTheSupportLink)
{
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    // The stored token has no refresh part, so nothing can replace it once it is refused, and the
    // refusal ends the sign-in.
    service.refuseToken = true;
    ASSERT_TRUE(exportAndWait());

    EXPECT_FALSE(page->isAuthorized());
    EXPECT_TRUE(sharing::SignInTokens::shared().tokens(QStringLiteral("google")).isEmpty());
    EXPECT_FALSE(shared);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().front().message, platform::localized("Authorization expired"));
    EXPECT_EQ(alerts().front().informative, platform::localized("AccessTokenErrorInfo"));
    ASSERT_TRUE(progress().informationAlert());
    EXPECT_TRUE(progress().informationAlert()->supportLink);
    EXPECT_TRUE(window->exportPipeline().isExportTaskFailed());
    // The file stays where the conversion left it.
    EXPECT_TRUE(QFile::exists(convertedFile()));
    // The start button follows the page, now signed out.
    EXPECT_FALSE(window->okButton()->isEnabled());
}

TEST_F(UploadExport, ATokenRefusedDuringTheUploadIsRefreshedAndTheUploadGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    // Replaces the token stored by the helper. The expiry lies an hour ahead, so the token does
    // not look expired, and it is the service's refusal that leads to the refresh.
    sharing::SignInTokens::shared().store(
        QStringLiteral("google"),
        {QStringLiteral("old-access"), QStringLiteral("refresh-1"), QDateTime::currentDateTimeUtc().addSecs(3600)});
    service.token = "old-access";
    // The session opens; from the first chunk on only the refreshed token is taken.
    service.intercept = [this](const HttpRequest& request) -> std::optional<HttpResponse> {
        // Changes the accepted token as soon as a chunk arrives, so a chunk sent with old-access
        // is refused. Returning nullopt leaves the answer to the service itself.
        if (request.method == "PUT")
            service.token = "access-1";
        return std::nullopt;
    };
    ASSERT_TRUE(exportAndWait());

    EXPECT_FALSE(window->exportPipeline().isExportTaskFailed());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->link, QStringLiteral("https://www.example.org/watch?v=vid123"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(service.receivedSha256(), sha256Of(convertedFile()).toHex());
    EXPECT_TRUE(service.faults.isEmpty()) << service.faults.join(u'\n').toStdString();
    // One refresh is enough for the rest of the upload, and the new token is also stored, so the
    // next export starts with it.
    EXPECT_EQ(provider.issuedAccessTokens, 1);
    EXPECT_TRUE(page->isAuthorized());
    EXPECT_EQ(sharing::SignInTokens::shared().tokens(QStringLiteral("google")).access, QStringLiteral("access-1"));
}

TEST_F(UploadExport, ARefusedRefreshSignsOutAndAnUnreachableOneDoesNot)
{
    struct Case {
        const char* name;
        bool signedIn;
        const char* message;
        const char* informative;
    };
    // The two cases differ in whether the token server gives an answer. A refused refresh token
    // means the sign-in is over; a server that cannot be reached says nothing about it, so the
    // page stays signed in and only the upload fails.
    for (const Case& c : {Case{"refresh refused", false, "Authorization expired", "AccessTokenErrorInfo"},
                          Case{"token server unreachable", true, "YoutubeUploadFailedButConvertSucceed", ""}}) {
        SCOPED_TRACE(c.name);
        // Each round starts with no recorded alerts, or the count of one below would include those
        // of the round before. The steps again go before their window.
        runner.shown.clear();
        steps.reset();
        window.reset();
        ASSERT_NO_FATAL_FAILURE(openYoutubePage());
        const bool refused = QLatin1String(c.name) == QLatin1String("refresh refused");
        sharing::SignInTokens::shared().store(QStringLiteral("google"),
                                              {QStringLiteral("old-access"),
                                               refused ? QStringLiteral("revoked") : QStringLiteral("refresh-1"),
                                               QDateTime::currentDateTimeUtc().addSecs(3600)});
        // Set back for each round, since the intercept of the round before has left the service on
        // access-1.
        service.token = "old-access";
        service.intercept = [this](const HttpRequest& request) -> std::optional<HttpResponse> {
            if (request.method == "PUT")
                service.token = "access-1";
            return std::nullopt;
        };
        // The provider stays closed for the rest of the test, so this case has to be the last one.
        if (!refused)
            provider.server.close();
        ASSERT_TRUE(exportAndWait());

        EXPECT_TRUE(window->exportPipeline().isExportTaskFailed());
        EXPECT_EQ(page->isAuthorized(), c.signedIn);
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_EQ(alerts().front().message, platform::localized(c.message));
        // An empty text in the table stands for an alert without informative text and is compared
        // with an empty string, not looked up as a key.
        EXPECT_EQ(alerts().front().informative, *c.informative ? platform::localized(c.informative) : QString());
        ASSERT_TRUE(progress().informationAlert());
        EXPECT_TRUE(progress().informationAlert()->supportLink);
    }
}

TEST_F(UploadExport, ASessionAddressOfAnotherOriginEndsTheUploadWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    const QString notes = folder(QStringLiteral("home")) + QStringLiteral("/notes.txt");
    ASSERT_TRUE(testsupport::writeFile(notes, "my notes"));
    // The service names a local file as the address to send the chunks to. The upload must end
    // there: the file keeps its contents, no chunk is sent, and the page stays signed in because
    // the token was not the cause.
    service.sessionLocation = QUrl::fromLocalFile(notes).toEncoded();
    ASSERT_TRUE(exportAndWait());

    EXPECT_EQ(testsupport::readFile(notes), "my notes");
    EXPECT_TRUE(service.chunkSizes.isEmpty());
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().front().message, platform::localized("YoutubeUploadFailedButConvertSucceed"));
    EXPECT_EQ(alerts().front().informative, platform::localized("UploadAddressRefused"));
    EXPECT_TRUE(page->isAuthorized());
}

TEST_F(UploadExport, AConvertedFileRemovedBeforeTheUploadEndsWithItsMessage)
{
    // Heard before the export's own handler of the conversion's end.
    QObject listener;
    // Registered before the window exists, which puts it ahead of the export's own observer, so it
    // has to stay above openYoutubePage(). The path is asked for only when the notification comes,
    // when the conversion has set it.
    platform::NotificationCenter::defaultCenter().addObserver(
        ConvertDidEndNotification, QVariant(),
        [this](const platform::Notification&) { QFile::remove(convertedFile()); }, &listener);
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    ASSERT_TRUE(exportAndWait());
    platform::NotificationCenter::defaultCenter().removeObserversOf(&listener);

    // No metadata means that not even an upload session was opened.
    EXPECT_TRUE(service.metadata.isEmpty());
    EXPECT_FALSE(shared);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().front().message, platform::localized("YoutubeUploadFailedBecauseCanNotFindMP4File"));
    EXPECT_EQ(alerts().front().informative, platform::localized("ExportFailedAlertMessage"));
    EXPECT_FALSE(alerts().front().supportLink);
    EXPECT_TRUE(page->isAuthorized());
}

// The page opened from its toolbar item while the category list cannot be read: OK stays off
// (the Formats page it replaced could start), and a click on it sends nothing.
TEST_F(UploadExport, WithoutCategoriesOKStaysOffAndNothingIsSent)
{
    // Replaces the fixture's answer before the window is made, so the page never gets a readable
    // list.
    service.server.handle(QStringLiteral("/categories"),
                          [](const HttpRequest&) { return HttpResponse::json(R"({"error": "busy"})", 503); });
    makeYoutubeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->okButton()->isEnabled()) << "the Formats page can start";
    QAction* item = window->itemWithIdentifier(ExportWndController::YoutubeItemIdentifier);
    // Clicks the button that the toolbar made for the action, as a user would, so the window has
    // to be on the screen first.
    QTest::mouseClick(window->windowToolbar()->widgetForAction(item), Qt::LeftButton);
    ASSERT_EQ(window->exportType(), ExportType::YouTube);
    // The list was asked for and its failure heard (the refresh button is back).
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->refreshCategoryButton()->isEnabled(); }));
    EXPECT_EQ(page->categoryPopUp()->count(), 0);
    EXPECT_FALSE(window->okButton()->isEnabled());
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    // Gives an export that was wrongly started, or a request on its way, time to show up before
    // the checks.
    QTest::qWait(200);
    EXPECT_TRUE(window->isExportFinished()) << "nothing started";
    EXPECT_TRUE(service.metadata.isEmpty());
}

// A real full disk: the upload folder is a small file system of the test's own (a tmpfs in a
// mount namespace of its own, which needs no privilege), filled up once the conversion runs.
TEST_F(UploadExport, ADiskThatFillsUpDuringTheConversionIsSaidToBeFull)
{
    // When this is true the test has been run again in a process with mounts of its own, and
    // nothing is left to do in this one.
    if (testsupport::rerunWithPrivateMounts())
        return;
    const QByteArray disk = QFile::encodeName(folder(QStringLiteral("upload")));
    // 16 MiB is room for at most 4096 blocks of 4096 bytes, so the filler below uses it up
    // quickly. The mount comes before the window is opened, so the conversion writes into it from
    // the start.
    ASSERT_EQ(::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=16m"), 0) << std::strerror(errno);
    // A shared_ptr calls its deleter even for a null pointer, which a unique_ptr would not, so
    // this unmounts on every way out of the test. MNT_DETACH lets that succeed while files there
    // are still open, as the window lives on until TearDown.
    const std::shared_ptr<void> unmount(nullptr, [&disk](void*) { ::umount2(disk.constData(), MNT_DETACH); });
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    bool filled = false;
    QObject::connect(progress().progProgress(), &QProgressBar::valueChanged, [&] {
        if (filled || window->exportPipeline().taskType() != ExportTask::Converting)
            return;
        filled = true;
        QFile filler(QFile::decodeName(disk) + QStringLiteral("/filler"));
        // Unbuffered, so each write reaches the file system at once and a full disk shows as a
        // short or failed write, which ends the loop. A failed ASSERT here leaves only the
        // handler.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    });
    ASSERT_TRUE(exportAndWait());

    ASSERT_TRUE(filled);
    EXPECT_TRUE(window->exportPipeline().isExportTaskFailed());
    ASSERT_TRUE(progress().informationAlert());
    EXPECT_EQ(progress().informationAlert()->message, platform::localized("ConvertDiskFull"));
    EXPECT_FALSE(progress().informationAlert()->supportLink);
    // The unfinished output is removed as well, and the upload is never begun.
    EXPECT_FALSE(QFile::exists(convertedFile()));
    EXPECT_TRUE(service.metadata.isEmpty());
    EXPECT_TRUE(page->isAuthorized());
}

TEST_F(UploadExport, ACancelledUploadEndsTheExportAndReportsNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(openYoutubePage());
    bool cancelled = false;
    QObject::connect(progress().progProgress(), &QProgressBar::valueChanged, [&] {
        if (!cancelled && window->exportPipeline().taskType() == ExportTask::Uploading) {
            cancelled = true;
            // Queued, so that the cancel runs after the code that is just moving the bar has
            // returned, not in the middle of it. The flag set above keeps it to a single cancel.
            QMetaObject::invokeMethod(
                &progress(), [&] { window->exportPipeline().cancelTask(&progress()); }, Qt::QueuedConnection);
        }
    });
    ASSERT_TRUE(exportAndWait());
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(steps->isUploading());
    // Had the late report of 90 counted, it would have put the bar at 50 + 0.9 * 50 = 95, and the
    // late success would have opened the sharing window.
    const double bar = progress().progress();
    // Late reports of the stopped upload move nothing.
    steps->upLoadProcess(90);
    steps->upLoadSuccess(QStringLiteral("https://www.example.org/watch?v=late"));
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(progress().progress(), bar);
    EXPECT_FALSE(shared);
    EXPECT_FALSE(window->exportPipeline().isExportTaskFailed());
    // The warning, which the runner answers with 1, is the only alert. A cancelled export is
    // finished but does not count as failed.
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().front().message, platform::localized("Warning:"));
}

TEST(FacebookWatchLink, PutsTheVideoIdIntoTheSettingsAddress)
{
    EXPECT_EQ(UploadExportSteps::facebookWatchLink(QStringLiteral("123")),
              QStringLiteral("https://www.facebook.com/video/video.php?v=123&saved"));
}

// The same Share window with the Facebook page, signed in, and its client sending to the
// loopback Facebook service.
class FacebookUploadExport : public UploadExport {
protected:
    void openFacebookPage()
    {
        _defaults->setObject(QVariantMap{{"status", 200}, {"social", "facebook"}},
                             QStringLiteral("FacebookAuthorInfoKey"));
        sharing::SignInTokens::shared().store(QStringLiteral("facebook"),
                                              {QString::fromLatin1(facebook.token), {}, {}});
        window = std::make_unique<ExportWndController>();
        facebookPage = new FacebookViewController(provider.endpoints(), window.get());
        window->setFacebookPage(facebookPage);
        // The steps need a YouTube client in any case; with no YouTube page and empty addresses it
        // has nothing to do here. The Facebook page and its client are added by setFacebook before
        // the window gets the steps.
        steps = std::make_unique<UploadExportSteps>(
            *window, nullptr,
            std::make_unique<sharing::YouTubeControl>(sharing::YouTubeControl::Endpoints{QUrl(), QUrl(), QString()}));
        steps->setFacebook(facebookPage, std::make_unique<sharing::FacebookControl>(
                                             sharing::FacebookControl::Endpoints{QUrl(facebook.uploadUrl())}));
        window->setUploadSteps(steps.get());
        window->show();
        window->showFacebookPage();
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->okButton()->isEnabled(); }));
    }

    // Members of this class are destroyed before those of the base, but TearDown has dropped the
    // steps and the window by then, so the server outlives its client.
    testsupport::FacebookUploadServer facebook;
    FacebookViewController* facebookPage = nullptr;
};

// Signed out, Upload is off and looks it, and the page says why; the window's Sign In works.
TEST_F(FacebookUploadExport, SignedOutUploadIsOffLooksOffAndThePageSaysWhy)
{
    // No sign-in record or token is stored for Facebook here, and no upload steps are given to the
    // window.
    window = std::make_unique<ExportWndController>();
    facebookPage = new FacebookViewController(provider.endpoints(), window.get());
    window->setFacebookPage(facebookPage);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAction* item = window->itemWithIdentifier(ExportWndController::FacebookItemIdentifier);
    QTest::mouseClick(window->windowToolbar()->widgetForAction(item), Qt::LeftButton);
    ASSERT_EQ(window->exportType(), ExportType::Facebook);

    MyCustomButton* upload = window->okButton();
    EXPECT_FALSE(upload->isEnabled());
    // Drawn at half strength beside the enabled Cancel of the same skin.
    const auto meanLightness = [](QWidget* button) {
        const QImage drawn = button->grab().toImage();
        qint64 sum = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                sum += drawn.pixelColor(x, y).lightness();
        }
        return double(sum) / (drawn.width() * drawn.height());
    };
    // Compares averages over all pixels, so the different captions matter little. The limit of 0.8
    // leaves room for them: if Cancel averages 100, Upload has to stay below 80.
    EXPECT_LT(meanLightness(upload), 0.8 * meanLightness(window->cancelButton()));
    EXPECT_TRUE(facebookPage->signInTip()->isVisible());
    EXPECT_FALSE(facebookPage->signInTip()->text().isEmpty());
    EXPECT_TRUE(window->signInButton()->isEnabled());
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_TRUE(window->isExportFinished()) << "nothing started";
}

TEST_F(FacebookUploadExport, ConvertsThenUploadsAndShowsTheVideosPageAndLateProgressMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openFacebookPage());
    QTest::keyClicks(facebookPage->titleField(), QStringLiteral("Red day"));
    ASSERT_TRUE(exportAndWait());

    EXPECT_FALSE(window->exportPipeline().isExportTaskFailed());
    EXPECT_DOUBLE_EQ(progress().progress(), 100.0);
    ASSERT_TRUE(QFile::exists(convertedFile()));
    QFile converted(convertedFile());
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so a mismatch prints the number of bytes received and not two
    // whole video files.
    EXPECT_TRUE(facebook.received == converted.readAll()) << facebook.received.size();
    EXPECT_TRUE(facebook.faults.isEmpty()) << facebook.faults.join(u'\n').toStdString();
    EXPECT_EQ(facebook.title, QStringLiteral("Red day"));

    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->info, platform::localized("The file has been successfully uploaded to Facebook."));
    EXPECT_EQ(shared->link, QStringLiteral("https://www.facebook.com/video/video.php?v=fbvid123&saved"));
    EXPECT_EQ(shared->linkTitle, platform::localized("Watch it on Facebook now"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(steps->isUploading());

    // A progress report that arrives after the end does not move the bar.
    steps->upLoadFacebookProcess(30);
    QTest::qWait(200);
    // A report of 30 that counted would have pulled the bar back to 50 + 0.3 * 50 = 65.
    EXPECT_DOUBLE_EQ(progress().progress(), 100.0);
}

TEST_F(FacebookUploadExport, ARefusedTokenSignsThePageOutWithTheSupportLink)
{
    ASSERT_NO_FATAL_FAILURE(openFacebookPage());
    // The page holds the very token this server expects, so the refusal comes from this setting
    // alone.
    facebook.refuseTokenAtTransfer = 1;
    ASSERT_TRUE(exportAndWait());

    EXPECT_FALSE(facebookPage->isAuthorized());
    EXPECT_TRUE(sharing::SignInTokens::shared().tokens(QStringLiteral("facebook")).isEmpty());
    EXPECT_FALSE(shared);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().front().message, platform::localized("Authorization expired"));
    EXPECT_EQ(alerts().front().informative, platform::localized("Upload failure, The Authorized failure."));
    ASSERT_TRUE(progress().informationAlert());
    EXPECT_TRUE(progress().informationAlert()->supportLink);
    EXPECT_TRUE(window->exportPipeline().isExportTaskFailed());
    // Only the upload failed; the converted file is kept.
    EXPECT_TRUE(QFile::exists(convertedFile()));
    EXPECT_FALSE(window->okButton()->isEnabled());
}

}  // namespace
