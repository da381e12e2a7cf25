// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OpenPanel.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Drives OpenPanel through its own widgets, as a user would, and checks which names it lists, when
// Open is enabled and what ends the sheet. The helpers find the child widgets by object name, read
// the file list and click entries or file types. The fixture supplies a media folder, a shown
// window and a panel; begin() opens the sheet with a callback that stores the result in `ended`.
// The listing catches up some time after a change, so names are compared by waiting for them. The
// last two tests need no dialog and check the static conversions of a title.
const QStringList kTypes = {"Movies *.mov;*.mp4", "Pictures *.png;*.JPG", "All Files *.*"};

// A folder with a movie (upper-case extension), a picture, a text file and a subfolder.
QString mediaFolder()
{
    QString folder = testsupport::makeScratchFolder("open-panel");
    // A failed write is reported with EXPECT_TRUE because gtest's ASSERT macros return without a
    // value, which a function returning QString cannot do.
    for (const char* name : {"clip.MOV", "photo.png", "notes.txt"})
        EXPECT_TRUE(testsupport::writeFile(folder + "/" + name, "x"));
    // The subfolder turns up in the expected listings whatever the type, since a file type narrows
    // the files and leaves folders shown.
    QDir(folder).mkpath("Sub");
    return folder;
}

// The file list the panel shows (its detail view unless switched to the plain list).
QAbstractItemView* fileList(const OpenPanel& panel)
{
    // These are the object names Qt gives the views of its own, non-native file dialog, so the
    // lookup depends on the panel being drawn by Qt.
    QAbstractItemView* list = panel.findChild<QListView*>("listView");
    return list->isVisible() ? list : panel.findChild<QTreeView*>("treeView");
}

// The names the file list shows, in its order.
QStringList shownNames(const OpenPanel& panel)
{
    QStringList names;
    QAbstractItemView* list = fileList(panel);
    // The model also holds folders outside the current one; the rows under the view's root index
    // are the entries on show.
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names.append(list->model()->index(row, 0, root).data().toString());
    // Sorting makes the result independent of the view's order. The comparison is case-sensitive,
    // so expected lists must put upper case first: "Sub", "clip.MOV", "notes.txt".
    names.sort();
    return names;
}

// Reads the list afresh at each check until it equals `expected`, which must be sorted as
// shownNames() sorts. The match is exact, so one extra entry makes it fail as well.
bool waitForNames(const OpenPanel& panel, const QStringList& expected)
{
    return testsupport::waitUntil([&] { return shownNames(panel) == expected; });
}

// Looks the entry up by its shown text and clicks the middle of its row. The entry must already be
// listed, so wait for the names first if the folder or type has just changed.
void clickEntry(OpenPanel& panel, const QString& name)
{
    QAbstractItemView* list = fileList(panel);
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex index = list->model()->index(row, 0, root);
        if (index.data().toString() == name) {
            // An entry scrolled out of sight has its rectangle outside the viewport, and a click
            // there would miss it.
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return;
        }
    }
    // This marks the test as failed but does not stop it; the caller goes on with nothing clicked.
    ADD_FAILURE() << "not listed: " << name.toStdString();
}

// The dialog's chooser of file types.
QComboBox* typeChooser(const OpenPanel& panel)
{
    return panel.findChild<QComboBox*>("fileTypeCombo");
}

// Chooses file type `index` the way a user does: opens the chooser and clicks the item.
void chooseType(OpenPanel& panel, int index)
{
    QComboBox* types = typeChooser(panel);
    // An ASSERT in a helper leaves the helper alone, so the calling test still continues after a
    // failure here.
    ASSERT_NE(types, nullptr);
    types->showPopup();
    QAbstractItemView* items = types->view();
    ASSERT_TRUE(testsupport::waitUntil([&] { return items->isVisible(); }));
    const QRect item = items->visualRect(items->model()->index(index, 0));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(types->currentIndex(), index);
    // Waits for the popup to close, because an open popup would take the next click meant for the
    // panel.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !items->isVisible(); }));
}

class OpenPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = mediaFolder();
        window.resize(900, 700);
        window.show();
    }

    // The panel as a sheet on the window, in the media folder.
    void begin(const QStringList& types)
    {
        panel.beginSheetForDirectory({.folder = folder}, types, &window,
                                     [this](OpenPanel&, int result) { ended = result; });
    }

    QString folder;
    // Declared before the panel so that it is destroyed after it. The panel becomes a child of
    // this window, and a window destroyed first would try to delete a panel that is not on the
    // heap.
    QWidget window;
    OpenPanel panel;
    // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so -1 shows that the end callback
    // has not run.
    int ended = -1;
};

}  // namespace

TEST_F(OpenPanelTest, TheFirstFilterShowsItsExtensionsInAnyCase)
{
    begin(kTypes);
    EXPECT_EQ(panel.windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel.parentWidget(), &window);
    QComboBox* types = typeChooser(panel);
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(types->isVisible());
    QStringList shownTypes;
    for (int i = 0; i < types->count(); ++i)
        shownTypes.append(types->itemText(i));
    // The patterns are lower-cased and parted by spaces, so "*.png;*.JPG" reads "(*.png *.jpg)",
    // and "*.*" becomes "*", which also matches names without a dot.
    EXPECT_EQ(shownTypes, (QStringList{"Movies (*.mov *.mp4)", "Pictures (*.png *.jpg)", "All Files (*)"}));
    EXPECT_EQ(types->currentIndex(), 0);
    // The pattern is "*.mov" and the file is "clip.MOV", so its being listed shows that case is
    // ignored.
    EXPECT_TRUE(waitForNames(panel, {"Sub", "clip.MOV"})) << shownNames(panel).join(',').toStdString();
    // The chooser sits under the file list.
    EXPECT_GT(types->mapTo(&panel, QPoint(0, 0)).y(),
              fileList(panel)->mapTo(&panel, QPoint(0, fileList(panel)->height())).y());
}

// The detail view's size, type and date columns read whole ("688.2 KiB", "QuickTime video"), and
// the panel opens wide enough to show every column.
TEST_F(OpenPanelTest, TheDetailColumnsReadWhole)
{
    // Replaces the fixture's folder before begin() reads it. 704,700 bytes divided by 1024 is
    // 688.2 KiB, a size text long enough to be cut in a narrow column.
    folder = testsupport::makeScratchFolder("open-panel-columns");
    ASSERT_TRUE(testsupport::writeFile(folder + "/clip.MOV", "x"));
    ASSERT_TRUE(testsupport::writeFile(folder + "/long clip.mov", QByteArray(704'700, 'x')));
    QDir(folder).mkpath("Sub");
    begin(kTypes);
    auto* details = panel.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isVisible());
    ASSERT_TRUE(waitForNames(panel, {"Sub", "clip.MOV", "long clip.mov"}));
    const QModelIndex root = details->rootIndex();
    const int columns = details->model()->columnCount(root);
    ASSERT_EQ(columns, 4);
    QStyleOptionViewItem option;
    option.initFrom(details->viewport());
    // Collects the texts whose delegate asks for more width than their column has. Column 0, the
    // name, is left out because file names can be of any length.
    const auto cut = [&] {
        QStringList cut;
        for (int row = 0; row < details->model()->rowCount(root); ++row) {
            for (int column = 1; column < columns; ++column) {
                const QModelIndex entry = details->model()->index(row, column, root);
                if (details->itemDelegateForIndex(entry)->sizeHint(option, entry).width()
                    > details->columnWidth(column))
                    cut.append(entry.data().toString());
            }
        }
        return cut;
    };
    EXPECT_TRUE(testsupport::waitUntil([&] { return cut().isEmpty(); })) << cut().join(", ").toStdString();
    int allColumns = 0;
    for (int column = 0; column < columns; ++column)
        allColumns += details->columnWidth(column);
    // Columns that together fit the viewport need no horizontal scrolling.
    EXPECT_LE(allColumns, details->viewport()->width());
}

// "notes.txt" matches neither the movie nor the picture patterns, so it appears once item 2,
// "*.*", is chosen.
TEST_F(OpenPanelTest, TheLastItemShowsEveryFile)
{
    begin(kTypes);
    ASSERT_TRUE(waitForNames(panel, {"Sub", "clip.MOV"}));
    chooseType(panel, 1);
    EXPECT_TRUE(waitForNames(panel, {"Sub", "photo.png"})) << shownNames(panel).join(',').toStdString();
    chooseType(panel, 2);
    EXPECT_TRUE(waitForNames(panel, {"Sub", "clip.MOV", "notes.txt", "photo.png"}));
}

// An empty list of types and a title without a pattern both mean no restriction. In the second
// panel "Everything" comes first, so it is the type in force and "Movies *.mov" hides nothing yet.
TEST_F(OpenPanelTest, WithoutTitlesOrPatternsEveryFileIsShown)
{
    begin({});
    EXPECT_TRUE(waitForNames(panel, {"Sub", "clip.MOV", "notes.txt", "photo.png"}));

    OpenPanel other;
    other.beginSheetForDirectory({.folder = folder}, {"Everything", "Movies *.mov"}, &window, {});
    EXPECT_TRUE(waitForNames(other, {"Sub", "clip.MOV", "notes.txt", "photo.png"}));
}

TEST_F(OpenPanelTest, SwitchingTheFilterAwayFromTheSelectedFileDisablesOpen)
{
    begin(kTypes);
    ASSERT_TRUE(waitForNames(panel, {"Sub", "clip.MOV"}));
    clickEntry(panel, "clip.MOV");
    ASSERT_TRUE(panel.openButton()->isEnabled());

    chooseType(panel, 1);  // pictures: the movie is hidden now
    EXPECT_TRUE(waitForNames(panel, {"Sub", "photo.png"}));
    // Lets events still queued by the change of type run before the button is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.openButton()->isEnabled());

    // Typing the hidden file's path and clicking Open does not open it either.
    QLineEdit* name = panel.findChild<QLineEdit*>("fileNameEdit");
    EXPECT_EQ(name->text(), "");
    QTest::keyClicks(name, QDir(folder).filePath("clip.MOV"));
    // The completer's popup may have opened while typing and would take the click meant for Open,
    // so it is closed first.
    if (QWidget* completions = name->completer() ? name->completer()->popup() : nullptr;
        completions && completions->isVisible())
        QTest::keyClick(completions, Qt::Key_Escape);
    QTest::mouseClick(panel.openButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(ended, -1);
    ASSERT_TRUE(waitForNames(panel, {"Sub", "photo.png"}));

    // A shown file chosen again can be opened, and ends the sheet.
    clickEntry(panel, "photo.png");
    ASSERT_TRUE(panel.openButton()->isEnabled());
    QTest::mouseClick(panel.openButton(), Qt::LeftButton);
    EXPECT_EQ(ended, QDialog::Accepted);
    EXPECT_EQ(panel.selectedFiles(), QStringList{QDir(folder).filePath("photo.png")});
}

TEST_F(OpenPanelTest, AGivenFileTheFilterHidesIsNotOpened)
{
    panel.beginSheetForDirectory({.folder = folder, .selected = "notes.txt"}, kTypes, &window,
                                 [this](OpenPanel&, int result) { ended = result; });
    // The folder shows what the chosen type names; Qt's dialog may list the given file beside it.
    const auto theTypesFilesAreShown = [&] {
        // removeOne() does nothing when the name is absent, so the check holds whether or not the
        // dialog lists the given file.
        QStringList shown = shownNames(panel);
        shown.removeOne(QStringLiteral("notes.txt"));
        return shown == QStringList{"Sub", "clip.MOV"};
    };
    ASSERT_TRUE(testsupport::waitUntil(theTypesFilesAreShown)) << shownNames(panel).join(',').toStdString();
    // Must exist before the click, so that the refusal is logged while lines are being collected.
    const testsupport::LoggedLines logged;
    QTest::mouseClick(panel.openButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(ended, -1);
    EXPECT_FALSE(testsupport::LoggedLines::lines().filter("the chosen file type does not include").isEmpty());
}

// Goes through three states: nothing selected, a folder selected, and a file that the new type
// still shows. Only the last leaves Open enabled, so a change of type does not disable it blindly.
TEST_F(OpenPanelTest, SwitchingTheFilterWithAFolderOrNothingSelectedDisablesOpen)
{
    begin(kTypes);
    ASSERT_TRUE(waitForNames(panel, {"Sub", "clip.MOV"}));
    chooseType(panel, 2);
    EXPECT_FALSE(panel.openButton()->isEnabled());

    clickEntry(panel, "Sub");
    chooseType(panel, 0);
    EXPECT_FALSE(panel.openButton()->isEnabled());

    clickEntry(panel, "clip.MOV");
    chooseType(panel, 2);
    EXPECT_TRUE(panel.openButton()->isEnabled());
}

TEST_F(OpenPanelTest, TheModalFormReturnsTheChosenFile)
{
    OpenPanel* modal = OpenPanel::openPanel();
    QPointer<OpenPanel> alive(modal);
    // runModalForDirectory() blocks until the dialog ends, so the clicks are queued beforehand and
    // run inside its event loop.
    QTimer::singleShot(0, modal, [&] {
        if (!waitForNames(*modal, {"Sub", "clip.MOV"})) {
            // Without this the modal call would not return after a failed wait, and the test would
            // hang.
            modal->reject();
            return;
        }
        clickEntry(*modal, "clip.MOV");
        QTest::mouseClick(modal->openButton(), Qt::LeftButton);
    });
    EXPECT_EQ(modal->runModalForDirectory({.folder = folder}, kTypes), QDialog::Accepted);
    // The panel must still exist here: its deletion has to come after the modal call has returned,
    // when the event loop runs again.
    EXPECT_EQ(modal->selectedFiles(), QStringList{QDir(folder).filePath("clip.MOV")});
    EXPECT_TRUE(testsupport::waitUntil([&] { return alive.isNull(); }));  // deletes itself once closed
}

TEST(OpenPanelTitles, TheFileTypeOfATitle)
{
    // The text before the first pattern becomes the label. The space after ";" in "*.mp3; *.wav"
    // is dropped, and a title without patterns gets "(*)".
    const std::pair<const char*, const char*> cases[] = {
        {"Video files *.mov;*.MP4", "Video files (*.mov *.mp4)"},
        {"All files *.*", "All files (*)"},
        {"Everything", "Everything (*)"},
        {"Sound *.mp3; *.wav", "Sound (*.mp3 *.wav)"},
    };
    for (const auto& [title, filter] : cases)
        EXPECT_EQ(OpenPanel::nameFilterOfTitle(title), filter) << title;
}

TEST(OpenPanelTitles, ExtensionsOfATitle)
{
    // An empty list stands for no restriction, so "*.*" and a title without patterns give the same
    // result. Extensions come back in lower case and without the dot.
    const std::pair<const char*, QStringList> cases[] = {
        {"Movies *.mov;*.MP4", {"mov", "mp4"}}, {"All Files *.*", {}}, {"Everything", {}},
        {"Movies (*.mov)", {"mov)"}},  // what follows the last pattern belongs to it
        {"Sound *.mp3; *.wav", {"mp3", "wav"}},
    };
    for (const auto& [title, extensions] : cases)
        EXPECT_EQ(OpenPanel::extensionsOfTitle(title), extensions) << title;
}
