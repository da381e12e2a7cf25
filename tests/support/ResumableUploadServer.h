// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/LoopbackHttpServer.h"

#include <QCryptographicHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace testsupport {

// A video service's resumable upload on 127.0.0.1: POST "/upload" with the JSON metadata
// opens the session "/session"; PUTs with "Content-Range: bytes a-b/total" must follow on
// exactly from what it holds (308 with "Range: bytes=0-N" until the last byte, then 200 with
// {"id": videoId}); "bytes */total" asks what it holds. Every request must carry the bearer
// token. The bytes are kept (or only hashed when keepBytes is false) and the deviations it
// saw are written down in `faults`.
class ResumableUploadServer {
public:
    ResumableUploadServer();

    QString uploadUrl() const { return server.url(QStringLiteral("/upload")); }

    LoopbackHttpServer server;
    QByteArray token = "access-1";
    QByteArray videoId = "vid123";
    bool keepBytes = true;
    // The next chunk is dropped without an answer (a lost connection), or answered 503.
    int dropChunks = 0;
    int failChunksWith503 = 0;
    // Every request answered 401.
    bool refuseToken = false;
    // The session's address the upload is told (empty: its own "/session").
    QByteArray sessionLocation;
    // Answers a request instead of the service when it gives an answer (a redirect, say).
    std::function<std::optional<HttpResponse>(const HttpRequest&)> intercept;

    QByteArray metadata;
    QByteArray received;
    qint64 receivedSize = 0;
    QList<qint64> chunkSizes;
    QStringList faults;
    int statusQueries = 0;

    QByteArray receivedSha256() const;

private:
    HttpResponse session(const HttpRequest& request);
    HttpResponse holding(int status) const;

    qint64 _total = -1;
    QCryptographicHash _hash{QCryptographicHash::Sha256};
};

}  // namespace testsupport
