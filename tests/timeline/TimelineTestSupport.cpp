// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace timelinetest {

// Gives the timeline tests their skin images, an offscreen picture of a widget, and mouse events
// sent straight to it without a real pointer.
void loadSlices()
{
    // The static is set by the first call, so a failed load is not tried again and fails the
    // assertion in every later test too.
    static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    ASSERT_TRUE(loaded);
}

QImage grabImage(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void sendMouse(QWidget& widget, int type, const QPoint& point, bool hover)
{
    const auto eventType = static_cast<QEvent::Type>(type);
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt leaves the button just released out of the held set, so a release carries none, like a
    // hover.
    const Qt::MouseButtons held = eventType == QEvent::MouseButtonRelease || hover ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(eventType, QPointF(point), widget.mapToGlobal(QPointF(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace timelinetest
