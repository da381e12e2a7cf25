// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportResultAlert.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What the steps after a conversion (the DVD and upload steps) show of an export and learn
// from its user; the export's progress window implements it.
class ExportStepProgress {
public:
    virtual ~ExportStepProgress() = default;

    virtual void setTaskDescription(const QString& text) = 0;
    // The bar's value in percent.
    virtual void setProgress(double percent) = 0;
    // The user cancelled the export (the DVD steps also set it while the burn prompt is up).
    virtual bool taskCanceled() const = 0;
    virtual void setTaskCanceled(bool canceled) = 0;
    // A task's result line ("Creating ISO is " and whether it succeeded), and a file the
    // export made.
    virtual void addTask(const QString& name, bool result) = 0;
    virtual void addFinishedTaskFilePath(const QString& path) = 0;
    // The progress window shown (in front of the main window) or put away.
    virtual void showProgressWindow() = 0;
    virtual void closeProgressWindow() = 0;
    // The after-task choice: sleep now when it is sleep; whether it is shutting down.
    virtual void doSleepOperation() = 0;
    virtual bool isShutDownWhenFinishTask() const = 0;
    // What the end shows: the task list's alert or not, a result alert, or the sharing window
    // with `content` (ExportSharingWindow's keys).
    virtual void setShowTaskResultAlert(bool show) = 0;
    virtual void setInformationAlert(const std::optional<ExportResultAlert>& alert) = 0;
    virtual void setSharingResult(const QVariantMap& content) = 0;
};
