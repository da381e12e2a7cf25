// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/NotificationPayloads.h"

// Observer of a running file import on the project object. Whoever starts an import makes
// itself the delegate first: the import keeps the delegate it was started with. The progress
// comes on the import's worker thread before each file; the end comes on the main thread, once
// per import, after its last clip was placed. The default bodies do nothing.
class CommonTimelineDelegate {
public:
    virtual ~CommonTimelineDelegate() = default;

    virtual void timelineAddingFilesChangeProcess(const ImportProgress& progress) { Q_UNUSED(progress); }
    virtual void timelineAddingFilesComplete() {}
};
