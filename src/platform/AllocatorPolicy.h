// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Sets the memory allocator for the editor's process. Called first thing in main, before any
// other thread exists: glibc fixes its limit of arenas when threads first need one.
void useAllocatorPolicy();

}  // namespace platform
