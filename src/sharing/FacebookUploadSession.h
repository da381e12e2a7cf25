// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/HttpAccess.h"
#include "sharing/IUploader.h"

#include <QFile>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <mutex>

class QHttpMultiPart;
class QNetworkReply;
class QNetworkRequest;

namespace sharing {

// One chunked video upload to the graph API, run on the uploader's thread: "start" with the
// file's size opens a session and names the video; "transfer" sends the part of the file the
// server asks for (start_offset to end_offset) until it asks for nothing more; "finish"
// publishes it with the title and description. The server's offsets must move forward and
// stay inside the file, or the upload fails. A transfer that meets a lost connection or a
// 5xx answer is sent again a few times, waiting longer each time, from the offsets the error
// names when it names them. The bearer token goes only to https or to this machine, and never
// follows a redirect to another origin.
class FacebookUploadSession : public QObject {
    Q_OBJECT
public:
    // What the session shares with its uploader: the callback, the stop, the video id. The
    // callback is called with the lock held, so a stop waits for a report in progress.
    struct Shared {
        std::mutex mutex;
        bool cancelled = false;
        std::string videoId;
        void* context = nullptr;
        UploadCallBack callback = nullptr;
    };
    struct Job {
        QUrl url;
        QByteArray accessToken;
        QString path;
        QString title;
        QString description;
        // Transfers sent again after a lost connection or a 5xx answer, the first after this
        // delay, each next one after twice the one before.
        int maxRetries = 3;
        int retryDelayMs = 1000;
    };

    FacebookUploadSession(Job job, std::shared_ptr<Shared> shared);
    ~FacebookUploadSession() override;

    // Runs on the thread the session lives in.
    void begin();

private:
    QNetworkRequest request() const;
    void post(const QList<QPair<QString, QString>>& fields);
    void sendChunk();
    void answered(QNetworkReply* reply);
    void started(const QJsonObject& answer);
    void transferred(const QJsonObject& answer);
    // Sends the current range again later (a lost connection or a 5xx answer); false when
    // the tries are used up or the error names a range the upload cannot take.
    bool retryTransfer(const QJsonObject& answer);
    // Goes on with the range taken: the next transfer, or the finish when nothing is left.
    void sendNext();
    void finished(const QJsonObject& answer);
    // Takes the server's next range; false when it is outside the file or does not move on
    // (`again`: it may name the range that was just sent).
    bool takeOffsets(const QJsonObject& answer, bool again = false);
    void report(int32_t status, double done);
    void fail(int32_t status, const QString& why);

    enum class Phase { Start, Transfer, Finish, Ended };

    Job _job;
    std::shared_ptr<Shared> _shared;
    std::unique_ptr<network::HttpAccess> _network;
    QPointer<QNetworkReply> _reply;
    QFile _file;
    Phase _phase = Phase::Start;
    QString _sessionId;
    qint64 _total = 0;
    qint64 _start = -1;
    qint64 _end = 0;
    int _retries = 0;
};

}  // namespace sharing
