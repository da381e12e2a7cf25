// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/HttpResponseReader.h"

#include <gtest/gtest.h>

using network::HttpResponseReader;
using State = HttpResponseReader::State;

namespace {

// The cases for chunked answers add their chunks straight after this head. It ends with the blank
// line, so whatever follows is read as the first chunk size.
const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// A head of kLargestHead bytes: the status line (17), a field's name (3), its value, the end (4).
const QByteArray kHeadOfLargestSize =
    "HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpResponseReader::kLargestHead - 24, 'a') + "\r\n\r\n";

// One case: the bytes a server sends and what the reader must have made of them afterwards,
// however they were cut up.
struct Answer {
    const char* name;
    QByteArray bytes;
    // The connection closes after the bytes.
    bool closes;
    State state;
    // It stays 0 when reading fails before a head is complete, even if the status line was whole.
    // A complete head that is then refused, as with two lengths, keeps its status; endless interim
    // answers leave 100.
    int status;
    // What was handed out before a failure counts too: "short" when 10 bytes were stated and 5
    // came.
    QByteArray body;
};

// Reads `bytes` in pieces of `piece` bytes: the body handed out.
QByteArray readInPieces(HttpResponseReader& reader, const Answer& answer, qsizetype piece)
{
    QByteArray body;
    // The last piece is cut to what remains. An empty answer makes no read at all, so the reader
    // goes straight to closed().
    for (qsizetype at = 0; at < answer.bytes.size(); at += piece)
        reader.read(QByteArrayView(answer.bytes).sliced(at, qMin(piece, answer.bytes.size() - at)), body);
    if (answer.closes)
        reader.closed();
    return body;
}

}  // namespace

TEST(HttpResponseReader, AnswersAreReadAlikeWholeOrByteByByte)
{
    // The limits are met from both sides. A chunk size of kLongestLine characters passes and one
    // more fails. Position 20 is the first byte of the long value (17 + 3), so the insertion
    // lengthens the head by one and nothing else. An interim answer has 25 bytes, so repeating it
    // kLargestHead / 25 + 1 times goes past the limit although each is small: they count together.
    // 9223372036854775808 is 2^63, one more than a signed 64-bit number holds.
    const Answer answers[] = {
        {"a stated length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", false, State::Done, 200,
         "hello"},
        {"chunks with extensions and trailers",
         "HTTP/1.1 401 Unauthorized\r\nTransfer-Encoding: gzip, chunked\r\n\r\n5;x=y\r\nhello\r\n6\r\n world\r\n0\r\n"
         "Expires: never\r\n\r\n",
         false, State::Done, 401, "hello world"},
        {"a body to the close", "HTTP/1.0 407 Proxy Authentication Required\r\n\r\nuntil the end", true, State::Done,
         407, "until the end"},
        {"bare line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false, State::Done, 200, "ok"},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
         false, State::Done, 201, ""},
        {"no body after 204", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", false, State::Done, 204, ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true, State::Failed, 200, "short"},
        {"closed before an answer", "", true, State::Failed, 0, ""},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", false, State::Failed, 0, ""},
        {"a length of 2^60", "HTTP/1.1 200 OK\r\nContent-Length: 1152921504606846976\r\n\r\nab", false, State::Body,
         200, "ab"},
        {"a length past the largest number", "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n", false,
         State::Failed, 200, ""},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", false, State::Failed,
         200, ""},
        {"a field without a name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n", false, State::Failed, 200, ""},
        {"a bad chunk size", kChunkedHead + "zz\r\n", false, State::Failed, 200, ""},
        {"a chunk longer than it said", kChunkedHead + "2\r\nabc\r\n", false, State::Failed, 200, "ab"},
        {"a chunk size without end", kChunkedHead + QByteArray(HttpResponseReader::kLongestLine + 1, '1'), false,
         State::Failed, 200, ""},
        {"trailers without end", kChunkedHead + "0\r\n" + QByteArray(1000, 'x').append("\r\n").repeated(70), false,
         State::Failed, 200, ""},
        {"a head without end", "HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpResponseReader::kLargestHead, 'a'), false,
         State::Failed, 0, ""},
        {"a head of the largest size", kHeadOfLargestSize, false, State::Body, 200, ""},
        {"a head one byte too long", QByteArray(kHeadOfLargestSize).insert(20, 'a'), false, State::Failed, 0, ""},
        {"interim answers without end",
         QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(HttpResponseReader::kLargestHead / 25 + 1)
             + "HTTP/1.1 204 No Content\r\n\r\n",
         false, State::Failed, 100, ""},
        {"a chunk size of the longest line",
         kChunkedHead + QByteArray(HttpResponseReader::kLongestLine - 1, '0') + "5\r\nhello\r\n0\r\n\r\n", false,
         State::Done, 200, "hello"},
    };
    for (const Answer& answer : answers) {
        // One more than the size puts the whole answer into the first piece. For the empty answer
        // both values are 1, so it runs twice in the same way.
        for (const qsizetype piece : {answer.bytes.size() + 1, qsizetype{1}}) {
            SCOPED_TRACE(std::string(answer.name) + (piece == 1 ? ", byte by byte" : ", whole"));
            // A reader keeps its state from one read to the next, so each run needs a new one.
            HttpResponseReader reader;
            EXPECT_EQ(readInPieces(reader, answer, qMax<qsizetype>(piece, 1)), answer.body);
            EXPECT_EQ(reader.state(), answer.state) << reader.error().toStdString();
            EXPECT_EQ(reader.status(), answer.status);
            EXPECT_EQ(reader.error().isEmpty(), answer.state != State::Failed);
        }
    }
}

// A refusal's page is handed out as it is read, long before it ends, so that it can be counted.
TEST(HttpResponseReader, ThePageOfARefusalComesOutAsItIsRead)
{
    // Neither head states a length or chunks, so the body runs to the close of the connection and
    // the state is still Body after all 65536 bytes.
    for (const QByteArray& head :
         {QByteArray("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n"),
          QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n")}) {
        HttpResponseReader reader;
        QByteArray body;
        reader.read(head, body);
        for (int i = 1; i <= 16; ++i) {
            reader.read(QByteArray(4096, 'p'), body);
            // The check follows every piece: after the third, 12288 bytes must be out. A reader
            // that held the page back until its end would fail at the first.
            ASSERT_EQ(body.size(), i * 4096);
        }
        EXPECT_EQ(reader.state(), State::Body);
        // The 401 carries the field and the 407 does not. The name is asked for in lower case, so
        // this also needs a lookup that ignores case.
        EXPECT_EQ(reader.header("www-authenticate").isEmpty(), head.contains("407"));
    }
}

TEST(HttpResponseReader, HeadersKeepTheirOrderAndRepeatedOnesAreJoined)
{
    // The argument says that the request was HEAD.
    HttpResponseReader reader(true);
    QByteArray body;
    // The second "set" has blanks on both sides of its value, which must be gone in the joined "a,
    // b".
    reader.read("HTTP/1.1 200 OK\r\nSet: a\r\nContent-Length: 40\r\nset:  b \r\n\r\n", body);
    EXPECT_EQ(reader.state(), State::Done);  // the answer to HEAD has no body
    EXPECT_EQ(reader.header("SET"), QByteArray("a, b"));
    ASSERT_EQ(reader.headers().size(), 3);
    // The joining is done by header() alone: the list keeps both fields apart, each with its name
    // as the server spelled it.
    EXPECT_EQ(reader.headers()[2].first, QByteArray("set"));
    EXPECT_EQ(reader.reason(), QByteArray("OK"));
    // The length is kept as stated although no body follows it.
    EXPECT_EQ(reader.statedLength(), 40);
}
