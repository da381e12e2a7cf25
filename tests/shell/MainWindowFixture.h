#pragma once

#include "TimelineFixture.h"

#include "shell/MainWndController.h"

// A fresh project and a fresh main window (shown, with the skin slices loaded) for every
// test; the window is released before the project.
class MainWindowFixture : public TimelineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static MainWndController& controller() { return MainWndController::shareMainWndController(); }
    static MainWindow& window() { return *controller().window(); }
    // Posts the project-changed notice with the edited flag, as an edit does.
    static void postProjectChanged(bool edited);
};
