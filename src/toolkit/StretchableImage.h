// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>

// A new picture of `size` points made from `image` cut by `insets` (top, left, bottom, right
// in points) into nine pieces: the corners keep their size, the edges stretch along their
// side and the centre both ways. Insets below 0 count as 0, and insets that do not fit the
// picture or the target are cut to fit, so the pieces never have a negative size. A null
// picture, or an empty size, gives a null picture.
QPixmap stretchableImageWithSize(const QPixmap& image, const QSizeF& size, const QMarginsF& insets);
