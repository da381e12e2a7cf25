// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineExportFixture.h"

#include "RenderFixtures.h"

#include "engine/render/StreamSource.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"

#include <QFile>

namespace exporttest {

// Puts one real clip with sound on the shared timeline before each test and resets that timeline
// afterwards. The base fixture is set up first and torn down last, so the timeline work stays
// within its lifetime.
void TimelineExportFixture::SetUp()
{
    ShareWindowFixture::SetUp();
    render::StreamSource::attach();
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.initService();
    mediaPath = folder(QStringLiteral("media")) + QStringLiteral("/red.mkv");
    // QFile::copy does not overwrite, so a file already at this path would fail the assertion
    // below.
    QFile::remove(mediaPath);
    ASSERT_TRUE(QFile::copy(rendertest::mediaFile(QStringLiteral("red"), 440, 2000), mediaPath));
    const auto main = timeline.CommonTrackByType({TrackType::Video, 0});
    // Both clips come from the same file and start at 0, which keeps sound and picture aligned.
    for (const auto& [track, kind] :
         {std::pair{main->trackPointerValue(), NLE_CLIP_VIDEO}, std::pair{main->audioITrack(), NLE_CLIP_AUDIO}}) {
        ComPtr<IClip> clip;
        ASSERT_EQ(timeline.service()->CreateClip(
                      NLEClipDescriptor{kind, rendertest::fileResource(mediaPath, 2000).get()}, clip.put()),
                  NLE_OK);
        ASSERT_EQ(track->AddClip(clip.get(), 0), NLE_OK);
    }
}

void TimelineExportFixture::TearDown()
{
    CommonTimeline::defaultCommonTimeline().initService();
    ShareWindowFixture::TearDown();
}

}  // namespace exporttest
