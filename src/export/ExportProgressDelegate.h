// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ExportProgressWndController;

// What the progress window asks of the export it shows (the Share window's pipeline).
class ExportProgressDelegate {
public:
    virtual ~ExportProgressDelegate() = default;

    // Cancel or the close box: the export asks for confirmation and, when the user
    // confirms, marks the window cancelled and ends.
    virtual void cancelTask(ExportProgressWndController* sender) { (void)sender; }
    // Pause/Resume: the export pauses or resumes its task and answers with setTaskPaused.
    virtual void pauseTask(ExportProgressWndController* sender) { (void)sender; }
};
