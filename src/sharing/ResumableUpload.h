// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/HttpAccess.h"
#include <QByteArray>
#include <QFile>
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
// times. A refused token (401) is renewed once and the upload goes on from what the session
// holds. The session's address must be https (or http to this machine) on the upload's own
// origin, and no request follows a redirect to another origin. Pause holds between chunks;
// resume asks the session and goes on; stop aborts and reports nothing. Reports come on this
// object's thread.
class ResumableUpload : public QObject {
    Q_OBJECT
public:
    // Failure codes besides HTTP statuses (0: the server could not be reached).
    static constexpr int kFileUnreadable = -1;
    // The service named (or redirected to) an address that is not the upload's own.
    static constexpr int kAddressRefused = -2;

    // Called with a new access token after the service refused one; an empty token when none
    // can be had, `refused` telling whether the sign-in itself was refused.
    using TokenRenewed = std::function<void(const QByteArray& token, bool refused)>;
    using TokenRenewal = std::function<void(TokenRenewed done)>;

    struct Settings {
        QUrl sessionUrl;
        QByteArray accessToken;
        QByteArray metadata;
        QByteArray contentType = "video/mp4";
        qint64 chunkSize = qint64{4} * 1024 * 1024;
        int maxRetries = 3;
        int retryDelayMs = 1000;
        // How a refused token is renewed (none: a 401 ends the upload).
        TokenRenewal renewToken;
    };

    explicit ResumableUpload(Settings settings, QObject* parent = nullptr);
    ~ResumableUpload() override;

    void start(const QString& path);
    void pause();
    void resume();
    void stop();
    bool isPaused() const { return _paused; }
    bool isRunning() const { return _running; }

    // The next byte the server wants, from a 308's Range header ("bytes=0-N"; none: 0); -1
    // when it is not inside a file of `total` bytes.
    static qint64 offsetOfRange(const QByteArray& range, qint64 total);

signals:
    // Bytes the server has, and the file's size.
    void progress(qint64 sent, qint64 total);
    // The server's final answer (JSON of the created resource).
    void finished(const QByteArray& reply);
    // The HTTP status (401: the token was refused and could not be renewed), 0 when the server
    // could not be reached, kFileUnreadable or kAddressRefused.
    void failed(int code, const QString& message);

private:
    void openSession();
    void sendChunk();
    void askOffset();
    // A chunk's answer, or the answer to the question how much the session holds.
    void chunkFinished(QNetworkReply* reply, bool statusQuery);
    // A 401: asks for a new token once (until the upload moves on again); false when it may not.
    bool renewToken();
    // The session address the service named is the upload's own (safe, same origin).
    bool isOwnAddress(const QUrl& session) const;
    // Progress only ever moves on (bytes sent again after a loss do not move it back).
    void report(qint64 sent);
    void retryOrFail(int code, const QString& message);
    void fail(int code, const QString& message);
    QNetworkRequest request(const QUrl& url) const;

    Settings _settings;
    network::HttpAccess _network;
    QFile _file;
    QUrl _session;
    QPointer<QNetworkReply> _reply;
    qint64 _total = 0;
    qint64 _offset = 0;
    qint64 _reported = -1;
    int _retries = 0;
    // Each start has its number: a renewed token meant for an earlier run is dropped.
    int _run = 0;
    bool _renewedSinceProgress = false;
    bool _paused = false;
    bool _running = false;
    // A chunk is between the network and us (pause waits for it).
    bool _busy = false;
};

}  // namespace sharing
