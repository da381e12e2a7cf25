// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether `path` is an ISO 9660 image with a VIDEO_TS folder at its root (a DVD-Video image),
// read from its volume descriptor and root folder only.
bool isDvdVideoImage(const QString& path);
