// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// Keeps the display awake while an export runs, through platform::DisplaySleep. The export
// brackets its work with enablePowerSave(false) and enablePowerSave(true).
class TQCommon {
public:
    // The shared instance, made on first use (main thread). It lives until the program ends,
    // when the desktop drops an inhibition still held.
    static TQCommon& share();

    TQCommon() = default;
    // Releases the inhibition still held.
    ~TQCommon();
    TQCommon(const TQCommon&) = delete;
    TQCommon& operator=(const TQCommon&) = delete;

    // false: keeps the display awake (reason "Player is in playback."), unless that is held
    // already; a failure logs "Can't disable powersave" and holds nothing. true: lets it
    // sleep again, if it was held.
    void enablePowerSave(bool enable);
    bool holdsAssertion() const { return _assertionID.has_value(); }

private:
    std::optional<uint32_t> _assertionID;
};
