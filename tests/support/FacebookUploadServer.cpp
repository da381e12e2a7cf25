// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FacebookUploadServer.h"

namespace testsupport {

namespace {

// Plays the receiving side of a chunked upload over HTTP. Each request to the one path goes first
// to the test's intercept hook and then to videos(), which checks the token, reads the fields in
// either encoding and acts on the phase. The bytes held in `received` decide which offset is
// wanted next, and `_total`, set by the start phase, caps each range, so start has to come before
// transfer. Protocol slips are added to `faults`, mostly without stopping the request.
const QByteArray kSessionId = "session-1";

HttpResponse oauthError()
{
    return HttpResponse::json(
        R"({"error":{"message":"Invalid OAuth access token.","type":"OAuthException","code":190}})", 400);
}

}  // namespace

FacebookUploadServer::FacebookUploadServer()
{
    server.handle(QStringLiteral("/videos"), [this](const HttpRequest& request) {
        // An empty optional lets the request through to videos(). One answered here leaves no
        // trace in phases or faults.
        if (intercept) {
            if (std::optional<HttpResponse> answer = intercept(request))
                return *answer;
        }
        return videos(request);
    });
}

QMap<QString, QByteArray> FacebookUploadServer::multipartFields(const HttpRequest& request)
{
    QMap<QString, QByteArray> fields;
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return fields;
    QByteArray boundary = type.mid(at + 9);
    // The boundary may be quoted, and then it ends at the closing quote.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        // The 2 skips the line break after the delimiter. After the closing delimiter no further
        // one is found, which ends the loop.
        const qsizetype headStart = from + delimiter.size() + 2;
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, headStart);
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", headStart);
        if (next < 0 || headEnd < 0 || headEnd > next)
            break;
        const QByteArray head = request.body.mid(headStart, headEnd - headStart);
        const qsizetype name = head.indexOf("name=\"");
        if (name >= 0) {
            // The 6 is the length of name=" so the key runs from there to the next quote.
            const QByteArray key = head.mid(name + 6, head.indexOf('"', name + 6) - name - 6);
            fields.insert(QString::fromUtf8(key), request.body.mid(headEnd + 4, next - headEnd - 4));
        }
        // Steps over the line break, so that `from` stands on the next delimiter again.
        from = next + 2;
    }
    return fields;
}

HttpResponse FacebookUploadServer::range(qint64 start, qint64 end, const QByteArray& extra) const
{
    // `extra` goes in front of the offsets as raw JSON members, so when not empty it must end with
    // a comma. The offsets are sent as strings, not numbers.
    return HttpResponse::json("{" + extra + "\"start_offset\":\"" + QByteArray::number(start) + "\",\"end_offset\":\""
                              + QByteArray::number(end) + "\"}");
}

HttpResponse FacebookUploadServer::videos(const HttpRequest& request)
{
    // A wrong method is only noted; the request is still served.
    if (request.method != "POST")
        faults << QStringLiteral("a ") + QString::fromLatin1(request.method);
    if (request.header("Authorization") != "Bearer " + token)
        return oauthError();
    const bool multipart = request.header("Content-Type").startsWith("multipart/");
    const QMap<QString, QByteArray> parts = multipart ? multipartFields(request) : QMap<QString, QByteArray>();
    const QUrlQuery form = request.form();
    // Reads a field the same way whichever encoding the request used; a missing one gives an empty
    // string.
    const auto field = [&](const QString& name) {
        return multipart ? QString::fromUtf8(parts.value(name)) : form.queryItemValue(name, QUrl::FullyDecoded);
    };
    const QString phase = field(QStringLiteral("upload_phase"));
    phases << phase;
    if (phase != QLatin1String("start") && field(QStringLiteral("upload_session_id")) != QLatin1String(kSessionId))
        faults << QStringLiteral("no session in ") + phase;
    if (phase == QLatin1String("start")) {
        _total = field(QStringLiteral("file_size")).toLongLong();
        const QByteArray video = videoId.isEmpty() ? QByteArray() : "\"video_id\":\"" + videoId + "\",";
        // With a file of 100000 bytes and chunks of 65536, start asks for 0 to 65536, the first
        // transfer is answered 65536 to 100000, and the second 100000 to 100000, which tells the
        // client to finish.
        return range(0, qMin(chunkSize, _total), video + "\"upload_session_id\":\"" + kSessionId + "\",");
    }
    if (phase == QLatin1String("transfer")) {
        // The current request is already in `phases`, so the first transfer counts as 1. Failed
        // and dropped ones count too.
        const int transfer = phases.count(QStringLiteral("transfer"));
        if (refuseTokenAtTransfer > 0 && transfer >= refuseTokenAtTransfer)
            return oauthError();
        if (failTransfersWith)
            return HttpResponse::json(R"({"error":{"message":"Service unavailable","code":2}})", failTransfersWith);
        // This and the branches up to transferAnswer return before the chunk is stored, so
        // `received` stays put and the same offset is still due.
        if (dropNextTransfers > 0) {
            --dropNextTransfers;
            HttpResponse dropped;
            dropped.drop = true;
            return dropped;
        }
        if (failNextTransfers > 0) {
            --failNextTransfers;
            const qint64 start = received.size();
            // The range named is half a chunk, so that its use shows.
            const qint64 end = qMin(start + chunkSize / 2, _total);
            // Closes only its own error_data object; the two braces added below close the error
            // and the whole answer.
            const QByteArray named = namesRangeInErrors
                                         ? R"(,"error_data":{"start_offset":")" + QByteArray::number(start)
                                               + R"(","end_offset":")" + QByteArray::number(end) + "\"}"
                                         : QByteArray();
            return HttpResponse::json(R"({"error":{"message":"Service unavailable","code":2)" + named + "}}", 503);
        }
        if (!transferAnswer.isEmpty())
            return HttpResponse::json(transferAnswer);
        // A chunk at the wrong offset is noted and not stored, and the answer then repeats the
        // range still wanted.
        if (field(QStringLiteral("start_offset")).toLongLong() != received.size())
            faults << QStringLiteral("transfer at ") + field(QStringLiteral("start_offset"))
                          + QStringLiteral(" holding ") + QString::number(received.size());
        else
            received += parts.value(QStringLiteral("video_file_chunk"));
        qint64 start = received.size();
        qint64 end = qMin(start + chunkSize, _total);
        // Changes only what the client is told; the next chunk is still checked against
        // `received`.
        if (nextRange)
            std::tie(start, end) = nextRange(start, end);
        return range(start, end);
    }
    if (phase == QLatin1String("finish")) {
        title = field(QStringLiteral("title"));
        description = field(QStringLiteral("description"));
        // Runs after title and description are stored and before `publish` is read, so the hook
        // can still change the outcome.
        if (beforeFinish)
            beforeFinish();
        return HttpResponse::json(publish ? R"({"success":true})" : R"({"success":false})");
    }
    faults << QStringLiteral("unknown phase ") + phase;
    return HttpResponse::json(R"({"error":{"message":"Unknown phase","code":100}})", 400);
}

}  // namespace testsupport
