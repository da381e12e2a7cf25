// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// Pictures the bundle ships by name in its "images" folder (box pieces, the hover and
// disabled companions of state buttons). Main thread only.
class BundleImage {
public:
    // The picture `name` (the file `name`.svg, else `name`.png) rendered for
    // `devicePixelRatio` (0: the highest ratio of the application's screens); its size in
    // points is its picture's size. A null pixmap when there is no such picture.
    static QPixmap imageNamed(const QString& name, qreal devicePixelRatio = 0);
};
