// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The common ground of the toolkit's clickable links: blue text (at half opacity while
// disabled) with the pointing-hand cursor over it, reached with Tab and opened with Enter as
// well as with the mouse. A link opens only through the desktop services' safe opener (http
// and https; anything else is logged).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    // The palette's accent blue, readable on the editor's dark panels.
    static QColor linkColor();

protected:
    explicit LinkLabel(QWidget* parent = nullptr);

    // Opens what the link stands for.
    virtual void openLink() = 0;
    // Hands `link` to the safe opener; true when the browser got it.
    static bool openText(const QString& link);

    // How the text is cut when it does not fit (none by default: clipped).
    void setElideMode(Qt::TextElideMode mode);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Qt::TextElideMode _elideMode = Qt::ElideNone;
};
