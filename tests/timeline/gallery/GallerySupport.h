// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QWidget;

// A picture standing for a clip's first frame: a sky of `sky` over a field, with a sun.
QPixmap thumbnail(const QColor& sky);

// Draws `scene` into `folder`/`name`.png after the queued events ran, and prints the path;
// false (with a message) when the file cannot be written.
bool save(QWidget& scene, const QString& folder, const QString& name);
