// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace network {

// Reads an HTTP/1.1 answer from the bytes of its connection as they come: the head (status
// line and header fields; interim 1xx answers are passed over, and all their heads with the
// answer's own take at most kLargestHead bytes),
// then the body, which ends at its Content-Length, at the last of its chunks, or at the
// connection's close. Every byte of the body is handed out as it is read, whatever the status,
// so that the caller counts it; nothing is kept but a partial line. A malformed answer fails
// with the reason.
class HttpResponseReader {
public:
    static constexpr qsizetype kLargestHead = qsizetype(64) << 10;
    // The longest line of a chunk's size (with extensions) or of a trailer.
    static constexpr qsizetype kLongestLine = qsizetype(4) << 10;

    enum class State { Head, Body, Done, Failed };

    // `headRequest`: the request was HEAD, so the answer has no body.
    explicit HttpResponseReader(bool headRequest = false) : _headRequest(headRequest) {}

    // Reads all of `bytes`, appending what belongs to the body to `body`. Bytes after the end
    // of the answer are dropped.
    void read(QByteArrayView bytes, QByteArray& body);
    // The connection closed: a body delimited by the close ends; anything else cut short fails.
    void closed();

    State state() const { return _state; }
    // Set once the head is read.
    int status() const { return _status; }
    QByteArray reason() const { return _reason; }
    // The header fields in their order, names as sent.
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return _headers; }
    // The value of field `name` (any case); values of a repeated field joined with ", ".
    QByteArray header(QByteArrayView name) const;
    // The stated Content-Length, -1 without one (or with chunks).
    qint64 statedLength() const { return _statedLength; }
    QString error() const { return _error; }

private:
    enum class Framing { None, Length, Chunked, Close };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    qsizetype readHead(QByteArrayView bytes);
    bool parseHead(const QByteArray& head);
    bool parseStatusLine(const QByteArray& line);
    // The Content-Length stated (the same in every field that states one): -1 for none, -2
    // for a malformed or conflicting one.
    qint64 lengthStated() const;
    bool chooseFraming();
    qsizetype readChunked(QByteArrayView bytes, QByteArray& body);
    // Adds to the line being read up to its end; the length read, or -1 when the line grows
    // past `longest`. `ended` tells whether the line is whole (its end taken off).
    qsizetype readLine(QByteArrayView bytes, qsizetype longest, bool& ended);
    bool chunkLineRead();
    void fail(const QString& why);

    bool _headRequest;
    State _state = State::Head;
    Framing _framing = Framing::None;
    ChunkPart _chunkPart = ChunkPart::Size;
    QByteArray _line;
    // The bytes of the heads read so far (those of interim answers).
    qsizetype _interimHeadBytes = 0;
    int _status = 0;
    QByteArray _reason;
    QList<QPair<QByteArray, QByteArray>> _headers;
    qint64 _statedLength = -1;
    qint64 _left = 0;
    qsizetype _trailerBytes = 0;
    QString _error;
};

}  // namespace network
