// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingYouTubeDelegate.h"
#include "sharing/YouTubeControl.h"
#include "support/ResumableUploadServer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace sharing;
using sharingtest::RecordingYouTubeDelegate;
using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::ResumableUploadServer;

namespace {

// Runs YouTubeControl against HTTP servers inside the test process and judges it from both ends:
// what the delegate was told, and what the server recorded. A test first sets chunk size, metadata
// or server trouble, then starts an upload or a category request, and then lets events run until
// the delegate has the outcome. The recorded chunk sizes, hash, status queries and faults are
// compared with the file on disk after that. Tests with one long scenario use the shared server,
// delegate and control. Tests that go through a table of upload cases build a new set for each
// case, so no counter or token carries over.
class YouTubeControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reads _categories when a request arrives, not when the handler is set, so a test can
        // change the reply between two requests.
        _service.server.handle(QStringLiteral("/categories"), [this](const HttpRequest& request) {
            _categoryTokens << QString::fromLatin1(request.header("Authorization"));
            return HttpResponse::json(_categories);
        });
        // In order: the category list, the upload address, and the pattern for the finished
        // video's link, in which %@ gives way to the video's id.
        _control = std::make_unique<YouTubeControl>(YouTubeControl::Endpoints{
            QUrl(_service.server.url(QStringLiteral("/categories"))), QUrl(_service.uploadUrl()),
            QStringLiteral("https://www.example.org/watch?v=%@")});
        _control->setDelegate(&_delegate);
        _control->setAccessToken(QStringLiteral("access-1"));
        // A retry waits only 10 ms, so tests that provoke failures stay well inside their time
        // limits.
        _control->setRetryDelayMs(10);
    }

    // A file of `size` random bytes.
    QString makeFile(qint64 size)
    {
        // Each call writes the same path and truncates what was there, so a path from an earlier
        // call then names the new content.
        QString path = _dir.filePath(QStringLiteral("movie.mp4"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        // The last round may take `left` below zero, which ends the loop. For 20,000,000 bytes, 19
        // full blocks leave 77,056 bytes for the twentieth.
        for (qint64 left = size; left > 0; left -= block.size()) {
            // New random bytes for each block make a swapped, repeated or misplaced chunk show up
            // in the hash. fillRange counts 32-bit words, hence the division by four; the block
            // size is a multiple of four, so no byte is left out.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), qMin<qint64>(left, block.size()));
        }
        return path;
    }
    // Gives lower-case hex, the form in which the server's receivedSha256() is compared with it.
    static QByteArray sha256Of(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result().toHex();
    }
    // A failure of 1 stands for "none reported yet". Zero cannot serve for that, because 0 and -1
    // are both real failure codes in the tests below.
    bool ended() const { return !_delegate.link.isEmpty() || _delegate.failure != 1; }

    QTemporaryDir _dir;
    ResumableUploadServer _service;
    QByteArray _categories;
    QStringList _categoryTokens;
    RecordingYouTubeDelegate _delegate;
    // Declared last and so destroyed first, while the delegate and the server it was pointed at
    // still exist.
    std::unique_ptr<YouTubeControl> _control;
};

// Each request leads to two delegate calls: first the outcome, then "error 2", which follows
// success and failure alike. The outcome is the list, "error 1" when no item is assignable, or
// "error 0" when the reply is not JSON.
TEST_F(YouTubeControlTest, CategoriesAreTheAssignableItemsOfTheList)
{
    struct Case {
        QByteArray reply;
        QStringList calls;
    };
    // In the first reply, item 18 drops out because it is not assignable, and item 22 has no
    // title, so its id is used as its name. That gives the names "Film & Animation,22" beside the
    // ids "1,22".
    const Case cases[] = {
        {R"({"items":[{"id":"1","snippet":{"title":"Film & Animation","assignable":true}},
                      {"id":"18","snippet":{"title":"Short Movies","assignable":false}},
                      {"id":"22","snippet":{"assignable":true}}]})",
         {"categories Film & Animation,22 / 1,22", "error 2"}},
        {R"({"items":[{"id":"18","snippet":{"title":"Short Movies","assignable":false}}]})", {"error 1", "error 2"}},
        {"<html>rate limited</html>", {"error 0", "error 2"}},
    };
    for (const Case& c : cases) {
        // Without this the calls of the previous case would already satisfy the wait for two.
        _delegate.calls.clear();
        _categories = c.reply;
        _control->getYouTubeCategories();
        QTRY_COMPARE_WITH_TIMEOUT(_delegate.calls.size(), 2, 5000);
        EXPECT_EQ(_delegate.calls, c.calls) << c.reply.constData();
    }
    // value(0) gives an empty string for an empty list, so a request that never came fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(_categoryTokens.value(0), QStringLiteral("Bearer access-1"));

    _delegate.calls.clear();
    // The server still sends the HTML page of the last case, yet the answer is "linking": this
    // check needs a reply, not a usable list.
    _control->isLinkYouTube();
    QTRY_COMPARE_WITH_TIMEOUT(_delegate.calls, QStringList{"linking"}, 5000);
    // With the server closed the next check cannot connect. The calls are not cleared in between,
    // so the error is the second entry.
    _service.server.close();
    _control->isLinkYouTube();
    QTRY_COMPARE_WITH_TIMEOUT(_delegate.calls.size(), 2, 5000);
    EXPECT_EQ(_delegate.calls.last(), QStringLiteral("error 4"));
}

// A category list without end is cut off at about the largest answer, not held to its end.
TEST_F(YouTubeControlTest, ACategoryListWithoutEndIsCutOff)
{
    constexpr qint64 kLargestReply = 4 << 20;
    // Takes the place of the handler from SetUp. Blanks are legal before a JSON value, so nothing
    // in the body itself gives a reason to stop reading; only its length does.
    _service.server.handle(QStringLiteral("/categories"), [](const HttpRequest&) {
        HttpResponse endless = HttpResponse::json(QByteArray(qsizetype{64} << 10, ' '));
        // Offers 64 MiB in blocks of 64 KiB, far more than the client should take.
        endless.repeatUpTo = 16 * kLargestReply;
        return endless;
    });
    _control->getYouTubeCategories();
    ASSERT_TRUE(testsupport::waitUntil([this] { return _delegate.calls.size() == 2; }, 10000));
    EXPECT_EQ(_delegate.calls, QStringList({"error 0", "error 2"}));
    // The bound is 16 MiB of the 64 MiB on offer. It is loose because the server counts what it
    // sent, and socket buffers can hold data that the client has not read.
    EXPECT_LT(_service.server.sent.value(QStringLiteral("/categories")), 4 * kLargestReply);
}

TEST_F(YouTubeControlTest, A20MegabyteFileArrivesWholeIn4MegabyteChunks)
{
    // A decimal size, so that it is no multiple of the chunk size: four chunks of 4,194,304 bytes
    // make 16,777,216 and leave 3,222,784 for the last. No chunk size is set here, so this also
    // fixes the default.
    const QString path = makeFile(qint64{20} * 1000 * 1000);
    // An empty title is replaced by "My Video" in the metadata checked below.
    _control->setVideoTitle(QString());
    _control->setVideoDescription(QStringLiteral("A trip"));
    // The blanks around the words and the empty entry between two commas must be gone from the
    // tags sent.
    _control->setkeyWord(QStringLiteral(" sea, , boats ,sun"));
    _control->setCategory(QStringLiteral("22"));
    _control->setPrivate(true);
    _control->upLoadVideo(path);
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 30000);
    // Stops the test here on failure, since the checks that follow, such as progress.last(), need
    // a finished upload.
    ASSERT_EQ(_delegate.calls, QStringList{"success"});
    EXPECT_EQ(_delegate.link, QStringLiteral("https://www.example.org/watch?v=vid123"));
    EXPECT_EQ(_service.receivedSha256(), sha256Of(path));
    EXPECT_EQ(_service.chunkSizes, QList<qint64>({4194304, 4194304, 4194304, 4194304, 3222784}));
    EXPECT_TRUE(_service.faults.isEmpty()) << _service.faults.join(u'\n').toStdString();
    // Equal neighbours pass, so a percentage may be reported twice but must not go back.
    EXPECT_TRUE(std::is_sorted(_delegate.progress.begin(), _delegate.progress.end()));
    EXPECT_EQ(_delegate.progress.last(), 100);

    // The JSON that the server received with the upload, which shows how the setters above end up
    // in the request.
    const QJsonObject metadata = QJsonDocument::fromJson(_service.metadata).object();
    const QJsonObject snippet = metadata.value("snippet").toObject();
    EXPECT_EQ(snippet.value("title").toString(), QStringLiteral("My Video"));
    EXPECT_EQ(snippet.value("description").toString(), QStringLiteral("A trip"));
    EXPECT_EQ(snippet.value("tags").toArray(), QJsonArray({"sea", "boats", "sun"}));
    EXPECT_EQ(snippet.value("categoryId").toString(), QStringLiteral("22"));
    EXPECT_EQ(metadata.value("status").toObject().value("privacyStatus").toString(), QStringLiteral("private"));
}

// pauseUploadClicked is a toggle: the first call holds the upload, the second lets it go on. The
// file makes twelve chunks of 1 MiB, enough to leave work over when the pause comes.
TEST_F(YouTubeControlTest, PauseHoldsBetweenChunksAndResumeAsksTheSession)
{
    const QString path = makeFile(qint64{12} * 1024 * 1024);
    _control->setChunkSize(qint64{1024} * 1024);
    _control->upLoadVideo(path);
    // Pausing only makes sense once the session is open, and a recorded chunk proves that it is.
    QTRY_VERIFY_WITH_TIMEOUT(!_service.chunkSizes.isEmpty(), 10000);
    _control->pauseUploadClicked();
    // Read before events run again, so it is the count at the moment of the pause.
    const qsizetype chunksAtPause = _service.chunkSizes.size();
    QTest::qWait(1500);
    // The chunk on its way when Pause was pressed may still arrive (slowly on a busy machine);
    // no chunk follows it.
    EXPECT_LE(_service.chunkSizes.size(), chunksAtPause + 1);
    EXPECT_LT(_service.receivedSize, 12 * 1024 * 1024);
    // A paused upload has neither succeeded nor failed, so the delegate must have heard of no end.
    EXPECT_FALSE(ended());

    _control->pauseUploadClicked();
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 30000);
    EXPECT_EQ(_delegate.calls, QStringList{"success"});
    // Exactly one question to the session, asked on resuming: the chunk under way at the pause may
    // or may not have arrived, and only the server knows where to go on.
    EXPECT_EQ(_service.statusQueries, 1);
    EXPECT_EQ(_service.receivedSha256(), sha256Of(path));
    EXPECT_TRUE(_service.faults.isEmpty()) << _service.faults.join(u'\n').toStdString();
}

TEST_F(YouTubeControlTest, StopReportsNothing)
{
    // 8 MiB in chunks of 256 KiB makes 32 chunks, so the stop comes with much of the file unsent.
    _control->setChunkSize(qint64{256} * 1024);
    _control->upLoadVideo(makeFile(qint64{8} * 1024 * 1024));
    QTRY_VERIFY_WITH_TIMEOUT(!_service.chunkSizes.isEmpty(), 10000);
    _control->stopUpload();
    // Taken after the stop. Any progress reported during the wait below would raise the count and
    // fail the test.
    const int reports = _delegate.progress.size();
    QTest::qWait(300);
    EXPECT_FALSE(ended());
    EXPECT_EQ(_delegate.progress.size(), reports);
    EXPECT_LT(_service.receivedSize, 8 * 1024 * 1024);
}

TEST_F(YouTubeControlTest, LostConnectionsAndServerErrorsResumeFromTheServersRange)
{
    const QString path = makeFile(qint64{3} * 1024 * 1024);
    _control->setChunkSize(qint64{1024} * 1024);
    // One chunk loses its connection and two are answered with 503, three setbacks for a file of
    // three chunks. The upload must outlast them all and report only the success.
    _service.dropChunks = 1;
    _service.failChunksWith503 = 2;
    _control->upLoadVideo(path);
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 30000);
    EXPECT_EQ(_delegate.calls, QStringList{"success"});
    // An equal hash shows that no byte was skipped or stored twice when sending went on from the
    // range the server gave.
    EXPECT_EQ(_service.receivedSha256(), sha256Of(path));
    EXPECT_GE(_service.statusQueries, 1);
}

TEST_F(YouTubeControlTest, FailuresEndTheUpload)
{
    struct Case {
        const char* name;
        int code;
    };
    // The first element names its type so that the braces form a list of Case; the others follow
    // from it. A refused token and a failing server are reported by their HTTP status, an
    // unreadable file by -1.
    for (const Case& c : {Case{"token refused", 401}, {"server keeps failing", 503}, {"file gone", -1}}) {
        SCOPED_TRACE(c.name);
        ResumableUploadServer service;
        // These runs ask for no categories, so that address stays empty, and the bare %@ makes the
        // link the video's id alone.
        YouTubeControl control({QUrl(), QUrl(service.uploadUrl()), QStringLiteral("%@")});
        RecordingYouTubeDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("access-1"));
        control.setRetryDelayMs(5);
        QString path = makeFile(qint64{1024} * 1024);
        const QString name = QLatin1String(c.name);
        if (name == QLatin1String("token refused"))
            service.refuseToken = true;
        else if (name == QLatin1String("server keeps failing"))
            service.failChunksWith503 = 100;
        else
            QFile::remove(path);
        control.upLoadVideo(path);
        // Waits for the failure only, as an upload that succeeds here is an error and should run
        // into the time limit.
        QTRY_VERIFY_WITH_TIMEOUT(delegate.failure != 1, 10000);
        EXPECT_EQ(delegate.failure, c.code);
        // One report in all: retries on the way must not reach the delegate.
        EXPECT_EQ(delegate.calls.size(), 1);
        // A bounded number of tries.
        EXPECT_GE(service.failChunksWith503, name == QLatin1String("server keeps failing") ? 90 : 0);
    }
}

// The server's answer to the opening request names the address for the chunks. Each case puts a
// foreign or unusable address there, and the upload has to end before any video data is sent.
TEST_F(YouTubeControlTest, ASessionAddressThatIsNotTheUploadsOwnIsRefusedAndWritesNoFile)
{
    // A running server, so that a request sent there by mistake is recorded instead of just
    // failing to connect.
    testsupport::LoopbackHttpServer elsewhere;
    // One file exists and one does not, because Qt's network access can write local files for a
    // PUT to a file address. Both overwriting and creating must be ruled out.
    const QString notes = _dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::writeFile(notes, "my notes"));
    const QString missing = _dir.filePath(QStringLiteral("missing.txt"));
    const QString port = QString::number(_service.server.port());
    struct Case {
        const char* name;
        QString location;
    };
    const Case cases[] = {
        {"a file to overwrite", QUrl::fromLocalFile(notes).toString()},
        {"a file to make", QUrl::fromLocalFile(missing).toString()},
        {"another port", elsewhere.url(QStringLiteral("/session"))},
        {"another scheme", QStringLiteral("https://127.0.0.1:%1/session").arg(port)},
        {"another host name", QStringLiteral("http://localhost:%1/session").arg(port)},
        {"ftp", QStringLiteral("ftp://127.0.0.1:%1/session").arg(port)},
        {"a script", QStringLiteral("javascript:alert(1)")},
        {"relative", QStringLiteral("/session")},
    };
    // Made once for all cases; a refused upload leaves the file as it was.
    const QString path = makeFile(qint64{300} * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResumableUploadServer service;
        service.sessionLocation = c.location.toUtf8();
        YouTubeControl control({QUrl(), QUrl(service.uploadUrl()), QStringLiteral("%@")});
        RecordingYouTubeDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("access-1"));
        control.setRetryDelayMs(5);
        control.upLoadVideo(path);
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.failure != 1; }, 10000));
        // Gives a stray request that is already under way time to reach a server before the
        // checks.
        QTest::qWait(50);
        EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("failed %1").arg(ResumableUpload::kAddressRefused)});
        EXPECT_TRUE(service.chunkSizes.isEmpty());
        EXPECT_TRUE(elsewhere.requests.isEmpty());
        EXPECT_EQ(testsupport::readFile(notes), "my notes");
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

TEST_F(YouTubeControlTest, NoRequestWithTheTokenFollowsARedirectToAnotherOrigin)
{
    testsupport::LoopbackHttpServer elsewhere;
    const auto away = [&elsewhere](const HttpRequest& request) {
        // Status 307 keeps the method and the body, so a client that followed it would send the
        // same request, data included, to the other server.
        return HttpResponse::redirect(elsewhere.url(request.path), 307);
    };
    struct Case {
        const char* name;
        // Which request is redirected.
        std::function<bool(const HttpRequest&)> redirected;
        // One 503 makes the client ask what the session holds. Without it the third case would
        // have no such question to redirect.
        int failChunksWith503 = 0;
    };
    // Both chunks and questions are PUT requests. A question has a star in Content-Range where a
    // chunk has its byte range, and that tells them apart.
    const Case cases[] = {
        {"the session's opening", [](const HttpRequest& r) { return r.method == "POST"; }},
        {"a chunk", [](const HttpRequest& r) { return r.method == "PUT" && !r.header("Content-Range").contains('*'); }},
        {"the question what the session holds",
         [](const HttpRequest& r) { return r.header("Content-Range").contains('*'); }, 1},
    };
    // With chunks of 256 KiB this gives three: 256, 256 and 88 KiB.
    const QString path = makeFile(qint64{600} * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResumableUploadServer service;
        service.failChunksWith503 = c.failChunksWith503;
        service.intercept = [&](const HttpRequest& request) -> std::optional<HttpResponse> {
            if (c.redirected(request))
                return away(request);
            // No value lets the server answer in its usual way.
            return std::nullopt;
        };
        YouTubeControl control({QUrl(), QUrl(service.uploadUrl()), QStringLiteral("%@")});
        RecordingYouTubeDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("access-1"));
        control.setChunkSize(qint64{256} * 1024);
        control.setRetryDelayMs(5);
        control.upLoadVideo(path);
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.failure != 1; }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("failed %1").arg(ResumableUpload::kAddressRefused)});
        EXPECT_TRUE(elsewhere.requests.isEmpty());
    }

    // The category list, asked for with the token.
    _service.server.handle(QStringLiteral("/categories"), [&](const HttpRequest& request) {
        return HttpResponse::redirect(elsewhere.url(request.path), 302);
    });
    // A redirect elsewhere counts as no link, with the same "error 4" as a server that cannot be
    // reached.
    _control->isLinkYouTube();
    ASSERT_TRUE(testsupport::waitUntil([this] { return !_delegate.calls.isEmpty(); }));
    EXPECT_EQ(_delegate.calls, QStringList{"error 4"});
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}

TEST_F(YouTubeControlTest, ARefusedTokenIsRenewedOnceAndTheUploadGoesOnFromTheSessionsRange)
{
    // Four chunks of 512 KiB. The first goes out with access-1, the second is refused, and after
    // the renewal the rest go out with access-2.
    const QString path = makeFile(qint64{2} * 1024 * 1024);
    _control->setChunkSize(qint64{512} * 1024);
    // After the first chunk the service takes only the renewed token.
    _service.intercept = [this](const HttpRequest&) -> std::optional<HttpResponse> {
        // Runs for every request, so the change of token takes effect with the first request after
        // a chunk was recorded.
        if (!_service.chunkSizes.isEmpty())
            _service.token = "access-2";
        return std::nullopt;
    };
    // Answers before renew returns, so the control has to accept the new token while its own call
    // is still running.
    _delegate.renew = [](const std::function<void(const QString&, bool)>& done) {
        done(QStringLiteral("access-2"), false);
    };
    _control->upLoadVideo(path);
    ASSERT_TRUE(testsupport::waitUntil([this] { return ended(); }, 30000));
    EXPECT_EQ(_delegate.calls, QStringList{"success"});
    EXPECT_EQ(_delegate.renewals, 1);
    EXPECT_EQ(_service.receivedSha256(), sha256Of(path));
    EXPECT_EQ(_service.chunkSizes.size(), 4);  // no chunk sent twice
    // After the renewal the session is asked for its range, so sending goes on from what the
    // server holds and not from a guess.
    EXPECT_GE(_service.statusQueries, 1);
    EXPECT_TRUE(_service.faults.isEmpty()) << _service.faults.join(u'\n').toStdString();
}

TEST_F(YouTubeControlTest, ARenewalThatFailsEndsTheUpload)
{
    struct Case {
        const char* name;
        // The renewal's answer: a token, and whether the sign-in was refused.
        QString token;
        bool refused;
        int failure;
    };
    // A refused sign-in counts as 401. No token without a refusal gives 0, as there is no HTTP
    // status to report. The third token is valid in form but not the one the server takes, and it
    // must not lead to a second renewal.
    const Case cases[] = {
        {"the sign-in is refused", {}, true, 401},
        {"the token server cannot be reached", {}, false, 0},
        {"the new token is refused too", QStringLiteral("access-3"), false, 401},
    };
    const QString path = makeFile(qint64{1024} * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResumableUploadServer service;
        // The server takes only access-2 from the start, so the opening request is already refused
        // and no chunk can follow.
        service.token = "access-2";
        YouTubeControl control({QUrl(), QUrl(service.uploadUrl()), QStringLiteral("%@")});
        RecordingYouTubeDelegate delegate;
        delegate.renew = [&c](const std::function<void(const QString&, bool)>& done) { done(c.token, c.refused); };
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("access-1"));
        control.setRetryDelayMs(5);
        control.upLoadVideo(path);
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.failure != 1; }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("failed %1").arg(c.failure)});
        EXPECT_EQ(delegate.renewals, 1);
        EXPECT_TRUE(service.chunkSizes.isEmpty());
    }
}

// The next offset is the end of the range plus one. For 9223372036854775807, the largest qint64,
// that sum would overflow; one less gives an offset far beyond the 1000-byte file; the third
// number does not fit 64 bits, and the last is negative. Each must end the upload with the 308 it
// came in.
TEST_F(YouTubeControlTest, ARangeNearTheLargestNumberIsRefused)
{
    for (const QByteArray& range :
         {QByteArray("bytes=0-9223372036854775807"), QByteArray("bytes=0-9223372036854775806"),
          QByteArray("bytes=0-99999999999999999999"), QByteArray("bytes=0--5")}) {
        SCOPED_TRACE(range.constData());
        ResumableUploadServer service;
        service.intercept = [&range](const HttpRequest& request) -> std::optional<HttpResponse> {
            // Only PUT requests get the bad range; the POST that opens the session is answered as
            // usual, or the test would never get to the range.
            if (request.method != "PUT")
                return std::nullopt;
            HttpResponse answer;
            answer.status = 308;
            answer.headers.append(qMakePair(QByteArray("Range"), range));
            return answer;
        };
        YouTubeControl control({QUrl(), QUrl(service.uploadUrl()), QStringLiteral("%@")});
        RecordingYouTubeDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("access-1"));
        control.upLoadVideo(makeFile(1000));
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.failure != 1; }, 10000));
        EXPECT_EQ(delegate.calls, QStringList{"failed 308"});
    }
}

// Two of three bytes give 66, not 67, so 100 appears only when everything is sent. A total of zero
// has no percentage and gives nullopt instead of a division by zero.
TEST(YouTubeControl, ProgressIsTheTruncatedPercentOfTheBytesSent)
{
    const struct {
        qint64 sent;
        qint64 total;
        std::optional<int> percent;
    } cases[] = {{0, 0, std::nullopt}, {50, 200, 25}, {1, 3, 33}, {2, 3, 66}, {200, 200, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(YouTubeControl::uploadPercent(c.sent, c.total), c.percent) << c.sent << " of " << c.total;
}

// Words are trimmed and empty ones dropped, so " a , b,,c " gives three words and a lone blank
// gives none.
TEST(YouTubeControl, KeywordsAreSplitAtCommas)
{
    EXPECT_EQ(YouTubeControl::keywordsWithString(QStringLiteral(" a , b,,c ")), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(YouTubeControl::keywordsWithString(QStringLiteral(" ")).isEmpty());
}

}  // namespace
