// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace render {

// Grey maps for MLT's luma transition, drawn by our own code: a wipe reveals the next clip
// where the map is darkest first. Maps are written once per process into the cache folder
// as 16-bit PGM files (the one picture format luma reads without the Qt 5 modules).
class LumaMaps {
public:
    // The map file for `direction`, written on first use; empty for an unknown direction or
    // when the file cannot be written. The directions a "wipe:<direction>" transition
    // resource may name: "left" (the new picture comes in from the left), "right", "top",
    // "bottom", "centre" (a box opening from the middle), "clock" (a clock hand sweeping
    // from twelve).
    static QString path(const QString& direction);
};

}  // namespace render
