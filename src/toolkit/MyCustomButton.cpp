// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/MyCustomButton.h"

#include "model/skins/SliceAssistant.h"
#include "model/skins/SlicesManager.h"
#include "toolkit/ToolkitDrawing.h"

#include <QMouseEvent>
#include <QPainter>

// Draws a button from named slices and acts on the mouse press instead of the release. The press
// sets _isMouseDown and calls click() at once, which toggles the checked state of a switch.
// showsAlternate then picks the slice from the checked state for a switch, or from _isMouseDown
// for a plain button.
MyCustomButton::MyCustomButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void MyCustomButton::setTitle(const QString& title)
{
    setText(title);
    // Each new title resets the colour to white, so a custom colour has to be set after the title.
    setTextColor(Qt::white);
}

void MyCustomButton::setTextColor(const QColor& colour)
{
    _textColour = colour;
    update();
}

void MyCustomButton::setSliceName(const QString& sliceName, const QString& imageName)
{
    _sliceName = sliceName;
    _imageName = imageName;
    // sizeHint depends on the slice, so layouts must ask for it again.
    updateGeometry();
    update();
}

void MyCustomButton::setAlternateImageName(const QString& sliceName, const QString& imageName)
{
    _alternateSliceName = sliceName;
    _alternateImageName = imageName;
}

void MyCustomButton::setIsSwitch(bool isSwitch)
{
    _isSwitch = isSwitch;
    // Being checkable is what makes click() toggle the state that showsAlternate reads.
    setCheckable(isSwitch);
}

bool MyCustomButton::showsAlternate() const
{
    // Both names are needed; with either one empty the normal picture stays in every state.
    if (_alternateSliceName.isEmpty() || _alternateImageName.isEmpty())
        return false;
    return _isSwitch ? isChecked() : _isMouseDown;
}

QSize MyCustomButton::sizeHint() const
{
    const QSize slice =
        SlicesManager::defaultManager().sliceNamed(_sliceName, _imageName).deviceIndependentSize().toSize();
    // The larger of slice and padded title wins in each dimension: a 40 by 20 slice and a 50 by 14
    // title give 66 by 20.
    const QSize title = fontMetrics().size(Qt::TextSingleLine, text()) + QSize(16, 6);
    return slice.expandedTo(title);
}

void MyCustomButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _isMouseDown = true;
    update();
    click();  // the action goes on the press
}

void MyCustomButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's default would pass this on to mousePressEvent and click a second time.
    event->accept();  // the second press of a double click does nothing
}

void MyCustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    _isMouseDown = false;
    update();
    // click() has already left the button up, so the base class does not click again here.
    QAbstractButton::mouseReleaseEvent(event);
}

void MyCustomButton::paintEvent(QPaintEvent*)
{
    const bool alternate = showsAlternate();
    const QString slice = alternate ? _alternateSliceName : _sliceName;
    const QString set = alternate ? _alternateImageName : _imageName;
    // Without a slice nothing is painted, not even the title or the focus ring.
    if (slice.isEmpty() || set.isEmpty())
        return;
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    SliceAssistant::draw9PartImage(painter, rect(), slice, set);
    painter.setPen(_textColour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus())
        drawFocusRing(painter, rect());
}
