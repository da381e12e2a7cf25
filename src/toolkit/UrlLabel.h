// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/LinkLabel.h"

#include <QUrl>

// A one-line link: bold, underlined, cut in the middle when it does not fit. A left-button
// release inside the label (or Enter while it has the focus) opens its URL, or, without one,
// its own text taken as a link. A release outside after a press inside opens nothing.
class UrlLabel : public LinkLabel {
    Q_OBJECT
public:
    explicit UrlLabel(QWidget* parent = nullptr);

    // Shows `text` in the bold 11-point interface font, underlined over its whole length.
    void setStringValue(const QString& text);
    QString stringValue() const { return text(); }
    // The link opened in place of the text; an empty URL opens the text.
    void setUrl(const QUrl& url) { _url = url; }
    QUrl url() const { return _url; }

protected:
    void openLink() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl _url;
};
