// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/LoopbackHttpServer.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace testsupport {

// A graph API's chunked video upload on 127.0.0.1: POSTs to "/videos" with "upload_phase"
// "start" (form: file_size; answers video_id, upload_session_id and the first range),
// "transfer" (multipart: upload_session_id, start_offset, video_file_chunk; answers the next
// range, start_offset = end_offset = size when it holds everything) and "finish" (form:
// upload_session_id, title, description; answers {"success": true}). Every request must carry
// the bearer token, else it answers 400 with an OAuthException (code 190). Deviations from
// the protocol are written down in `faults`.
class FacebookUploadServer {
public:
    FacebookUploadServer();

    QString uploadUrl() const { return server.url(QStringLiteral("/videos")); }
    // The fields of a multipart/form-data body.
    static QMap<QString, QByteArray> multipartFields(const HttpRequest& request);

    LoopbackHttpServer server;
    QByteArray token = "fb-access-1";
    // Empty: the start answer names no video.
    QByteArray videoId = "fbvid123";
    qint64 chunkSize = qint64{64} * 1024;
    // The token is refused from this transfer on (1: the first); 0: never.
    int refuseTokenAtTransfer = 0;
    // Transfers are answered with this HTTP status and an error; 0: they are not.
    int failTransfersWith = 0;
    // The next this many transfers are answered 503, their chunk not kept (the error names
    // the range to send next, half a chunk, when namesRangeInErrors), or dropped without an
    // answer.
    int failNextTransfers = 0;
    bool namesRangeInErrors = false;
    int dropNextTransfers = 0;
    // When set, every transfer is answered with this JSON text instead.
    QByteArray transferAnswer;
    // Rewrites the range the server asks for after a transfer (start, end).
    std::function<QPair<qint64, qint64>(qint64 start, qint64 end)> nextRange;
    // Answers a request instead of the service when it gives an answer.
    std::function<std::optional<HttpResponse>(const HttpRequest&)> intercept;
    // Runs before the finish is answered.
    std::function<void()> beforeFinish;
    // What finish answers as "success".
    bool publish = true;

    QByteArray received;
    QStringList phases;
    QString title;
    QString description;
    QStringList faults;

private:
    HttpResponse videos(const HttpRequest& request);
    HttpResponse range(qint64 start, qint64 end, const QByteArray& extra = {}) const;

    qint64 _total = -1;
};

}  // namespace testsupport
