// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerSurface.h"

#include "model/core/GlobalData.h"
#include "player/FrameSink.h"

#include <QPainter>
#include <QResizeEvent>

namespace playback {

// Paints the newest picture and keeps the sink informed of the area's size in device pixels. New
// pictures, the black flag and the crop are only stored and followed by update(); paintEvent()
// then decides what is seen, with black going before picture and crop. A picture that arrives
// while the black flag is set is still kept and counted, so it appears when the flag is cleared.
PlayerSurface::PlayerSurface(QWidget* parent) : QWidget(parent), _sink(std::make_shared<FrameSink>(this))
{
    // Promises Qt that each paint covers every pixel; the black fill at the start of paintEvent()
    // keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlayerSurface::~PlayerSurface() = default;

void PlayerSurface::setFrame(const QRect& frame)
{
    setGeometry(frame);
    // A hidden widget gets its resize event only when it is shown, so the sink is told here as
    // well.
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
    // Setting black arms the log line again, while clearing it leaves the state alone.
    _pictureLogged = _pictureLogged && !black;
    update();
}

void PlayerSurface::setCropMode(bool crop)
{
    _cropMode = crop;
    update();
}

void PlayerSurface::setVideoCropRectValue(int left, int top, int right, int bottom)
{
    // QRect's corners are inclusive: left 0 and right 100 give the columns 0 to 99, a width of
    // 100.
    _cropRect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    update();
}

void PlayerSurface::showPicture(const QImage& picture)
{
    _picture = picture;
    ++_picturesShown;
    if (!_black && !_pictureLogged)
        logFirstPicture();
    update();
}

// One line for the first picture shown after the surface was made or was black, so a log shows
// whether pictures reached the screen and what they looked like (a black one reads "#000000").
void PlayerSurface::logFirstPicture()
{
    if (_picture.isNull())
        return;
    _pictureLogged = true;
    const QColor mean = _picture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    WriteLog(QStringLiteral("picture shown: %1x%2, mean colour %3")
                 .arg(_picture.width())
                 .arg(_picture.height())
                 .arg(mean.name()));
}

void PlayerSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (_black || _picture.isNull())
        return;
    QRect source = _picture.rect();
    // Cutting with the picture's own rectangle keeps a crop made for a larger picture from reading
    // outside this one.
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
