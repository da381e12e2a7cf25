// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/resources/CommonResource.h"
#include "shell/MainWndController.h"

#include <memory>
#include <vector>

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

    // Main-track clips `length` ms long, each but the last joined to the next by a transition
    // `transition` ms long.
    struct JoinedClips {
        int count;
        int64_t length;
        int64_t transition;
    };

    // An emptied timeline of `joined.count` clips one after the other, joined by the library's
    // first transition; the first clip's transition is selected, as a click on it selects it.
    static std::vector<std::shared_ptr<VideoClip>> clipsJoinedByTransitions(JoinedClips joined)
    {
        const auto [count, length, transition] = joined;
        CommonTimeline& model = Project::timeline();
        model.clearTimeline(g_projectType);
        std::vector<std::shared_ptr<VideoClip>> clips;
        clips.reserve(static_cast<size_t>(count));
        for (int index = 0; index < count; ++index)
            clips.push_back(
                std::static_pointer_cast<VideoClip>(Project::place(ClipType::Video, length, length * index)));
        for (int index = 0; index + 1 < count; ++index) {
            clips[index]->setTransitionResource(model.allResourcesByType(ResourceType::Transition).value(0));
            clips[index]->setTransitionDuration(transition);
        }
        model.sortVideoTrackClips();
        model.resetAllFocusClips();
        clips.front()->setTransFocus(true);
        postProjectChanged(true);
        controller().updateButtonState();
        return clips;
    }
};

using MainWindowFixture = MainWindowFixtureOn<TimelineFixture>;
using LibraryWindowFixture = MainWindowFixtureOn<LibraryFixture>;
