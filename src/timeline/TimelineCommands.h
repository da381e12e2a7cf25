// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timeline/MuteAction.h"

#include <QString>
#include <QtGlobal>

class ClipView;
class TimelineViewController;

// The timeline's edit commands and the permissions that enable them, for the timeline
// controller (which the menus, the track area's actions and the main window call). An edit
// is one undo step that ends with the playhead on a defined time, so that one Undo takes back
// the edit and the playhead together (Copy and Mute make no group of their own). An edit that
// changes nothing in the model (no selected clip, a clip already muted or without motion, a
// split where no selected clip is, a paste with nothing copied) leaves no undo step, not even
// one for the playhead, and no edited mark. Each edit answers whether it changed the document,
// that is whether it left an undo step.
class TimelineCommands {
public:
    explicit TimelineCommands(TimelineViewController& controller) : _controller(controller) {}

    // ---- permissions ------------------------------------------------------------------------

    // One clip or more selected, and when only one item is, the clip itself (not its
    // transition).
    bool isPermitCut() const;
    bool isPermitCopy() const { return isPermitCut(); }
    bool isPermitPaste() const;
    bool isPermitDelete() const;
    // Not playing, and the playhead strictly inside a selected clip view.
    bool isPermitSplit() const;
    // Not playing, and the playhead strictly inside the selected clip (or its selected
    // transition).
    bool isPermitTrimToHead() const;
    bool isPermitSelectAll() const;

    // ---- edits ------------------------------------------------------------------------------

    // Splits the selected clips at the playhead.
    bool splitClips();
    // Cuts the selected clip (or resizes its selected transition) at the playhead: from the
    // end when the playhead is in its second half, else from the start.
    bool trimToPlayhead();
    bool cutClips();
    void copyClips();
    // Pastes what was copied or cut at the playhead; a paste the model refuses changes
    // nothing and leaves nothing to undo.
    bool pasteClips();
    bool detachAudio();
    // Mute sets the selected clip's volume to 0, Unmute to full volume (100).
    bool muteClip(MuteAction action);
    // A picture loses its motion; a picture-in-picture clip gets the library's first motion (the
    // still one), and nothing happens when the library has none (not started yet).
    bool deleteMotion();
    // Whether the main-track clip of `view` has its sound at volume 0.
    static bool isVideoClipMute(const ClipView& view);

private:
    // The timeline may be worked on, and the preview does not play the timeline.
    bool mayOperateAndNotPlaying() const;
    qint64 playheadTime() const;

    TimelineViewController& _controller;
};
