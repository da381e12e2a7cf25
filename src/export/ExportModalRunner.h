// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;

// How the export runs its alerts, questions and the sharing window: each is a real dialog,
// filled by its owner, and run here until it is answered. The default runs the dialog's own
// modal loop; tests install a runner that reads the dialog and answers it, so no modal dialog
// is ever left waiting.
class ExportModalRunner {
public:
    virtual ~ExportModalRunner() = default;

    // Runs `dialog` modally and answers its result code.
    virtual int runModal(QDialog& dialog);

    // The installed runner, or the default.
    static ExportModalRunner& current();
    // Installs `runner` (not owned); nullptr goes back to the default.
    static void install(ExportModalRunner* runner);
};
