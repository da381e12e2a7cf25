// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/KZTabViewButton.h"

#include "toolkit/ToolkitDrawing.h"

namespace {

// Gives the cell a 9-point toolkit font, then its title; all drawing is left to the base classes.
constexpr qreal kMiniFontSize = 9;  // points

}  // namespace

KZTabViewButton::KZTabViewButton(const QString& title, QWidget* parent) : KZTabViewButtonCell(parent)
{
    setFont(toolkitFont({}, kMiniFontSize));
    setTitle(title);
}
