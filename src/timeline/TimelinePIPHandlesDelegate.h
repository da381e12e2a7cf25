// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What the timeline controller asks of the picture-in-picture handles over the main window's
// preview, as the selection and the playhead move. Every operation does nothing by default.
class TimelinePIPHandlesDelegate {
public:
    virtual ~TimelinePIPHandlesDelegate() = default;

    // Puts the handles of the selected picture-in-picture clip over the preview, which shows
    // `position` (milliseconds); and takes them away (harmless when none are shown).
    virtual void addPIPRotateZoomViewToMainWndPlayer(qint64 position) {}
    virtual void removePIPRotateZoomViewFromMainWndPlayer() {}
};
