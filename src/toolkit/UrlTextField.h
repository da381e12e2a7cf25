// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/LinkLabel.h"
#include "toolkit/LinkText.h"

// A link shown as a title: blue, underlined while the pointer is over it. A left-button press
// (or Enter while it has the focus) opens the link.
class UrlTextField : public LinkLabel {
    Q_OBJECT
public:
    explicit UrlTextField(QWidget* parent = nullptr);

    // Keeps the link and shows the title.
    void setLinkString(const LinkText& link);
    QString linkString() const { return _link; }
    QString titleString() const { return text(); }

protected:
    void openLink() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setUnderlined(bool underlined);

    QString _link;
};
