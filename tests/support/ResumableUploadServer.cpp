// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ResumableUploadServer.h"

namespace testsupport {

// Plays the upload service through two handlers that share this object's counters and hash.
// "/upload" records the metadata and the announced total and answers with the session's address;
// "/session" then checks each chunk against that total and the bytes held so far. The switches are
// read at each request, so a test can change them between requests.
ResumableUploadServer::ResumableUploadServer()
{
    server.handle(QStringLiteral("/upload"), [this](const HttpRequest& request) {
        if (intercept) {
            if (std::optional<HttpResponse> answer = intercept(request))
                return *answer;
        }
        if (refuseToken || request.header("Authorization") != "Bearer " + token)
            return HttpResponse::json("{\"error\":\"invalid_token\"}", 401);
        if (request.method != "POST")
            faults << QStringLiteral("session opened with ") + QString::fromLatin1(request.method);
        metadata = request.body;
        // A missing header reads as 0. Opening again replaces the total but leaves receivedSize
        // and the hash as they are.
        _total = request.header("X-Upload-Content-Length").toLongLong();
        HttpResponse response;
        response.headers.append(
            qMakePair(QByteArray("Location"),
                      sessionLocation.isEmpty() ? server.url(QStringLiteral("/session")).toLatin1() : sessionLocation));
        return response;
    });
    server.handle(QStringLiteral("/session"), [this](const HttpRequest& request) {
        if (intercept) {
            if (std::optional<HttpResponse> answer = intercept(request))
                return *answer;
        }
        return session(request);
    });
}

QByteArray ResumableUploadServer::receivedSha256() const
{
    return _hash.result().toHex();
}

HttpResponse ResumableUploadServer::holding(int status) const
{
    HttpResponse response;
    response.status = status;
    // The range is inclusive: 1000 bytes held give "bytes=0-999". With nothing held the header is
    // left out, as it cannot express zero bytes.
    if (receivedSize > 0)
        response.headers.append(qMakePair(QByteArray("Range"), "bytes=0-" + QByteArray::number(receivedSize - 1)));
    return response;
}

HttpResponse ResumableUploadServer::session(const HttpRequest& request)
{
    if (refuseToken || request.header("Authorization") != "Bearer " + token)
        return HttpResponse::json("{\"error\":\"invalid_token\"}", 401);
    const QByteArray range = request.header("Content-Range");
    // Answered ahead of the drop and 503 counters, so a status query uses up neither.
    if (range == "bytes */" + QByteArray::number(_total)) {
        ++statusQueries;
        return holding(308);
    }
    if (dropChunks > 0) {
        --dropChunks;
        HttpResponse dropped;
        dropped.drop = true;
        return dropped;
    }
    if (failChunksWith503 > 0) {
        --failChunksWith503;
        HttpResponse busy;
        busy.status = 503;
        return busy;
    }
    // "bytes a-b/total"
    const QList<QByteArray> parts = range.mid(6).split('/');
    // "bytes 100-199/250" has become "100-199" and "250"; this gives 100 and 199. value() turns a
    // missing part into an empty array, which reads as 0.
    const QList<QByteArray> span = parts.value(0).split('-');
    const qint64 first = span.value(0).toLongLong();
    const qint64 last = span.value(1).toLongLong();
    // With 100 bytes held, that range fits only with a body of 100 bytes. A chunk that does not
    // fit is noted but not stored, and the 308 tells the client where to resume.
    if (!range.startsWith("bytes ") || parts.value(1).toLongLong() != _total || first != receivedSize
        || last - first + 1 != request.body.size()) {
        faults << QStringLiteral("unexpected range ") + QString::fromLatin1(range) + QStringLiteral(" holding ")
                      + QString::number(receivedSize) + QStringLiteral(" body ") + QString::number(request.body.size());
        return holding(308);
    }
    if (keepBytes)
        received += request.body;
    // Hashed whether or not the bytes are kept, so receivedSha256() works in both cases.
    _hash.addData(request.body);
    receivedSize += request.body.size();
    chunkSizes << request.body.size();
    if (receivedSize < _total)
        return holding(308);
    return HttpResponse::json("{\"id\":\"" + videoId + "\",\"kind\":\"video\"}", 200);
}

}  // namespace testsupport
