// SPDX-License-Identifier: GPL-3.0-or-later
// DVD exports of the project's 2 s timeline from the Share window's DVD page, end to end with
// the real tools (MLT, dvdauthor, genisoimage, xorriso on a "stdio:" pseudo-drive): the folder
// and image outputs read back with FFmpeg, libdvdread and xorriso, a burn with the prompt for
// another disc, and a failing image tool.

#include "DvdExportFixture.h"
#include "DvdFixtures.h"

#include "dvd/BurnMoreDiscWndController.h"
#include "dvd/DVDExportSteps.h"
#include "dvd/DVDPageViewController.h"
#include "dvd/DvdImageCheck.h"
#include "export/ExportKeys.h"
#include "export/ExportPipeline.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportTaskRules.h"
#include "export/ExportWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace exporttest;

namespace {

constexpr int kExportTimeoutMs = 180'000;

using DVDExport = dvdtest::DvdExportFixture;

TEST_F(DVDExport, FolderOnlyMakesANamedVideoTsFolderNumberedTheSecondTime)
{
    chooseOutput(DVDPageViewController::FolderOutput);
    page->labelField()->setText(QStringLiteral("Holiday"));
    ASSERT_TRUE(exportAndWait());
    EXPECT_TRUE(QFileInfo(outputs + QStringLiteral("/Holiday/VIDEO_TS/VIDEO_TS.IFO")).isFile());
    EXPECT_EQ(results(), (QList<QPair<QString, bool>>{{platform::localized("SaveAsDVDFolderTaskMsg"), true}}));
    EXPECT_EQ(progress().finishedTaskFilePaths(), QStringList{outputs + QStringLiteral("/Holiday")});
    EXPECT_NEAR(progress().progress(), 100.0, 1e-3);

    ASSERT_TRUE(exportAndWait());
    EXPECT_TRUE(QFileInfo(outputs + QStringLiteral("/Holiday-1/VIDEO_TS/VIDEO_TS.IFO")).isFile());
}

// The image's ISO 9660 tree lists VIDEO_TS and AUDIO_TS at its root, and its UDF bridge,
// through which players and libdvdread read a DVD-Video image, reads back the disc.
TEST_F(DVDExport, IsoOnlyMakesADvdVideoImage)
{
    chooseOutput(DVDPageViewController::ISOOutput);
    page->labelField()->setText(QStringLiteral("Trip"));
    ASSERT_TRUE(exportAndWait());
    const QString image = outputs + QStringLiteral("/Trip.iso");
    EXPECT_TRUE(isDvdVideoImage(image));
    EXPECT_EQ(results(), (QList<QPair<QString, bool>>{{platform::localized("SaveAsISOTaskMsg"), true}}));
    EXPECT_NEAR(progress().progress(), 100.0, 1e-3);

    const QString listing = dvdtest::runTool(
        QStringLiteral("xorriso"), {QStringLiteral("-indev"), image, QStringLiteral("-ls"), QStringLiteral("/")});
    EXPECT_TRUE(listing.contains(QStringLiteral("'VIDEO_TS'"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("'AUDIO_TS'"))) << listing.toStdString();
    const std::optional<dvdtest::DiscAttributes> disc = dvdtest::readBackDisc(image);
    ASSERT_TRUE(disc) << "libdvdread cannot read the image through UDF";
    EXPECT_EQ(disc->titles, 1);
    EXPECT_EQ(disc->soundCoding, 0);
}

// The bytes of the files in `folder`, in megabytes of 1,000,000.
double megabytesIn(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator files(folder, QDir::Files); files.hasNext();)
        bytes += QFileInfo(files.next()).size();
    return double(bytes) / 1e6;
}

// A disc of each TV standard carries AC-3 sound at 48 kHz and the quality's rate, which
// FFmpeg finds in its title and its information files declare (read back with libdvdread),
// and its VIDEO_TS folder comes out within a quarter of the page's estimate.
TEST_F(DVDExport, DiscsOfBothStandardsCarryAc3AtTheEstimatedSize)
{
    const struct {
        const char* label;
        int standard;  // the TV pop-up's tag: 0 NTSC, 1 PAL
        int quality;
        const char* soundRate;
    } cases[] = {{"NTSC", 0, 0, "192000"}, {"PAL", 1, 2, "448000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        chooseOutput(DVDPageViewController::FolderOutput);
        page->labelField()->setText(QString::fromLatin1(c.label));
        choose(page->tvSystemPopUp(), c.standard);
        page->qualitySlider()->setValue(c.quality);
        ASSERT_TRUE(exportAndWait());
        const QString videoTs = outputs + QLatin1Char('/') + QLatin1String(c.label) + QStringLiteral("/VIDEO_TS");

        const QString sound =
            dvdtest::runTool(QStringLiteral("ffprobe"),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                              QStringLiteral("a"), QStringLiteral("-show_entries"),
                              QStringLiteral("stream=codec_name,sample_rate,bit_rate"), QStringLiteral("-of"),
                              QStringLiteral("default=noprint_wrappers=1"), videoTs + QStringLiteral("/VTS_01_1.VOB")});
        EXPECT_EQ(sound.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{QStringLiteral("codec_name=ac3"), QStringLiteral("sample_rate=48000"),
                               QStringLiteral("bit_rate=") + QLatin1String(c.soundRate)}));

        const std::optional<dvdtest::DiscAttributes> disc = dvdtest::readBackDisc(videoTs);
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->titles, 1);
        EXPECT_EQ(disc->standard, c.standard);
        EXPECT_EQ(disc->soundStreams, 1);
        EXPECT_EQ(disc->soundCoding, 0);    // AC-3
        EXPECT_EQ(disc->soundSampling, 0);  // 48 kHz

        const double made = megabytesIn(videoTs);
        EXPECT_NEAR(page->estimatedSize(), made, made / 4) << "made " << made << " MB";
    }
}

// Without a disc burner the Burn button is disabled and the page says why; a file output can
// still start.
TEST_F(DVDExport, WithoutABurnerBurnIsDisabledAndThePageSaysWhy)
{
    ASSERT_TRUE(monitor.drives().isEmpty());
    chooseOutput(DVDPageViewController::BurnOutput);
    EXPECT_EQ(window->okButton()->title(), QStringLiteral("Burn"));
    EXPECT_FALSE(window->okButton()->isEnabled());
    EXPECT_TRUE(page->discState()->isVisible());
    EXPECT_EQ(page->discState()->text(), QStringLiteral("No disc burner found"));
    EXPECT_TRUE(page->deviceTip()->isVisible());
    EXPECT_EQ(page->deviceTip()->text(), QStringLiteral("No disc burner found"));
    chooseOutput(DVDPageViewController::FolderOutput);
    EXPECT_TRUE(window->okButton()->isEnabled());
}

// The page's output folder is made when the page is shown, not only when an export starts.
TEST_F(DVDExport, ShowingThePageMakesItsOutputFolder)
{
    const QString output = DVDPageViewController::defaultOutputFolder();
    EXPECT_EQ(page->folderPathField()->text(), output);
    ASSERT_TRUE(QDir(output).removeRecursively());
    window->showDVDPage();
    EXPECT_TRUE(QFileInfo(output).isDir());
}

TEST_F(DVDExport, BurnsToAPseudoDriveThenOffersAnotherDisc)
{
    const QString disc = folder(QStringLiteral("drive")) + QStringLiteral("/disc.img");
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Test Burner"), disc);
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    chooseOutput(DVDPageViewController::BurnOutput);
    page->isoCheckBox()->setChecked(true);  // keep the image to compare the disc with
    page->labelField()->setText(QStringLiteral("Party"));
    ASSERT_TRUE(window->okButton()->isEnabled());
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    BurnMoreDiscWndController& prompt = steps->burnMoreDiscWndCtl();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return prompt.isVisible() || window->isExportFinished(); }, kExportTimeoutMs));
    ASSERT_TRUE(prompt.isVisible());

    const QByteArray image = testsupport::readFile(outputs + QStringLiteral("/Party.iso"));
    ASSERT_FALSE(image.isEmpty());
    EXPECT_TRUE(testsupport::readFile(disc).startsWith(image));
    EXPECT_NEAR(progress().progress(), 100.0, 1e-3);
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(prompt.messageTip(), platform::localized("BurnMoreSecondBurnDiscTip"));
    EXPECT_GT(prompt.noThanksButton()->x(), prompt.moreButton()->x());
    EXPECT_FALSE(prompt.moreButton()->isEnabled());  // the burnt disc went out

    // Another disc: the bar starts again at 0 and the burn takes 98 of it.
    QFile::remove(disc);
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    ASSERT_TRUE(prompt.moreButton()->isEnabled());
    QTest::mouseClick(prompt.moreButton(), Qt::LeftButton);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(progress().isVisible());
    EXPECT_LT(progress().progress(), 98.0);
    EXPECT_DOUBLE_EQ(window->exportPipeline().request().shares.burnDVD, 98.0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return prompt.isVisible(); }, kExportTimeoutMs));
    EXPECT_TRUE(testsupport::readFile(disc).startsWith(image));

    QTest::mouseClick(prompt.noThanksButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isExportFinished());
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(results().contains(qMakePair(platform::localized("BurningDVDTaskMsg"), true)));
}

TEST_F(DVDExport, WithoutADiscTheFirstBurnPromptWaitsAndCancelEnds)
{
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Test Burner"),
                                              folder(QStringLiteral("drive")) + QStringLiteral("/disc.img"));
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    chooseOutput(DVDPageViewController::BurnOutput);
    ASSERT_TRUE(window->okButton()->isEnabled());
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::noDisc());  // taken out meanwhile
    BurnMoreDiscWndController& prompt = steps->burnMoreDiscWndCtl();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return prompt.isVisible() || window->isExportFinished(); }, kExportTimeoutMs));
    ASSERT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.messageTip(), platform::localized("BurnMoreWindowFirstBurnDiscTip"));
    EXPECT_EQ(prompt.moreButton()->title(),
              platform::LocalizedString(QStringLiteral("FirstBurnMoreButtonTitle"), QStringLiteral("Burn")));
    EXPECT_LT(prompt.noThanksButton()->x(), prompt.moreButton()->x());
    EXPECT_FALSE(prompt.moreButton()->isEnabled());
    EXPECT_FALSE(window->isExportFinished());

    prompt.close();  // the close box cancels
    EXPECT_TRUE(window->isExportFinished());
    EXPECT_TRUE(runner.shown.isEmpty());  // no result alert after a cancel
}

TEST_F(DVDExport, AFailingImageToolFailsTheImageAndSkipsTheBurn)
{
    const QString disc = folder(QStringLiteral("drive")) + QStringLiteral("/disc.img");
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Test Burner"), disc);
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    const QString tool = folder(QStringLiteral("tools")) + QStringLiteral("/failing-iso");
    testsupport::writeFile(tool, "#!/bin/sh\necho 'genisoimage: No space left on device' >&2\nexit 1\n");
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    steps->setISOMakerPath(tool);
    chooseOutput(DVDPageViewController::BurnOutput);
    page->isoCheckBox()->setChecked(true);
    ASSERT_TRUE(exportAndWait());
    EXPECT_FALSE(QFileInfo::exists(disc));
    EXPECT_FALSE(QFileInfo::exists(outputs + QStringLiteral("/My DVD.iso")));
    EXPECT_TRUE(results().contains(qMakePair(platform::localized("SaveAsISOTaskMsg"), false)));
    EXPECT_TRUE(results().contains(qMakePair(platform::localized("BurningDVDTaskMsg"), false)));
    EXPECT_FALSE(steps->burnMoreDiscWndCtl().isVisible());
    ASSERT_EQ(runner.shown.size(), 1);  // the result alert
}

// The export's DVD work folder (where its conversion writes), seen while the export runs.
QString workFolderOf(ExportWndController& window)
{
    return QFileInfo(window.exportPipeline().request().convertedFilePath).path();
}

// Every end of a DVD export takes its work folder away: a finished one, one whose image tool
// fails, and one cancelled during its conversion.
TEST_F(DVDExport, EveryEndOfTheExportRemovesItsWorkFolder)
{
    const QString tool = folder(QStringLiteral("tools")) + QStringLiteral("/failing-iso");
    testsupport::writeFile(tool, "#!/bin/sh\nexit 1\n");
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    steps->setISOMakerPath(tool);
    enum class End { Finished, Failed, Cancelled };
    for (const End end : {End::Finished, End::Failed, End::Cancelled}) {
        SCOPED_TRACE(int(end));
        chooseOutput(end == End::Failed ? DVDPageViewController::ISOOutput : DVDPageViewController::FolderOutput);
        ASSERT_TRUE(window->okButton()->isEnabled());
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        const QString work = workFolderOf(*window);
        ASSERT_TRUE(QFileInfo(work).isDir());
        if (end == End::Cancelled) {
            ASSERT_EQ(window->exportPipeline().taskType(), ExportTask::Converting);
            QTest::mouseClick(progress().btnCancel(), Qt::LeftButton);  // the question is answered OK
            ASSERT_TRUE(progress().taskCanceled());
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->isExportFinished(); }, kExportTimeoutMs));
        EXPECT_FALSE(QFileInfo::exists(work)) << work.toStdString();
    }
}

}  // namespace
