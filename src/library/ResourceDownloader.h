// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class ResourceDownloaderDelegate;

// Fetches one address into a file and reports to its delegate, on the thread it lives in
// (which runs an event loop). It succeeds only when the server answers with a 2xx status,
// the body is as long as a stated Content-Length, and its SHA-256 digest is the expected one
// when one is given. Addresses must be https, or http with an expected digest; redirects
// from https to http are refused. A transfer that receives nothing for the time-out fails, and
// so does one that states or sends more than the largest size (with or without a stated
// length), or more than the disk has room for; a full disk is told apart (failedForFullDisk).
class ResourceDownloader : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr qint64 kDefaultMaxBytes = qint64(2) << 30;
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
    void fail(const QString& error, bool diskFull = false);
    bool statusIsSuccess() const;
    // The stated length fits under the largest size and into the disk's free space.
    bool statedLengthFits(qint64 length);

    QUrl _urlSource;
    QString _destPath;
    QByteArray _expectedSha256;
    ResourceDownloaderDelegate* _delegate = nullptr;
    int _timeoutMs = kDefaultTimeoutMs;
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
