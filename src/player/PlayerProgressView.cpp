// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerProgressView.h"

#include "player/CustomSliderBarDelegate.h"

#include <cmath>
#include <optional>

// Pulls the slider's length from the delegate, once when the delegate is set and again on each
// delegateLengthChanged().
PlayerProgressView::PlayerProgressView(QWidget* parent) : CustomSliderBar(parent)
{
    setLength(1);
}

void PlayerProgressView::setDelegate(CustomSliderBarDelegate* delegate)
{
    CustomSliderBar::setDelegate(delegate);
    delegateLengthChanged();
}

void PlayerProgressView::delegateLengthChanged()
{
    const std::optional<double> seconds = delegate() ? delegate()->progressViewLength() : std::nullopt;
    // Without a delegate or an answer the slider keeps the length it has.
    if (!seconds)
        return;
    const double milliseconds = std::trunc(*seconds * 1000);
    // Casting NaN or infinity to an integer is undefined, so they become 0 here and then length 1.
    const qint64 length = std::isfinite(milliseconds) ? static_cast<qint64>(milliseconds) : 0;
    setLength(length == 0 ? 1 : length);
}
