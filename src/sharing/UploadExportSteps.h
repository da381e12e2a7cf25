#pragma once

#include "export/ExportResultAlert.h"
#include "export/ExportUploadSteps.h"
#include "sharing/ShareAuthorDelegate.h"
#include "sharing/YouTubeControlDelegate.h"
#include "sharing/YoutubePageDelegate.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class ExportWndController;
class YoutubePageViewController;

namespace sharing {
class YouTubeControl;
}

// The steps of a YouTube export after its conversion, and the Share window's side of the
// YouTube page and client: the upload of the converted file with the page's title,
// description, tags, category and privacy and a fresh token of its sign-in, the upload's
// progress as its share of the export's bar, and the end: the sharing window with the watch
// link, or a failure with the support link (a refused token signs the page out). It also
// feeds the page's category pop-up and follows the sign-in for the start button. Main thread.
class UploadExportSteps : public QObject,
                          public ExportUploadSteps,
                          public YouTubeControlDelegate,
                          public YoutubePageDelegate,
                          public ShareAuthorDelegate {
    Q_OBJECT
public:
    // The window's YouTube page (not owned) becomes the client's and the sign-in's partner.
    UploadExportSteps(ExportWndController& window, YoutubePageViewController* youtubePage,
                      std::unique_ptr<sharing::YouTubeControl> youtubeCtl);
    ~UploadExportSteps() override;

    // ExportUploadSteps.
    bool start(ExportPipeline& pipeline, quint32 exportType, const QString& path) override;
    void pause(bool paused) override;
    void stop() override;

    void uploadVideoToYoutube(const QString& path);

    // YoutubePageDelegate: the category list when the pop-up is empty; the start button.
    void requestYoutubeVideoCategory() override;
    void freshCanStartExport() override;

    // ShareAuthorDelegate.
    void youtubeAuthrizeDidChanged(bool signedIn) override;
    void setPageEnable(bool enable) override;

    // YouTubeControlDelegate.
    void setPopUpCategory(const QStringList& labels, const QStringList& terms) override;
    void YouTubeError(int code) override;
    void linkingYoutube() override;
    void upLoadProcess(int percent) override;
    void upLoadSuccess(const QString& link) override;
    void upLoadFailed(int code, const QString& message) override;
    // The connection test failed: the upload fails with the general message.
    void linkYoutubeFailed();

    sharing::YouTubeControl& youtubeCtl() const { return *_youtubeCtl; }
    // An upload is under way (from its start until its end or cancel).
    bool isUploading() const { return _pipeline != nullptr; }

private:
    // The upload runs and was neither cancelled nor ended.
    bool isActive() const;
    // The result of a failed upload, the export counted failed and ended.
    void failWith(const ExportResultAlert& alert);
    void finishWith(const std::optional<ExportResultAlert>& alert);
    // The token was refused: signed out, "Authorization expired".
    void tokenRefused();
    void missingFile();

    ExportWndController& _window;
    QPointer<YoutubePageViewController> _youtubePage;
    std::unique_ptr<sharing::YouTubeControl> _youtubeCtl;
    ExportPipeline* _pipeline = nullptr;
    quint32 _exportType = 0;
    QString _path;
    // Moves with every upload, so that an answer meant for an earlier one is dropped.
    int _generation = 0;
};
