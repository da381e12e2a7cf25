// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QNetworkReply;

namespace sharing {

// Keeps a server from filling memory or holding a request open: attached to a reply, it aborts
// it when the body received passes the client's largest size (checked as bytes arrive, an
// error page's too), when a span of the client's time-out moves fewer bytes, sent and received
// together, than a resource download must bring in one (ResourceDownloader's rule: a trickle is
// as good as silence, and a file's part going up slowly is progress), or when it runs past its
// longest time. An aborted reply finishes with OperationCanceledError, which statusOf tells as
// 0, a server that could not be reached.
class ReplyGuard : public QObject {
    Q_OBJECT
public:
    // A small request and its answer, or a request that carries a part of a file (it may
    // take as long as a resource download may).
    enum class Request { Small, FilePart };

    // Guards `reply`, made on this thread; the guard goes with the reply.
    static void watch(QNetworkReply* reply, Request request, qint64 largestBody, int spanMs);
    // The HTTP status of a finished reply; 0 when no whole answer came (it was aborted).
    static int statusOf(QNetworkReply* reply);
    // Up to `largest` bytes of a finished reply's body; none when it was aborted.
    static QByteArray bodyOf(QNetworkReply* reply, qint64 largest);
    // The span and the longest time of guards made from now on (0: the client's own), so that
    // tests run in a second.
    static void setTimesForTests(int spanMs, int longestMs);

private:
    // How long a guard waits: `spanMs` for each check of progress, `longestMs` for the whole
    // answer.
    struct Times {
        int spanMs = 0;
        int longestMs = 0;
    };

    ReplyGuard(QNetworkReply* reply, qint64 largestBody, Times times);
    // Adds what moved since the count `last` was `now` (a redirect starts a count again).
    void moved(qint64& last, qint64 now);
    void checkProgress();
    void cut(const QString& why);

    QNetworkReply* _reply;
    qint64 _largestBody;
    int _spanMs;
    qint64 _sent = 0;
    qint64 _received = 0;
    qint64 _moved = 0;
    qint64 _movedAtCheck = 0;
    QTimer _progressCheck;
    QTimer _deadline;
};

}  // namespace sharing
