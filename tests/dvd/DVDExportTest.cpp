// DVD exports of the project's 2 s timeline from the Share window's DVD page, end to end with
// the real tools (MLT, dvdauthor, genisoimage, xorriso on a "stdio:" pseudo-drive): the folder
// and image outputs, a burn with the prompt for another disc, and a failing image tool.

#include "ExportFakes.h"
#include "FakeDiscDriveMonitor.h"
#include "TimelineExportFixture.h"

#include "dvd/BurnMoreDiscWndController.h"
#include "dvd/DVDExportSteps.h"
#include "dvd/DVDPageViewController.h"
#include "dvd/DvdImageCheck.h"
#include "export/ExportKeys.h"
#include "export/ExportPipeline.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

using namespace exporttest;

namespace {

constexpr int kExportTimeoutMs = 180'000;

class DVDExport : public TimelineExportFixture {
protected:
    void SetUp() override
    {
        TimelineExportFixture::SetUp();
        g_dicPreferences.insert(PreOpenOutputFolderKey, false);
        window = std::make_unique<ExportWndController>();
        steps = std::make_unique<DVDExportSteps>(window.get());
        page = new DVDPageViewController(window.get());
        page->setDelegate(window.get());
        window->setDVDPage(page);
        window->setDVDSteps(steps.get());
        window->show();
        window->showDVDPage();
        outputs = folder(QStringLiteral("outputs"));
    }
    void TearDown() override
    {
        steps.reset();
        window.reset();
        TimelineExportFixture::TearDown();
    }

    // Chooses the one output `type` in the page, going to `outputs`.
    void chooseOutput(DVDPageViewController::OutputType type)
    {
        page->selectOutputType(type);
        for (QLineEdit* field : {page->folderPathField(), page->mediaPathField(), page->isoPathField()})
            field->setText(outputs);
        window->freshCanStartExport();
    }
    bool exportAndWait()
    {
        if (!window->okButton()->isEnabled())
            return false;
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        return testsupport::waitUntil([&] { return window->isExportFinished(); }, kExportTimeoutMs);
    }
    ExportProgressWndController& progress() const { return window->exportPipeline().progressWindow(); }
    QList<QPair<QString, bool>> results() const { return progress().taskResults(); }
    static QString line(const char* key) { return platform::LocalizedString(QString::fromLatin1(key)); }

    FakePower power;
    FakeDesktop desktop;
    FakeSound sound;
    FakeModalRunner runner;
    dvdtest::FakeDiscDriveMonitor monitor;
    std::unique_ptr<ExportWndController> window;
    std::unique_ptr<DVDExportSteps> steps;
    DVDPageViewController* page = nullptr;
    QString outputs;
};

TEST_F(DVDExport, FolderOnlyMakesANamedVideoTsFolderNumberedTheSecondTime)
{
    chooseOutput(DVDPageViewController::FolderOutput);
    page->labelField()->setText(QStringLiteral("Holiday"));
    ASSERT_TRUE(exportAndWait());
    EXPECT_TRUE(QFileInfo(outputs + QStringLiteral("/Holiday/VIDEO_TS/VIDEO_TS.IFO")).isFile());
    EXPECT_EQ(results(), (QList<QPair<QString, bool>>{{line("SaveAsDVDFolderTaskMsg"), true}}));
    EXPECT_EQ(progress().finishedTaskFilePaths(), QStringList{outputs + QStringLiteral("/Holiday")});
    EXPECT_NEAR(progress().progress(), 100.0, 1e-3);

    ASSERT_TRUE(exportAndWait());
    EXPECT_TRUE(QFileInfo(outputs + QStringLiteral("/Holiday-1/VIDEO_TS/VIDEO_TS.IFO")).isFile());
}

TEST_F(DVDExport, IsoOnlyMakesADvdVideoImage)
{
    chooseOutput(DVDPageViewController::ISOOutput);
    page->labelField()->setText(QStringLiteral("Trip"));
    ASSERT_TRUE(exportAndWait());
    const QString image = outputs + QStringLiteral("/Trip.iso");
    EXPECT_TRUE(isDvdVideoImage(image));
    EXPECT_EQ(results(), (QList<QPair<QString, bool>>{{line("SaveAsISOTaskMsg"), true}}));
    EXPECT_NEAR(progress().progress(), 100.0, 1e-3);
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
    ASSERT_TRUE(testsupport::waitUntil([&] { return prompt.isVisible() || window->isExportFinished(); }, kExportTimeoutMs));
    ASSERT_TRUE(prompt.isVisible());

    const QByteArray image = testsupport::readFile(outputs + QStringLiteral("/Party.iso"));
    ASSERT_FALSE(image.isEmpty());
    EXPECT_TRUE(testsupport::readFile(disc).startsWith(image));
    EXPECT_NEAR(progress().progress(), 100.0, 1e-3);
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(prompt.messageTip(), line("BurnMoreSecondBurnDiscTip"));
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
    EXPECT_DOUBLE_EQ(window->exportPipeline().request().value(ExportBurnDVDTaskProportionKey).toDouble(), 98.0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return prompt.isVisible(); }, kExportTimeoutMs));
    EXPECT_TRUE(testsupport::readFile(disc).startsWith(image));

    QTest::mouseClick(prompt.noThanksButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isExportFinished());
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(results().contains(qMakePair(line("BurningDVDTaskMsg"), true)));
}

TEST_F(DVDExport, WithoutADiscTheFirstBurnPromptWaitsAndCancelEnds)
{
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Test Burner"), folder(QStringLiteral("drive")) + QStringLiteral("/disc.img"));
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    chooseOutput(DVDPageViewController::BurnOutput);
    ASSERT_TRUE(window->okButton()->isEnabled());
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::noDisc());  // taken out meanwhile
    BurnMoreDiscWndController& prompt = steps->burnMoreDiscWndCtl();
    ASSERT_TRUE(testsupport::waitUntil([&] { return prompt.isVisible() || window->isExportFinished(); }, kExportTimeoutMs));
    ASSERT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.messageTip(), line("BurnMoreWindowFirstBurnDiscTip"));
    EXPECT_EQ(prompt.moreButton()->title(), platform::LocalizedString(QStringLiteral("FirstBurnMoreButtonTitle"), QStringLiteral("Burn")));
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
    EXPECT_TRUE(results().contains(qMakePair(line("SaveAsISOTaskMsg"), false)));
    EXPECT_TRUE(results().contains(qMakePair(line("BurningDVDTaskMsg"), false)));
    EXPECT_FALSE(steps->burnMoreDiscWndCtl().isVisible());
    ASSERT_EQ(runner.shown.size(), 1);  // the result alert
}

}  // namespace
