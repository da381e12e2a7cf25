// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/UrlTextField.h"

#include <QMouseEvent>

// Opens its link on the left-button press itself and underlines the title while the pointer is
// inside; openLink uses the stored link, not the title shown.
UrlTextField::UrlTextField(QWidget* parent) : LinkLabel(parent) {}

void UrlTextField::setLinkString(const LinkText& link)
{
    _link = link.link;
    setText(link.title);
}

void UrlTextField::openLink()
{
    openText(_link);
}

void UrlTextField::enterEvent(QEnterEvent* event)
{
    setUnderlined(true);
    LinkLabel::enterEvent(event);
}

void UrlTextField::leaveEvent(QEvent* event)
{
    setUnderlined(false);
    LinkLabel::leaveEvent(event);
}

void UrlTextField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    openLink();
}

void UrlTextField::setUnderlined(bool underlined)
{
    // Changes a copy of the current font, so its family, size and weight survive the hover.
    QFont shown = font();
    shown.setUnderline(underlined);
    setFont(shown);
}
