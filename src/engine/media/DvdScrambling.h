// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace engine::DvdScrambling {

// True when the MPEG program stream in `path` (a DVD title's VOB) has scrambled packets:
// the PES headers at the start of its 2048-byte packs carry a scrambling control (CSS) that
// is not 0. Only the first few megabytes are read; a file that cannot be read is not
// reported as scrambled.
bool isScrambled(const QString& path);

}  // namespace engine::DvdScrambling
