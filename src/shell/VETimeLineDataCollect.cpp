// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/VETimeLineDataCollect.h"

#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "platform/UsageStatistics.h"

#include <algorithm>

namespace {

// Counts the library items used on the current project's tracks in the usage statistics, under a
// category and the item's name. The track kinds are walked in turn, and a clip counts each time it
// occurs, so an item used twice adds two. Title and picture-in-picture clips are sorted by
// comparing their names with the resource lists.
void count(const QString& category, const QString& item)
{
    platform::UsageStatistics::current().autoCreatedIncreaseDataCollect(category, item);
}

}  // namespace

VETimeLineDataCollect& VETimeLineDataCollect::shareTimeLineDataCollect()
{
    static VETimeLineDataCollect collect;
    return collect;
}

bool VETimeLineDataCollect::isClipName(const QString& name, const CommonResourceList& resources)
{
    // An empty list gives false, and null entries are passed over.
    return std::any_of(resources.begin(), resources.end(), [&](const std::shared_ptr<CommonResource>& resource) {
        return resource && resource->name() == name;
    });
}

void VETimeLineDataCollect::doTimeLineDataCollect() const
{
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();

    for (const auto& clip : timeline.allClipByTrackType({TrackType::Video, 0})) {
        // Clips that aren't video clips give null here and are skipped, like those without a
        // transition.
        const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
        const auto transition = video ? video->transitionResource() : nullptr;
        if (transition)
            count(QStringLiteral("transition_used"), transition->name());
    }

    const CommonResourceList intros = timeline.allResourcesByType(ResourceType::IntroCredit);
    for (const auto& clip : timeline.allClipByTrackType({TrackType::Title, 0})) {
        const QString name = clip->name();
        count(isClipName(name, intros) ? QStringLiteral("intro_used") : QStringLiteral("title_used"), name);
    }

    for (const auto& clip : timeline.allClipByTrackType({TrackType::Effect, 0}))
        count(QStringLiteral("effect_used"), clip->name());

    const CommonResourceList pipObjects = timeline.allResourcesByType(ResourceType::PIPObject);
    // Picture-in-picture clips may lie on several tracks; those with other names go uncounted.
    for (int index = 0; index < timeline.PIPTrackCount(); ++index) {
        for (const auto& clip : timeline.allClipByTrackType({TrackType::PIP, index})) {
            if (isClipName(clip->name(), pipObjects))
                count(QStringLiteral("pip_used"), clip->name());
        }
    }
}
