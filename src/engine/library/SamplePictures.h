// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The library's two sample pictures, drawn with Qt: a sunny meadow and an evening sea. The
// library's thumbnails show effects on the meadow and transitions from the meadow to the sea,
// and a library effect or transition previewed alone plays them the same way.
namespace engine::SamplePictures {

QImage meadow(QSize size);
QImage evening(QSize size);

// The file of the meadow or the sea at 1280 x 720, written on first use into a folder of the
// process that goes when it ends; empty when it cannot be written.
QString meadowFile();
QString eveningFile();

}  // namespace engine::SamplePictures
