// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine::VobRepair {

// The title file to repair and where its copy goes (a path that must not exist yet).
struct Paths {
    QString source;
    QString destination;
};

// Repairs a DVD title file (a VOB, or a recorder's VRO) that the editor cannot read as it
// stands: its picture and sound packets are copied, unchanged, into a fresh MPEG program
// stream at the destination, with timestamps made where they are missing and packets that
// would go back in time left out. The copy is written beside the destination under a
// temporary name and takes the destination's name only when it is checked: it must open as
// a media file with picture or sound, about as long as the packets copied. Nothing is left
// behind otherwise.
//
// Refuses a source that is missing, empty or unreadable (NLE_FILE_ERROR), copy-protected or
// without picture and sound (NLE_FORMAT_ERROR), a destination that exists already
// (NLE_INVALID_ARG), and gives up (NLE_FAIL) when `timeLimit` passes or `*stop` (may be null)
// becomes true; `error` (may be null) says why. Safe on any thread; blocks until done.
int32_t repair(const Paths& paths, std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop, QString* error);

}  // namespace engine::VobRepair
