// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/ReplyGuard.h"

#include "library/ResourceDownloader.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>

namespace sharing {

namespace {

// Aborts network replies that grow too large, move too slowly or take too long. A guard counts the
// bytes moved from the reply's progress signals, and two timers look at that count and at the
// total time; each breach ends in cut(). The callers then read the outcome through statusOf() and
// bodyOf().
Q_LOGGING_CATEGORY(lcReplyGuard, "editor.sharing.reply")

constexpr int kLongestSmallAnswerMs = 5 * 60 * 1000;

// Zero means no test value is set, and watch() then uses the caller's span and the request kind's
// limit.
std::atomic<int> testSpanMs{0};
std::atomic<int> testLongestMs{0};

}  // namespace

void ReplyGuard::watch(QNetworkReply* reply, Request request, qint64 largestBody, int spanMs)
{
    const int longestMs = request == Request::Small ? kLongestSmallAnswerMs : ResourceDownloader::kDefaultMaxTimeMs;
    const int testSpan = testSpanMs.load();
    const int testLongest = testLongestMs.load();
    // The reply is the guard's parent and deletes it, so no pointer is kept here.
    new ReplyGuard(reply, largestBody, {testSpan > 0 ? testSpan : spanMs, testLongest > 0 ? testLongest : longestMs});
}

int ReplyGuard::statusOf(QNetworkReply* reply)
{
    // An aborted reply may already hold a status from its headers, so the error is looked at
    // first: a 200 whose body was cut off must not count as success.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QByteArray ReplyGuard::bodyOf(QNetworkReply* reply, qint64 largest)
{
    return reply->isOpen() ? reply->read(largest) : QByteArray();
}

void ReplyGuard::setTimesForTests(int spanMs, int longestMs)
{
    testSpanMs = spanMs;
    testLongestMs = longestMs;
}

ReplyGuard::ReplyGuard(QNetworkReply* reply, qint64 largestBody, Times times)
    : QObject(reply), _reply(reply), _largestBody(largestBody), _spanMs(times.spanMs)
{
    const int longestMs = times.longestMs;
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        moved(_received, received);
        if (received > _largestBody)
            cut(QStringLiteral("more than %1 bytes came").arg(_largestBody));
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) { moved(_sent, sent); });
    connect(reply, &QNetworkReply::finished, this, [this] {
        _progressCheck.stop();
        _deadline.stop();
    });
    connect(&_progressCheck, &QTimer::timeout, this, &ReplyGuard::checkProgress);
    _deadline.setSingleShot(true);
    connect(&_deadline, &QTimer::timeout, this,
            [this, longestMs] { cut(QStringLiteral("the answer took more than %1 s").arg(longestMs / 1000.0)); });
    // This timer repeats, one check for each span, while the deadline fires once for the whole
    // answer.
    _progressCheck.start(_spanMs);
    _deadline.start(longestMs);
}

void ReplyGuard::moved(qint64& last, qint64 now)
{
    // A count that falls has started again, so its new value is all new movement: from 500 to 20
    // adds 20, not -480.
    _moved += now >= last ? now - last : now;
    last = now;
}

void ReplyGuard::checkProgress()
{
    // Only the movement since the last check counts: with 9000 moved in all and 4000 at the last
    // check, 5000 came in this span.
    const qint64 came = _moved - _movedAtCheck;
    _movedAtCheck = _moved;
    if (came < ResourceDownloader::kLeastBytesPerTimeout)
        cut(QStringLiteral("%1 bytes moved in %2 s").arg(came).arg(_spanMs / 1000.0));
}

void ReplyGuard::cut(const QString& why)
{
    // The timers stop before the abort, as abort() emits finished() and the reply's handlers run
    // inside it.
    _progressCheck.stop();
    _deadline.stop();
    if (_reply->isFinished())
        return;
    qCInfo(lcReplyGuard) << "a reply from" << _reply->url().host().left(100) << "was cut off:" << why;
    _reply->abort();
}

}  // namespace sharing
