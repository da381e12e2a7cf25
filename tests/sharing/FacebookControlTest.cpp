// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingFacebookDelegate.h"
#include "sharing/FacebookControl.h"
#include "support/FacebookUploadServer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

using namespace sharing;
using sharingtest::RecordingFacebookDelegate;
using testsupport::FacebookUploadServer;

namespace {

class FacebookControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _control = std::make_unique<FacebookControl>(FacebookControl::Endpoints{QUrl(_service.uploadUrl())});
        _control->setDelegate(&_delegate);
        _control->setAccessToken(QStringLiteral("fb-access-1"));
        _control->setTitle(QStringLiteral("Summer & sea"));
        _control->setDescription(QStringLiteral("Boats, sun + a dog = 100%"));
    }

    // Fills the file with random bytes, so that a range sent twice or out of place shows up in the
    // comparison, and keeps them in _bytes. Each call replaces both the same movie.mp4 and _bytes,
    // so a test compares with the latest file only.
    QString makeFile(qint64 size)
    {
        _bytes.resize(size);
        for (qint64 i = 0; i < size; ++i)
            _bytes[i] = char(QRandomGenerator::global()->generate());
        QString path = _dir.filePath(QStringLiteral("movie.mp4"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(_bytes);
        return path;
    }
    // Waits for the end of the upload, then a little more for anything that should not come.
    void waitForTheEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!_delegate.calls.isEmpty(), 10000);
        QTest::qWait(100);
    }
    // Runs the callback as the uploader's thread would.
    void callBack(int32_t kind, int32_t status, double done = 0, double total = 0)
    {
        CallBackArgs args{kind, status, done, total};
        // Joining at once keeps args alive for the whole callback. The main thread runs no events
        // meanwhile, so the delegate hears of the report only when the test next runs the event
        // loop.
        std::thread([&] { FacebookControl::uploadCallBack(_control.get(), &args); }).join();
    }

    QTemporaryDir _dir;
    QByteArray _bytes;
    FacebookUploadServer _service;
    RecordingFacebookDelegate _delegate;
    // Declared last and so destroyed first, while the delegate and the service it was given still
    // exist.
    std::unique_ptr<FacebookControl> _control;
};

TEST_F(FacebookControlTest, TheBytesArriveUnchangedInTheRangesTheServerAsksFor)
{
    // 307207 bytes in ranges of 64 KiB make four full transfers and a fifth of 45063 bytes. The
    // odd 7 bytes keep the end off any round size.
    _control->upLoadVideo(makeFile(qint64{300} * 1024 + 7));
    waitForTheEnd();
    EXPECT_EQ(_delegate.calls, QStringList{"success"});
    EXPECT_EQ(_control->resourceID(), QStringLiteral("fbvid123"));
    EXPECT_TRUE(_service.received == _bytes);
    EXPECT_EQ(_service.phases,
              QStringList({"start", "transfer", "transfer", "transfer", "transfer", "transfer", "finish"}));
    EXPECT_EQ(_service.title, QStringLiteral("Summer & sea"));
    EXPECT_EQ(_service.description, QStringLiteral("Boats, sun + a dog = 100%"));
    EXPECT_TRUE(_service.faults.isEmpty()) << _service.faults.join(u'\n').toStdString();
    ASSERT_FALSE(_delegate.progress.isEmpty());
    // Progress may repeat a value but must not go back, and it ends at 100.
    EXPECT_TRUE(std::is_sorted(_delegate.progress.begin(), _delegate.progress.end()));
    EXPECT_EQ(_delegate.progress.last(), 100);
    EXPECT_FALSE(_delegate.offMainThread);
}

TEST_F(FacebookControlTest, ARefusedTokenEndsTheUploadAsExpired)
{
    // 200 KiB would need four transfers. Stopping at the second shows that a refused token is not
    // tried again as a server error is.
    _service.refuseTokenAtTransfer = 2;
    _control->upLoadVideo(makeFile(qint64{200} * 1024));
    waitForTheEnd();
    EXPECT_EQ(_delegate.calls, QStringList{"expired"});
    EXPECT_EQ(_service.phases.count(QStringLiteral("transfer")), 2);

    // waitForTheEnd() returns as soon as there is a call, so the earlier one must go first.
    _delegate.calls.clear();
    _control->setAccessToken(QStringLiteral("someone else's"));
    _control->upLoadVideo(makeFile(10));
    waitForTheEnd();
    EXPECT_EQ(_delegate.calls, QStringList{"expired"});
}

TEST_F(FacebookControlTest, NothingIsReportedAfterStopUpload)
{
    // The server's answer to the finish comes after the stop.
    _service.beforeFinish = [this] { _control->stopUpload(); };
    _control->upLoadVideo(makeFile(qint64{100} * 1024));
    QTRY_VERIFY_WITH_TIMEOUT(_service.phases.contains(QStringLiteral("finish")), 10000);
    // Counted once the server has seen the finish, so a report that comes during the wait below
    // would change the number.
    const qsizetype reports = _delegate.progress.size();
    QTest::qWait(300);
    EXPECT_TRUE(_delegate.calls.isEmpty());
    EXPECT_EQ(_delegate.progress.size(), reports);
    EXPECT_TRUE(_control->stopSendUploadProcess());

    // A report already on its way to the main thread is dropped too, and a later upload
    // reports again.
    _service.beforeFinish = nullptr;
    // The service gathers the bytes it receives, so those of the stopped upload are cleared before
    // the next one.
    _service.received.clear();
    _control->upLoadVideo(makeFile(10));
    waitForTheEnd();
    EXPECT_EQ(_delegate.calls, QStringList{"success"});
    _delegate.calls.clear();
    // The finished report is made on another thread and the stop follows before the event loop
    // runs. The report is therefore still waiting when the upload is stopped, and the wait below
    // would deliver it if it were not dropped.
    callBack(UploadReportKind, UploadFinished);
    _control->stopUpload();
    QTest::qWait(100);
    EXPECT_TRUE(_delegate.calls.isEmpty());
}

TEST_F(FacebookControlTest, BadAnswersAndFilesFailOnce)
{
    struct Case {
        const char* name;
        std::function<void(FacebookUploadServer&)> set;
        // Empty means a generated file of 150 KiB, which takes three transfers.
        QString path;
    };
    // This file is never created, so the upload has nothing to open.
    const QString missing = _dir.filePath(QStringLiteral("gone.mp4"));
    const Case cases[] = {
        {"server error", [](FacebookUploadServer& s) { s.failTransfersWith = 500; }, {}},
        {"offset backwards",
         [](FacebookUploadServer& s) {
             // An offset of 65536 is left as it is, but 131072 becomes 31072, which lies in bytes
             // already sent.
             s.nextRange = [](qint64 a, qint64 b) { return qMakePair(a > 100000 ? a - 100000 : a, b); };
         },
         {}},
        {"negative offset",
         [](FacebookUploadServer& s) { s.nextRange = [](qint64 a, qint64 b) { return qMakePair(a - 100000, b); }; },
         {}},
        {"same offset again",
         [](FacebookUploadServer& s) { s.nextRange = [](qint64, qint64 b) { return qMakePair(qint64(0), b); }; },
         {}},
        {"past the file",
         [](FacebookUploadServer& s) { s.nextRange = [](qint64 a, qint64 b) { return qMakePair(a, b + 1000000); }; },
         {}},
        {"empty range inside",
         [](FacebookUploadServer& s) { s.nextRange = [](qint64 a, qint64) { return qMakePair(a, a); }; },
         {}},
        {"no video id", [](FacebookUploadServer& s) { s.videoId.clear(); }, {}},
        {"not published", [](FacebookUploadServer& s) { s.publish = false; }, {}},
        {"file removed", [](FacebookUploadServer&) {}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookUploadServer service;
        c.set(service);
        FacebookControl control(FacebookControl::Endpoints{QUrl(service.uploadUrl())});
        RecordingFacebookDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("fb-access-1"));
        // A short delay, so that the cases in which requests are repeated end quickly.
        control.setRetryDelayMs(5);
        control.upLoadVideo(c.path.isEmpty() ? makeFile(qint64{150} * 1024) : c.path);
        QTRY_VERIFY_WITH_TIMEOUT(!delegate.calls.isEmpty(), 10000);
        QTest::qWait(100);
        // The list must hold exactly one call: a second report of the same failure would show here
        // after the extra wait.
        EXPECT_EQ(delegate.calls, QStringList{"failed"});
        // Bounds the repeats: after the start at most four more requests may follow, so a server
        // that keeps giving the same bad answer cannot hold the upload in a loop.
        EXPECT_LE(service.phases.size(), 5);
    }
}

TEST_F(FacebookControlTest, LostConnectionsAndServerErrorsAreSentAgainFromTheServersRange)
{
    struct Case {
        const char* name;
        std::function<void(FacebookUploadServer&)> set;
        // Added to the two transfers that the file needs in any case.
        int transfersAfterTheFirst;
    };
    const Case cases[] = {
        {"two 503s", [](FacebookUploadServer& s) { s.failNextTransfers = 2; }, 2},
        {"a 503 naming the range",
         [](FacebookUploadServer& s) {
             // One failure, yet two more transfers are expected, four in all, when the error
             // itself names a range.
             s.failNextTransfers = 1;
             s.namesRangeInErrors = true;
         },
         2},
        {"a lost connection", [](FacebookUploadServer& s) { s.dropNextTransfers = 1; }, 1},
    };
    // Made once for all the cases, which only read it.
    const QString path = makeFile(qint64{100} * 1024);
    const QByteArray bytes = _bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookUploadServer service;
        c.set(service);
        FacebookControl control(FacebookControl::Endpoints{QUrl(service.uploadUrl())});
        RecordingFacebookDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("fb-access-1"));
        control.setRetryDelayMs(5);
        control.upLoadVideo(path);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate.calls.isEmpty(); }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(delegate.calls, QStringList{"success"});
        // Equal bytes mean that repeating a range neither left a gap nor stored a part twice.
        EXPECT_TRUE(service.received == bytes);
        EXPECT_TRUE(service.faults.isEmpty()) << service.faults.join(u'\n').toStdString();
        // 100 KiB in 64 KiB ranges: two transfers, and those sent again.
        EXPECT_EQ(service.phases.count(QStringLiteral("transfer")), 2 + c.transfersAfterTheFirst);
    }
}

TEST_F(FacebookControlTest, OffsetsTooLargeForANumberAreRefused)
{
    // Numbers that do not fit a 64-bit offset or are not whole: 9.3e18 is just above the largest,
    // about 9.22e18, the text has twenty digits, and 65536.5 has a fraction. In the second answer
    // only the end is too large, so both offsets have to be checked.
    for (const char* answer :
         {R"({"start_offset":1e300,"end_offset":1e300})", R"({"start_offset":65536,"end_offset":1e300})",
          R"({"start_offset":-1e300,"end_offset":0})", R"({"start_offset":9.3e18,"end_offset":9.3e18})",
          R"({"start_offset":"99999999999999999999","end_offset":"99999999999999999999"})",
          R"({"start_offset":65536.5,"end_offset":70000})"}) {
        SCOPED_TRACE(answer);
        FacebookUploadServer service;
        service.transferAnswer = answer;
        FacebookControl control(FacebookControl::Endpoints{QUrl(service.uploadUrl())});
        RecordingFacebookDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("fb-access-1"));
        control.upLoadVideo(makeFile(qint64{100} * 1024));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate.calls.isEmpty(); }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(delegate.calls, QStringList{"failed"});
        // The upload ends at the first such answer, with no further transfer and no finish.
        EXPECT_EQ(service.phases, QStringList({"start", "transfer"}));
    }
}

TEST_F(FacebookControlTest, AnAddressThatIsNotSafeGetsNoToken)
{
    // A plain http address on a named host, used instead of the fixture's service.
    FacebookControl control(FacebookControl::Endpoints{QUrl(QStringLiteral("http://example.org/videos"))});
    control.setDelegate(&_delegate);
    control.setAccessToken(QStringLiteral("fb-access-1"));
    control.upLoadVideo(makeFile(10));
    waitForTheEnd();
    EXPECT_EQ(_delegate.calls, QStringList{"failed"});
}

TEST_F(FacebookControlTest, ProgressIsTheWholePercentOfTheTotal)
{
    // A total of zero has no percentage and gives -1 instead of a division by zero. Fractions are
    // cut off, so one third is 33.
    EXPECT_EQ(FacebookControl::percentOf(5, 0), -1);
    EXPECT_EQ(FacebookControl::percentOf(50, 200), 25);
    EXPECT_EQ(FacebookControl::percentOf(1, 3), 33);

    // Neither of these may reach the delegate: the first has no total, and the second is of
    // another kind, although its status says finished.
    callBack(UploadReportKind, UploadProgress, 5, 0);
    callBack(2, UploadFinished);
    // Reports that pile up before the main thread gets to them arrive as the latest one.
    callBack(UploadReportKind, UploadProgress, 1, 3);
    // 25 replaces the waiting 33, so it is the latest report that counts and not the highest.
    callBack(UploadReportKind, UploadProgress, 50, 200);
    QCoreApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(_delegate.progress, QList<int>{25});
    EXPECT_TRUE(_delegate.calls.isEmpty());
}

}  // namespace
