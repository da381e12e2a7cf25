// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/LinkLabel.h"

#include "platform/DesktopServices.h"
#include "toolkit/ToolkitDrawing.h"

#include <QKeyEvent>
#include <QPainter>

// Paints a link and turns Enter into a call of openLink, which a subclass supplies and which can
// pass its text to openText for opening.
QColor LinkLabel::linkColor()
{
    return QColor(0x3B, 0x8E, 0xEA);
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    // paintEvent draws the text literally, so QLabel must not measure it as markup.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    QPalette colours = palette();
    // paintEvent takes its pen from this palette entry, so a later palette change recolours the
    // link.
    colours.setColor(QPalette::WindowText, linkColor());
    setPalette(colours);
}

bool LinkLabel::openText(const QString& link)
{
    return platform::DesktopServices::current().openLink(link);
}

void LinkLabel::setElideMode(Qt::TextElideMode mode)
{
    _elideMode = mode;
    update();
}

void LinkLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    if (!isEnabled())
        painter.setOpacity(0.5);
    // Shortening applies only to what is drawn; text() keeps the full string.
    const QString shown = fontMetrics().elidedText(text(), _elideMode, area.width());
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
    if (hasFocus())
        drawFocusRing(painter, rect());
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    // Enter is consumed here; other keys keep QLabel's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openLink();
        return;
    }
    QLabel::keyPressEvent(event);
}
