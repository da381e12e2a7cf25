// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// The skin picture in `file` (SVG, or a raster format Qt reads) as a pixmap of its size in
// points rendered for `devicePixelRatio`; vector pictures stay sharp at any ratio. A null
// pixmap, with a log line, when the file cannot be read.
QPixmap renderSkinPicture(const QString& file, qreal devicePixelRatio);
