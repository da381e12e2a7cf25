// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"
#include "model/project/TrackType.h"

#include <optional>

// What the resource library asks of the main window for the timeline. Every operation has a
// default body: requests do nothing, and the question answers nothing, leaving the caller's own
// answer. What it asks of the preview is ResourceViewPreviewDelegate.
class ResourceViewControllerDelegate {
public:
    virtual ~ResourceViewControllerDelegate() = default;

    // Puts the resources on the timeline: track type 0 the main video track, 2 the
    // picture-in-picture track.
    virtual void addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType) {}
    // Puts the transition (or random ones, with `random` and no transition) between every two
    // neighbouring clips of the main track.
    virtual void addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random) {}
    // Whether files dragged onto the library may be imported now (the timeline may be edited).
    virtual std::optional<bool> mediaBrowerCheckDraggingIsAccept() { return std::nullopt; }
};
