/*
 * Draws a path as one line of text in a bordered box, shortened in the middle when it is too wide,
 * with the text measured against the same rectangle it is drawn in.
 */
#include "shell/PreferencePathField.h"

#include <QPainter>

namespace {

constexpr int kPadding = 6;
const QColor kFace(0x1F, 0x22, 0x27);
const QColor kBorder(0x3A, 0x3F, 0x48);
const QColor kText(0xE8, 0xEA, 0xED);

}  // namespace

PreferencePathField::PreferencePathField(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PreferencePathField::setPath(const QString& path)
{
    _path = path;
    // The tooltip keeps the whole path readable when the drawn text is shortened.
    setToolTip(path);
    update();
}

QRect PreferencePathField::textRect() const
{
    return rect().adjusted(kPadding, 0, -kPadding, 0);
}

QString PreferencePathField::shownText() const
{
    return fontMetrics().elidedText(_path, Qt::ElideMiddle, textRect().width());
}

QSize PreferencePathField::sizeHint() const
{
    return {240, fontMetrics().height() + 8};
}

void PreferencePathField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(kBorder);
    painter.setBrush(kFace);
    // Half a pixel of inset puts the one-pixel border on pixel centres: a box 240 wide is outlined
    // from 0.5 to 239.5.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(kText);
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
