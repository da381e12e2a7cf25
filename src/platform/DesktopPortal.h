// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

namespace platform {

// The XDG desktop portal's file chooser (org.freedesktop.portal.FileChooser), through which
// file dialogs look and behave as the user's desktop wants, also for a program outside a
// sandbox. Qt sends its file dialogs there when its portal theme ("xdgdesktopportal") is the
// platform theme; that theme keeps everything else of the desktop's own theme.
class DesktopPortal {
public:
    DesktopPortal() = delete;

    // Whether a portal file chooser can serve a session of `environment`: a session bus, the
    // portal service installed to start on it, and a portal back end offering the file
    // chooser to the desktop named in XDG_CURRENT_DESKTOP. Installed files are looked for in
    // the data folders that `environment` names (XDG_DATA_HOME, XDG_DATA_DIRS).
    static bool offersFileChooser(const QProcessEnvironment& environment);
    // Before the application is made: chooses Qt's portal theme when a portal file chooser
    // can serve this session and the user named no platform theme of their own
    // (QT_QPA_PLATFORMTHEME). True when it did.
    static bool preferPortalFileDialogs();
};

}  // namespace platform
