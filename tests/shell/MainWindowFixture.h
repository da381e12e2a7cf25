// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TimelineFixture.h"

#include "shell/MainWndController.h"

// The fixtures' shared steps (MainWindowFixture.cpp).
namespace shelltest {
// Loads the skin slices once per test program; false when they cannot be loaded.
bool loadSkinSlices();
// Shows the main window as the editor does after start-up and waits until it is on screen.
bool showMainWindow();
// Posts the project-changed notice with the edited flag, as an edit does.
void postProjectChanged(bool edited);
}  // namespace shelltest

// A fresh project and a fresh main window (shown, with the skin slices loaded) for every
// test; the window is released before the project. `Project` is the project fixture:
// TimelineFixture (stand-in media) or LibraryFixture (with the built-in resource library).
template <class Project>
class MainWindowFixtureOn : public Project {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::loadSkinSlices());
        Project::SetUp();
        ASSERT_TRUE(shelltest::showMainWindow());
    }
    void TearDown() override
    {
        MainWndController::releaseShareMainWndController();
        Project::TearDown();
    }

    static MainWndController& controller() { return MainWndController::shareMainWndController(); }
    static MainWindow& window() { return *controller().window(); }
    static void postProjectChanged(bool edited) { shelltest::postProjectChanged(edited); }
};

using MainWindowFixture = MainWindowFixtureOn<TimelineFixture>;
using LibraryWindowFixture = MainWindowFixtureOn<LibraryFixture>;
