#pragma once

// Notification names and settings keys shared across the editor. Each constant's value is
// its own name unless the definition says otherwise.

#include <QString>

extern const QString ProjectContentDidChangedNotification;
extern const QString NeedReloadTimelineNotification;
extern const QString PlayerUpdateNotification;
