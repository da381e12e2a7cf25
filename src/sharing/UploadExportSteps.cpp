// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/UploadExportSteps.h"

#include "export/ExportPipeline.h"
#include "export/ExportSharingWindow.h"
#include "export/ExportTaskRules.h"
#include "export/ExportWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/UsageStatistics.h"
#include "sharing/FacebookControl.h"
#include "sharing/FacebookViewController.h"
#include "sharing/ShareAuthorization.h"
#include "sharing/YouTubeControl.h"
#include "sharing/YoutubePageViewController.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

namespace {

// Carries an export from its converted file to the service's answer. start() picks the service,
// fills its client from the request and asks the page's sign-in for a token; the client's
// callbacks then move the bar until finishWith() lets go of the pipeline and ends the export. A
// non-null _pipeline marks an upload that has not ended, and _generation changes at its beginning,
// stop and end, so that late answers can be told from current ones. The same object follows the
// pages and sign-ins to keep the window's start button up to date.
Q_LOGGING_CATEGORY(lcUploadSteps, "editor.sharing.upload")

using platform::localized;

// A link a service handed over is shown (and opened) only over http or https.
QString webLinkOrNothing(const QString& link)
{
    // Strict parsing does not repair malformed text, and the host test drops links that name a
    // scheme but no server. The callers then still report success, with an empty watch URL.
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty())
        return link;
    qCWarning(lcUploadSteps) << "the service's link is not a web link and is not shown:" << link;
    return {};
}

// The settings a successful upload expects; a missing one is logged, the success still shown.
void checkShareCodes()
{
    for (const QString& key : {AppSettingURLCodeKey, AppSettingMessageCodeKey}) {
        if (!g_dicAppSetting.contains(key))
            qCWarning(lcUploadSteps) << "the application settings have no" << key;
    }
}

}  // namespace

// `youtubeCtl` must not be null, as it is used without a test. `youtubePage` may be null; start()
// then turns a YouTube export down.
UploadExportSteps::UploadExportSteps(ExportWndController& window, YoutubePageViewController* youtubePage,
                                     std::unique_ptr<sharing::YouTubeControl> youtubeCtl)
    : _window(window), _youtubePage(youtubePage), _youtubeCtl(std::move(youtubeCtl))
{
    _youtubeCtl->setDelegate(this);
    if (_youtubePage) {
        _youtubePage->setDelegate(this);
        _youtubePage->authorization().setDelegate(this);
    }
}

UploadExportSteps::~UploadExportSteps()
{
    // The delegate is cleared before the upload is stopped, so that nothing the stop sets off
    // calls back into an object being destroyed.
    _youtubeCtl->setDelegate(nullptr);
    _youtubeCtl->stopUpload();
    if (_youtubePage) {
        _youtubePage->setDelegate(nullptr);
        _youtubePage->authorization().setDelegate(nullptr);
    }
    // Passing nulls detaches the Facebook page and client in the same way and destroys the client.
    setFacebook(nullptr, nullptr);
}

void UploadExportSteps::setFacebook(FacebookViewController* facebookPage,
                                    std::unique_ptr<sharing::FacebookControl> facebookCtl)
{
    // The old client and page are detached before the members are overwritten, since afterwards
    // nothing here could reach them to clear their delegates. A page that was deleted earlier
    // reads as null through its QPointer and is skipped.
    if (_facebookCtl) {
        _facebookCtl->setDelegate(nullptr);
        _facebookCtl->stopUpload();
    }
    if (_facebookPage)
        _facebookPage->authorization().setDelegate(nullptr);
    _facebookPage = facebookPage;
    _facebookCtl = std::move(facebookCtl);
    if (_facebookCtl)
        _facebookCtl->setDelegate(this);
    if (_facebookPage)
        _facebookPage->authorization().setDelegate(this);
}

bool UploadExportSteps::start(ExportPipeline& pipeline, ExportType exportType, const QString& path)
{
    // Facebook needs both a page and a client, YouTube only the page, as its client comes with the
    // constructor. A false result leaves the state of these steps unchanged.
    const bool youtube = exportType == ExportType::YouTube && _youtubePage;
    const bool facebook = exportType == ExportType::Facebook && _facebookPage && _facebookCtl;
    if (!youtube && !facebook)
        return false;
    // Set before the upload begins, because a missing file ends the export through _pipeline
    // inside the call below. start() returns true even then, as the failure has already been
    // reported.
    _pipeline = &pipeline;
    _exportType = exportType;
    if (youtube)
        uploadVideoToYoutube(path);
    else
        uploadVideoToFacebook(path);
    return true;
}

void UploadExportSteps::pause(bool paused)
{
    // Only a YouTube export is paused or resumed; for Facebook the call has no effect.
    if (_exportType != ExportType::YouTube)
        return;
    if (paused)
        _youtubeCtl->pauseClicked();
    else
        _youtubeCtl->resumeClicked();
}

void UploadExportSteps::stop()
{
    // The new number voids a token answer that is still on its way. The pipeline is dropped
    // without exportFinished(), so a stop reports no result from here.
    ++_generation;
    _youtubeCtl->stopUpload();
    if (_facebookCtl)
        _facebookCtl->stopUpload();
    _pipeline = nullptr;
}

bool UploadExportSteps::isActive() const
{
    // A set _pipeline is not enough: the export may have been finished or cancelled elsewhere
    // while the pointer is still held here.
    return _pipeline && !_pipeline->isExportFinished() && !_pipeline->stepProgress().taskCanceled();
}

bool UploadExportSteps::beginUpload(const QString& path)
{
    // Taken before the file test, so that answers to an earlier upload are dropped even when this
    // one fails at once.
    ++_generation;
    _path = path;
    if (QFileInfo(path).isFile())
        return true;
    // This ends the export and clears _pipeline, so on false the callers must return before they
    // read the request.
    missingFile();
    return false;
}

void UploadExportSteps::uploadVideoToYoutube(const QString& path)
{
    if (!beginUpload(path))
        return;
    const ExportRequest::Upload& upload = _pipeline->request().upload;
    // The client only keeps these values; its upLoadVideo() later builds the metadata from them.
    _youtubeCtl->setCategory(upload.category);
    _youtubeCtl->setVideoTitle(upload.title);
    _youtubeCtl->setVideoDescription(upload.description);
    _youtubeCtl->setkeyWord(upload.tags);
    _youtubeCtl->setPrivate(upload.makePrivate);
    // linkingYoutube() goes on only in the Uploading state, so the type is set before the
    // connection test can answer.
    _pipeline->setTaskType(ExportTask::Uploading);
    // The page's sign-in gives a token that has not run out (refreshed once when it has).
    withUploadToken(_youtubePage->authorization(), &UploadExportSteps::tokenRefused, [this](const QString& token) {
        _youtubeCtl->setAccessToken(token);
        // The upload does not begin here. The connection test runs first with the new token, and
        // its success comes back as linkingYoutube().
        _youtubeCtl->isLinkYouTube();
    });
}

void UploadExportSteps::uploadVideoToFacebook(const QString& path)
{
    if (!beginUpload(path))
        return;
    const ExportRequest::Upload& upload = _pipeline->request().upload;
    _facebookCtl->setTitle(upload.title);
    _facebookCtl->setDescription(upload.description);
    _pipeline->setTaskType(ExportTask::Uploading);
    // Unlike YouTube there is no connection test: the upload starts as soon as the token arrives.
    withUploadToken(_facebookPage->authorization(), &UploadExportSteps::uploadFacebookAccessTokenExpired,
                    [this](const QString& token) {
                        _facebookCtl->setAccessToken(token);
                        enterUploadTask();
                        // Any result but 0 ends the export as failed. If a callback has already
                        // ended it during the call, the isActive() test in uploadFacebookFailed()
                        // keeps it from ending twice.
                        if (_facebookCtl->upLoadVideo(_path) != 0)
                            uploadFacebookFailed();
                    });
}

void UploadExportSteps::withUploadToken(sharing::ShareAuthorization& authorization,
                                        void (UploadExportSteps::*refused)(), std::function<void(const QString&)> use)
{
    // Compared again when the answer comes: an upload that began as number 5 and was then stopped
    // finds 6 and does nothing.
    const int generation = _generation;
    authorization.withFreshAccessToken(
        [self = QPointer(this), generation, refused, use = std::move(use)](const QString& token, bool signInRefused) {
            // `self` is tested first because the answer may come after this object is gone. The
            // callers' `use` holds a plain `this`, so it may run only past this test.
            if (!self || generation != self->_generation || !self->isActive())
                return;
            // No token and no refusal means that the token could not be had this time; the export
            // fails, but reAuthor() is not called, so the page is not signed out from here.
            if (!token.isEmpty())
                use(token);
            else if (signInRefused)
                (self->*refused)();
            else
                self->failWith(
                    {localized("YoutubeUploadFailedButConvertSucceed"), localized("UploadTokenUnavailable"), true});
        });
}

void UploadExportSteps::linkingYoutube()
{
    if (!isActive() || _pipeline->taskType() != ExportTask::Uploading)
        return;
    enterUploadTask();
    _youtubeCtl->upLoadVideo(_path);
}

// Must run only once per upload, as each call moves the task index on by one.
void UploadExportSteps::enterUploadTask()
{
    ExportRequest& request = _pipeline->request();
    ++request.currentTaskIndex;
    _pipeline->stepProgress().setProgress(request.taskStartProgress);
    _pipeline->stepProgress().setTaskDescription(
        _pipeline->computeTaskDescription(localized("TaskTypeUploadingDescription", "Uploading")));
}

void UploadExportSteps::upLoadProcess(int percent)
{
    if (!isActive())
        return;
    const ExportRequest& request = _pipeline->request();
    _pipeline->stepProgress().setProgress(taskProgress(request.taskStartProgress, request.shares.upload, percent));
}

void UploadExportSteps::upLoadSuccess(const QString& link)
{
    if (!isActive())
        return;
    checkShareCodes();
    const ExportRequest::Upload& upload = _pipeline->request().upload;
    // Either flag only selects the other success text; no message is sent from here.
    const bool messageSent = upload.sendFacebookMessage || upload.sendTwitterMessage;
    const QString message = messageSent ? localized("YoutubeUploadSucceedAndSendMsg")
                                        : localized("The file has been successfully uploaded to YouTube.",
                                                    "The file has been successfully uploaded to YouTube.");
    ExportStepProgress& progress = _pipeline->stepProgress();
    progress.setProgress(100);
    // The result is set before finishWith(), which clears _pipeline and ends the export.
    progress.setSharingResult({{WatchURLKey, webLinkOrNothing(link)},
                               {WatchURLTitleKey, localized("Watch it on YouTube now", "Watch it on YouTube now")},
                               {SuccessTitleInfoKey, message}});
    finishWith(std::nullopt);
}

void UploadExportSteps::upLoadFacebookProcess(int percent)
{
    upLoadProcess(percent);
}

QString UploadExportSteps::facebookWatchLink(const QString& videoId)
{
    const QString format =
        platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("FacebookWatchUrlFormat")).toString();
    // Encoding keeps the id within its place in the address: "a/b" goes in as "a%2Fb". A missing
    // setting gives an empty link, which webLinkOrNothing() then logs.
    return QString(format).replace(QLatin1String("$$$"), QString::fromLatin1(QUrl::toPercentEncoding(videoId)));
}

void UploadExportSteps::uploadFacebookSuccess()
{
    if (!isActive())
        return;
    // The id is read before the client is stopped, so the link does not depend on what a stopped
    // client keeps.
    const QString link = facebookWatchLink(_facebookCtl->resourceID());
    _facebookCtl->stopUpload();
    ExportStepProgress& progress = _pipeline->stepProgress();
    progress.setProgress(100);
    progress.setSharingResult(
        {{WatchURLKey, webLinkOrNothing(link)},
         {WatchURLTitleKey, localized("Watch it on Facebook now", "Watch it on Facebook now")},
         {SuccessTitleInfoKey, localized("The file has been successfully uploaded to Facebook.",
                                         "The file has been successfully uploaded to Facebook.")}});
    finishWith(std::nullopt);
}

void UploadExportSteps::uploadFacebookFailed()
{
    if (!isActive())
        return;
    qCInfo(lcUploadSteps) << "the Facebook upload failed";
    failWith({localized("YoutubeUploadFailedButConvertSucceed"), QString(), true});
}

// Serves both as the client's callback and as the `refused` step of withUploadToken(), so it can
// run before any upload has started.
void UploadExportSteps::uploadFacebookAccessTokenExpired()
{
    if (!isActive())
        return;
    _facebookCtl->stopUpload();
    if (_facebookPage)
        _facebookPage->authorization().reAuthor();
    failWith({localized("Authorization expired", "AccessToken is out of date"),
              localized("Upload failure, The Authorized failure.", "Upload failure, The Authorized failure."), true});
}

void UploadExportSteps::upLoadFailed(int code, const QString& message)
{
    if (!isActive())
        return;
    qCInfo(lcUploadSteps).noquote() << QStringLiteral("upload failed:%1 %2!").arg(code).arg(message);
    // 401 is HTTP's answer to a refused token, so it takes the sign-out path with its own alert.
    // The codes below only add a reason to the general message, and any other code leaves the
    // reason empty.
    if (code == 401) {
        tokenRefused();
        return;
    }
    QString why;
    if (code == sharing::ResumableUpload::kAddressRefused)
        why = localized("UploadAddressRefused");
    else if (code == sharing::ResumableUpload::kFileUnreadable)
        why = localized("UploadFileUnreadable");
    failWith({localized("YoutubeUploadFailedButConvertSucceed"), why, true});
}

void UploadExportSteps::renewUploadToken(std::function<void(const QString&, bool)> done)
{
    // Without a page there is no sign-in to ask, so the client is answered at once: no token,
    // refused.
    if (!_youtubePage) {
        done({}, true);
        return;
    }
    _youtubePage->authorization().refreshAccessToken(std::move(done));
}

void UploadExportSteps::tokenRefused()
{
    // Stopped first, so that the client does not go on sending after failWith() has let go of the
    // pipeline.
    _youtubeCtl->stopUpload();
    _youtubePage->authorization().reAuthor();
    failWith({localized("Authorization expired", "AccessToken is out of date"),
              localized("AccessTokenErrorInfo",
                        "Upload failure, The Authorized failure or You have not yet created ‘My Channel‘ in Youtube."),
              true});
}

void UploadExportSteps::missingFile()
{
    failWith({localized("YoutubeUploadFailedBecauseCanNotFindMP4File"), localized("ExportFailedAlertMessage"), false});
}

void UploadExportSteps::failWith(const ExportResultAlert& alert)
{
    platform::UsageStatistics::current().commIncreaseDataCollect(QStringLiteral("Output_fail_rate"),
                                                                 QStringLiteral("outport_fail_count"));
    // Has to come before finishWith(), after which _pipeline is null.
    _pipeline->setExportTaskFailed();
    finishWith(alert);
}

void UploadExportSteps::finishWith(const std::optional<ExportResultAlert>& alert)
{
    // The pointer is taken out and the number moved before the pipeline is told, so that anything
    // exportFinished() leads to, such as a stop or a new start, finds this upload already over.
    // _pipeline must not be null here.
    ExportPipeline* pipeline = std::exchange(_pipeline, nullptr);
    ++_generation;
    pipeline->stepProgress().setInformationAlert(alert);
    pipeline->exportFinished();
}

void UploadExportSteps::YouTubeError(int code)
{
    // Code 2 follows each category answer, readable or not, and 4 is a failed connection test.
    // Other codes, such as 1 for a list without usable entries, are only logged and do not end an
    // upload.
    if (code == 2 && _youtubePage)
        _youtubePage->categoryFetchEnded();
    else if (code == 3 || code == 4)
        linkYoutubeFailed();
    else
        qCInfo(lcUploadSteps) << "the YouTube category list could not be read, code" << code;
}

void UploadExportSteps::linkYoutubeFailed()
{
    if (isActive() && _pipeline->taskType() == ExportTask::Uploading) {
        const int generation = _generation;
        // Queued, so that the client's callback returns before the export is ended. The number is
        // compared when the call runs, because a stop or a new upload may come in between.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == _generation)
                    upLoadFailed(0, QStringLiteral("the service could not be reached"));
            },
            Qt::QueuedConnection);
    }
    // Done even when no upload was active, so the page does not stay disabled after a failed test.
    _window.enablePage(true);
    _window.freshCanStartExport();
}

void UploadExportSteps::requestYoutubeVideoCategory()
{
    // Asked for only while the pop-up is empty, so a repeated sign-in does not fetch the list
    // again.
    if (!_youtubePage || !_youtubePage->isVideoCategoryEmpty())
        return;
    // The list is asked for with the account's token when there is one.
    _youtubePage->authorization().withFreshAccessToken([self = QPointer(this)](const QString& token, bool) {
        if (!self)
            return;
        // The token may be empty; the category request then goes out without a bearer header.
        self->_youtubeCtl->setAccessToken(token);
        self->_youtubeCtl->getYouTubeCategories();
    });
}

void UploadExportSteps::setPopUpCategory(const QStringList& labels, const QStringList& terms)
{
    if (!_youtubePage)
        return;
    // Tested again because several requests may have been under way: the first list to arrive
    // stays, and a later one does not replace what the user may have chosen from.
    if (_youtubePage->isVideoCategoryEmpty())
        _youtubePage->setYoutubeVideoCategory({labels, terms});
    // The button follows the page on show, so an answer that arrives while another page is open
    // must not change it.
    if (_window.currentPage() == _youtubePage)
        _window.setCanStartExport(_youtubePage->isCanStartExport());
}

void UploadExportSteps::freshCanStartExport()
{
    _window.freshCanStartExport();
}

void UploadExportSteps::youtubeAuthrizeDidChanged(bool signedIn)
{
    _window.freshCanStartExport();
    _window.flushSignInTitle();
    // A sign-out fetches nothing and leaves the list already in the pop-up alone.
    if (signedIn)
        requestYoutubeVideoCategory();
}

void UploadExportSteps::facebookAuthrizeDidChanged(bool)
{
    _window.freshCanStartExport();
    _window.flushSignInTitle();
}

void UploadExportSteps::setPageEnable(bool enable)
{
    _window.setPageEnable(enable);
}
