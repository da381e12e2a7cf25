// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/RotationRow.h"

#include "editors/AdjustRow.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/ImageButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kButtonSize = 26;

ImageButton* rotationButton(const QString& slice, const QString& toolTip, QWidget* parent)
{
    SlicesManager& slices = SlicesManager::defaultManager();
    const QString set = QStringLiteral("EditImage");
    auto* button = new ImageButton(parent);
    button->setImage(slices.sliceNamed(slice + QStringLiteral("_normal"), set));
    button->setAlternateImage(slices.sliceNamed(slice + QStringLiteral("_selected"), set));
    button->setToolTip(platform::LocalizedString(toolTip));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

RotationRow::RotationRow(QWidget* parent)
    : QWidget(parent), _back90(rotationButton(QStringLiteral("mediaEdit_bckward90Btn"), QStringLiteral("-90°"), this)),
      _forward90(rotationButton(QStringLiteral("mediaEdit_forward90Btn"), QStringLiteral("+90°"), this)),
      _opposite(rotationButton(QStringLiteral("mediaEdit_oppositeBtn"), QStringLiteral("Horizontal Flip"), this)),
      _flip(rotationButton(QStringLiteral("mediaEdit_flipBtn"), QStringLiteral("Vertical Filp"), this))
{
    setFixedHeight(AdjustRow::kHeight);
    auto* title = new QLabel(platform::LocalizedString(QStringLiteral("Rotate")), this);
    title->setFixedWidth(AdjustRow::kTitleWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(title);
    for (ImageButton* button : {_back90, _forward90, _opposite, _flip})
        layout->addWidget(button);
    layout->addStretch();
}
