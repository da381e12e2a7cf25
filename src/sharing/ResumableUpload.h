#pragma once

#include <QByteArray>
#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace sharing {

// One resumable upload of a file: a session is opened with the metadata (POST, JSON), then
// the file goes in chunks read one at a time (PUT with Content-Range), so memory stays flat
// whatever the file's size. After a lost connection or a 5xx answer the session is asked how
// much it holds ("bytes */total") and the upload goes on from there, a bounded number of
// times. Pause holds between chunks; resume asks the session and goes on; stop aborts and
// reports nothing. Reports come on this object's thread.
class ResumableUpload : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QUrl sessionUrl;
        QByteArray accessToken;
        QByteArray metadata;
        QByteArray contentType = "video/mp4";
        qint64 chunkSize = 4 * 1024 * 1024;
        int maxRetries = 3;
        int retryDelayMs = 1000;
    };

    explicit ResumableUpload(Settings settings, QObject* parent = nullptr);
    ~ResumableUpload() override;

    void start(const QString& path);
    void pause();
    void resume();
    void stop();
    bool isPaused() const { return _paused; }
    bool isRunning() const { return _running; }

signals:
    // Bytes the server has, and the file's size.
    void progress(qint64 sent, qint64 total);
    // The server's final answer (JSON of the created resource).
    void finished(const QByteArray& reply);
    // The HTTP status, 0 when the server could not be reached, -1 when the file is unreadable.
    void failed(int code, const QString& message);

private:
    void openSession();
    void sendChunk();
    void askOffset();
    // A chunk's answer, or the answer to the question how much the session holds.
    void chunkFinished(QNetworkReply* reply, bool statusQuery);
    // Progress only ever moves on (bytes sent again after a loss do not move it back).
    void report(qint64 sent);
    void retryOrFail(int code, const QString& message);
    void fail(int code, const QString& message);
    QNetworkRequest request(const QUrl& url) const;
    // The next byte the server wants, from a 308's Range header ("bytes=0-N"; none: 0).
    static qint64 offsetOfRange(const QByteArray& range);

    Settings _settings;
    QNetworkAccessManager _network;
    QFile _file;
    QUrl _session;
    QPointer<QNetworkReply> _reply;
    qint64 _total = 0;
    qint64 _offset = 0;
    qint64 _reported = -1;
    int _retries = 0;
    bool _paused = false;
    bool _running = false;
    // A chunk is between the network and us (pause waits for it).
    bool _busy = false;
};

}  // namespace sharing
