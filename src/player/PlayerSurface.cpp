#include "player/PlayerSurface.h"

#include "player/FrameSink.h"

#include <QPainter>
#include <QResizeEvent>

namespace playback {

PlayerSurface::PlayerSurface(QWidget* parent) : QWidget(parent), _sink(std::make_shared<FrameSink>(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlayerSurface::~PlayerSurface() = default;

void PlayerSurface::setFrame(const QRect& frame)
{
    setGeometry(frame);
    _sink->setPictureSize(frame.size() * devicePixelRatio());
}

void PlayerSurface::fillBlack()
{
    _picture = QImage();
    update();
}

void PlayerSurface::setBlackFrame(bool black)
{
    _black = black;
    update();
}

void PlayerSurface::setCropMode(bool crop)
{
    _cropMode = crop;
    update();
}

void PlayerSurface::setVideoCropRectValue(int left, int top, int right, int bottom)
{
    _cropRect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    update();
}

void PlayerSurface::showPicture(const QImage& picture)
{
    _picture = picture;
    ++_picturesShown;
    update();
}

void PlayerSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (_black || _picture.isNull())
        return;
    QRect source = _picture.rect();
    if (_cropMode && _cropRect.isValid())
        source &= _cropRect;
    if (source.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), _picture, source);
}

void PlayerSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _sink->setPictureSize(event->size() * devicePixelRatio());
}

}  // namespace playback
