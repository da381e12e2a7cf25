// SPDX-License-Identifier: GPL-3.0-or-later
// The Share window's DVD page on the test drive monitor: when an export may start and go on,
// the disc label's rules, the country sheet, the speed titles, the panes with the capacity
// controls under them, and the capacity bar as drawn.

#include "FakeDiscDriveMonitor.h"
#include "ShareWindowFixture.h"

#include "dvd/DVDCapacityView.h"
#include "dvd/DVDPageViewController.h"
#include "export/DiscPageDelegate.h"
#include "export/ExportKeys.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCollator>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

namespace {

using dvdtest::FakeDiscDriveMonitor;

// Tests the DVD page by itself, with no export run: each test sets up drives and discs on a fake
// monitor, changes the page's controls, and reads back its texts, its request, its drawn pixels
// and its verdict on whether an export may start. Disc changes go in through the drive's status,
// while refusals come out as entries in the recorded alerts and the monitor's list of ejected
// discs. Sizes given to the page are in megabytes of 1,000,000 bytes, whereas disc capacities are
// in bytes, so the single-layer disc here counts as 4,700 MB.
constexpr qint64 kSingleLayerBytes = 4'700'000'000;

// Counts the page's calls and does nothing else. Tests compare the counts with zero only, because
// how often the page asks is not part of what they check.
class RecordingDelegate : public DiscPageDelegate {
public:
    void freshEstimatedSizeOfDiscPage(ExportSizePage&) override { ++estimates; }
    void freshCanStartExport() override { ++canStartChecks; }
    int estimates = 0;
    int canStartChecks = 0;
};

// Gives each test a new page and monitor. The delegate is a plain member declared before the page,
// so the pointer the page holds stays valid until the page is gone.
class DVDPage : public exporttest::ShareWindowFixture {
protected:
    void SetUp() override
    {
        ShareWindowFixture::SetUp();
        // The monitor comes before the page. The page's constructor is not handed one, yet the
        // tests expect it to follow this monitor's drives.
        monitor = std::make_unique<FakeDiscDriveMonitor>();
        page = std::make_unique<DVDPageViewController>();
        page->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the page never outlives the monitor whose
        // drives it shows.
        page.reset();
        monitor.reset();
        ShareWindowFixture::TearDown();
    }
    // The drive is added first and gets its disc afterwards, so a page that already exists sees a
    // new drive and then a change of status. The returned pointer is for later status changes and
    // for unplugging.
    DiscDrive* addDrive(const DiscMediaStatus& disc)
    {
        DiscDrive* drive = monitor->addPseudoDrive(QStringLiteral("Test Burner"),
                                                   folder(QStringLiteral("drive")) + QStringLiteral("/disc.img"));
        drive->setStatus(disc);
        return drive;
    }
    // In megabytes, like the page's estimate. It is read from the settings at each call, so the
    // expectations follow the setting instead of repeating its number.
    double dlCapacity() const { return g_dicAppSetting.value(QStringLiteral("DVDDLDiscCapacitySize")).toDouble(); }
    // The capacity bar's colour at `fraction` of its width, halfway down.
    QColor barAt(double fraction) const
    {
        DVDCapacityView* bar = page->capacityView();
        // The column is cut to a whole number: a bar 201 wide probed at 0.25 is read at x = 50.
        // Keep `fraction` below 1, as 1.0 would land one column past the right edge.
        return pixel(bar, {int(bar->width() * fraction), bar->height() / 2});
    }

    // Compared exactly, so probes must stay away from the border between the two colours, where
    // drawing may blend them.
    const QColor track{0x26, 0x2A, 0x31};  // the bar's empty part
    const QColor used{0x3B, 0x8E, 0xEA};   // its used part

    RecordingDelegate delegate;
    std::unique_ptr<FakeDiscDriveMonitor> monitor;
    std::unique_ptr<DVDPageViewController> page;
};

TEST_F(DVDPage, CanStartTable)
{
    // `overDoubleLayer` makes the estimate larger than a double-layer disc. That stops a burn even
    // with a blank disc in the drive, but not a folder output, which the last row starts despite
    // both a written disc and an oversized estimate.
    struct Case {
        const char* name;
        bool burn;
        bool drive;
        DiscMediaStatus disc;
        bool overDoubleLayer;
        bool canStart;
    } cases[] = {
        {"burn, no drive", true, false, {}, false, false},
        {"burn, no disc", true, true, FakeDiscDriveMonitor::noDisc(), false, false},
        {"burn, blank", true, true, FakeDiscDriveMonitor::blankDisc(kSingleLayerBytes), false, true},
        {"burn, written", true, true, FakeDiscDriveMonitor::writtenDisc(), false, false},
        {"burn, blank, over DL", true, true, FakeDiscDriveMonitor::blankDisc(kSingleLayerBytes), true, false},
        {"folder, no drive", false, false, {}, false, true},
        {"folder, written", false, true, FakeDiscDriveMonitor::writtenDisc(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page and monitor are built anew for each row so that no drive is left from the row
        // before. The page goes first, as in TearDown. The new page gets no delegate, and this
        // test reads none of its counts.
        page.reset();
        monitor.reset();
        monitor = std::make_unique<FakeDiscDriveMonitor>();
        page = std::make_unique<DVDPageViewController>();
        if (c.drive)
            addDrive(c.disc);
        page->selectOutputType(c.burn ? DVDPageViewController::BurnOutput : DVDPageViewController::FolderOutput);
        // 1,000 MB fits easily on the 4,700 MB blank disc, while one megabyte over the
        // double-layer capacity is just enough to be too much.
        page->setEstimatedSize(c.overDoubleLayer ? dlCapacity() + 1 : 1000);
        EXPECT_EQ(page->isCanStartExport(), c.canStart);
        // The page is never shown here, so isVisible() would be false in every row. isVisibleTo()
        // tells whether the warning would appear once the page does.
        EXPECT_EQ(page->doubleLayerWarning()->isVisibleTo(page.get()), c.burn && c.overDoubleLayer);
        EXPECT_TRUE(dialogs.alerts.isEmpty());  // the page is not shown: no alert, no eject
        EXPECT_TRUE(monitor->ejected.isEmpty());
    }
}

TEST_F(DVDPage, NoOutputCannotStartAndNoDriveSaysSo)
{
    page->selectOutputType(DVDPageViewController::FolderOutput);
    // Unticking the only ticked output leaves the page with nothing to make, which alone forbids
    // the start. Ticking the image box afterwards is enough to allow it again, with no drive
    // present.
    page->folderCheckBox()->setChecked(false);
    EXPECT_FALSE(page->isCanStartExport());
    page->isoCheckBox()->setChecked(true);
    EXPECT_TRUE(page->isCanStartExport());
    EXPECT_EQ(page->deviceTip()->text(), QStringLiteral("No disc burner found"));
    page->selectOutputType(DVDPageViewController::BurnOutput);
    EXPECT_EQ(page->discState()->text(), QStringLiteral("No disc burner found"));
    EXPECT_EQ(page->freeSpaceSize()->text(), QStringLiteral("Remaining Space: 0.0 MB"));
}

TEST_F(DVDPage, DrivesFollowTheMonitorAndTheDiscState)
{
    // The drive arrives after the page was built, so the pop-up has to pick it up from the
    // monitor's change. The state text counts in units of 1,000,000,000 bytes: 4,700,000,000 reads
    // "4.7G".
    DiscDrive* drive = addDrive(FakeDiscDriveMonitor::blankDisc(kSingleLayerBytes));
    EXPECT_EQ(page->devicePopUp()->currentText(), QStringLiteral("Test Burner"));
    EXPECT_EQ(page->selectedDevice(), drive);
    EXPECT_EQ(page->discState()->text(), QStringLiteral("4.7G D5"));
    drive->setStatus(FakeDiscDriveMonitor::blankDisc(8'500'000'000, true));
    EXPECT_EQ(page->discState()->text(), QStringLiteral("8.5G D9"));
    EXPECT_GT(delegate.canStartChecks, 0);
    monitor->unplug(drive);
    EXPECT_EQ(page->devicePopUp()->count(), 0);
    EXPECT_EQ(page->selectedDevice(), nullptr);
    EXPECT_EQ(page->deviceTip()->text(), QStringLiteral("No disc burner found"));
    EXPECT_EQ(page->discState()->text(), QStringLiteral("No disc burner found"));
}

TEST_F(DVDPage, AWrittenDiscWhileShownIsRefusedAndEjected)
{
    DiscDrive* drive = addDrive(FakeDiscDriveMonitor::noDisc());
    // The page must be visible before the written disc appears: a hidden page raises no alert and
    // ejects nothing, as the start table checks.
    page->show();
    drive->setStatus(FakeDiscDriveMonitor::writtenDisc());
    EXPECT_EQ(dialogs.alerts, QStringList{platform::LocalizedString(QStringLiteral("DVDCreateDiscIsNotBlank"))});
    ASSERT_EQ(monitor->ejected.size(), 1);
    EXPECT_FALSE(drive->status().present());
}

TEST_F(DVDPage, ATooSmallDiscAtStartIsRefusedAndEjected)
{
    // This disc holds 1,000 MB, so 999 fits and 1,001 does not. Unlike isCanStartExport(),
    // isCanExport() acts on a refusal, with an alert and an eject, even though the page is not
    // shown here.
    DiscDrive* drive = addDrive(FakeDiscDriveMonitor::blankDisc(1'000'000'000));
    page->setEstimatedSize(999);
    EXPECT_TRUE(page->isCanExport());
    page->setEstimatedSize(1001);
    EXPECT_FALSE(page->isCanExport());
    EXPECT_EQ(dialogs.alerts.size(), 1);
    EXPECT_EQ(monitor->ejected.size(), 1);
    EXPECT_FALSE(drive->status().present());
    // The drive is empty by now because of the eject, and the estimate is still 1,001 MB. Neither
    // holds back an image output.
    page->selectOutputType(DVDPageViewController::ISOOutput);
    EXPECT_TRUE(page->isCanExport());  // without burning, the disc does not matter
}

// The field takes the focus (editing begins) with its text selected.
void beginEditing(QLineEdit* field)
{
    // Sent straight to the field, so the test does not depend on the window system making the
    // window active. sendEvent() returns only after the field has handled it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &focusIn);
    field->selectAll();
}

// Types `text` character by character, as a keyboard with those characters would.
void typeText(QLineEdit* field, const QString& text)
{
    for (const QChar c : text) {
        // The character travels as the event's text, so it needs no key code of its own. Each
        // event carries one QChar, so a character outside the basic plane would arrive as two
        // halves; the table has none.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

TEST_F(DVDPage, LabelTable)
{
    // Labels are limited to 31 bytes of UTF-8, not 31 characters: "é" takes 2 bytes, so 15 of them
    // make 30 and a sixteenth would make 32. Text that is too long is shortened without an alert,
    // while a forbidden character brings one alert and the return of the whole old label, so even
    // the "A" of "A*" is lost.
    struct Case {
        const char* name;
        QString typed;
        QString kept;
        bool alert;
    } cases[] = {
        {"plain", QStringLiteral("Holiday 2026"), QStringLiteral("Holiday 2026"), false},
        {"forty letters", QString(40, QLatin1Char('a')), QString(31, QLatin1Char('a')), false},
        {"asterisk", QStringLiteral("A*"), QStringLiteral("My DVD"), true},
        {"Japanese", QStringLiteral("日"), QStringLiteral("My DVD"), true},
        {"accents fit by bytes", QStringLiteral("é").repeated(20), QStringLiteral("é").repeated(15), false},
    };
    page->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page and dialogs are shared by all rows, so the alerts are emptied and the label put
        // back to a known text before each one.
        dialogs.alerts.clear();
        QLineEdit* field = page->labelField();
        field->setText(QStringLiteral("My DVD"));
        beginEditing(field);
        typeText(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);  // editing ends
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(dialogs.alerts.size(), c.alert ? 1 : 0);
        EXPECT_EQ(page->getDVDParam().name, c.kept);
    }
    // A blank label gets the old text back when editing ends.
    page->labelField()->setText(QStringLiteral("My DVD"));
    beginEditing(page->labelField());
    QTest::keyClicks(page->labelField(), QStringLiteral("   "));
    QTest::keyClick(page->labelField(), Qt::Key_Return);
    EXPECT_EQ(page->labelField()->text(), QStringLiteral("My DVD"));
}

TEST_F(DVDPage, CountryDoubleClickChoosesTheTVStandard)
{
    ASSERT_EQ(DVDPageViewController::countries().size(), 84);
    int ntsc = 0;
    for (int row = 0; row < 84; ++row)
        ntsc += DVDPageViewController::isNTSCCountry(row) ? 1 : 0;
    EXPECT_EQ(ntsc, 19);
    // The sheet lists the countries in the order of the names it shows.
    QStringList shown;
    for (int row = 0; row < page->countryTable()->rowCount(); ++row)
        shown.append(page->countryTable()->item(row, 0)->text());
    QStringList sorted = shown;
    // Compares by the locale's rules without regard to case, where a plain QString sort would go
    // by character codes.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), collator);
    EXPECT_EQ(shown, sorted);
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"Albania", "Algeria", "Argentina"}));
    // Holds only if both are listed and adjacent: were both missing, the two sides would be 0 and
    // -1.
    EXPECT_EQ(shown.indexOf("Costa Rica") + 1, shown.indexOf("Cuba"));
    page->show();
    for (const auto& [country, standard] :
         {std::pair{"Japan", "NTSC"}, {"Germany", "PAL"}, {"USA", "NTSC"}, {"China (Main land)", "PAL"}}) {
        SCOPED_TRACE(country);
        QTest::mouseClick(page->helpButton(), Qt::LeftButton);
        ASSERT_TRUE(page->countrySheet()->isVisible());
        QTableWidget* table = page->countryTable();
        // The index in countries() is used as the table row, so the test relies on both having the
        // same order. A name not in the list would give -1 and no item to click.
        const int row = static_cast<int>(DVDPageViewController::countries().indexOf(QString::fromUtf8(country)));
        // The item's rectangle is in viewport coordinates, so a row scrolled out of sight would
        // put the click outside the viewport.
        table->scrollToItem(table->item(row, 0));
        const QPoint centre = table->visualItemRect(table->item(row, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        EXPECT_FALSE(page->countrySheet()->isVisible());
        EXPECT_EQ(page->tvSystemPopUp()->currentText(), QString::fromLatin1(standard));
        EXPECT_EQ(page->getDVDParam().pal, QString::fromLatin1(standard) != "NTSC");
    }
    EXPECT_GT(delegate.estimates, 0);
}

TEST_F(DVDPage, SpeedTitlesGiveTheRequestsSpeed)
{
    const QString maxSpeed = platform::LocalizedString(QStringLiteral("BurningMaxSpeed"), QStringLiteral("Max Speed"));
    // -1 stands for the top speed, which has no number in its title; other titles give the number
    // before the "x".
    EXPECT_EQ(DVDPageViewController::speedOfTitle(maxSpeed, maxSpeed), -1);
    EXPECT_EQ(DVDPageViewController::speedOfTitle(QStringLiteral("16x"), maxSpeed), 16);
    EXPECT_EQ(DVDPageViewController::speedOfTitle(QStringLiteral("8x"), maxSpeed), 8);
    EXPECT_EQ(page->speedPopUp()->currentText(), maxSpeed);  // the setting's "MaxSpeed" is chosen first
    addDrive(FakeDiscDriveMonitor::blankDisc(kSingleLayerBytes));
    EXPECT_EQ(page->getDVDParam().burnSpeed, -1);
    page->speedPopUp()->setCurrentIndex(page->speedPopUp()->findText(QStringLiteral("16x")));
    const ExportRequest::DVD request = page->getDVDParam();
    EXPECT_EQ(request.burnSpeed, 16);
    EXPECT_EQ(request.device, page->selectedDevice());
    EXPECT_TRUE(request.burn);
    // Only burning is ticked, so the request carries no folder, whatever the page's path field
    // holds.
    EXPECT_TRUE(request.folderPath.isEmpty());
}

TEST_F(DVDPage, EachOutputTypeShowsItsPaneWithTheCapacityControlsUnderIt)
{
    page->show();
    struct Case {
        DVDPageViewController::OutputType type;
        QCheckBox* box;
        bool burnPane;
    } cases[] = {
        {DVDPageViewController::BurnOutput, page->burnCheckBox(), true},
        {DVDPageViewController::FolderOutput, page->folderCheckBox(), false},
        {DVDPageViewController::ISOOutput, page->isoCheckBox(), false},
        {DVDPageViewController::MediaOutput, page->mediaCheckBox(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QComboBox* popUp = page->outputTypePopUp();
        // The output type's enum value also picks the pop-up's entry, so the enum and the pop-up
        // must be kept in step.
        choose(popUp, c.type);
        QWidget* pane = c.burnPane ? page->burnPane() : page->filePane();
        EXPECT_TRUE(pane->isVisible());
        EXPECT_FALSE((c.burnPane ? page->filePane() : page->burnPane())->isVisible());
        // Choosing from the pop-up ticks one box and clears the other three, whereas ticking a box
        // by hand adds an output to those already chosen.
        for (QCheckBox* box :
             {page->burnCheckBox(), page->folderCheckBox(), page->isoCheckBox(), page->mediaCheckBox()})
            EXPECT_EQ(box->isChecked(), box == c.box);
        // The panes differ in height, so the label's position is not a fixed number. The bar and
        // the size text are measured from it instead: a label at 300 puts them at 302 and 321.
        const int y = page->capacityLabel()->y();
        EXPECT_GT(y, pane->geometry().bottom());
        EXPECT_EQ(page->capacityView()->y(), y + 2);
        EXPECT_EQ(page->sizeStatus()->y(), y + 2 + 19);
        EXPECT_EQ(page->discState()->isVisible(), c.burnPane);
        EXPECT_EQ(page->devicePopUp()->isEnabled(), c.burnPane);
    }
    EXPECT_LT(page->burnPane()->height(), page->filePane()->height());
}

TEST_F(DVDPage, CapacityBarProbes)
{
    page->show();
    // No drive: empty bar, nothing remains.
    EXPECT_EQ(barAt(0.25), track);
    EXPECT_EQ(page->sizeStatus()->text(), QStringLiteral("0.0 MB/0.0 MB"));

    // 4,000 MB, so an estimate of 2,000 fills exactly half the bar and the probes at 0.25 and 0.75
    // fall well inside each half. The second figure in the size text is the room left, not the
    // capacity.
    DiscDrive* drive = addDrive(FakeDiscDriveMonitor::blankDisc(4'000'000'000));
    page->setEstimatedSize(0);
    EXPECT_EQ(barAt(0.25), track);
    page->setEstimatedSize(2000);
    EXPECT_EQ(barAt(0.25), used);
    EXPECT_EQ(barAt(0.75), track);
    EXPECT_EQ(page->sizeStatus()->text(), QStringLiteral("2000.0 MB/2000.0 MB"));
    EXPECT_EQ(page->freeSpaceSize()->text(), QStringLiteral("Remaining Space: 2000.0 MB"));
    // The estimate stays at 2,000, but with no drive there is no capacity to measure it against,
    // so the bar must go back to empty.
    monitor->unplug(drive);
    EXPECT_EQ(barAt(0.25), track);
}

// Folder, image and media outputs measure the estimate against the chosen disc type: a DVD
// holds 4,700 MB, a DVD DL the "DVDDLDiscCapacitySize" setting.
TEST_F(DVDPage, FileOutputsShowTheSizeAgainstTheDiscType)
{
    page->show();
    // Half of 4,700, so on a plain DVD the used and the remaining figures are equal and the bar
    // changes colour in the middle.
    page->setEstimatedSize(2350);
    for (const DVDPageViewController::OutputType type :
         {DVDPageViewController::FolderOutput, DVDPageViewController::ISOOutput, DVDPageViewController::MediaOutput}) {
        SCOPED_TRACE(type);
        choose(page->outputTypePopUp(), type);
        ASSERT_TRUE(page->discTypePopUp()->isVisible());
        ASSERT_TRUE(page->discTypePopUp()->isEnabled());
        // Chosen again on each pass, because the pass before ended on the double-layer type.
        choose(page->discTypePopUp(), 0);
        EXPECT_EQ(page->sizeStatus()->text(), QStringLiteral("2350.0 MB/2350.0 MB"));
        EXPECT_EQ(page->freeSpaceSize()->text(), QStringLiteral("Remaining Space: 2350.0 MB"));
        EXPECT_EQ(barAt(0.25), used);
        EXPECT_EQ(barAt(0.75), track);
        choose(page->discTypePopUp(), 1);
        EXPECT_EQ(page->sizeStatus()->text(), QString::asprintf("2350.0 MB/%.1f MB", dlCapacity() - 2350));
        // The same 2,350 MB fills less than half of the larger disc, so the middle of the bar is
        // now empty.
        EXPECT_EQ(barAt(0.5), track);
        for (QLabel* text : {page->sizeStatus(), page->estimatedTotalSize(), page->freeSpaceSize()})
            EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width()) << text->text().toStdString();
    }
    choose(page->outputTypePopUp(), DVDPageViewController::BurnOutput);  // no drive: no room
    // The remaining room stops at zero and does not become -2350.
    EXPECT_EQ(page->sizeStatus()->text(), QStringLiteral("2350.0 MB/0.0 MB"));
}

TEST_F(DVDPage, DocumentsAndDesktopAreTheFoldersTheDesktopNames)
{
    // The folders of xdg-user-dirs, named in another language.
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    ASSERT_TRUE(testsupport::writeFile(dirs, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                             "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
    page->selectOutputType(DVDPageViewController::FolderOutput);
    choose(page->outputFolderPopUp(), 2);  // "Documents"
    EXPECT_EQ(page->folderPathField()->text(), QDir::homePath() + QStringLiteral("/Dokumente"));
    choose(page->outputFolderPopUp(), 3);  // "Desktop"
    EXPECT_EQ(page->folderPathField()->text(), QDir::homePath() + QStringLiteral("/Schreibtisch"));
    // Removed so that later tests do not find these folders. The checks above it are EXPECTs, so a
    // failing one still lets the test get here.
    QFile::remove(dirs);
}

TEST_F(DVDPage, OutputFoldersAreMadeAgainAndOthersAddsTheUsersFolder)
{
    const QString gone = folder(QStringLiteral("gone"));
    page->selectOutputType(DVDPageViewController::FolderOutput);
    page->folderPathField()->setText(gone);
    QDir(gone).removeRecursively();
    // The missing folder is not made again: the page falls back to its default folder, makes sure
    // that one exists and reports success.
    EXPECT_TRUE(page->makeSureOutputFolderExist());
    EXPECT_EQ(page->folderPathField()->text(), DVDPageViewController::defaultOutputFolder());
    EXPECT_TRUE(QFileInfo(DVDPageViewController::defaultOutputFolder()).isDir());

    // The folder chooser's reply, which has to be in place before "Others..." opens it. The page
    // then lists the folder by its last name only and puts the full path in both the folder and
    // the image field, without ticking the image output.
    dialogs.answer = folder(QStringLiteral("Discs"));
    choose(page->outputFolderPopUp(), 4);  // "Others..."
    EXPECT_EQ(page->outputFolderPopUp()->currentText(), QStringLiteral("Discs"));
    EXPECT_EQ(page->folderPathField()->text(), dialogs.answer);
    EXPECT_EQ(page->isoPathField()->text(), dialogs.answer);
    EXPECT_TRUE(page->folderCheckBox()->isChecked());
    EXPECT_FALSE(page->isoCheckBox()->isChecked());
    EXPECT_EQ(page->getDVDParam().folderPath, dialogs.answer);
}

}  // namespace
