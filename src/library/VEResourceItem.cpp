// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/VEResourceItem.h"

// Builds a tile, storing a null caption as an empty, non-null string.
VEResourceItem::VEResourceItem(const QString& caption, const QImage& image)
    : _name(caption.isNull() ? QString(QLatin1String("")) : caption), _image(image)
{
}
