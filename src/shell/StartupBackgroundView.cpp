// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupBackgroundView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

StartupBackgroundView::StartupBackgroundView(QWidget* parent) : QWidget(parent) {}

void StartupBackgroundView::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void StartupBackgroundView::paintEvent(QPaintEvent*)
{
    // Until a picture is set, the view paints nothing of its own.
    if (_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), _image);
}

void StartupBackgroundView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // There is no handle before the native window exists. Once the system has taken over the move,
    // `_dragging` stays false, so mouseMoveEvent() does not move the window a second time.
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    _dragging = true;
    // Pointer at (500, 300) and window at (400, 250) give a grab of (100, 50); a pointer moved to
    // (520, 310) then puts the window at (420, 260).
    _grab = event->globalPosition().toPoint() - window()->pos();
}

void StartupBackgroundView::mouseMoveEvent(QMouseEvent* event)
{
    if (_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - _grab);
    else
        QWidget::mouseMoveEvent(event);
}

void StartupBackgroundView::mouseReleaseEvent(QMouseEvent* event)
{
    _dragging = false;
    QWidget::mouseReleaseEvent(event);
}
