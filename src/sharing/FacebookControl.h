// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/IUploader.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>

class FacebookControlDelegate;

namespace sharing {

// The Facebook client: uploads a converted file with the uploader FBCreateUploader makes
// and turns its reports, which come on the uploader's thread, into delegate calls on the main
// thread. The upload address is the Info.plist setting "FacebookUploadUrl".
class FacebookControl : public QObject {
    Q_OBJECT
public:
    struct Endpoints {
        QUrl upload;
        static Endpoints fromSettings();
    };

    explicit FacebookControl(Endpoints endpoints = Endpoints::fromSettings(), QObject* parent = nullptr);
    ~FacebookControl() override;

    FacebookControlDelegate* delegate() const { return _delegate; }
    void setDelegate(FacebookControlDelegate* delegate) { _delegate = delegate; }
    QString accessToken() const { return _strAccessToken; }
    void setAccessToken(const QString& token) { _strAccessToken = token; }
    QString description() const { return _strDescription; }
    void setDescription(const QString& description) { _strDescription = description; }
    QString title() const { return _title; }
    void setTitle(const QString& title) { _title = title; }
    // The wait before a part is sent again after a lost connection or a server error.
    void setRetryDelayMs(int delay);
    // Once true, every report of the uploader is dropped (until the next upload).
    bool stopSendUploadProcess() const { return _bStopSendUploadProcess.load(); }

    // Starts uploading `path` with the token, title and description; the uploader's start
    // result (0: started).
    int upLoadVideo(const QString& path);
    // Ends the upload; nothing more is reported for it.
    void stopUpload();
    // The uploaded video's id, empty when there is none.
    QString resourceID() const;

    // The delegate calls (made on the main thread).
    void upLoadProcess(int percent);
    // Success with the video's id; a finished upload without one is a failure.
    void uploadSuccess();
    void uploadFailed();
    void accessTokenExpired();

    // The uploader's callback (`context` is the control), on the uploader's thread.
    static void uploadCallBack(void* context, CallBackArgs* args);
    // The whole percent of `done` in `total`; -1 when total is not above 0.
    static int percentOf(double done, double total);

private:
    void report(CallBackArgs* args);
    void deliverProgress();
    bool isCurrent(quint32 generation) const;

    Endpoints _endpoints;
    IUploader* _uploaderObj = nullptr;
    FacebookControlDelegate* _delegate = nullptr;
    QString _strAccessToken;
    QString _strPath;
    QString _strDescription;
    QString _title;
    std::atomic<bool> _bStopSendUploadProcess{false};
    // Each upload has its number; reports queued for an earlier one are dropped.
    std::atomic<quint32> _generation{0};
    // The latest progress (upload number << 32 | percent) and whether a delivery is queued.
    std::atomic<quint64> _pendingProgress{0};
    std::atomic<bool> _progressQueued{false};
};

}  // namespace sharing
