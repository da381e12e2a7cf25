// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Posting of the process-wide change notices. Each may be called from any thread; delivery
// happens on the main thread (at once when the caller is on it).

// Posts the project-changed notice unless an undo group is open and none has ended since it
// began (that group's end posts it).
void projectFileChanged();
// Posts notice::ProjectContentDidChanged with the edited flag.
void projectFileChangeNotificationWithEdited(bool edited);
// Asks the timeline views to rebuild from the model.
void needFlushTimelineViewOnMainthread();
// Asks the main window to refresh the player.
void notificationPlayerUpdate();
