// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "model/clips/VideoClip.h"
#include "platform/UsageStatistics.h"
#include "export/ExportWndController.h"
#include "shell/ExportWndAdapter.h"
#include "shell/VETimeLineDataCollect.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

namespace {

// Records every count as "category: item" ("comm" marks the fixed-item kind).
class RecordingStatistics : public platform::UsageStatistics {
public:
    // No expected list in these tests holds a line starting with "comm", so an item reported
    // through this method makes the comparison fail.
    void commIncreaseDataCollect(const QString& category, const QString& item) override
    {
        record("comm " + category + ": " + item);
    }
    void autoCreatedIncreaseDataCollect(const QString& category, const QString& item) override
    {
        record(category + ": " + item);
    }
    // The list is returned by value under the lock, so counts recorded later do not change what
    // the caller holds.
    QStringList counts() const
    {
        QMutexLocker lock(&_mutex);
        return _counts;
    }

private:
    void record(const QString& line)
    {
        QMutexLocker lock(&_mutex);
        _counts.append(line);
    }
    // Mutable because counts() is const and still has to lock it.
    mutable QMutex _mutex;
    QStringList _counts;
};

// Puts a recorder in place of the usage statistics for one test, on top of the library fixture, so
// that a test can compare all that was counted with an exact list.
class TimelineReport : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        platform::UsageStatistics::install(&statistics);
    }
    // The recorder is a member of the fixture, so it is uninstalled here, before it is destroyed
    // and before the library is torn down.
    void TearDown() override
    {
        platform::UsageStatistics::install(nullptr);
        LibraryFixture::TearDown();
    }

    // value(0) gives a null pointer for an empty list instead of reading out of range. The check
    // is an EXPECT because a function that returns a value cannot use ASSERT; tests that need the
    // resource assert it themselves.
    static std::shared_ptr<CommonResource> first(ResourceType type)
    {
        std::shared_ptr<CommonResource> resource = timeline().allResourcesByType(type).value(0);
        EXPECT_TRUE(resource) << "no library resource of type " << toStored(type);
        return resource;
    }
    // Counts add up over the recorder's life: a second call in the same test would return the
    // first call's lines as well.
    QStringList report()
    {
        VETimeLineDataCollect::shareTimeLineDataCollect().doTimeLineDataCollect();
        return statistics.counts();
    }

    RecordingStatistics statistics;
};

}  // namespace

TEST_F(TimelineReport, AnEmptyTimelineReportsNothing)
{
    EXPECT_EQ(report(), QStringList());
}

TEST_F(TimelineReport, EachLibraryItemIsCountedUnderItsCategory)
{
    const auto transition = first(ResourceType::Transition);
    const auto title = first(ResourceType::Title);
    const auto intro = first(ResourceType::IntroCredit);
    const auto effect = first(ResourceType::Effect);
    const auto pipObject = first(ResourceType::PIPObject);
    ASSERT_TRUE(transition && title && intro && effect && pipObject);

    // The clips fill 0 to 4000 and 4000 to 8000, so they touch where the transition goes. Only the
    // first gets one, hence a single transition_used line below.
    auto withTransition = videoClip(4000);
    auto without = videoClip(4000);
    ASSERT_TRUE(timeline().addClip(withTransition, {TrackType::Video, 0}, 0));
    ASSERT_TRUE(timeline().addClip(without, {TrackType::Video, 0}, 4000));
    withTransition->setTransitionResource(transition);
    ASSERT_TRUE(withTransition->hasTransition());

    // Intro and title both go to the same title track, so the track alone cannot tell intro_used
    // from title_used.
    timeline().addReourcesToTrack({intro}, {TrackType::Title, 0}, 10000);  // its title is named like the intro
    timeline().addReourcesToTrack({title}, {TrackType::Title, 0}, 20000);
    timeline().addReourcesToTrack({effect}, {TrackType::Effect, 0}, 0);
    timeline().addReourcesToTrack({pipObject}, {TrackType::PIP, 0}, 0);
    place(ClipType::PIPVideo, 3000, 5000);  // a media file on a picture-in-picture track: not counted
    expectConsistent();

    QStringList counts = report();
    // Sorting leaves the order of reporting out of the check. The whole list is compared, so a
    // repeated or an extra line fails too.
    counts.sort();
    EXPECT_EQ(counts, (QStringList{"effect_used: " + effect->name(), "intro_used: " + intro->name(),
                                   "pip_used: " + pipObject->name(), "title_used: " + title->name(),
                                   "transition_used: " + transition->name()}));
}

TEST_F(TimelineReport, NoPictureInPictureClipsReportNoPictureInPictureUse)
{
    timeline().addReourcesToTrack({first(ResourceType::Title)}, {TrackType::Title, 0}, 0);
    const QStringList counts = report();
    // The one line is the title's. It shows that the report did run, so the empty filter below
    // means something.
    EXPECT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts.filter("pip_used").isEmpty());
}

TEST_F(TimelineReport, AClipNameMatchesOnlyAResourceOfExactlyThatName)
{
    // The null entry comes first, so the search has to step over it to reach "Fade".
    const CommonResourceList resources{nullptr, transitionResource("Fade")};
    EXPECT_TRUE(VETimeLineDataCollect::isClipName("Fade", resources));
    EXPECT_FALSE(VETimeLineDataCollect::isClipName("fade", resources));
    EXPECT_FALSE(VETimeLineDataCollect::isClipName("Fade ", resources));
    EXPECT_FALSE(VETimeLineDataCollect::isClipName("Fade", {}));
}

TEST_F(TimelineReport, TheShareWindowReportsTheTimelineWhenItsConversionStarts)
{
    const auto title = first(ResourceType::Title);
    ASSERT_TRUE(title);
    timeline().addReourcesToTrack({title}, {TrackType::Title, 0}, 0);
    ExportWndAdapter shareWindow;
    // What the export pipeline asks of the Share window as a conversion starts.
    ExportPipelineHost& pipelineHost = *static_cast<ExportWndController*>(shareWindow.window());
    pipelineHost.timelineDataCollect();
    // The counts are read directly, because report() would run the collection itself and hide a
    // Share window that never started it.
    EXPECT_EQ(statistics.counts(), QStringList{"title_used: " + title->name()});
}
