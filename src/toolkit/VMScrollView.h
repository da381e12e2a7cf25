// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

// A scroll area that reports its scrolling: `scrolled` carries the visible part's new top-left
// point in the content's coordinates whenever either scroll bar moves.
class VMScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit VMScrollView(QWidget* parent = nullptr);

    QPoint visibleOrigin() const;

signals:
    void scrolled(const QPoint& visibleOrigin);
};
