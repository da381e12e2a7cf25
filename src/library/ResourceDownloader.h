// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class ResourceDownloaderDelegate;

// Fetches one address into a file and reports to its delegate, on the thread it lives in
// (which runs an event loop). It succeeds only when the server answers with a 2xx status,
// the body is as long as a stated Content-Length, and its SHA-256 digest is the expected one
// when one is given. Addresses must be https, or http with an expected digest; redirects
// from https to http are refused. A transfer fails when it receives less than
// kLeastBytesPerTimeout in a span of the time-out (a server that trickles a byte now and then
// is as good as silent), when it takes longer than its longest time, and when it states or
// sends more than the largest size (with or without a stated length), or more than the disk
// has room for; a full disk is told apart (failedForFullDisk). The body of an error answer
// is read up to kLargestErrorBody and dropped; past that the transfer ends at once.
class ResourceDownloader : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr qint64 kLeastBytesPerTimeout = qint64(16) << 10;
    static constexpr int kDefaultMaxTimeMs = 4 * 60 * 60 * 1000;
    static constexpr qint64 kDefaultMaxBytes = qint64(2) << 30;
    static constexpr qint64 kLargestErrorBody = qint64(64) << 10;
    // The most received and not yet written that is held.
    static constexpr qint64 kReadBufferBytes = qint64(256) << 10;

    // `expectedSha256`: the digest in hexadecimal, or empty for none.
    ResourceDownloader(const QUrl& urlSource, const QString& destPath, const QByteArray& expectedSha256 = {},
                       QObject* parent = nullptr);
    ~ResourceDownloader() override;

    QUrl urlSource() const { return _urlSource; }
    QString destPath() const { return _destPath; }
    ResourceDownloaderDelegate* delegate() const { return _delegate; }
    void setDelegate(ResourceDownloaderDelegate* delegate) { _delegate = delegate; }
    // Stall time-out in milliseconds.
    void setTimeoutMs(int timeout) { _timeoutMs = timeout; }
    // The longest the whole transfer may take, in milliseconds.
    void setMaxTimeMs(int time) { _maxTimeMs = time; }
    // The most bytes the download may have.
    void setMaxBytes(qint64 bytes) { _maxBytes = bytes; }
    // The last failure was for want of room on the disk.
    bool failedForFullDisk() const { return _diskFull; }

    // Starts the transfer; an address that is not allowed, or a file that cannot be written,
    // fails at once (before this returns), fetching nothing.
    void startDownload();
    // Ends a running transfer without telling the delegate anything more.
    void stopDownload();

    double expectedFileBytes() const { return _dExpectedFileBytes; }
    double downloadedBytes() const { return _dDownloadedBytes; }
    double completedProgress() const { return _dCompletedProgress; }

private:
    void didReceiveResponse();
    void didReceiveData();
    void didFinish();
    // The time-out's checks and the longest time start.
    void startTimers();
    // An error answer's body: counted and dropped.
    void dropErrorBody(qsizetype bytes);
    // Each span of the time-out: fails when too little came in it.
    void checkProgress();
    void fail(const QString& error, bool diskFull = false);
    bool statusIsSuccess() const;
    // The stated length fits under the largest size and into the disk's free space.
    bool statedLengthFits(qint64 length);

    QUrl _urlSource;
    QString _destPath;
    QByteArray _expectedSha256;
    ResourceDownloaderDelegate* _delegate = nullptr;
    int _timeoutMs = kDefaultTimeoutMs;
    int _maxTimeMs = kDefaultMaxTimeMs;
    QTimer _progressCheck;
    QTimer _deadline;
    // Bytes received in all (error bodies too), and at the last progress check.
    qint64 _received = 0;
    qint64 _receivedAtCheck = 0;
    qint64 _errorBodyBytes = 0;
    qint64 _maxBytes = kDefaultMaxBytes;
    bool _diskFull = false;
    QNetworkAccessManager* _manager = nullptr;
    QPointer<QNetworkReply> _reply;
    QFile _file;
    QCryptographicHash _hash{QCryptographicHash::Sha256};
    bool _started = false;
    double _dExpectedFileBytes = 0;
    double _dDownloadedBytes = 0;
    double _dCompletedProgress = 0;
};
