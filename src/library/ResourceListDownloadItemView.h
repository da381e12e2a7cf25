// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QWidget>

class ResourceListDownloadItemViewDelegate;

// The "Download" tile a library category shows in the last cell of its grid while its extra
// resource pack is not installed. A press and release queues the pack's download
// (QueueDownloaderCtl) unless one is under way; while downloading, the progress fills the
// tray of the picture from its top. A failed download shows an alert and makes the tile
// clickable again; a finished one is reported to the delegate, which removes the tile.
// Main thread only.
class ResourceListDownloadItemView : public QWidget {
    Q_OBJECT
public:
    enum Status { Idle = 0, Queued = 1, Downloading = 2 };

    explicit ResourceListDownloadItemView(const QRect& frame = {}, QWidget* parent = nullptr);

    void setTitleColor(const QColor& colour);
    QColor titleColor() const { return _titleColor; }

    // Progress 0 to 1: the tile is downloading.
    void setDownloadingProgress(double progress);
    double downloadingProgress() const { return _progress; }
    // The pack is installed: tells the delegate.
    void setEndDownloadStatus();
    // Back to idle with no progress; with an error, after the failure alert (which says the
    // disk is full when it is).
    void cancelDownloadingWithError(const QString& error = {}, bool diskFull = false);

    int emStatus() const { return _emStatus; }
    void setEmStatus(int status);
    bool isBusy() const { return _emStatus == Queued || _emStatus == Downloading; }
    bool isPressed() const { return _pressed; }

    QString downloadOnlineUrlPath() const { return _downloadOnlineUrlPath; }
    void setDownloadOnlineUrlPath(const QString& url) { _downloadOnlineUrlPath = url; }
    // The pack's SHA-256 digest in hexadecimal, empty when none is configured.
    QByteArray downloadDigest() const { return _downloadDigest; }
    void setDownloadDigest(const QByteArray& digest) { _downloadDigest = digest; }
    QString downloadDstPath() const { return _downloadDstPath; }
    void setDownloadDstPath(const QString& path) { _downloadDstPath = path; }
    ResourceType resType() const { return _resType; }
    void setResType(ResourceType type) { _resType = type; }
    ResourceListDownloadItemViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ResourceListDownloadItemViewDelegate* delegate) { _delegate = delegate; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int _emStatus = Idle;
    bool _pressed = false;
    double _progress = 0;
    QString _downloadOnlineUrlPath;
    QByteArray _downloadDigest;
    QString _downloadDstPath;
    ResourceType _resType = ResourceType::Unknown;
    ResourceListDownloadItemViewDelegate* _delegate = nullptr;
    QColor _titleColor = Qt::white;
};
