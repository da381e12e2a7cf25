// SPDX-License-Identifier: GPL-3.0-or-later
// The media files an export reads: those of the clips on enabled tracks, each once; which of
// them have gone; and the alert that names them.

#include "RenderFixtures.h"

#include "export/ExportMediaFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Follows the export's media files from the timeline to the alert: collected from the clips of
// enabled tracks, sorted out when they cannot be read, and named in a message. The three steps are
// checked separately, with plain path lists passed to the last two.
TEST(ExportMediaFiles, UsedAreTheFilesOfTheEnabledTracksClipsEachOnce)
{
    rendertest::Timeline timeline;
    const QString a = QStringLiteral("/media/a.mkv"), b = QStringLiteral("/media/b.mkv");
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, a);
    // The same path a second time, on another track, must not give a second entry.
    timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, a);
    timeline.addFile(timeline.pip.get(), NLE_CLIP_VIDEO, b);
    // A switched-off track is not exported: its file is not needed.
    timeline.addFile(timeline.music.get(), NLE_CLIP_AUDIO, QStringLiteral("/media/off.wav"));
    ASSERT_EQ(timeline.music->SetEnabled(false), NLE_OK);

    EXPECT_EQ(ExportMediaFiles::used(timeline.program.get()), (QStringList{a, b}));
    EXPECT_TRUE(ExportMediaFiles::used(nullptr).isEmpty());
}

TEST(ExportMediaFiles, MissingAreThoseThatAreNoReadableFile)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("export-media-files"));
    const QString there = folder + QStringLiteral("/there.mkv");
    ASSERT_TRUE(testsupport::writeFile(there, "x"));
    // The folder exists but is no file, so it counts as missing too. The result keeps the order of
    // the input.
    const QStringList gone{folder + QStringLiteral("/gone.mkv"), folder};
    EXPECT_EQ(ExportMediaFiles::missing(QStringList{there} + gone), gone);
}

TEST(ExportMediaFiles, TheAlertNamesOneFileWithItsPathOrTheFirstOfSeveral)
{
    const ExportResultAlert one = ExportMediaFiles::missingAlert({QStringLiteral("/media/a.mkv")});
    EXPECT_EQ(one.message, QStringLiteral("The media file “a.mkv” cannot be found."));
    EXPECT_EQ(one.informativeText, QStringLiteral("/media/a.mkv"));
    EXPECT_FALSE(one.supportLink);

    QStringList several;
    // One file more than the alert lists: the sixth name gives way to the "…" at the end.
    for (int file = 1; file <= ExportMediaFiles::kListed + 1; ++file)
        several.append(QStringLiteral("/media/%1.mkv").arg(file));
    EXPECT_EQ(ExportMediaFiles::missingAlert(several).message,
              QStringLiteral("These media files cannot be found: “1.mkv”, “2.mkv”, “3.mkv”, “4.mkv”, “5.mkv”, …"));
    // Below the limit there is no "…" after the last name.
    EXPECT_EQ(ExportMediaFiles::missingAlert(several.mid(0, 2)).message,
              QStringLiteral("These media files cannot be found: “1.mkv”, “2.mkv”"));
}

}  // namespace
