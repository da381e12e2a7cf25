// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the reader of a server's HTTP answer. The input's first byte holds
// flags: the request was HEAD (bit 0), the connection closes after the answer (bit 1), a long
// header field follows the status line (bit 2, its length chosen by the next byte, so that the
// head reaches its largest size), and how many of the bytes after it give the sizes of the
// pieces the answer is fed in (bits 3 to 5, each piece one to 256 bytes; none: 7 bytes). The rest
// is the answer. It is read whole, byte by byte and in those pieces: each gives the same state,
// status, headers, body and error; the body never has more bytes than were fed, nor more than
// a stated length, and a length-framed answer that ends has exactly that many; the head ends
// within kLargestHead bytes (interim answers included); after the answer ends or fails nothing
// more changes; and closing the connection after any piece ends the answer or fails it. See
// src/engine/README.md for how to run it.

#include "network/HttpResponseReader.h"
#include "support/FuzzChecks.h"

#include <functional>

using fuzzsupport::check;
using network::HttpResponseReader;
using State = HttpResponseReader::State;

namespace {

struct Outcome {
    State state = State::Head;
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 statedLength = -1;
    QString error;
    QByteArray body;

    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const HttpResponseReader& reader, const QByteArray& body)
{
    return {reader.state(),
            reader.status(),
            reader.reason(),
            reader.headers(),
            reader.statedLength(),
            reader.error(),
            body};
}

bool hasEnded(State state)
{
    return state == State::Done || state == State::Failed;
}

// What holds after each piece read, `fed` bytes in all.
void checkAfterPiece(const HttpResponseReader& reader, const Outcome& before, const QByteArray& body, qsizetype fed)
{
    check(body.size() <= fed);
    check(reader.statedLength() < 0 || body.size() <= reader.statedLength());
    check(reader.error().isEmpty() == (reader.state() != State::Failed));
    if (hasEnded(before.state))
        check(outcomeOf(reader, body) == before);
    HttpResponseReader closing = reader;
    closing.closed();
    check(hasEnded(closing.state()));
    check(!hasEnded(reader.state()) || outcomeOf(closing, body) == outcomeOf(reader, body));
}

// Reads `answer` in the pieces `nextPiece` gives; `headEnd`, when given, is set to the bytes
// fed when the head was read (-1 when it was not).
Outcome readInPieces(const QByteArray& answer, bool headRequest, bool closes,
                     const std::function<qsizetype()>& nextPiece, qsizetype* headEnd = nullptr)
{
    HttpResponseReader reader(headRequest);
    QByteArray body;
    qsizetype headRead = -1;
    for (qsizetype fed = 0; fed < answer.size();) {
        const qsizetype piece = qMin(nextPiece(), answer.size() - fed);
        const Outcome before = outcomeOf(reader, body);
        reader.read(QByteArrayView(answer).sliced(fed, piece), body);
        fed += piece;
        checkAfterPiece(reader, before, body, fed);
        if (headRead < 0 && (reader.state() == State::Body || reader.state() == State::Done))
            headRead = fed;
    }
    if (headEnd)
        *headEnd = headRead;
    if (closes)
        reader.closed();
    check(hasEnded(reader.state()) || !closes);
    const bool lengthFramed = reader.statedLength() > 0 && !headRequest && reader.status() != 204
                              && reader.status() != 304 && reader.header("Transfer-Encoding").isEmpty();
    check(!(lengthFramed && reader.state() == State::Done) || body.size() == reader.statedLength());
    return outcomeOf(reader, body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (input.isEmpty())
        return 0;
    const int flags = uchar(input[0]);
    const bool headRequest = flags & 1;
    const bool closes = flags & 2;
    const bool filler = flags & 4;
    qsizetype at = 1;
    qsizetype fillerLength = 0;
    if (filler && at < input.size())
        fillerLength = HttpResponseReader::kLargestHead - 256 + uchar(input[at++]);
    const QByteArray pieces = input.mid(at, (flags >> 3) & 7);
    QByteArray answer = input.mid(at + pieces.size());
    if (filler) {
        const qsizetype lineEnd = answer.indexOf('\n');
        answer.insert(lineEnd < 0 ? answer.size() : lineEnd + 1, "F: " + QByteArray(fillerLength, 'f') + "\r\n");
    }

    qsizetype headEnd = -1;
    const Outcome whole = readInPieces(answer, headRequest, closes, [&answer] { return answer.size(); });
    const Outcome byteByByte = readInPieces(
        answer, headRequest, closes, [] { return qsizetype{1}; }, &headEnd);
    qsizetype next = 0;
    const Outcome inPieces = readInPieces(answer, headRequest, closes, [&pieces, &next] {
        return pieces.isEmpty() ? qsizetype{7} : qsizetype{uchar(pieces[next++ % pieces.size()])} + 1;
    });
    check(whole == byteByByte && whole == inPieces);
    check(headEnd <= HttpResponseReader::kLargestHead);
    return 0;
}
