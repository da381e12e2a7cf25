// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CaptureView.h"

#include "player/FrameSink.h"

#include <QPainter>
#include <QResizeEvent>

namespace recording {

// Keeps the last picture and message it was given and redraws both from scratch at each paint.
// Resizing tells the sink the new size, so later pictures arrive made for it.
CaptureView::CaptureView(QWidget* parent)
    : QWidget(parent),
      _sink(std::make_shared<playback::FrameSink>(this, [this](const QImage& picture) { showPicture(picture); }))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CaptureView::~CaptureView() = default;

void CaptureView::showPicture(const QImage& picture)
{
    _picture = picture;
    // A null picture blanks the view and is not counted.
    if (!picture.isNull())
        ++_picturesShown;
    update();
}

void CaptureView::setMessage(const QString& message)
{
    _message = message;
    update();
}

void CaptureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!_picture.isNull()) {
        // Scales again because the kept picture may have been made for an earlier widget size.
        QRect target(QPoint(), _picture.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, _picture);
    }
    if (_message.isEmpty())
        return;
    QFont font = painter.font();
    font.setPointSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, _message);
}

void CaptureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The sink is asked for device pixels: 800x600 at a ratio of 2 becomes 1600x1200.
    _sink->setPictureSize(event->size() * devicePixelRatio());
}

}  // namespace recording
