// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/ColorWell.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws a colour swatch and connects it to one process-wide colour dialog. The dialog and the well
// it feeds are held in two static QPointers, which turn null when their object dies. activate
// shows the dialog with the well's colour and then claims the active slot; from then on the
// dialog's colour changes reach that well through panelColorChanged, which emits colorPicked.
// Disabling or destroying the active well empties the slot, so later changes go nowhere.
QPointer<QColorDialog>& panel()
{
    static QPointer<QColorDialog> shared;
    return shared;
}

QPointer<ColorWell>& activeWell()
{
    static QPointer<ColorWell> active;
    return active;
}

}  // namespace

ColorWell::ColorWell(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ColorWell::~ColorWell()
{
    deactivate();
}

void ColorWell::setColor(const QColor& color)
{
    if (!color.isValid() || color == _color)
        return;
    _color = color;
    update();
}

bool ColorWell::isActive() const
{
    return activeWell() == this;
}

QColorDialog* ColorWell::sharedPanel()
{
    if (!panel()) {
        auto* dialog = new QColorDialog();
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        dialog->setOption(QColorDialog::NoButtons);
        dialog->setWindowTitle(QObject::tr("Colors"));
        // Connected once per dialog: the active well is looked up at each change, so switching
        // wells needs no reconnecting.
        QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog, [](const QColor& color) {
            if (ColorWell* well = activeWell())
                well->panelColorChanged(color);
        });
        panel() = dialog;
    }
    return panel();
}

bool ColorWell::isSharedPanelVisible()
{
    return panel() && panel()->isVisible();
}

void ColorWell::closeSharedPanel()
{
    if (isSharedPanelVisible())
        panel()->close();
    activeWell() = nullptr;
}

void ColorWell::activate()
{
    if (!isEnabled())
        return;
    // When the dialog moves to another window its own flags are passed along, because a plain
    // setParent would turn it into an embedded child widget.
    QColorDialog* dialog = sharedPanel();
    // The panel belongs to the well's window, so that a modal window does not block it (it
    // goes with that window and is made again on the next use).
    if (dialog->parentWidget() != window())
        dialog->setParent(window(), dialog->windowFlags());
    activeWell() = nullptr;  // showing this well's colour is no pick
    dialog->show();
    dialog->raise();
    // This can emit currentColorChanged at once; with the slot still holding another well, that
    // well would take over this one's colour.
    dialog->setCurrentColor(_color);
    activeWell() = this;
    update();
}

void ColorWell::deactivate()
{
    if (activeWell() == this) {
        activeWell() = nullptr;
        update();
    }
}

void ColorWell::panelColorChanged(const QColor& color)
{
    // An unchanged colour is dropped, so the dialog repeating itself does not emit colorPicked
    // twice.
    if (!isEnabled() || !color.isValid() || color == _color)
        return;
    _color = color;
    update();
    emit colorPicked(color);
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A one-pixel outline reaches one pixel past its rectangle, hence the -1. At 44 by 22 the
    // bounds are 43 by 21 and the swatch is 36 by 14 at (4, 4), which leaves a frame of 4 pixels
    // on each side.
    const QRect bounds = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(bounds, isActive() ? QColor(90, 140, 220) : QColor(200, 200, 200));
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(bounds);
    const QRect swatch = bounds.adjusted(4, 4, -3, -3);
    painter.fillRect(swatch, _color);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    if (!isEnabled())
        painter.fillRect(bounds, QColor(128, 128, 128, 140));
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(bounds.adjusted(1, 1, -1, -1));
    }
}

void ColorWell::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the well cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
}

void ColorWell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        activate();
    else
        QWidget::keyPressEvent(event);
}

void ColorWell::changeEvent(QEvent* event)
{
    // Also reached when a parent widget is disabled, so the panel cannot keep feeding a greyed-out
    // well.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        deactivate();
    QWidget::changeEvent(event);
}
