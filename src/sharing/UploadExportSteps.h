// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportResultAlert.h"
#include "export/ExportUploadSteps.h"
#include "sharing/FacebookControlDelegate.h"
#include "sharing/ShareAuthorDelegate.h"
#include "sharing/YouTubeControlDelegate.h"
#include "sharing/YoutubePageDelegate.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ExportWndController;
class FacebookViewController;
class YoutubePageViewController;

namespace sharing {
class FacebookControl;
class ShareAuthorization;
class YouTubeControl;
}  // namespace sharing

// The steps of a YouTube or Facebook export after its conversion, and the Share window's side
// of the two pages and clients: the upload of the converted file with the page's title,
// description (and for YouTube tags, category and privacy) and a fresh token of its sign-in,
// the upload's progress as its share of the export's bar, and the end: the sharing window with
// the watch link, or a failure with the support link (a refused token signs the page out). It
// also feeds the YouTube page's category pop-up and follows both sign-ins for the start
// button. Main thread.
class UploadExportSteps : public QObject,
                          public ExportUploadSteps,
                          public YouTubeControlDelegate,
                          public FacebookControlDelegate,
                          public YoutubePageDelegate,
                          public ShareAuthorDelegate {
    Q_OBJECT
public:
    // The window's YouTube page (not owned) becomes the client's and the sign-in's partner.
    UploadExportSteps(ExportWndController& window, YoutubePageViewController* youtubePage,
                      std::unique_ptr<sharing::YouTubeControl> youtubeCtl);
    ~UploadExportSteps() override;
    // The window's Facebook page (not owned) and its client; without them a Facebook export
    // has no upload steps.
    void setFacebook(FacebookViewController* facebookPage, std::unique_ptr<sharing::FacebookControl> facebookCtl);

    // ExportUploadSteps.
    bool start(ExportPipeline& pipeline, ExportType exportType, const QString& path) override;
    void pause(bool paused) override;
    void stop() override;

    void uploadVideoToYoutube(const QString& path);
    void uploadVideoToFacebook(const QString& path);
    // The video's page on Facebook: the id put in place of "$$$" in the Info.plist setting
    // "FacebookWatchUrlFormat".
    static QString facebookWatchLink(const QString& videoId);

    // YoutubePageDelegate: the category list when the pop-up is empty; the start button.
    void requestYoutubeVideoCategory() override;
    void freshCanStartExport() override;

    // ShareAuthorDelegate.
    void youtubeAuthrizeDidChanged(bool signedIn) override;
    void facebookAuthrizeDidChanged(bool signedIn) override;
    void setPageEnable(bool enable) override;

    // YouTubeControlDelegate.
    void setPopUpCategory(const QStringList& labels, const QStringList& terms) override;
    void YouTubeError(int code) override;
    void linkingYoutube() override;
    void upLoadProcess(int percent) override;
    void upLoadSuccess(const QString& link) override;
    void upLoadFailed(int code, const QString& message) override;
    // The upload's token was refused: it is refreshed once with the page's sign-in.
    void renewUploadToken(std::function<void(const QString& token, bool refused)> done) override;
    // The connection test failed: the upload fails with the general message.
    void linkYoutubeFailed();

    // FacebookControlDelegate.
    void upLoadFacebookProcess(int percent) override;
    void uploadFacebookSuccess() override;
    void uploadFacebookFailed() override;
    void uploadFacebookAccessTokenExpired() override;

    sharing::YouTubeControl& youtubeCtl() const { return *_youtubeCtl; }
    sharing::FacebookControl* facebookCtl() const { return _facebookCtl.get(); }
    // An upload is under way (from its start until its end or cancel).
    bool isUploading() const { return _pipeline != nullptr; }

private:
    // The upload runs and was neither cancelled nor ended.
    bool isActive() const;
    // The upload task's place on the bar and its description.
    void enterUploadTask();
    // The result of a failed upload, the export counted failed and ended.
    void failWith(const ExportResultAlert& alert);
    void finishWith(const std::optional<ExportResultAlert>& alert);
    // The token was refused: signed out, "Authorization expired".
    void tokenRefused();
    // Runs `use` with a token of `authorization` that has not run out, `refused` when the sign-in
    // was refused, or ends the upload with "could not be renewed" when the token server did not
    // answer; none of them when a newer upload has begun or this one has ended meanwhile.
    void withUploadToken(sharing::ShareAuthorization& authorization, void (UploadExportSteps::*refused)(),
                         std::function<void(const QString&)> use);
    // A new upload of `path`: false, with the missing-file alert, when there is no such file.
    bool beginUpload(const QString& path);
    void missingFile();

    ExportWndController& _window;
    QPointer<YoutubePageViewController> _youtubePage;
    std::unique_ptr<sharing::YouTubeControl> _youtubeCtl;
    QPointer<FacebookViewController> _facebookPage;
    std::unique_ptr<sharing::FacebookControl> _facebookCtl;
    ExportPipeline* _pipeline = nullptr;
    ExportType _exportType = ExportType::None;
    QString _path;
    // Moves with every upload, so that an answer meant for an earlier one is dropped.
    int _generation = 0;
};
