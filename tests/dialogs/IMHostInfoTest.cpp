// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/IMHostInfo.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "support/MapChanges.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <memory>

namespace {

using testsupport::with;

// Every link getter with its fallback code.
const std::pair<QString (*)(), const char*> kLinks[] = {
    {&IMHostInfo::homePageURL, "dh"},      {&IMHostInfo::supportURL, "ds"},
    {&IMHostInfo::helpOnlineURL, "do"},    {&IMHostInfo::customerServiceURL, "dc"},
    {&IMHostInfo::productPageURL, "dp"},   {&IMHostInfo::custom1URL, "c1"},
    {&IMHostInfo::custom2URL, "c2"},       {&IMHostInfo::custom3URL, "c3"},
    {&IMHostInfo::custom4URL, "c4"},       {&IMHostInfo::custom5URL, "c5"},
    {&IMHostInfo::jumpRVLInstallURL, "i"}, {&IMHostInfo::jumpRVLUpdateURL, "o"},
};

// The four keys the redirect link draws on. Tests lay changes over this map with `with`, so each
// case differs from a full product by just the keys it names.
const QVariantMap kProduct = {
    {"CFBundleName", "Editor"},
    {"CFBundleVersion", "2.1"},
    {"CFBundleIdentifier", "com.Maker.editor"},
    {"PID", "700"},
};
const QString kRedirect = "http://www.maker.com/go.php?pid=700&vid=2.1";

class HostInfo : public ::testing::Test {
protected:
    // IMHostInfo holds a plain pointer to `_bundle`. TearDown runs before the fixture is
    // destroyed, so the pointer is dropped while the bundle still exists.
    void TearDown() override { IMHostInfo::setBundle(nullptr); }

    // Reads product information from a bundle with `info` as its Info.plist.
    void useBundle(const QVariantMap& info)
    {
        // Static, so the count runs on across tests and calls: each bundle gets its own folder
        // (bundle-1, bundle-2, ...) and finds no Info.plist or pictures of an earlier one.
        static int serial = 0;
        const QString folder = testsupport::makeScratchFolder(QStringLiteral("bundle-%1").arg(++serial));
        ASSERT_TRUE(platform::PropertyList::write(info, folder + "/Info.plist"));
        _bundle = std::make_unique<platform::Bundle>(folder);
        IMHostInfo::setBundle(_bundle.get());
    }

    // Owns the bundle that IMHostInfo points to. It has to live as long as the getters are in use,
    // and the next useBundle replaces it.
    std::unique_ptr<platform::Bundle> _bundle;
};

}  // namespace

TEST_F(HostInfo, LinksFollowTheConfigurationThenTheRedirectLink)
{
    // `redirect` is what rvlString should give. An empty string there means that no redirect link
    // can be built, and then unconfigured links are empty too.
    struct Case {
        const char* name;
        QVariantMap info;
        QString redirect;
        QString support;
        QString liveChat;
        bool shouldJump;
    };
    const QString configured = "https://example.com/support";
    // A configured link is returned as it stands. An empty one counts as missing and becomes the
    // redirect link plus "&m=ds", the code that live chat shares with support. Without a usable
    // host name, a PID or a version there is no redirect link at all. shouldJump doesn't depend on
    // that: it is true even for an empty Info.plist, and just NoRVLJump set to true turns it off.
    const Case cases[] = {
        {"configured", with(kProduct, {{"SupportURL", configured}, {"LiveChatURL", "https://example.com/chat"}}),
         kRedirect, configured, "https://example.com/chat", true},
        {"empty", with(kProduct, {{"SupportURL", ""}, {"LiveChatURL", ""}}), kRedirect, kRedirect + "&m=ds",
         kRedirect + "&m=ds", true},
        {"missing", kProduct, kRedirect, kRedirect + "&m=ds", kRedirect + "&m=ds", true},
        {"NoRVLJump", with(kProduct, {{"NoRVLJump", true}}), kRedirect, kRedirect + "&m=ds", kRedirect + "&m=ds",
         false},
        {"NoRVLJump false", with(kProduct, {{"NoRVLJump", false}}), kRedirect, kRedirect + "&m=ds", kRedirect + "&m=ds",
         true},
        {"two-component identifier", with(kProduct, {{"CFBundleIdentifier", "com.editor"}}), "", "", "", true},
        {"no PID", with(kProduct, {{"PID", QVariant()}}), "", "", "", true},
        {"no version", with(kProduct, {{"CFBundleVersion", QVariant()}}), "", "", "", true},
        {"identifier without a host name", with(kProduct, {{"CFBundleIdentifier", "com.a b/c.editor"}}), "", "", "",
         true},
        {"nothing", {}, "", "", "", true},
    };
    for (const Case& c : cases) {
        useBundle(c.info);
        EXPECT_EQ(rvlString(), c.redirect) << c.name;
        EXPECT_EQ(IMHostInfo::supportURL(), c.support) << c.name;
        EXPECT_EQ(IMHostInfo::liveChatURL(), c.liveChat) << c.name;
        EXPECT_EQ(IMHostInfo::shouldJumpRVL(), c.shouldJump) << c.name;
        // The survey link has no fallback: it stays empty even where a redirect link exists.
        EXPECT_EQ(IMHostInfo::surveyURL(), "") << c.name;
    }
}

TEST_F(HostInfo, EveryUnconfiguredLinkCarriesItsCode)
{
    useBundle(kProduct);
    for (const auto& [link, code] : kLinks)
        EXPECT_EQ(link(), kRedirect + "&m=" + code) << code;

    // With no redirect link to extend, a getter must give an empty string and not a bare "&m=dh".
    useBundle(with(kProduct, {{"CFBundleIdentifier", "com.editor"}}));
    for (const auto& [link, code] : kLinks)
        EXPECT_EQ(link(), "") << code;
}

TEST_F(HostInfo, RedirectValuesAreEncoded)
{
    // Both values hold characters with a meaning in a query. Unencoded, "7&m=x" would end pid at 7
    // and add a parameter m; encoded, & becomes %26, = becomes %3D and the space %20.
    useBundle(with(kProduct, {{"PID", "7&m=x"}, {"CFBundleVersion", "1 beta"}}));
    EXPECT_EQ(rvlString(), "http://www.maker.com/go.php?pid=7%26m%3Dx&vid=1%20beta");
}

TEST_F(HostInfo, IdentityFallsBackAsTheTableSays)
{
    // CFBundleName and CFBundleDisplayName differ here, which shows that each getter prefers its
    // own key. No short version is given, so shortVersion falls back to CFBundleVersion.
    useBundle(with(kProduct, {{"CFBundleDisplayName", "Shown"}, {"NSHumanReadableCopyright", "(c) Maker"}}));
    EXPECT_EQ(IMHostInfo::productName(), "Editor");
    EXPECT_EQ(IMHostInfo::displayName(), "Shown");
    EXPECT_EQ(IMHostInfo::version(), "2.1");
    EXPECT_EQ(IMHostInfo::shortVersion(), "2.1");
    EXPECT_EQ(IMHostInfo::copyright(), "(c) Maker");
    EXPECT_EQ(IMHostInfo::bundleID(), "com.Maker.editor");

    useBundle({{"CFBundleDisplayName", "Shown"}});
    EXPECT_EQ(IMHostInfo::productName(), "Shown");

    useBundle({});
    EXPECT_EQ(IMHostInfo::productName(), "");
    EXPECT_EQ(IMHostInfo::displayName(), "");
    EXPECT_EQ(IMHostInfo::version(), "");
    EXPECT_EQ(IMHostInfo::copyright(), "");
    // Stricter than the comparisons above: a null QString equals "", so EXPECT_EQ could not tell a
    // missing identifier from an empty one.
    EXPECT_TRUE(IMHostInfo::bundleID().isNull());
}

TEST_F(HostInfo, TheIconIsTheBundlesPictureElseTheGenericOne)
{
    useBundle({{"CFBundleIconFile", "AppIcon"}});
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The Info.plist names the icon without a suffix, and the PNG must still be found. It is
    // written after useBundle because the folder's path comes from the bundle.
    ASSERT_TRUE(red.save(_bundle->resourcePath() + "/AppIcon.png"));
    const QIcon icon = IMHostInfo::icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(icon.pixmap(16).toImage().pixel(8, 8)), QColor(Qt::red));

    // The generic icon, drawn at the same size, is the reference for the two failures below: a
    // named file that doesn't exist, and one that exists but can't be read as a picture.
    useBundle({});
    const QImage generic = IMHostInfo::icon().pixmap(16).toImage();
    EXPECT_FALSE(generic.isNull());
    useBundle({{"CFBundleIconFile", "Missing"}});
    EXPECT_EQ(IMHostInfo::icon().pixmap(16).toImage(), generic);
    useBundle({{"CFBundleIconFile", "NotAPicture"}});
    ASSERT_TRUE(testsupport::writeFile(_bundle->resourcePath() + "/NotAPicture.icns", "junk"));
    EXPECT_EQ(IMHostInfo::icon().pixmap(16).toImage(), generic);
}

TEST(PreferredLanguage, TheFirstSupportedLanguageWins)
{
    // The order of the list decides, and unsupported languages are passed over: fr, de, en gives
    // de. A region after "-" or "_" is ignored, as is case, but the language part must match
    // whole, so "jav" is not ja. With no match the answer is en.
    const std::pair<QStringList, QString> cases[] = {
        {{"fr", "de", "en"}, "de"}, {{"fr"}, "en"},        {{}, "en"}, {{"ja-JP", "en"}, "ja"}, {{"de_AT"}, "de"},
        {{"EN-us"}, "en"},          {{"jav", "es"}, "en"},
    };
    for (const auto& [languages, expected] : cases)
        EXPECT_EQ(GetPreferedLanguage(languages), expected) << languages.join(',').toStdString();
    // Without an argument the answer depends on the machine the test runs on, so just membership
    // in the supported set can be checked.
    const QString current = GetPreferedLanguage();
    EXPECT_TRUE(current == "ja" || current == "de" || current == "en");
}
