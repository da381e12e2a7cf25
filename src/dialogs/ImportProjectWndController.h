// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariant>

class QLabel;
class ProgressSpinner;

// The sheet the main window shows while a project opens: a spinner beside a task text
// ("ImportingProject" until told otherwise). Main thread only.
class ImportProjectWndController : public QDialog {
    Q_OBJECT
public:
    // The code the sheet ends with (the work was not answered by the user: aborted).
    static constexpr int AbortedReturn = -1001;

    explicit ImportProjectWndController(QWidget* parent = nullptr);

    // Shows `description` when it is text; anything else, an empty value included, is ignored.
    void setTaskDescription(const QVariant& description);
    // Begins the sheet on the window of `parentWindow` unless that window already shows a
    // sheet (then nothing is shown); the window is remembered either way.
    void beginSheetForWindow(QWidget* parentWindow);
    // Ends the sheet, only when it is the one the remembered window shows.
    void endSheet();

    QLabel* lblTaskDescription() const { return _lblTaskDescription; }
    ProgressSpinner* progShower() const { return _progShower; }
    QWidget* wndSheetParent() const { return _wndSheetParent; }

private:
    QLabel* _lblTaskDescription;
    ProgressSpinner* _progShower;
    QPointer<QWidget> _wndSheetParent;
};
