// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryPages.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/SettingGrey.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"

namespace LibraryPages {

// Reads two optional colours from the application settings and posts the choice of a resource to
// play. The functions keep no state: each colour is looked up anew at every call, and an empty
// result leaves the caller to use its own.
std::optional<QColor> filterTextColour()
{
    const QVariantMap listText = g_dicAppSetting.value(QStringLiteral("ResourceListTextColors")).toMap();
    if (listText.isEmpty())
        return std::nullopt;
    // Only alpha has a default, so a missing component counts as 0: a map holding just Red = 1
    // gives opaque pure red.
    return QColor::fromRgbF(
        listText.value(QStringLiteral("Red")).toFloat(), listText.value(QStringLiteral("Green")).toFloat(),
        listText.value(QStringLiteral("Blue")).toFloat(), listText.value(QStringLiteral("Alpha"), 1.0).toFloat());
}

std::optional<QColor> captionColour()
{
    return AppSettingGrey(QStringLiteral("ResourceViewItemTitleColor"));
}

void postSelectedToPlay(const std::shared_ptr<CommonResource>& resource, bool startPlay)
{
    notice::ResourceDidSelectedToPlay.post({}, {resource, startPlay});
}

}  // namespace LibraryPages
