// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWndController;

namespace recording {
class CaptureDeviceProvider;
}

// Registers the voice-over and camera recording windows with the main window's editor
// hosting, so that its recording commands open them; the main window is their delegate. Each
// window runs its own capture engine over the devices `provider` lists (the system's when
// null; tests pass generated ones).
void installRecorderMakers(MainWndController& controller, recording::CaptureDeviceProvider* provider = nullptr);
