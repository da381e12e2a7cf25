// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ResourceListDownloadItemView.h"

#include "library/QueueDownloaderCtl.h"
#include "library/ResourceListDownloadItemViewDelegate.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "toolkit/ToolkitDrawing.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The bar hangs from this far below the picture's top, this far in from its left.
constexpr int kBarTop = 17;
constexpr int kBarLeft = 26;
// Room between the picture and the caption.
constexpr int kCaptionGap = 6;

// Looks the picture up in the "mainform" group on each call, so paintEvent() keeps no picture
// between paints.
QPixmap slice(const char* name)
{
    return SlicesManager::defaultManager().sliceNamed(QString::fromLatin1(name), QStringLiteral("mainform"));
}

}  // namespace

ResourceListDownloadItemView::ResourceListDownloadItemView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setToolTip(platform::LocalizedString(QStringLiteral("Download")));
}

void ResourceListDownloadItemView::setTitleColor(const QColor& colour)
{
    _titleColor = colour;
    update();
}

void ResourceListDownloadItemView::setEmStatus(int status)
{
    _emStatus = status;
    update();
}

void ResourceListDownloadItemView::setDownloadingProgress(double progress)
{
    // A progress report also sets the status, so a queued tile turns into a downloading one, and
    // isBusy() holds, without a separate setEmStatus() call.
    _emStatus = Downloading;
    _progress = progress;
    update();
}

void ResourceListDownloadItemView::setEndDownloadStatus()
{
    // The status is left as it is: a downloading tile stays busy and ignores clicks until the
    // delegate deals with it.
    if (_delegate)
        _delegate->resourceListDownloadDidFinished(this);
}

void ResourceListDownloadItemView::cancelDownloadingWithError(const QString& error, bool diskFull)
{
    // Only whether `error` is empty counts here; its text is not shown. An empty one resets the
    // tile silently, as for a plain cancel.
    if (!error.isEmpty())
        platform::DialogService::current().showAlert(
            {.message = QString(),
             .informative = platform::LocalizedString(
                 diskFull
                     ? QStringLiteral("DownloadDiskFull")
                     : QStringLiteral("Download failed.Please check your Internet connection and try again later.")),
             .button = platform::LocalizedString(QStringLiteral("OK"))});
    _emStatus = Idle;
    _progress = 0;
    update();
}

void ResourceListDownloadItemView::mousePressEvent(QMouseEvent* event)
{
    // Accepted even while busy, so that the click does not travel on to the parent widget.
    event->accept();
    if (isBusy())
        return;
    _pressed = true;
    update();
}

// The pointer's place at the release is not looked at: a press and release anywhere starts it.
void ResourceListDownloadItemView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release counts only after a press that was taken: one made while the tile was busy left
    // _pressed false.
    if (isBusy() || !_pressed)
        return;
    _pressed = false;
    // Set before the queue is called, so that a status the queue may give the tile during the call
    // is not overwritten.
    _emStatus = Downloading;
    QueueDownloaderCtl::sharedQueueDownloaderCtl().addToQueueWithItem(this);
    update();
}

void ResourceListDownloadItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap picture = slice(_pressed ? "Resource_Download_Selected" : "Resource_Download_Normal");
    const QSizeF size = picture.deviceIndependentSize();
    painter.drawPixmap(QRectF(QPointF(0, 0), size), picture, QRectF(picture.rect()));

    if (_emStatus == Downloading) {
        const QPixmap bar = slice("Resource_Progress_Current");
        const QSizeF barSize = bar.deviceIndependentSize();
        // Clamped, so a progress outside 0 to 1 cannot draw past the bar. A bar 40 high at
        // progress 0.25 is filled 10 deep.
        const double fill = barSize.height() * qBound(0.0, _progress, 1.0);
        const double ratio = bar.devicePixelRatio();
        // The target is in logical units but the source is in the pixmap's own pixels, hence the
        // ratio: at 2, a fill of 10 takes the top 20 pixel rows, and the bar is cut off rather
        // than squeezed.
        painter.drawPixmap(QRectF(kBarLeft, kBarTop, barSize.width(), fill), bar,
                           QRectF(0, 0, bar.width(), fill * ratio));
    }

    painter.setPen(_titleColor);
    painter.setFont(toolkitFont(QStringLiteral("Lucida Grande"), 11));
    // The caption gets the picture's width and whatever height is left below it; a longer
    // translation is shortened with an ellipsis.
    const QRectF caption(0, size.height() + kCaptionGap, size.width(), height() - size.height() - kCaptionGap);
    const QString text = painter.fontMetrics().elidedText(platform::LocalizedString(QStringLiteral("Download")),
                                                          Qt::ElideRight, int(caption.width()));
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, text);
}
