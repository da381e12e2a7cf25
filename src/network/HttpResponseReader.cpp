// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/HttpResponseReader.h"

namespace network {

namespace {

// A whole number written in `base` (10 or 16) with nothing else, not past qint64's largest; -1
// when it is not one.
qint64 numberOf(QByteArrayView text, int base)
{
    // Checked by hand because toLongLong also takes signs, surrounding spaces and, in base 16, an
    // "0x" prefix. Empty text passes the loop and fails in the conversion.
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!digit && !letter)
            return -1;
    }
    bool ok = false;
    const qint64 number = text.toByteArray().toLongLong(&ok, base);
    return ok ? number : -1;
}

}  // namespace

// Joins every field of that name, in order: two Content-Length fields of 5 give "5, 5". An absent
// field gives an empty value.
QByteArray HttpResponseReader::header(QByteArrayView name) const
{
    QByteArray value;
    for (const auto& [field, fieldValue] : _headers) {
        if (field.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!value.isEmpty())
            value += ", ";
        value += fieldValue;
    }
    return value;
}

// Hands the bytes to the step that fits the state; each step returns how many it used, or -1 after
// a failure. One call can thus go from the head into the body, and bytes after the end are
// ignored.
void HttpResponseReader::read(QByteArrayView bytes, QByteArray& body)
{
    while (!bytes.isEmpty() && (_state == State::Head || _state == State::Body)) {
        qsizetype used = 0;
        if (_state == State::Head) {
            used = readHead(bytes);
        } else if (_framing == Framing::Chunked) {
            used = readChunked(bytes, body);
        } else {
            // With a stated length no more than _left is taken; a body that ends with the
            // connection takes everything.
            used = _framing == Framing::Length ? qMin<qint64>(bytes.size(), _left) : bytes.size();
            body.append(bytes.first(used));
            _left -= used;
            if (_framing == Framing::Length && _left == 0)
                _state = State::Done;
        }
        if (used < 0)
            return;
        bytes = bytes.sliced(used);
    }
}

// A close completes a body framed by it, and cuts short any other answer still under way. After
// Done or Failed it changes nothing.
void HttpResponseReader::closed()
{
    if (_state == State::Body && _framing == Framing::Close)
        _state = State::Done;
    else if (_state == State::Head || _state == State::Body)
        fail(QStringLiteral("the connection closed before the end of the answer"));
}

qsizetype HttpResponseReader::readHead(QByteArrayView bytes)
{
    // The heads of interim answers count too, so that a server cannot send them without end.
    // One byte past the room left tells that a head without end is too long.
    const qsizetype before = _line.size();
    const qsizetype room = kLargestHead - _interimHeadBytes;
    const qsizetype taken = qMin(bytes.size(), room + 1 - before);
    _line.append(bytes.first(taken));
    // The end mark may have begun in earlier bytes. "\n\r\n" is three long, so two steps back are
    // enough: with "\n\r" stored, a lone "\n" completes it.
    const qsizetype from = qMax<qsizetype>(0, before - 2);
    const qsizetype bare = _line.indexOf("\n\n", from);
    const qsizetype crlf = _line.indexOf("\n\r\n", from);
    qsizetype end = -1;
    if (bare >= 0 && (crlf < 0 || bare < crlf))
        end = bare + 2;
    else if (crlf >= 0)
        end = crlf + 3;
    if ((end < 0 ? _line.size() : end) > room) {
        fail(QStringLiteral("the answer's head is longer than %1 bytes").arg(kLargestHead));
        return -1;
    }
    if (end < 0)
        return taken;
    const QByteArray head = _line.first(end);
    _line.clear();
    _interimHeadBytes += end;
    // Counts this call's bytes alone: with 30 stored and the head ending at 50, 20 are used and
    // the rest goes to the next step.
    return parseHead(head) ? end - before : -1;
}

bool HttpResponseReader::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    if (!parseStatusLine(lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0)))
        return false;
    // Fields of an interim answer must not mix with those of the final one.
    _headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        // Refuses a line without a colon or with an empty name, and also a continuation line,
        // whose leading blank would land in the name.
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            fail(QStringLiteral("the answer has a malformed header field"));
            return false;
        }
        _headers.append({name, line.mid(colon + 1).trimmed()});
    }
    // For 100 or 103 the state stays Head, so read() takes the next bytes as a new head.
    if (_status >= 100 && _status < 200) {
        if (_status == 101) {
            fail(QStringLiteral("the server switched protocols unasked"));
            return false;
        }
        return true;  // an interim answer: the real one follows
    }
    return chooseFraming();
}

bool HttpResponseReader::parseStatusLine(const QByteArray& line)
{
    // "HTTP/1.1 200 OK": the version, a space, three digits, then a space and the reason.
    const bool wellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") && line[8] == ' '
                            && numberOf(QByteArrayView(line).sliced(9, 3), 10) >= 0
                            && (line.size() == 12 || line[12] == ' ');
    if (!wellFormed) {
        fail(QStringLiteral("the answer does not start with an HTTP/1 status line"));
        return false;
    }
    _status = line.mid(9, 3).toInt();
    // A line of just 12 characters, without a reason, gives an empty one here.
    _reason = line.mid(13);
    return true;
}

// -1 means no length is stated, -2 that it is malformed or contradictory. "5, 5" gives 5, while
// "5, 6" gives -2.
qint64 HttpResponseReader::lengthStated() const
{
    const QByteArray stated = header("Content-Length");
    if (stated.isEmpty())
        return -1;
    const QList<QByteArray> lengths = stated.split(',');
    const qint64 length = numberOf(lengths.first().trimmed(), 10);
    for (const QByteArray& another : lengths) {
        if (length < 0 || another.trimmed() != lengths.first().trimmed())
            return -2;
    }
    return length;
}

bool HttpResponseReader::chooseFraming()
{
    const QByteArray coding = header("Transfer-Encoding");
    // Chunks take the place of a stated length.
    const qint64 length = coding.isEmpty() ? lengthStated() : -1;
    if (length == -2) {
        fail(QStringLiteral("the answer states no single length"));
        return false;
    }
    _statedLength = _left = length;
    _state = State::Body;
    // These answers have no body whatever their fields say. For HEAD the stated length is kept,
    // but nothing is waited for.
    if (_headRequest || _status == 204 || _status == 304 || length == 0) {
        _framing = Framing::None;
        _state = State::Done;
    } else if (!coding.isEmpty()) {
        // The last coding decides: "gzip, chunked" is read in chunks, "gzip" alone runs until the
        // connection closes. Nothing is unpacked here, so the body comes out still in gzip.
        _framing = coding.split(',').last().trimmed().toLower() == "chunked" ? Framing::Chunked : Framing::Close;
    } else {
        _framing = length > 0 ? Framing::Length : Framing::Close;
    }
    return true;
}

// Takes one piece per call, and read() repeats it. "5\r\nhello\r\n0\r\n\r\n" goes through Size
// (5), Data, DataEnd, Size (0) and Trailer, whose empty line ends the answer.
qsizetype HttpResponseReader::readChunked(QByteArrayView bytes, QByteArray& body)
{
    if (_chunkPart == ChunkPart::Data) {
        const qsizetype used = qMin<qint64>(bytes.size(), _left);
        body.append(bytes.first(used));
        _left -= used;
        if (_left == 0)
            _chunkPart = ChunkPart::DataEnd;
        return used;
    }
    bool ended = false;
    const qsizetype used = readLine(bytes, kLongestLine, ended);
    if (used < 0 || !ended)
        return used;
    return chunkLineRead() ? used : -1;
}

// Collects a line in _line over as many calls as it takes and sets `ended` once its line feed is
// found. The returned count includes the line feed, though _line does not.
qsizetype HttpResponseReader::readLine(QByteArrayView bytes, qsizetype longest, bool& ended)
{
    const qsizetype end = bytes.indexOf('\n');
    ended = end >= 0;
    const qsizetype used = ended ? end + 1 : bytes.size();
    _line.append(bytes.first(ended ? end : used));
    if (ended && _line.endsWith('\r'))
        _line.chop(1);
    // A carriage return last may be the start of the line's end.
    if (_line.size() - (!ended && _line.endsWith('\r') ? 1 : 0) > longest) {
        fail(QStringLiteral("a line of the answer's chunks is longer than %1 bytes").arg(longest));
        return -1;
    }
    return used;
}

// A whole line of the chunked body: a chunk's size, the end of its data, or a trailer field.
bool HttpResponseReader::chunkLineRead()
{
    // Empties _line at once, so the next line starts clean whichever case returns.
    const QByteArray line = std::exchange(_line, {});
    switch (_chunkPart) {
    case ChunkPart::Size: {
        const qsizetype extensions = line.indexOf(';');
        // An extension after the semicolon is dropped: "1a;x=1" leaves "1a", a chunk of 26 bytes.
        const QByteArray size = (extensions < 0 ? line : line.left(extensions)).trimmed();
        _left = numberOf(size, 16);
        if (_left < 0) {
            fail(QStringLiteral("the answer has a malformed chunk size"));
            return false;
        }
        _chunkPart = _left == 0 ? ChunkPart::Trailer : ChunkPart::Data;
        return true;
    }
    case ChunkPart::DataEnd:
        if (!line.isEmpty()) {
            fail(QStringLiteral("a chunk of the answer is longer than it said"));
            return false;
        }
        _chunkPart = ChunkPart::Size;
        return true;
    case ChunkPart::Trailer:
        // Trailer fields are dropped, but their total is bounded: the limit of readLine holds for
        // a single line and would let short ones go on without end.
        _trailerBytes += line.size();
        if (line.isEmpty())
            _state = State::Done;
        else if (_trailerBytes > kLargestHead)
            fail(QStringLiteral("the answer's trailers are longer than %1 bytes").arg(kLargestHead));
        return _state != State::Failed;
    case ChunkPart::Data: break;
    }
    return false;
}

// Failed is final for read() and closed(), which act in the Head and Body states alone.
void HttpResponseReader::fail(const QString& why)
{
    _state = State::Failed;
    _error = why;
}

}  // namespace network
