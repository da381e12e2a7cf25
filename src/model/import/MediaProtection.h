// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class IMediaInfo;

// Locked media files, which an import refuses: a copy-protected DVD title or a movie (MP4,
// M4V, MOV) whose tracks are encrypted. Both are refused with the same message.
namespace MediaProtection {

// What the refusal says: a locked file's pictures cannot be read.
inline constexpr const char* kRefusal = "the title is copy-protected";

// The media information says the file is locked (false for null).
bool isProtected(IMediaInfo* info);

}  // namespace MediaProtection
