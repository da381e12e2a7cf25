// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs as the platform's: with Qt's portal theme, the project panels and the open
// panel of media files ask the desktop portal's file chooser (a stand-in on the test's private
// bus) with their titles and file types, and take what the user chose there.

#include "FakeFileChooserPortal.h"

#include "dialogs/OpenPanel.h"
#include "shell/DocumentPanel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using Portal = FakeFileChooserPortal;

class PortalDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window.show();
    }

    // Waits for the portal to be asked after `before` requests; the request.
    static Portal::Request asked(qsizetype before)
    {
        EXPECT_TRUE(testsupport::waitUntil([&] { return Portal::requests().size() > before; }));
        // The dialog listens for the answer once the portal's reply has come back to it.
        testsupport::waitUntil([] { return false; }, 300);
        return Portal::requests().value(before);
    }

    // Shows `dialog` and waits for the portal to be asked.
    static Portal::Request ask(QFileDialog& dialog)
    {
        const qsizetype before = Portal::requests().size();
        dialog.open();
        Portal::Request request = asked(before);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), nullptr)
            << "Qt's own dialog is not made";
        return request;
    }

    // Waits for `dialog` to end; its result.
    static int ended(QFileDialog& dialog)
    {
        testsupport::waitUntil([&] { return !dialog.isVisible(); });
        return dialog.result();
    }

    QTemporaryDir folder;
    QWidget window;
};

TEST_F(PortalDialogTest, TheOpenPanelOffersProjectsAndAnOlderProjectFoldersFileStandsForTheFolder)
{
    ASSERT_TRUE(testsupport::writeFile(folder.filePath("Old.dvproj/project.xml"), "<nle-project/>"));
    DocumentPanel panel(DocumentPanel::Kind::Open, {folder.path(), {}}, &window);
    const Portal::Request request = ask(panel);
    EXPECT_EQ(request.method, "OpenFile");
    EXPECT_EQ(request.title, "Open");
    EXPECT_EQ(request.acceptLabel, "Open");
    EXPECT_EQ(request.filters, (QStringList{"Dravonix Video Project (*.dvproj project.xml)", "All files (*)"}));
    EXPECT_FALSE(request.multiple);

    Portal::choose({folder.filePath("Old.dvproj/project.xml")});
    EXPECT_EQ(ended(panel), QDialog::Accepted);
    EXPECT_EQ(panel.documentPath(), folder.filePath("Old.dvproj"));
}

TEST_F(PortalDialogTest, SaveAsOffersTheNameAndTheFolderAndAddsTheExtension)
{
    DocumentPanel panel(DocumentPanel::Kind::SaveAs, {folder.path(), QStringLiteral("Trip")}, &window);
    const Portal::Request request = ask(panel);
    EXPECT_EQ(request.method, "SaveFile");
    EXPECT_EQ(request.currentName, "Trip");
    EXPECT_EQ(request.currentFolder, folder.path());
    EXPECT_EQ(request.filters, QStringList{"Dravonix Video Project (*.dvproj)"});

    Portal::choose({folder.filePath("Trip")});
    EXPECT_EQ(ended(panel), QDialog::Accepted);
    EXPECT_EQ(panel.documentPath(), folder.filePath("Trip.dvproj"));
}

TEST_F(PortalDialogTest, ACancelledPortalChoosesNothing)
{
    DocumentPanel panel(DocumentPanel::Kind::Open, {folder.path(), {}}, &window);
    ask(panel);
    Portal::cancel();
    EXPECT_EQ(ended(panel), QDialog::Rejected);
    EXPECT_TRUE(panel.documentPath().isEmpty());
}

TEST_F(PortalDialogTest, TheOpenPanelsTypesAreNamedAndAFileOfAnotherTypeIsNotOpened)
{
    for (const char* name : {"clip.MOV", "notes.txt"})
        ASSERT_TRUE(testsupport::writeFile(folder.filePath(name), "x"));
    struct Case {
        const char* chosen;
        int result;
    };
    for (const Case& c : {Case{"clip.MOV", QDialog::Accepted}, Case{"notes.txt", QDialog::Rejected}}) {
        SCOPED_TRACE(c.chosen);
        OpenPanel panel(&window);
        panel.setFileMode(QFileDialog::ExistingFiles);
        int result = -1;
        const qsizetype before = Portal::requests().size();
        panel.beginSheetForDirectory({.folder = folder.path()}, {"Video files *.mp4;*.mov", "All files *.*"}, &window,
                                     [&](OpenPanel&, int ended) { result = ended; });
        const Portal::Request request = asked(before);
        EXPECT_EQ(request.filters, (QStringList{"Video files (*.mp4 *.mov)", "All files (*)"}));
        EXPECT_TRUE(request.multiple);

        Portal::choose({folder.filePath(c.chosen)});
        ASSERT_TRUE(testsupport::waitUntil([&] { return result != -1; }));
        EXPECT_EQ(result, c.result) << "the first type, chosen, names no " << c.chosen;
    }
}

}  // namespace
