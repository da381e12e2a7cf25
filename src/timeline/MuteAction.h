// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a Mute row does to the selected clip's sound: Mute sets its volume to 0, Unmute to
// full volume. A clip menu's Mute row keeps it as its tag (shown as "Mute" or "Unmute"); the
// main window's Tool menu asks with the one its item shows.
enum class MuteAction : int {
    Mute = 0,
    Unmute = 1,
};
