// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/RotationRow.h"

#include "editors/AdjustRow.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/ImageButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Builds a fixed-height row, wholly in the constructor: a translated title, then four picture
// buttons, each made by one helper from a slice name and a tool tip key. No signal is connected
// here.
constexpr int kButtonSize = 26;

// A button of the row: the slice its pictures start with ("_normal", "_selected") and the key
// of its tool tip.
struct RotationButton {
    QString slice;
    QString toolTip;
};

// The state suffix is added to the slice name, so "mediaEdit_flipBtn" loads
// "mediaEdit_flipBtn_normal" and "mediaEdit_flipBtn_selected"; both must be in the "EditImage"
// set.
ImageButton* rotationButton(const RotationButton& look, QWidget* parent)
{
    SlicesManager& slices = SlicesManager::defaultManager();
    const QString set = QStringLiteral("EditImage");
    auto* button = new ImageButton(parent);
    button->setImage(slices.sliceNamed(look.slice + QStringLiteral("_normal"), set));
    button->setAlternateImage(slices.sliceNamed(look.slice + QStringLiteral("_selected"), set));
    // The tool tip text is also the lookup key, so respelling it changes which translation is
    // looked up.
    button->setToolTip(platform::LocalizedString(look.toolTip));
    button->setFixedSize(kButtonSize, kButtonSize);
    // A click or the Tab key leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

RotationRow::RotationRow(QWidget* parent)
    : QWidget(parent),
      _back90(
          rotationButton({.slice = QStringLiteral("mediaEdit_bckward90Btn"), .toolTip = QStringLiteral("-90°")}, this)),
      _forward90(
          rotationButton({.slice = QStringLiteral("mediaEdit_forward90Btn"), .toolTip = QStringLiteral("+90°")}, this)),
      _opposite(rotationButton(
          {.slice = QStringLiteral("mediaEdit_oppositeBtn"), .toolTip = QStringLiteral("Horizontal Flip")}, this)),
      _flip(rotationButton({.slice = QStringLiteral("mediaEdit_flipBtn"), .toolTip = QStringLiteral("Vertical Filp")},
                           this))
{
    // Height and title width are AdjustRow's, so a change there resizes this row as well.
    setFixedHeight(AdjustRow::kHeight);
    auto* title = new QLabel(platform::LocalizedString(QStringLiteral("Rotate")), this);
    title->setFixedWidth(AdjustRow::kTitleWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(title);
    for (ImageButton* button : {_back90, _forward90, _opposite, _flip})
        layout->addWidget(button);
    // The stretch takes the spare width, which keeps the buttons packed at the left.
    layout->addStretch();
}
