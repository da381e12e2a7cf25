// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SavedProject.h"
#include "TimelineFixture.h"

#include <functional>
#include <initializer_list>

// A fresh project with helpers for edits over several tracks: focus, user actions as undo
// groups, drags, and the check that undo and redo give back the saved projects.
class EditFixture : public TimelineFixture {
protected:
    // A clip of `clipType` on picture-in-picture track `index`, then the track list tidied.
    static std::shared_ptr<CommonClip> placeOnPIP(int index, ClipType clipType, int64_t length, int64_t position);
    // Clears all focus and focuses `clips`.
    static void focusOnly(std::initializer_list<std::shared_ptr<CommonClip>> clips);
    // Runs `edit` as one user action: one undo group.
    static void asOneAction(const std::function<void()>& edit);
    // Drags the focused clips as the timeline does, in one undo group: parks them, then puts
    // them back with the offsets (across `pipTracks` picture-in-picture tracks when not 0).
    static bool drag(int64_t offset, int64_t mainTrackOffset, int pipTracks = 0);
    // Undo gives back `before` and redo `after`, the model consistent each time.
    static void expectUndoAndRedo(const SavedProject& before, const SavedProject& after);
};
