// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutWndCtl.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/PropertyList.h"
#include "support/MapChanges.h"
#include "support/RecordingDesktop.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/UrlTextField.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

using testsupport::RecordingDesktop;
using testsupport::with;

// Checks the About box's texts, its two looks, its layout and its links against product
// descriptions made up for each case. The window draws on process-wide state: the bundle in
// IMHostInfo, the BrandType setting, the main bundle's strings table and the installed desktop
// services. The fixture's open() therefore writes a description, installs it with the brand and
// only then builds the window, and a test that needs another link title sets it before calling
// open(). TearDown puts the shared state back, and the recording desktop collects addresses
// instead of opening them.
const QVariantMap kProduct = {
    {"CFBundleName", "Dravonix Video Editor"},
    {"CFBundleDisplayName", "Dravonix Video Editor"},
    {"CFBundleVersion", "2.4.1"},
    {"NSHumanReadableCopyright", "(c) Quillmere"},
    {"HomePageURL", "https://example.com/home"},
};

// An About box over a private product description, brand and strings table.
class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static, so the configuration files are added once per process although
        // SetUp runs before each test. The result is kept too, so a failed load stops each test
        // here.
        static const bool loaded = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        ASSERT_TRUE(loaded);
        platform::DesktopServices::install(&desktop);
    }
    void TearDown() override
    {
        // The desktop and the bundle are members of the fixture and are destroyed after TearDown,
        // so the global pointers to them are cleared first. The strings table and the brand are
        // dropped as well, or they would carry over into the next test.
        platform::DesktopServices::install(nullptr);
        IMHostInfo::setBundle(nullptr);
        platform::Bundle::mainBundle().useStringsTable({});
        g_dicAppSetting.remove("BrandType");
    }

    // Opens the window for a product described by `info` in the brand `brand`.
    AboutWndCtl& open(const QVariantMap& info, int brand = 0)
    {
        // Counts over the whole process, so calls get about-1, about-2 and so on, and no call
        // reads the description written by an earlier one.
        static int serial = 0;
        const QString folder = testsupport::makeScratchFolder(QStringLiteral("about-%1").arg(++serial));
        EXPECT_TRUE(platform::PropertyList::write(info, folder + "/Info.plist"));
        // This frees the bundle of an earlier call, which IMHostInfo may still point to, so the
        // next line must follow before anything asks for product information.
        _bundle = std::make_unique<platform::Bundle>(folder);
        IMHostInfo::setBundle(_bundle.get());
        g_dicAppSetting.insert("BrandType", brand);
        // The new window is built before the old one is deleted. A reference returned by an
        // earlier open() dangles from here on, so tests must copy what they need before calling it
        // again.
        _window = std::make_unique<AboutWndCtl>();
        _window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        return *_window;
    }

    // Makes a strings table with the link title `title` the application's.
    void useLinkTitle(const QString& title)
    {
        // The title goes into the quoted string as it is, so it must not contain a quotation mark
        // or a backslash.
        const QString file = testsupport::makeScratchFolder("about-strings") + "/Localizable.strings";
        ASSERT_TRUE(
            testsupport::writeFile(file, QStringLiteral("\"AboutWnd.Wnd.linkTitle\" = \"%1\";\n").arg(title).toUtf8()));
        platform::Bundle::mainBundle().useStringsTable(file);
    }

    // Declaration order matters: members are destroyed from the last to the first, so the window
    // goes before the bundle and the desktop it may use.
    RecordingDesktop desktop;
    std::unique_ptr<platform::Bundle> _bundle;
    std::unique_ptr<AboutWndCtl> _window;
};

}  // namespace

TEST_F(AboutWindow, LabelsShowTheProductInformation)
{
    struct Case {
        QVariantMap info;
        QString version;
        QString nameForTQ;
        QString name;
    };
    // The second case takes the version away and expects the fallback 3.0.0.1. The third has the
    // maker's name twice in the display name: productNameForTQ drops both, leaving "Dravonix
    // Studio", while productName keeps the text whole.
    const Case cases[] = {
        {kProduct, "2.4.1", "Dravonix Video Editor", "Dravonix Video Editor"},
        {with(kProduct, {{"CFBundleVersion", QVariant()}}), "3.0.0.1", "Dravonix Video Editor",
         "Dravonix Video Editor"},
        {with(kProduct, {{"CFBundleDisplayName", "Quillmere Dravonix Quillmere Studio"}}), "2.4.1", "Dravonix Studio",
         "Quillmere Dravonix Quillmere Studio"},
    };
    for (const Case& c : cases) {
        AboutWndCtl& about = open(c.info);
        EXPECT_EQ(about.versionTip()->text(), "Version: " + c.version);
        EXPECT_EQ(about.versionForOmbrel()->text(), c.version);
        EXPECT_EQ(about.versionTipForOmbrel()->text(), "Version:");
        EXPECT_EQ(about.productNameForTQ()->text(), c.nameForTQ);
        EXPECT_EQ(about.productName()->text(), c.name);
        EXPECT_EQ(about.productBrand()->text(), "Dravonix");
        EXPECT_EQ(about.copyRight()->text(), "(c) Quillmere");
        EXPECT_EQ(about.copyrightForOmbrel()->text(), "(c) Quillmere");
        // The title stays the same in the third case too, so it follows CFBundleName and not the
        // display name.
        EXPECT_EQ(about.windowTitle(), "About Dravonix Video Editor");
        EXPECT_EQ(about.homepageButton()->title(), "More Info...");
        EXPECT_EQ(about.homePageTip()->linkString(), "https://example.com/home");
    }
}

TEST_F(AboutWindow, TheBrandPicksTheLookAndTheWindowTakesItsSize)
{
    // Brand 0 has the first look, and 1 and 2 both have the second, so the test is for zero and
    // not for a particular brand.
    for (int brand : {0, 1, 2}) {
        AboutWndCtl& about = open(kProduct, brand);
        const bool second = brand != 0;
        EXPECT_EQ(about.showsSecondLook(), second) << brand;
        QLabel* shown = second ? about.backgroundViewForOmbrel() : about.backgroundView();
        QLabel* other = second ? about.backgroundView() : about.backgroundViewForOmbrel();
        EXPECT_TRUE(shown->isVisible()) << brand;
        EXPECT_FALSE(other->isVisible()) << brand;
        // The window is as large as the background it shows, so the hidden look's size must not
        // count.
        EXPECT_EQ(about.size(), shown->size()) << brand;
        EXPECT_EQ(about.versionForOmbrel()->isVisible(), second) << brand;
        EXPECT_EQ(about.homepageButton()->isVisible(), !second) << brand;
    }
}

TEST_F(AboutWindow, ALinkTitleWiderThanItsFieldTakesTwoLines)
{
    useLinkTitle("Tutorials");
    // Both numbers are copied out now, because the second open() deletes this window.
    const int oneLine = open(kProduct).linkTitle()->height();
    const int bottom = _window->linkTitle()->geometry().bottom();
    EXPECT_EQ(_window->linkTitle()->text(), "Tutorials");

    useLinkTitle("Tutorials, updates, answers to common questions and a great deal more are waiting on the web");
    AboutWndCtl& about = open(kProduct);
    EXPECT_EQ(about.linkTitle()->height(), 2 * oneLine);
    // The field grows upwards: with a line of 17 pixels, its height becomes 34 and its top moves
    // up by 17 while the bottom stays. The introduction above has to make room, which the next
    // check covers.
    EXPECT_EQ(about.linkTitle()->geometry().bottom(), bottom);
    EXPECT_LT(about.introduce()->geometry().bottom(), about.linkTitle()->y());
}

TEST_F(AboutWindow, TheShippedCopyrightLineIsShownWholeInEitherLook)
{
    // The line the program ships with was cut off after "under the" in the first look, and at
    // both ends in the second.
    const QString shipped =
        QStringLiteral("Copyright \u00a9 2026 Quillmere. Free software under the GNU GPL, version 3 or later.");
    for (const int brand : {0, 1}) {
        SCOPED_TRACE(brand);
        AboutWndCtl& about = open(with(kProduct, {{"NSHumanReadableCopyright", shipped}}), brand);
        const QLabel& line = brand == 0 ? *about.copyRight() : *about.copyrightForOmbrel();
        // Lays the text out with the label's own font, alignment and word wrap inside its
        // contents. Text that needs more lines than fit gives a rectangle taller than the label,
        // and contains() then fails.
        const QRect needed = QFontMetrics(line.font())
                                 .boundingRect(line.contentsRect(), int(line.alignment()) | Qt::TextWordWrap, shipped);
        EXPECT_TRUE(line.contentsRect().contains(needed)) << needed.width() << "x" << needed.height();
        EXPECT_LE(line.geometry().bottom(), line.parentWidget()->height());
        // Only the first look shows the home page button, so only there can the line run into it.
        if (brand == 0) {
            EXPECT_LT(line.geometry().right(), about.homepageButton()->x()) << "beside the button";
        }
    }
}

TEST_F(AboutWindow, TheButtonAndTheLinkOpenTheHomePage)
{
    AboutWndCtl& about = open(kProduct);
    QTest::mouseClick(about.homepageButton(), Qt::LeftButton);
    QTest::mouseClick(about.homePageTip(), Qt::LeftButton);
    // Two equal entries, one from the button and one from the link, show that each click opened
    // the page exactly once.
    EXPECT_EQ(desktop.opened, QStringList({"https://example.com/home", "https://example.com/home"}));
}

TEST_F(AboutWindow, WithoutAHomePageTheMakersOpensAndOtherSchemesNever)
{
    open(with(kProduct, {{"HomePageURL", QVariant()}}));
    QTest::mouseClick(_window->homepageButton(), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QStringList({AboutWndCtl::makerHomePage()}));

    // Without this, the address opened in the first half would still be in the list checked below.
    desktop.opened.clear();
    open(with(kProduct, {{"HomePageURL", "file:///etc/passwd"}}));
    QTest::mouseClick(_window->homepageButton(), Qt::LeftButton);
    QTest::mouseClick(_window->homePageTip(), Qt::LeftButton);
    // An address with a file scheme is not replaced by the maker's page, as a missing one is:
    // nothing opens at all.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(AboutWindow, TheLooksAreDrawnFromTheirPictures)
{
    // Probes: the first look's blue head and raised foot, the second look's accent emblem.
    const QImage first = open(kProduct, 0).grab().toImage();
    const QColor head = first.pixelColor(8, 8);
    EXPECT_GT(head.blue(), head.red() + 10);
    EXPECT_EQ(first.pixelColor(8, first.height() - 4), QColor(0x2A, 0x2E, 0x35));

    const QImage second = open(kProduct, 1).grab().toImage();
    // Measured from the middle, so it follows the width: in a picture 400 wide the probe is at x =
    // 170.
    const QColor emblem = second.pixelColor(second.width() / 2 - 30, 60);
    EXPECT_GT(emblem.blue(), 200);
    EXPECT_EQ(second.pixelColor(8, second.height() - 4), QColor(0x2A, 0x2E, 0x35));
}

TEST_F(AboutWindow, ShowingItAgainBringsTheSameWindowBack)
{
    // Goes round open(), so the shared window is made without a description or brand from this
    // fixture. It is not owned by the fixture either, hence the close() at the end.
    AboutWndCtl& first = AboutWndCtl::showAboutWindow();
    EXPECT_EQ(&AboutWndCtl::showAboutWindow(), &first);
    EXPECT_TRUE(first.isVisible());
    first.close();
}
