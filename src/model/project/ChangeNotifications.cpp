// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ChangeNotifications.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/NotificationCenter.h"

using platform::NotificationCenter;

void projectFileChanged()
{
    // Inside a group nothing posts until a group has ended since the last begin; the group
    // end posts. Outside any group (a fresh manager included) the change posts at once.
    TQCustomUndoManager* manager = commonUndoManager();
    if (manager && manager->groupingLevel() > 0 && !manager->isGroupUndoingEnded()) {
        manager->holdChangeNotice();
        return;
    }
    projectFileChangeNotificationWithEdited(true);
}

void projectFileChangeNotificationWithEdited(bool edited)
{
    notice::ProjectContentDidChanged.postOnMainThread({}, {edited}, false);
}

void needFlushTimelineViewOnMainthread()
{
    NotificationCenter::defaultCenter().postNotificationNameOnMainThread(NeedReloadTimelineNotification, {}, {}, false);
}

void notificationPlayerUpdate()
{
    NotificationCenter::defaultCenter().postNotificationNameOnMainThread(PlayerUpdateNotification, {}, {}, false);
}
