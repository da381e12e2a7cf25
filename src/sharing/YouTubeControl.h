// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/HttpAccess.h"
#include "sharing/ResumableUpload.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class YouTubeControlDelegate;

namespace sharing {

// The YouTube client: the category list of the data API (also the connection test and the
// check of the signed-in token) and the resumable upload of a converted file, with the
// signed-in account's bearer token. Addresses are Info.plist settings: "YoutubeCategoriesUrl",
// "YoutubeUploadUrl" and "YoutubeWatchUrlFormat" (the watch address with "%@" for the video
// id). Reports go to the delegate on the main thread.
class YouTubeControl : public QObject {
    Q_OBJECT
public:
    struct Endpoints {
        QUrl categories;
        QUrl upload;
        QString watchFormat;
        static Endpoints fromSettings();
    };

    explicit YouTubeControl(Endpoints endpoints = Endpoints::fromSettings(), QObject* parent = nullptr);
    ~YouTubeControl() override;

    YouTubeControlDelegate* delegate() const { return _delegate; }
    void setDelegate(YouTubeControlDelegate* delegate) { _delegate = delegate; }

    // What the next upload is sent with. An empty title becomes "My Video".
    void setCategory(const QString& term) { _strCategory = term; }
    void setVideoTitle(const QString& title);
    void setVideoDescription(const QString& description) { _strVideoDescription = description; }
    void setkeyWord(const QString& keywords) { _strkeyWord = keywords; }
    void setPrivate(bool isPrivate) { _isPrivate = isPrivate; }
    void setAccessToken(const QString& token) { _strAccessToken = token; }
    // The size of the upload's pieces (a multiple of 256 KiB; 4 MiB by default).
    void setChunkSize(qint64 bytes) { _chunkSize = bytes; }
    void setRetryDelayMs(int delay) { _retryDelayMs = delay; }

    // Asks for the category list: setPopUpCategory or YouTubeError 0 / 1, then YouTubeError 2.
    void getYouTubeCategories();
    // The connection test: linkingYoutube, or YouTubeError 4.
    void isLinkYouTube();
    // The check of the signed-in token: verfyUserSuccess or verfyUserFailed.
    void verificationUsernameAndPassword();
    void upLoadVideo(const QString& path);
    void pauseClicked();
    void resumeClicked();
    void pauseUploadClicked();
    // Ends the upload; nothing more is reported for it.
    void stopUpload();
    bool isUploading() const { return _upload && _upload->isRunning(); }

    // The upload's metadata (title, description, tags, category, privacy) as JSON.
    QByteArray uploadMetadata() const;
    // A keyword text split at its commas, each keyword trimmed, empty ones left out.
    static QStringList keywordsWithString(const QString& text);
    // The assignable categories of a data API reply: the label shown for each (the title,
    // else the id) and its term. `answer` 0: not a JSON object with items; 1: none
    // assignable; -1: the lists are filled.
    struct Categories {
        int answer = 0;
        QStringList labels;
        QStringList terms;
    };
    static Categories readCategories(const QByteArray& reply);
    // The whole percent of `sent` bytes of `total`, truncated; none without a total.
    static std::optional<int> uploadPercent(qint64 sent, qint64 total);
    // The watch address of `videoId` by the format.
    QString watchLink(const QString& videoId) const;

private:
    QNetworkReply* getCategories();
    void uploadFinished(const QByteArray& reply);

    Endpoints _endpoints;
    YouTubeControlDelegate* _delegate = nullptr;
    network::HttpAccess _network;
    std::unique_ptr<ResumableUpload> _upload;
    QString _strCategory = QStringLiteral(" ");
    QString _strVideoTitle = QStringLiteral(" ");
    QString _strVideoDescription = QStringLiteral(" ");
    QString _strkeyWord = QStringLiteral(" ");
    QString _strAccessToken;
    bool _isPrivate = false;
    qint64 _chunkSize = qint64{4} * 1024 * 1024;
    int _retryDelayMs = 1000;
};

}  // namespace sharing
