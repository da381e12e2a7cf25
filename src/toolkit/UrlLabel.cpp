// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/UrlLabel.h"

#include "toolkit/ToolkitDrawing.h"

#include <QMouseEvent>

// Opens the link on the left button's release, not its press: mousePressEvent claims the press,
// mouseReleaseEvent tests where the pointer ended, and openLink picks the target.
UrlLabel::UrlLabel(QWidget* parent) : LinkLabel(parent)
{
    setElideMode(Qt::ElideMiddle);
}

void UrlLabel::setStringValue(const QString& text)
{
    QFont bold = toolkitFont({}, 11);
    bold.setBold(true);
    bold.setUnderline(true);
    setFont(bold);
    setText(text);
}

void UrlLabel::openLink()
{
    // The encoded form escapes what a link may not hold as it stands: a space goes out as %20.
    openText(_url.isEmpty() ? text() : _url.toString(QUrl::FullyEncoded));
}

void UrlLabel::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes back here wherever it happens.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (rect().contains(event->position().toPoint()))
        openLink();
}
