// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportWndController.h"

#include "ShareWindowFixture.h"
#include "export/ExportDelegate.h"
#include "export/ExportPage.h"
#include "export/FormatPageViewController.h"
#include "export/SuspensionWindow.h"
#include "model/core/FileHelpers.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <memory>

using exporttest::ShareWindowFixture;

namespace {

// Records what the window tells the application delegate.
class Delegate : public ExportDelegate {
public:
    void exportDidCanceled() override { calls.append(QStringLiteral("canceled")); }
    void exportDidFinished() override { calls.append(QStringLiteral("finished")); }
    QStringList calls;
};

// A web or disc page standing in for those of later folders.
class FakePage : public ExportPage {
public:
    explicit FakePage(int height) { view.setFixedSize(500, height); }
    QWidget* pageView() override { return &view; }
    bool isCanStartExport() const override { return canStart; }
    bool isAuthorized() const override { return authorized; }
    void signIn() override { ++signIns; }
    void deviceMediaStatusChanged() override { ++statusReads; }

    QWidget view;
    bool canStart = true;
    bool authorized = false;
    int signIns = 0;
    int statusReads = 0;
};

class ShareWindow : public ShareWindowFixture {
protected:
    ExportWndController& open()
    {
        _window = std::make_unique<ExportWndController>();
        _window->setExportDelegate(&delegate);
        _window->move(0, 0);  // the floating lists within the offscreen screen
        _window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        return *_window;
    }
    void TearDown() override
    {
        _window.reset();
        ShareWindowFixture::TearDown();
    }

    // Clicks the toolbar item with `identifier`.
    void clickItem(const QString& identifier)
    {
        QAction* item = _window->itemWithIdentifier(identifier);
        ASSERT_TRUE(item) << qPrintable(identifier);
        QWidget* button = _window->windowToolbar()->widgetForAction(item);
        ASSERT_TRUE(testsupport::waitUntil([&] { return button && button->isVisible(); })) << qPrintable(identifier);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The window's height less the page: the button bar and the toolbar.
    int chromeOf(QWidget* page) const { return _window->height() - page->height(); }

    Delegate delegate;
    std::unique_ptr<ExportWndController> _window;
};

}  // namespace

TEST_F(ShareWindow, OpensOnTheFormatsPage)
{
    ExportWndController& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Share"));
    EXPECT_EQ(window.exportType(), ExportType::Formats);
    EXPECT_EQ(window.currentPage(), window.formatPage());
    EXPECT_EQ(window.selectedItemIdentifier(), QStringLiteral("TQToolbarFormatsItem"));
    EXPECT_TRUE(window.itemWithIdentifier(QStringLiteral("TQToolbarFormatsItem"))->isChecked());
    EXPECT_EQ(window.okButton()->title(), QStringLiteral("Export"));
    EXPECT_EQ(window.cancelButton()->title(), QStringLiteral("Cancel"));
    EXPECT_TRUE(window.okButton()->isEnabled());
    EXPECT_TRUE(window.signInButton()->isHidden());
    EXPECT_TRUE(window.isExportFinished());
    EXPECT_TRUE(window.getPageEnable());
    EXPECT_EQ(window.formatPage()->formatType(), FormatPageViewController::kFormatType);
    EXPECT_EQ(window.devicesPage()->formatType(), FormatPageViewController::kDevicesType);
}

TEST_F(ShareWindow, FindsToolbarItemsByIdentifier)
{
    ExportWndController& window = open();
    const QStringList identifiers{"TQToolbarFormatsItem", "TQToolbarDevicesItem", "TQToolbarYoutubeItem",
                                  "TQToolbarFacebookItem", "TQToolbarDVDItem"};
    for (const QString& identifier : identifiers) {
        QAction* item = window.itemWithIdentifier(identifier);
        ASSERT_TRUE(item) << qPrintable(identifier);
        EXPECT_FALSE(item->icon().isNull()) << qPrintable(identifier);
    }
    EXPECT_EQ(window.itemWithIdentifier(QStringLiteral("TQToolbarFormatsItem"))->text(), QStringLiteral("Formats"));
    EXPECT_EQ(window.itemWithIdentifier(QStringLiteral("TQToolbarDevicesItem"))->text(), QStringLiteral("Devices"));
    EXPECT_EQ(window.itemWithIdentifier(QString()), nullptr);
    EXPECT_EQ(window.itemWithIdentifier(QStringLiteral("TQToolbarMusicItem")), nullptr);
    // The web and disc items wait for their pages.
    EXPECT_FALSE(window.itemWithIdentifier(QStringLiteral("TQToolbarDVDItem"))->isVisible());
    FakePage dvd(200);
    window.setDVDPage(&dvd);
    EXPECT_TRUE(window.itemWithIdentifier(QStringLiteral("TQToolbarDVDItem"))->isVisible());
}

TEST_F(ShareWindow, ThePageFrameKeepsTheTopEdge)
{
    const QRect frame = ExportWndController::frameForPage(QRect(100, 200, 640, 500), QSize(620, 300), 78);
    EXPECT_EQ(frame, QRect(100, 200, 620, 418));
}

TEST_F(ShareWindow, SwitchesPagesFromTheToolbar)
{
    ExportWndController& window = open();
    const int top = window.geometry().top();
    const int chrome = chromeOf(window.formatPage());
    EXPECT_EQ(chrome, ExportWndController::kButtonBarHeight + window.windowToolbar()->height());

    clickItem(QStringLiteral("TQToolbarDevicesItem"));
    EXPECT_EQ(window.exportType(), ExportType::Devices);
    EXPECT_EQ(window.currentPage(), window.devicesPage());
    EXPECT_TRUE(window.devicesPage()->isVisible());
    EXPECT_FALSE(window.formatPage()->isVisible());
    EXPECT_TRUE(window.itemWithIdentifier(QStringLiteral("TQToolbarDevicesItem"))->isChecked());
    EXPECT_FALSE(window.itemWithIdentifier(QStringLiteral("TQToolbarFormatsItem"))->isChecked());

    // A taller page: the window grows downwards by the difference.
    FakePage dvd(420);
    window.setDVDPage(&dvd);
    clickItem(QStringLiteral("TQToolbarDVDItem"));
    EXPECT_EQ(window.exportType(), ExportType::DVD);
    EXPECT_EQ(window.geometry().top(), top);
    EXPECT_EQ(window.height(), 420 + chrome);
    EXPECT_EQ(window.width(), 500);
    EXPECT_EQ(dvd.statusReads, 1);

    clickItem(QStringLiteral("TQToolbarFormatsItem"));
    EXPECT_EQ(window.exportType(), ExportType::Formats);
    EXPECT_EQ(window.geometry().top(), top);
    EXPECT_EQ(window.height(), FormatPageViewController::kPageHeight + chrome);
    EXPECT_TRUE(window.formatPage()->isVisible());
}

TEST_F(ShareWindow, ShowingTheSelectedPageAgainRefreshesOnlyItsState)
{
    ExportWndController& window = open();
    FormatPageViewController* page = window.formatPage();
    const QRect frame = window.geometry();
    window.setBtnSignInHidden(false);
    window.setCanStartExport(false);
    page->setEstimatedSize(99);
    const QString folder = page->outputFolder();
    ASSERT_TRUE(QDir(folder).removeRecursively());

    window.showFormatPage();
    EXPECT_EQ(window.geometry(), frame);
    EXPECT_FALSE(window.signInButton()->isHidden());  // untouched
    EXPECT_TRUE(window.okButton()->isEnabled());
    EXPECT_EQ(page->estimatedSize(), 0.0);  // an empty project
    EXPECT_FALSE(FolderExist(folder)) << "made when the export writes into it";
}

TEST_F(ShareWindow, WithoutAPageTheStartButtonIsDisabled)
{
    ExportWndController& window = open();
    FakePage dvd(200);
    window.setDVDPage(&dvd);
    window.showDVDPage();
    EXPECT_EQ(window.exportType(), ExportType::DVD);
    window.setDVDPage(nullptr);  // its view is no page of the window now
    EXPECT_EQ(window.exportType(), ExportType::None);
    window.freshCanStartExport();
    EXPECT_FALSE(window.okButton()->isEnabled());
}

TEST_F(ShareWindow, TheWebPagesToolbarItemsShowTheirPagesAndOnlyAMenuSignsIn)
{
    ExportWndController& window = open();
    FakePage youtube(300), facebook(320);
    window.setYoutubePage(&youtube);
    window.setFacebookPage(&facebook);
    const struct {
        const char* identifier;
        FakePage* page;
        ExportType type;
    } items[] = {{"TQToolbarYoutubeItem", &youtube, ExportType::YouTube},
                 {"TQToolbarFacebookItem", &facebook, ExportType::Facebook}};
    for (const auto& item : items) {
        const QString identifier = QString::fromLatin1(item.identifier);
        clickItem(QStringLiteral("TQToolbarFormatsItem"));
        clickItem(identifier);
        EXPECT_EQ(window.exportType(), item.type) << item.identifier;
        EXPECT_EQ(window.currentPage(), &item.page->view) << item.identifier;
        EXPECT_TRUE(item.page->view.isVisible()) << item.identifier;
        EXPECT_FALSE(window.formatPage()->isVisible()) << item.identifier;
        // One item lit: the page's own.
        for (QAction* action : window.windowToolbar()->actions())
            EXPECT_EQ(action->isChecked(), action->objectName() == identifier) << qPrintable(action->objectName());
        EXPECT_EQ(window.okButton()->title(), QStringLiteral("Upload")) << item.identifier;
        EXPECT_FALSE(window.signInButton()->isHidden()) << item.identifier;
        EXPECT_EQ(window.signInButton()->title(), QStringLiteral("Sign In")) << item.identifier;
        EXPECT_EQ(item.page->signIns, 0) << item.identifier;
        EXPECT_TRUE(window.getPageEnable()) << item.identifier;
    }

    clickItem(QStringLiteral("TQToolbarDevicesItem"));
    window.showYoutubePage();  // from a menu
    EXPECT_EQ(window.exportType(), ExportType::YouTube);
    EXPECT_EQ(youtube.signIns, 1);
    youtube.authorized = true;
    window.flushSignInTitle();
    EXPECT_EQ(window.signInButton()->title(), QStringLiteral("Sign Out"));
    QTest::mouseClick(window.signInButton(), Qt::LeftButton);
    EXPECT_EQ(youtube.signIns, 2);
    window.showFacebookPage();
    EXPECT_EQ(facebook.signIns, 1);

    clickItem(QStringLiteral("TQToolbarDevicesItem"));
    EXPECT_TRUE(window.signInButton()->isHidden());
}

TEST_F(ShareWindow, CancelCloseBoxAndEscapeCancel)
{
    ExportWndController& window = open();
    QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(delegate.calls, QStringList{"canceled"});

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.close();
    EXPECT_FALSE(window.isVisible());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(delegate.calls, (QStringList{"canceled", "canceled", "canceled"}));
}

TEST_F(ShareWindow, ReturnEndsTheNameBeforeStarting)
{
    ExportWndController& window = open();
    QLineEdit* name = window.formatPage()->fileNameField();
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClick(name, Qt::Key_Return);  // a blank name gets the old one back
    EXPECT_EQ(name->text(), QStringLiteral("My Video"));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ShareWindow, DisabledPagesKeepTheWindowOpen)
{
    ExportWndController& window = open();
    window.enablePage(false);
    EXPECT_FALSE(window.getPageEnable());
    EXPECT_FALSE(window.okButton()->isEnabled());
    EXPECT_FALSE(window.cancelButton()->isEnabled());
    EXPECT_FALSE(window.itemWithIdentifier(QStringLiteral("TQToolbarDevicesItem"))->isEnabled());
    window.close();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(delegate.calls.isEmpty());

    window.enablePage(true);
    EXPECT_TRUE(window.itemWithIdentifier(QStringLiteral("TQToolbarDevicesItem"))->isEnabled());
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ShareWindow, QuitsOnlyWhileShown)
{
    ExportWndController& window = open();
    EXPECT_TRUE(window.isCanQuit());
    EXPECT_TRUE(window.quitExport());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(delegate.calls, QStringList{"finished"});
    EXPECT_FALSE(window.isCanQuit());
    EXPECT_FALSE(window.quitExport());
    EXPECT_EQ(delegate.calls, QStringList{"finished"});

    QWidget progress;  // the progress window of a running export
    window.setExportProgressWndCtl(&progress);
    progress.show();
    EXPECT_TRUE(window.isCanQuit());
    EXPECT_TRUE(window.quitExport());
    EXPECT_FALSE(progress.isVisible());
}

TEST_F(ShareWindow, AnAttachedSheetPreventsQuitting)
{
    ExportWndController& window = open();
    QWidget sheet(&window, Qt::Dialog);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    EXPECT_FALSE(window.isCanQuit());
    sheet.hide();
    EXPECT_TRUE(window.isCanQuit());
}

TEST_F(ShareWindow, TheFloatingListsGoWhenTheWindowBecomesKey)
{
    ExportWndController& window = open();
    FormatPageViewController* page = window.formatPage();
    QTest::mouseClick(page->formatButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page->mainListWindow()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->mainListWindow()->isActiveWindow(); }));

    window.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !page->mainListWindow()->isVisible(); }));
}
