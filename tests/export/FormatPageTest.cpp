// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/FormatPageViewController.h"

#include "ShareWindowFixture.h"
#include "ShippedProfiles.h"
#include "export/ExportKeys.h"
#include "export/ExportTypeListDelegate.h"
#include "export/ExportTypeListView.h"
#include "export/FormatPageDelegate.h"
#include "export/ProfileList.h"
#include "export/SuspensionWindow.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PathField.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <memory>

using exporttest::ShareWindowFixture;
using exporttest::shippedList;

namespace {

// Counts the estimates a page asks for.
class PageDelegate : public FormatPageDelegate {
public:
    // Answers at once with a fixed size, so the label can be checked against 12.34, and counts the
    // call, so a test can tell a real change from a choice that changed nothing.
    void freshEstimatedSizeOfPage(FormatPageViewController& page) override
    {
        ++estimates;
        page.setEstimatedSize(12.34);
    }
    void showAdvancedSetting() override { ++advanced; }
    int estimates = 0;
    int advanced = 0;
};

// Holds one page at a time, set up the way a window would do it, and offers the pointer actions
// the tests share. The temporary folder, the stored defaults and the recorded dialogs come from
// the base fixture.
class FormatPage : public ShareWindowFixture {
protected:
    // Returns a reference to the page held by the fixture. A second call replaces that page, so a
    // reference from an earlier call must not be used afterwards. The delegate's counts are not
    // reset and run on over all calls in a test.
    FormatPageViewController& open(uint32_t type, const QVariantMap& list = shippedList())
    {
        _page = std::make_unique<FormatPageViewController>();
        // Set before the list is given and the page shown, so that the estimate asked for while
        // opening is counted.
        _page->setDelegate(&delegate);
        _page->setFormatType(type);
        _page->setFormatList(list);
        _page->setInvalidCharaterSet(QStringLiteral("/\\:*?\"<>|"));
        _page->move(0, 0);  // the floating lists within the offscreen screen
        _page->show();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_page.get()));
        return *_page;
    }
    void TearDown() override
    {
        // The page goes first, while everything the base fixture has set up is still there.
        _page.reset();
        ShareWindowFixture::TearDown();
    }

    // Opens the floating list with the format button.
    void openList()
    {
        QTest::mouseClick(_page->formatButton(), Qt::LeftButton);
        // A failure here returns from this helper only, not from the test; a caller that must stop
        // as well wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_page->mainListWindow()));
    }

    // Moves the pointer over the middle of `row` in its floating window (sent to that window:
    // the offscreen platform gives the pointer to the first window under it, not the top one).
    static void hover(ExportTypeListView* row)
    {
        // windowHandle() is null until the window has been created, so the list holding the row
        // must already be open. The row must also be scrolled into view, since the pointer is sent
        // to a place in the window and not to the row itself.
        QWidget* window = row->window();
        QTest::mouseMove(window->windowHandle(), row->mapTo(window, row->rect().center()));
    }
    // Clicks `row` on its texts.
    static void click(ExportTypeListView* row) { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 10)); }

    // Scrolls the floating list so that `row` shows.
    void reveal(ExportTypeListView* row) { _page->listScrollView()->ensureWidgetVisible(row, 0, 0); }

    // The text of the value label for `key`, as the page reports it.
    QString value(const QString& key) const { return _page->currentParameter().value(key).toString(); }

    // Declared before the page, which keeps a pointer to it, so that it is destroyed after the
    // page.
    PageDelegate delegate;
    std::unique_ptr<FormatPageViewController> _page;
};

QVariantMap formatRow(int index)
{
    // Read from the shipped list on each call, so the tests compare the page with the profile data
    // rather than with copied values. The result is a copy and can be changed freely.
    return exporttest::rowsOf(QStringLiteral("ListData")).at(index).toMap();
}

}  // namespace

TEST_F(FormatPage, AFreshPageShowsTheFirstProfile)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    EXPECT_EQ(page.fileNameField()->text(), QStringLiteral("My Video"));
    EXPECT_EQ(page.formatButton()->title(), QStringLiteral("MP4"));
    EXPECT_EQ(page.getCurrentFormatName(), QStringLiteral("MP4"));
    // The choice is kept as three indexes: the main list, its sub-list and the devices list. -1
    // means that no sub-row is chosen.
    EXPECT_EQ(page.exportParameter(),
              (QVariantMap{{"MainListChoose", 0}, {"SonListChoose", -1}, {"IPhoneListChoose", 0}}));
    EXPECT_EQ(page.currentParameter(), formatRow(0).value("DefaultParameter").toMap());
    EXPECT_EQ(page.videoSummaryLabel()->text(), QStringLiteral("H.264, 1280*720, 29.97 fps"));
    EXPECT_EQ(page.audioSummaryLabel()->text(), QStringLiteral("AAC, Stereo, 128 kbps"));
    EXPECT_EQ(page.outputFolder(), FormatPageViewController::defaultOutputFolder());
    EXPECT_FALSE(FolderExist(page.outputFolder())) << "made when the export writes into it";
    EXPECT_EQ(page.getOutputFullPath(), page.outputFolder() + QStringLiteral("/My Video.mp4"));
    // Fourteen items, so the row with the sub-list, at index 13, is the last one.
    EXPECT_EQ(page.formatPopUp()->count(), 14);
    EXPECT_TRUE(page.isCanStartExport());
    // Setting the type and the list and showing the page must together ask only once.
    EXPECT_EQ(delegate.estimates, 1);
    EXPECT_EQ(page.estimatedSizeLabel()->text(), QStringLiteral("Approx. 12.3 MB"));
}

TEST_F(FormatPage, ShowsApproxZeroUntilTheFirstEstimate)
{
    // Built without open(), so it has neither a list nor a delegate: this is the state before a
    // window has set anything.
    FormatPageViewController page;
    EXPECT_EQ(page.estimatedSizeLabel()->text(), QStringLiteral("Approx. 0 MB"));
    EXPECT_EQ(page.formatPictureName(), QStringLiteral("mp4.png"));
    EXPECT_FALSE(page.formatPicture()->pixmap().isNull());
    EXPECT_FALSE(page.isCanStartExport());  // no profile list
    // Without a profile the encode parameters carry a zero container code rather than stale or
    // random values.
    EXPECT_EQ(page.getEncodeParam().dwFourCC.word, 0u);
}

TEST_F(FormatPage, AMissingOrUnreadableProfileListDisablesStartWithOneLoggedLine)
{
    // Three ways to fail: no file, a file that is no property list, and a valid property list
    // without the expected profile lists. The last one parses, so only a check of its contents can
    // refuse it.
    const QString missing = _folder + "/missing.plist";
    const QString damaged = _folder + "/damaged.plist";
    const QString misshapen = _folder + "/misshapen.plist";
    ASSERT_TRUE(testsupport::writeFile(damaged, "not a property list"));
    ASSERT_TRUE(testsupport::writeFile(misshapen, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"));
    for (const QString& path : {missing, damaged, misshapen}) {
        // A new log for each path, started before the list is read, so that lines from reading and
        // from filling the page are counted together and one path's line does not count for the
        // next.
        testsupport::LoggedLines log;
        FormatPageViewController& page = open(FormatPageViewController::kFormatType, ProfileList::read(path));
        EXPECT_FALSE(page.isCanStartExport()) << qPrintable(path);
        EXPECT_EQ(page.formatPopUp()->count(), 0);
        EXPECT_TRUE(page.formatButton()->title().isEmpty());
        EXPECT_EQ(page.getEncodeParam().dwFourCC.word, 0u);
        EXPECT_EQ(log.lines().size(), 1) << qPrintable(log.lines().join("\n"));
    }
}

TEST_F(FormatPage, ChoosingARowInTheFloatingList)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    openList();
    ExportTypeListView* row = page.rowViews().at(3);
    reveal(row);
    click(row);
    EXPECT_FALSE(page.mainListWindow()->isVisible());
    EXPECT_EQ(page.exportParameter().value("MainListChoose").toInt(), 3);
    EXPECT_EQ(page.formatButton()->title(), QStringLiteral("AVI"));
    EXPECT_EQ(page.getCurrentFormatName(), QStringLiteral("AVI"));
    EXPECT_EQ(page.currentParameter(), formatRow(3).value("DefaultParameter").toMap());
    EXPECT_EQ(page.formatPictureName(), formatRow(3).value("ShowImage").toString());
    EXPECT_TRUE(row->isChoosed());
    EXPECT_FALSE(page.rowViews().at(0)->isChoosed());
    // One estimate from opening the page and one from this choice.
    EXPECT_EQ(delegate.estimates, 2);
    EXPECT_EQ(page.getEncodeParam().dwFourCC, exporttest::defaultRecord(formatRow(3)).dwFourCC);

    // The chosen row again changes nothing and asks for no estimate.
    openList();
    reveal(row);
    click(row);
    EXPECT_EQ(delegate.estimates, 2);
}

TEST_F(FormatPage, RowThirteenIsChosenOnlyThroughItsSubList)
{
    // Row 13 and its sub-rows told apart by extension, picture and container.
    QVariantMap list = shippedList();
    // toList() and toMap() return copies, so a change to a sub-row does not reach the list by
    // itself. Each level has to be put back into the one above it: sub-row, sub-list, row 13,
    // rows, list.
    QVariantList rows = list.value("ListData").toList();
    QVariantMap mpeg = rows.at(13).toMap();
    QVariantList son = mpeg.value("SonData").toList();
    QVariantMap sub = son.at(1).toMap();
    // The sub-row gets an extension and a picture of its own, so that the checks below can tell
    // which of the two rows the page took each value from.
    sub.insert("Type", "m2v");
    sub.insert("ShowImage", "export/format_dv.svg");
    son[1] = sub;
    mpeg.insert("SonData", son);
    rows[13] = mpeg;
    list.insert("ListData", rows);
    FormatPageViewController& page = open(FormatPageViewController::kFormatType, list);

    openList();
    ExportTypeListView* row13 = page.rowViews().at(13);
    reveal(row13);
    // A click on the row itself chooses nothing, and neither does its item in the pop-up: the
    // first profile stays chosen in both cases.
    click(row13);
    EXPECT_EQ(page.exportParameter().value("MainListChoose").toInt(), 0);
    page.chooseFormatItem(13);  // the pop-up's item
    EXPECT_EQ(page.exportParameter().value("MainListChoose").toInt(), 0);
    EXPECT_EQ(page.getCurrentFormatName(), QStringLiteral("MP4"));

    openList();
    // Row 13 stands at the end of a list that scrolls, so it has to be brought into view before
    // the pointer can reach it.
    reveal(row13);
    hover(row13);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.sonListWindow()));
    EXPECT_TRUE(row13->isShowBlueGround());
    // The sub-list opens flush with the right edge of the main list.
    EXPECT_EQ(page.sonListWindow()->x(), page.mainListWindow()->x() + FormatPageViewController::kListWidth);
    ExportTypeListView* subRow = page.sonRowViews().at(1);
    hover(subRow);
    EXPECT_TRUE(subRow->isShowBlueGround());
    click(subRow);
    EXPECT_FALSE(page.sonListWindow()->isVisible());
    EXPECT_FALSE(page.mainListWindow()->isVisible());
    // The choice is stored as a pair, main row 13 with sub-row 1, and choosing in the sub-list
    // closes both windows.
    EXPECT_EQ(page.exportParameter().value("MainListChoose").toInt(), 13);
    EXPECT_EQ(page.exportParameter().value("SonListChoose").toInt(), 1);
    EXPECT_EQ(page.formatButton()->title(), QStringLiteral("MPEG-2"));
    // The parameters come from the sub-row, but the file extension and the picture do not: the
    // path ends in .mpg and not in the m2v set above, and the picture is not the sub-row's
    // format_dv.svg.
    EXPECT_EQ(page.currentParameter(), sub.value("DefaultParameter").toMap());
    EXPECT_EQ(page.getEncodeParam().dwFourCC, "VOB "_fcc);
    EXPECT_TRUE(page.getOutputFullPath().endsWith(QStringLiteral("/My Video.mpg")));
    EXPECT_EQ(page.formatPictureName(), QStringLiteral("export/format_mpeg.svg"));
    EXPECT_TRUE(row13->isChoosed());
    EXPECT_TRUE(subRow->isChoosed());

    // Another main row takes the mark from both.
    page.chooseFormatItem(1);
    EXPECT_EQ(page.exportParameter().value("SonListChoose").toInt(), -1);
    EXPECT_FALSE(row13->isChoosed());
    EXPECT_FALSE(subRow->isChoosed());
}

TEST_F(FormatPage, TheRowUnderThePointerIsFoundFromTheBottom)
{
    // Heights are measured upwards from the bottom of the column. With rows of 60, 40 and 60 the
    // last row covers 0 to 59, the middle one 60 to 99 and the first 100 to 159; 160 is past the
    // top and gives -1, as does an empty list.
    const QVariantList rows{QVariantMap{{"Hight", 60}}, QVariantMap{{"Hight", 40}}, QVariantMap{{"Hight", 60}}};
    const std::pair<int, int> cases[] = {{0, 2}, {59, 2}, {60, 1}, {99, 1}, {100, 0}, {159, 0}, {160, -1}};
    for (const auto& [y, row] : cases)
        EXPECT_EQ(ExportTypeListView::rowAtHeight(rows, y), row) << y;
    EXPECT_EQ(ExportTypeListView::rowAtHeight({}, 0), -1);
}

TEST_F(FormatPage, HoverHighlightsOneRowAtATime)
{
    FormatPageViewController& page = open(FormatPageViewController::kDevicesType);
    openList();
    hover(page.rowViews().at(2));
    EXPECT_TRUE(page.rowViews().at(2)->isShowBlueGround());
    // Moving straight from one row to another must clear the first highlight without the pointer
    // leaving the list in between.
    hover(page.rowViews().at(4));
    EXPECT_FALSE(page.rowViews().at(2)->isShowBlueGround());
    EXPECT_TRUE(page.rowViews().at(4)->isShowBlueGround());
    EXPECT_EQ(page.rowViews().at(0)->trackingStripCount(), 0);
    // The column does the tracking and its rows have no strips. Eleven rows of 60 are 660 high;
    // one strip for every 6 and one more make 111.
    EXPECT_EQ(page.mainListView()->trackingStripCount(), 11 * 60 / 6 + 1);
}

TEST_F(FormatPage, RowsDrawTheirHighlightAndChosenColours)
{
    FormatPageViewController& page = open(FormatPageViewController::kDevicesType);
    ExportTypeListView* row = page.rowViews().at(3);
    // Anything drawn at the sampled point would hide the background colour, which is what is
    // compared here.
    const QPoint empty(270, 3);  // above the texts and the picture
    EXPECT_NE(pixel(row, empty).rgb(), ExportTypeListView::highlightColor().rgb());
    row->setShowBlueGround(true);
    EXPECT_EQ(pixel(row, empty).rgb(), ExportTypeListView::highlightColor().rgb());
    row->setChoosed(true);
    // The highlight is still on, so this also shows that the chosen colour wins over it.
    EXPECT_EQ(pixel(row, empty).rgb(), ExportTypeListView::chosenColor().rgb());
    EXPECT_EQ(pixel(page.rowViews().at(0), empty).rgb(), ExportTypeListView::chosenColor().rgb());  // the fresh choice
}

TEST_F(FormatPage, AClickOnARowSendsItsIndexAndTheColumnIgnoresClicks)
{
    // Records what a row reports: its index and whether it belongs to the sub-list.
    struct Chosen : ExportTypeListDelegate {
        void moveToItem(int, std::optional<int>) override {}
        void choosItem(int index, bool sonList) override { chosen.append({index, sonList}); }
        QList<std::pair<int, bool>> chosen;
    } delegate;
    ExportTypeListView column(QRect(0, 0, 298, 200));
    column.setDelegate(&delegate);
    // Declared after the column, its parent, so that it is destroyed first and leaves the parent's
    // list of children. In the other order the column would delete an object that lives on the
    // stack.
    ExportTypeListView row(QRect(0, 0, 298, 60), &column);
    row.setListData(formatRow(5), 5);
    row.setDelegate(&delegate);
    // This flag marks the row as one of the sub-list, which is why the delegate receives true
    // together with index 5.
    row.setIsRightTag(true);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    // The row covers only the top 60 pixels, so a click at a height of 150 meets the bare column.
    QTest::mouseClick(&column, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_TRUE(delegate.chosen.isEmpty());
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(delegate.chosen, (QList<std::pair<int, bool>>{{5, true}}));
}

TEST_F(FormatPage, ARowWhoseTextsAreCutShowsThemWholeInItsToolTip)
{
    const QString longLine = QStringLiteral("A description far too long to stand on one line of the row, ").repeated(2);
    ExportTypeListView row(QRect(0, 0, 298, 60));
    row.setListData({{QStringLiteral("Text"), QStringList{QStringLiteral("MP4"), QStringLiteral("H.264 video")}},
                     {QStringLiteral("Hight"), 60}},
                    5);
    // A row whose texts fit has no tool tip. Setting new data on the same row works it out again,
    // as the second call shows.
    EXPECT_TRUE(row.toolTip().isEmpty());
    row.setListData(
        {{QStringLiteral("Text"), QStringList{QStringLiteral("MP4"), longLine}}, {QStringLiteral("Hight"), 60}}, 5);
    EXPECT_EQ(row.toolTip(), QStringLiteral("MP4\n") + longLine);
}

TEST_F(FormatPage, TheFloatingListsRowsEndWhereItsScrollBarBeginsAndCutTheirTextsThere)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    // Stops the test if the list did not open, since the geometry below would mean nothing.
    ASSERT_NO_FATAL_FAILURE(openList());
    const QScrollArea* area = page.listScrollView();
    const QScrollBar* bar = area->verticalScrollBar();
    // Without a visible bar there would be no edge to compare the rows with.
    ASSERT_TRUE(bar->isVisible());
    // The bar and the rows have different parents, so both edges are mapped into the scroll area
    // before they are compared.
    const int barLeft = bar->mapTo(area, QPoint(0, 0)).x();
    for (const ExportTypeListView* row : page.rowViews())
        EXPECT_EQ(row->mapTo(area, QPoint(row->width(), 0)).x(), barLeft) << row->index();
    // The first row's description, which reached under the bar, is cut before it and shown whole
    // in the tool tip.
    EXPECT_TRUE(page.rowViews().at(0)->toolTip().endsWith(QStringLiteral("H.264 or Xvid video with AAC sound")))
        << page.rowViews().at(0)->toolTip().toStdString();
}

TEST_F(FormatPage, TheDevicesPageChoosesFromItsOwnList)
{
    FormatPageViewController& page = open(FormatPageViewController::kDevicesType);
    EXPECT_EQ(page.rowViews().size(), 11);
    EXPECT_EQ(page.formatButton()->title(), QStringLiteral("iPhone"));
    openList();
    click(page.rowViews().at(2));
    // A device is stored under its own index, and the index of the formats list stays as it was.
    EXPECT_EQ(page.exportParameter().value("IPhoneListChoose").toInt(), 2);
    EXPECT_EQ(page.exportParameter().value("MainListChoose").toInt(), 0);
    EXPECT_EQ(page.formatButton()->title(), QStringLiteral("Apple TV"));
    EXPECT_EQ(page.getOutputFullPath(), page.outputFolder() + QStringLiteral("/My Video.m4v"));
    EXPECT_EQ(page.defaultParameter(), exporttest::rowsOf("EquipmentData").at(2).toMap().value("DefaultParameter"));
}

TEST_F(FormatPage, FileNameRules)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    QLineEdit* field = page.fileNameField();
    const QString e300 = QString(150, QChar(0xE9));      // two bytes each
    const QString kana210 = QString(70, QChar(0x65E5));  // three bytes each
    struct Case {
        QString pasted;
        QString shown;
        bool alert;
    };
    // A forbidden character anywhere refuses the whole paste with an alert and leaves the old
    // name. A name that is too long is cut without one, at 200 bytes and never inside a character:
    // 70 characters of three bytes become 66, which is 198 bytes, as a 67th would make 201.
    const Case cases[] = {
        {":Holiday", "My Video", true},
        {"Holiday:", "My Video", true},
        {"Holi*day", "My Video", true},
        {"Holi/day", "My Video", true},
        {"Holiday", "Holiday", false},
        {e300, QString(100, QChar(0xE9)), false},
        {kana210, QString(66, QChar(0x65E5)), false},
    };
    for (const Case& test : cases) {
        field->setText(QStringLiteral("My Video"));
        field->setFocus();
        // Ending the edit makes "My Video" the name to fall back on. Alerts are cleared only after
        // that, so the count covers the paste alone.
        QTest::keyClick(field, Qt::Key_Return);  // the edit before this one ends
        dialogs.alerts.clear();
        QGuiApplication::clipboard()->setText(test.pasted);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), test.shown) << qPrintable(test.pasted);
        EXPECT_EQ(dialogs.alerts.size(), test.alert ? 1 : 0) << qPrintable(test.pasted);
        EXPECT_LE(field->text().toUtf8().size(), 200);
    }

    // A blank name at the end of editing gets the old one back, silently.
    field->setText(QStringLiteral("Trip"));
    QTest::keyClick(field, Qt::Key_Return);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("   "));
    dialogs.alerts.clear();
    page.finishEdit();
    EXPECT_EQ(field->text(), QStringLiteral("Trip"));
    // The restored name is selected whole, so that typing replaces it.
    EXPECT_EQ(field->selectedText(), QStringLiteral("Trip"));
    EXPECT_TRUE(dialogs.alerts.isEmpty());

    // "." and ".." are no file names (refused when editing ends).
    QGuiApplication::clipboard()->setText(QStringLiteral(".."));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Dots are allowed characters, so the paste itself raises nothing; only the end of the edit
    // can judge the name as a whole.
    EXPECT_TRUE(dialogs.alerts.isEmpty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("Trip"));
    EXPECT_EQ(dialogs.alerts.size(), 1);
}

TEST_F(FormatPage, AFinishedEditKeepsOnlyAUsableName)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    QLineEdit* field = page.fileNameField();
    const struct {
        QString text;
        QString kept;
        bool alert;
    } cases[] = {
        {QStringLiteral("Trip"), QStringLiteral("Trip"), false},
        {QString(), QStringLiteral("My Video"), false},
        {QStringLiteral("   "), QStringLiteral("My Video"), false},
        {QStringLiteral("Tr|p"), QStringLiteral("My Video"), true},
    };
    for (const auto& c : cases) {
        // Each round first makes "My Video" the kept name, since the round before may have left
        // another one.
        field->setText(QStringLiteral("My Video"));
        page.finishEdit();
        dialogs.alerts.clear();
        field->setText(c.text);  // as a whole, not typed: the end of the edit judges it
        page.finishEdit();
        // A blank text is replaced silently, while a forbidden character also raises one alert;
        // the old name comes back in both cases.
        EXPECT_EQ(field->text(), c.kept) << qPrintable(c.text);
        EXPECT_EQ(dialogs.alerts.size(), c.alert ? 1 : 0) << qPrintable(c.text);
        field->clear();  // the name kept is the one a blank name gets back
        page.finishEdit();
        EXPECT_EQ(field->text(), c.kept) << qPrintable(c.text);
    }
}

TEST_F(FormatPage, TheFolderMenuTakesAFolderOfTheUsers)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    CustomPopUpButton* popUp = page.folderPopUp();
    ASSERT_EQ(popUp->count(), 6);
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("Video Editor Output"));
    EXPECT_EQ(popUp->currentIndex(), 0);

    choose(popUp, FormatPageViewController::DocumentsTag);
    EXPECT_EQ(page.outputFolder(), QDir::homePath() + QStringLiteral("/Documents"));

    // The recorded dialog returns this path in place of a user's choice in the folder chooser.
    dialogs.answer = folder("Clips");
    choose(popUp, FormatPageViewController::OthersTag);
    EXPECT_EQ(page.outputFolder(), dialogs.answer);
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("Clips"));
    EXPECT_EQ(popUp->itemData(0).toInt(), int(FormatPageViewController::UsersTag));
    EXPECT_TRUE(popUp->itemText(1).isEmpty());  // the separator
    EXPECT_EQ(popUp->itemText(2), QStringLiteral("Video Editor Output"));
    EXPECT_EQ(popUp->currentIndex(), 0);
    // The choice is saved at once, under the key of the formats page only.
    EXPECT_EQ(_defaults->objectForKey("QuickTimeFormatOutputFolderKey").toString(), dialogs.answer);
    EXPECT_NE(_defaults->objectForKey("DevicesFomatOutputFolderKey").toString(), dialogs.answer);

    // Another folder of the user's replaces the first item.
    dialogs.answer = folder("Renders");
    choose(popUp, FormatPageViewController::OthersTag);
    // The first folder of the user's added two items, itself and a separator, taking the menu from
    // 6 to 8. A second one takes the first one's place, so the count stays at 8.
    EXPECT_EQ(popUp->count(), 8);
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("Renders"));

    choose(popUp, FormatPageViewController::MoviesTag);
    EXPECT_EQ(page.outputFolder(), FormatPageViewController::defaultOutputFolder());
    // The user's folder remains in the menu after another item was chosen and can be picked again
    // without the chooser.
    choose(popUp, FormatPageViewController::UsersTag);
    EXPECT_EQ(page.outputFolder(), dialogs.answer);

    // A cancelled chooser keeps the folder.
    dialogs.answer.clear();
    choose(popUp, FormatPageViewController::OthersTag);
    EXPECT_EQ(page.outputFolder(), folder("Renders"));
}

TEST_F(FormatPage, FormatsAndDevicesKeepSeparateFolders)
{
    const QString devices = folder("Devices");
    // Stored before either page is built, so that both have the chance to pick it up and only the
    // devices page may do so.
    g_dicPreferences.insert(DevicesFomatOutputFolderKey, devices);
    FormatPageViewController formats;
    formats.setFormatType(FormatPageViewController::kFormatType);
    FormatPageViewController& page = open(FormatPageViewController::kDevicesType);
    EXPECT_EQ(page.outputFolder(), devices);
    EXPECT_EQ(formats.outputFolder(), FormatPageViewController::defaultOutputFolder());

    dialogs.answer = folder("Phone");
    choose(page.folderPopUp(), FormatPageViewController::OthersTag);
    EXPECT_EQ(_defaults->objectForKey("DevicesFomatOutputFolderKey").toString(), dialogs.answer);
    EXPECT_NE(_defaults->objectForKey("QuickTimeFormatOutputFolderKey").toString(), dialogs.answer);
    // The page that is already open must not follow a folder chosen on the other one.
    EXPECT_EQ(formats.outputFolder(), FormatPageViewController::defaultOutputFolder());
}

TEST_F(FormatPage, ALongOutputFolderIsCutInTheMiddleWithTheWholePathInItsToolTip)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    // Six nested folders, about 160 characters in all, more than the field can show.
    dialogs.answer = folder(QStringLiteral("a-rather-long-folder-name/").repeated(6) + QStringLiteral("Renders"));
    choose(page.folderPopUp(), FormatPageViewController::OthersTag);
    EXPECT_EQ(page.outputFolder(), dialogs.answer);
    const QString shown = page.folderField()->shownText();
    // The character looked for is the ellipsis. The end of the path must survive the cut, because
    // the last folder is what tells one path from another.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Renders"))) << shown.toStdString();
    // Measured with the field's own font, so the check holds whatever font the test machine has.
    EXPECT_LE(page.folderField()->fontMetrics().horizontalAdvance(shown), page.folderField()->width());
    EXPECT_EQ(page.folderField()->toolTip(), dialogs.answer);
}

TEST_F(FormatPage, TheUsersFoldersAreTheOnesTheDesktopNames)
{
    // The folders of xdg-user-dirs, named in another language.
    const QString home = QDir::homePath();
    // Qt's standard paths read this file from the configuration folder, so it has to be written
    // before the page looks the folders up.
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    ASSERT_TRUE(testsupport::writeFile(dirs, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                             "XDG_DOWNLOAD_DIR=\"$HOME/Herunterladen\"\n"
                                             "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    const std::pair<int, const char*> choices[] = {{FormatPageViewController::DocumentsTag, "/Dokumente"},
                                                   {FormatPageViewController::DownloadsTag, "/Herunterladen"},
                                                   {FormatPageViewController::DesktopTag, "/Schreibtisch"}};
    for (const auto& [tag, folder] : choices) {
        choose(page.folderPopUp(), tag);
        EXPECT_EQ(page.outputFolder(), home + QLatin1String(folder));
    }
    // Removed again so that later tests in the same process find the usual folder names.
    QFile::remove(dirs);
}

TEST_F(FormatPage, TheDefaultFolderIsMadeOnlyWhenAnExportWritesIntoIt)
{
    // An earlier test may have left the folder behind, and then the check that it was not made
    // would fail.
    QDir(FormatPageViewController::defaultOutputFolder()).removeRecursively();
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    choose(page.folderPopUp(), FormatPageViewController::MoviesTag);
    EXPECT_EQ(page.outputFolder(), FormatPageViewController::defaultOutputFolder());
    EXPECT_FALSE(QFileInfo::exists(page.outputFolder())) << "shown, not made";
    EXPECT_TRUE(page.makeSureOutputFolderExist());
    EXPECT_TRUE(FolderExist(page.outputFolder()));
}

TEST_F(FormatPage, AFolderRemovedMeanwhileIsMadeAgain)
{
    // With the default folder gone as well, the page has nothing to fall back on unless it makes
    // the folder itself.
    ASSERT_TRUE(QDir(FormatPageViewController::defaultOutputFolder()).removeRecursively());
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    dialogs.answer = folder("Gone");
    choose(page.folderPopUp(), FormatPageViewController::OthersTag);
    ASSERT_TRUE(QDir(dialogs.answer).removeRecursively());
    EXPECT_TRUE(page.makeSureOutputFolderExist());
    // The folder that was removed is not the one made: the page switches to the default output
    // folder and makes that.
    EXPECT_EQ(page.outputFolder(), FormatPageViewController::defaultOutputFolder());
    EXPECT_TRUE(FolderExist(page.outputFolder()));
    EXPECT_TRUE(page.makeOutputFolderWritable().isEmpty());
}

TEST_F(FormatPage, ConfigAsksTheWindowForTheAdvancedSettings)
{
    FormatPageViewController& page = open(FormatPageViewController::kFormatType);
    QTest::mouseClick(page.configButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.advanced, 1);
    // Settings handed back to the page replace the current parameters and ask for a new estimate,
    // the second after the one from opening. An empty map is ignored, so the count stays at 2.
    page.setOutPutBoxValue(formatRow(2).value("DefaultParameter").toMap());
    EXPECT_EQ(value(VideoResolutionKey), formatRow(2).value("DefaultParameter").toMap().value(VideoResolutionKey));
    EXPECT_EQ(delegate.estimates, 2);
    page.setOutPutBoxValue({});
    EXPECT_EQ(delegate.estimates, 2);
}
