// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/EffectParamView.h"

#include "model/clips/EffectClip.h"
#include "toolkit/SettingColors.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Holds what the parameter rows of the effect editor share: the text colour, the label style and
// the placing of controls. Subclasses give y measured from the row's bottom and fromBottom turns
// it into Qt's top-left form. Setting a name may widen its label beyond kNameWidth.
constexpr int kNameWidth = 100;
constexpr int kFontSize = 11;

}  // namespace

QColor filterViewTextColor()
{
    return settingRgbColor(QStringLiteral("EditViewTitleColors"));
}

EffectParamView::EffectParamView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    _infoLabel = makeLabel(fromBottom(0, base() + 2, kNameWidth, 20), Qt::AlignRight | Qt::AlignVCenter);
}

// In a row 30 high the name label asks for y = 5 + 2 and height 20, so its top lands at 30 - 7 -
// 20 = 3.
QRect EffectParamView::fromBottom(int x, int y, int width, int height) const
{
    return QRect(x, this->height() - y - height, width, height);
}

QLabel* EffectParamView::makeLabel(const QRect& frame, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
    label->setGeometry(frame);
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setPixelSize(kFontSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, filterViewTextColor());
    label->setPalette(palette);
    return label;
}

void EffectParamView::setName(const QString& name)
{
    _infoLabel->setText(name + QStringLiteral(":"));
    changeFrameSizeByStr(_infoLabel, true);
}

// QRect::right() is left + width - 1, hence the + 1: a label at 0 of width 100 with text 130 wide
// gets left = 99 + 1 - 130 = -30. Narrower text leaves the width alone.
void EffectParamView::changeFrameSizeByStr(QLabel* label, bool left, double factor)
{
    const double textWidth = QFontMetricsF(label->font()).horizontalAdvance(label->text()) * factor;
    const int width = std::max(label->width(), static_cast<int>(std::ceil(textWidth)));
    QRect frame = label->geometry();
    if (left)
        frame.setLeft(frame.right() + 1 - width);
    else
        frame.setWidth(width);
    label->setGeometry(frame);
}
