// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveryClipSetting.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Positions and lengths are printed as raw numbers, so two texts are equal just when type, place,
// source range and length of each clip agree.
std::string clipText(const CommonClip& clip)
{
    return "  type " + std::to_string(toStored(clip.clipType())) + " at " + std::to_string(clip.position()) + " source "
           + std::to_string(clip.clipStartTime()) + "-" + std::to_string(clip.clipEndTime()) + " length "
           + std::to_string(clip.duration()) + "\n";
}

// The model's view of the project: every track and its clips, a video clip's sound and
// transition with it.
std::string modelText()
{
    // Tracks and clips are written in the order the timeline returns them, so a changed order
    // shows up as a difference too. A video clip's sound follows its picture, as in "  sound  type
    // ...", because it is reached through the video clip here.
    std::string text;
    for (const std::shared_ptr<CommonTrack>& track : CommonTimeline::defaultCommonTimeline().allTrack()) {
        text += "track " + std::to_string(toStored(track->trackType())) + " level " + std::to_string(track->level())
                + (track->isEnabled() ? "" : " off") + "\n";
        for (const std::shared_ptr<CommonClip>& clip : track->getAllClips()) {
            text += clipText(*clip);
            if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip)) {
                text += "  transition " + std::to_string(video->transitionDuration()) + "\n";
                if (video->audioClip())
                    text += "  sound" + clipText(*video->audioClip());
            }
        }
    }
    return text;
}

class ProjectRoundTrip : public EveryClipSettingFixture {};

TEST_F(ProjectRoundTrip, EverySettingIsKeptInTheEngine)
{
    for (const ClipSettingChange& setting : everyClipSetting()) {
        SCOPED_TRACE(setting.name);
        // Each setting starts from an empty timeline and new clips. Without this, earlier changes
        // would pile up on the same clips.
        ASSERT_TRUE(timeline().clearTimeline(0));
        const ClipOfEveryType clips = placeClipOfEveryType();
        // Taken after the clips are placed and before the change, so a difference can come from
        // the setting alone.
        const SavedProject before(timeline());
        setting.change(clips);
        EXPECT_FALSE(sameProject(before, SavedProject(timeline()))) << "the change does not reach the saved project";
    }
}

TEST_F(ProjectRoundTrip, AProjectWithEverySettingChangedComesBackFromItsFile)
{
    // Here the changes are stacked on one set of clips, so the file has to hold them all together.
    const ClipOfEveryType clips = placeClipOfEveryType();
    for (const ClipSettingChange& setting : everyClipSetting())
        setting.change(clips);
    expectConsistent();
    const std::string model = modelText();
    // The project document is a folder, which must exist before saving; the XML is read from
    // project.xml inside it.
    const QString document = testsupport::makeScratchFolder(QStringLiteral("every-setting")) + "/Everything.dvproj";
    ASSERT_TRUE(QDir().mkpath(document));
    ASSERT_TRUE(timeline().saveToFile(document)) << timeline().lastProjectFileError().toStdString();
    // Read now, because the second save below writes to the same path.
    const QByteArray saved = readFile(document + "/project.xml");

    // Emptied first, so that what the model shows afterwards comes from the file.
    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(document)) << timeline().lastProjectFileError().toStdString();
    EXPECT_EQ(modelText(), model);
    expectConsistent();
    // Saving the loaded project must give the same bytes. This covers settings that modelText does
    // not print.
    ASSERT_TRUE(timeline().saveToFile(document));
    EXPECT_EQ(readFile(document + "/project.xml"), saved);
}

}  // namespace
