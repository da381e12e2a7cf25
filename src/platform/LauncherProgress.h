// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The progress of long work (an export) shown where the desktop shows it: on the program's
// entry in the dock or task bar. The default service announces it on the session bus
// (UnityLauncherProgress); without a bus nothing is shown. Tests install a fake or give the
// default a private bus.
class LauncherProgress {
public:
    virtual ~LauncherProgress() = default;

    // Shows that `fraction` (0 to 1; clamped) of the work is done.
    virtual void setProgress(double fraction) = 0;
    // Takes the progress off the entry.
    virtual void clear() = 0;

    // The installed service, or the session bus's.
    static LauncherProgress& current();
    // Installs `service` (not owned); nullptr goes back to the session bus's.
    static void install(LauncherProgress* service);
};

}  // namespace platform
