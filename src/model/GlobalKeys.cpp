/*
 * Defines the notification names, each value spelled from its own identifier.
 */
#include "model/GlobalKeys.h"

#define EDITOR_KEY(name) const QString name = QStringLiteral(#name)

EDITOR_KEY(ProjectContentDidChangedNotification);
EDITOR_KEY(NeedReloadTimelineNotification);
EDITOR_KEY(PlayerUpdateNotification);
