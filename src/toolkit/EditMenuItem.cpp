// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EditMenuItem.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Paints one menu row or separator line according to its flags: separator, enabled and pointer
// inside. The titled constructor measures the title and sets both the row's size and the title's
// rectangle, which setFrame() can later widen together. State changes store a flag and ask for a
// repaint, and paintEvent() works out the look from the flags. Choosing a row goes through
// sendTargetAction(), which runs the stored action.
constexpr qreal kRowHeight = 20;
constexpr qreal kTitleLeft = 16;
constexpr qreal kTitleHeight = 15;
// 20 − 4 − 15 puts the title 1 point below the row's top.
constexpr qreal kTitleTop = kRowHeight - 4 - kTitleHeight;  // 4 points above the row's bottom
constexpr qreal kTitlePadding = 32;                         // a row is its title's width plus this
constexpr qreal kMaxTitleWidth = 300;
constexpr int kSeparatorWidth = 72;

const QColor kRowFill(255, 255, 255, qRound(0.95 * 255));
const QColor kHoverTop(101, 140, 245), kHoverBottom(39, 101, 242);
const QColor kHoverTopLine(91, 131, 236), kHoverBottomLine(23, 89, 232);
const QColor kDisabledTitle(147, 147, 147);
const QColor kSeparator(220, 220, 220);

}  // namespace

EditMenuItem::EditMenuItem(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

EditMenuItem::EditMenuItem(const QString& title, Action action, QWidget* parent) : EditMenuItem(parent)
{
    // Rounding up leaves room for a fractional advance: 83.2 gives 84, and a row of 84 + 32 = 116.
    // Beyond 300 the row stays at 332 and paintEvent() elides the title.
    const qreal width = std::min(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title)), kMaxTitleWidth);
    _titleRect = QRectF(kTitleLeft, kTitleTop, width, kTitleHeight);
    resize(int(width + kTitlePadding), int(kRowHeight));
    _title = title;
    _action = std::move(action);
    // _isEnable starts out false, so without this call the row would be grey and refuse its
    // action.
    setIsEnable(true);
    setAccessibleName(title);
}

EditMenuItem* EditMenuItem::makeSeparator(QWidget* parent)
{
    auto* separator = new EditMenuItem(parent);
    separator->_bSeparator = true;
    separator->resize(kSeparatorWidth, 1);
    separator->setEnabled(false);
    return separator;
}

QFont EditMenuItem::titleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

// Neither the row nor _titleRect is measured again: a longer title is elided to the room already
// there.
void EditMenuItem::setTitle(const QString& title)
{
    _title = title;
    setAccessibleName(title);
    update();
}

void EditMenuItem::setIsEnable(bool enable)
{
    _isEnable = enable;
    setEnabled(enable);  // what accessibility tools read
    update();
}

void EditMenuItem::mouseEntered()
{
    // Repeated calls while the pointer stays on the row cause no further repaint.
    if (_bMouseIn)
        return;
    _bMouseIn = true;
    update();
}

void EditMenuItem::mouseExited()
{
    if (!_bMouseIn)
        return;
    _bMouseIn = false;
    update();
}

void EditMenuItem::sendTargetAction()
{
    mouseExited();
    // Calling an empty std::function throws, so a row made without an action is skipped here.
    if (_isEnable && _action)
        _action(this);
}

void EditMenuItem::setFrame(const QRect& frame)
{
    // The comparison needs the old width, so it comes before setGeometry(). Going from 116 to 200
    // gives the title 200 − 32 = 168; a narrower frame leaves its room unchanged.
    if (frame.width() > width() && !_bSeparator)
        _titleRect.setWidth(frame.width() - kTitlePadding);
    setGeometry(frame);
}

void EditMenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    if (_bSeparator) {
        painter.fillRect(bounds, kSeparator);
        return;
    }
    QColor titleColour = Qt::black;
    // A disabled row may have _bMouseIn set, but it is still drawn without the highlight.
    if (_isEnable && _bMouseIn) {
        // In a 20-point row the gradient runs from 1 to 19, between the two edge lines.
        QLinearGradient gradient(0, 1, 0, bounds.height() - 1);
        gradient.setColorAt(0, kHoverTop);
        gradient.setColorAt(1, kHoverBottom);
        painter.fillRect(bounds.adjusted(0, 1, 0, -1), gradient);
        painter.fillRect(QRectF(0, 0, bounds.width(), 1), kHoverTopLine);
        painter.fillRect(QRectF(0, bounds.height() - 1, bounds.width(), 1), kHoverBottomLine);
        titleColour = Qt::white;
    } else {
        painter.fillRect(bounds, kRowFill);
        if (!_isEnable)
            titleColour = kDisabledTitle;
    }
    if (_title.isEmpty())
        return;
    painter.setFont(titleFont());
    painter.setPen(titleColour);
    // Measured with the painter's metrics, so setFont() has to come first.
    const QString shown = painter.fontMetrics().elidedText(_title, Qt::ElideRight, int(_titleRect.width()));
    painter.drawText(_titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
