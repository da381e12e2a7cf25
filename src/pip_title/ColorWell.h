// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QColorDialog;

// A colour well: a framed swatch of its colour. A click (or Space) makes it the active well of
// the one shared colour panel and shows the panel, as a window of the well's window (so that a
// modal window does not block it), with the well's colour; while it is active,
// every colour the user picks in the panel becomes the well's colour and is reported with
// colorPicked. setColor only shows a colour and reports nothing. A disabled well ignores
// clicks and lets go of the panel.
class ColorWell : public QWidget {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return _color; }
    void setColor(const QColor& color);
    bool isActive() const;

    // The shared colour panel (made on first use), and closing it when it is shown.
    static QColorDialog* sharedPanel();
    static bool isSharedPanelVisible();
    static void closeSharedPanel();

    QSize sizeHint() const override { return {44, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void activate();
    void deactivate();
    void panelColorChanged(const QColor& color);

    QColor _color = Qt::white;
};
