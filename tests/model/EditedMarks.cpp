// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditedMarks.h"

#include "model/core/NotificationPayloads.h"
#include "model/project/ChangeNotifications.h"

// Each project-changed notice adds one to the count when its edited flag is set, and nothing
// otherwise.
EditedMarks::EditedMarks()
{
    notice::ProjectContentDidChanged.observe(
        {}, [this](const ProjectEdited& change) { _count += change.edited ? 1 : 0; }, &_context);
}
