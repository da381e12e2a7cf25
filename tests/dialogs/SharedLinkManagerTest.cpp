// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/IMHostInfo.h"
#include "dialogs/SharedLinkManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/PropertyList.h"
#include "support/RecordingDesktop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using testsupport::RecordingDesktop;

// Checks which addresses SharedLinkManager hands to the desktop for the values in a bundle's
// property list. The fixture writes an Info.plist, makes its folder the bundle that IMHostInfo
// reads, and installs a desktop that records what it is asked to open. The tests then call the
// link actions and compare the recorded list.
class LinkActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = testsupport::makeScratchFolder("link-bundle");
        ASSERT_TRUE(platform::PropertyList::write(QVariantMap{{"CFBundleVersion", "2.1"},
                                                              {"CFBundleIdentifier", "com.maker.editor"},
                                                              {"PID", "700"},
                                                              {"SupportURL", "https://example.com/support"},
                                                              {"SurveyURL", "https://example.com/survey"},
                                                              {"HelpOnlineURL", "file:///etc/passwd"},
                                                              {"ProductPageURL", "https://example.com/\"$(touch x)\""}},
                                                  folder + "/Info.plist"));
        _bundle = std::make_unique<platform::Bundle>(folder);
        IMHostInfo::setBundle(_bundle.get());
        platform::DesktopServices::install(&desktop);
    }
    // Both registrations point at members of this fixture, so they are withdrawn before those
    // members are destroyed.
    void TearDown() override
    {
        platform::DesktopServices::install(nullptr);
        IMHostInfo::setBundle(nullptr);
    }

    RecordingDesktop desktop;
    std::unique_ptr<platform::Bundle> _bundle;
};

}  // namespace

TEST_F(LinkActions, EachActionOpensItsLink)
{
    SharedLinkManager& links = SharedLinkManager::sharedLinkManager();
    links.openSupportURL();
    links.openCustomerServiceURL();
    links.openHomePageURL();
    links.openSurveyURL();
    // Built from the property list: "maker" is the middle part of "com.maker.editor", pid is PID
    // and vid is CFBundleVersion. The customer service and home page links differ in their last
    // parameter, dc or dh.
    const QString redirect = "http://www.maker.com/go.php?pid=700&vid=2.1";
    EXPECT_EQ(desktop.opened, (QStringList{"https://example.com/support", redirect + "&m=dc", redirect + "&m=dh",
                                           "https://example.com/survey"}));
}

TEST_F(LinkActions, OnlyWebLinksOpen)
{
    SharedLinkManager& links = SharedLinkManager::sharedLinkManager();
    links.openHelpOnlineURL();   // a file: link
    links.openProductPageURL();  // quotes and a command
    // The static call must refuse a null string, an empty one and a scheme other than the web's,
    // just as the actions above refuse such values from the property list.
    SharedLinkManager::openURL(QString());
    SharedLinkManager::openURL("");
    SharedLinkManager::openURL("javascript:alert(1)");
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(' ').toStdString();
}
