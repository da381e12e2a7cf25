// SPDX-License-Identifier: GPL-3.0-or-later
// The web pages without an OAuth client id: they say that sign-in is not set up, start none and
// leave the Share window working; a client id entered in Preferences signs in at once and is
// never logged.

#include "SharingFixture.h"
#include "model/core/GlobalData.h"
#include "sharing/FacebookViewController.h"
#include "sharing/YoutubePageViewController.h"
#include "support/LoggedLines.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sharingtest;

namespace {

template <class Page>
struct PageTraits;

template <>
struct PageTraits<YoutubePageViewController> {
    static constexpr const char* notSetUp =
        "Sign-in with YouTube is not set up: enter an OAuth client id in Preferences";
};

template <>
struct PageTraits<FacebookViewController> {
    static constexpr const char* notSetUp =
        "Sign-in with Facebook is not set up: enter an OAuth client id in Preferences";
};

template <class Page>
class SignInSetUpTest : public SharingFixture {
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        sharing::OAuthEndpoints endpoints = _provider.endpoints();
        endpoints.clientId.clear();  // as shipped
        _page = std::make_unique<Page>(endpoints);
        _page->authorization().setSheet(&_sheet);
        _page->authorization().setDelegate(&_window);
        _page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_page.get()));
    }
    void TearDown() override
    {
        g_dicPreferences.remove(clientIdPreference());
        _page.reset();
        SharingFixture::TearDown();
    }
    QString clientIdPreference() const { return _page->authorization().parameters().clientIdPreference; }

    FakeOAuthProvider _provider;
    FakeSheet _sheet;
    RecordingAuthorDelegate _window;
    std::unique_ptr<Page> _page;
};

using Pages = ::testing::Types<YoutubePageViewController, FacebookViewController>;
TYPED_TEST_SUITE(SignInSetUpTest, Pages);

TYPED_TEST(SignInSetUpTest, WithoutAClientIdThePageSaysSoAndAPreferenceSignsIn)
{
    auto& page = *this->_page;
    EXPECT_TRUE(page.signInTip()->isVisible());
    EXPECT_EQ(page.signInTip()->text(), QLatin1String(PageTraits<TypeParam>::notSetUp));
    EXPECT_FALSE(page.signInButton()->isEnabled());
    EXPECT_FALSE(page.isCanStartExport());

    // What the Share window's menus ask of the page: no sign-in, no alert, the window enabled.
    page.signIn();
    EXPECT_FALSE(this->_sheet.up);
    EXPECT_TRUE(this->_dialogs.alerts.isEmpty()) << qPrintable(this->_dialogs.alerts.join('\n'));
    EXPECT_EQ(this->_window.calls, QStringList{"enable 1"});
    EXPECT_EQ(page.signInTip()->text(), QLatin1String(PageTraits<TypeParam>::notSetUp));

    // A client id entered in Preferences is the one the sign-in uses, without a restart.
    const QString clientId = this->_provider.endpoints().clientId;
    g_dicPreferences.insert(this->clientIdPreference(), clientId);
    page.hide();
    page.show();
    EXPECT_TRUE(page.signInButton()->isEnabled());
    EXPECT_NE(page.signInTip()->text(), QLatin1String(PageTraits<TypeParam>::notSetUp));
    testsupport::LoggedLines log;
    QTest::mouseClick(page.signInButton(), Qt::LeftButton);
    ASSERT_TRUE(this->_sheet.up);
    EXPECT_TRUE(this->_sheet.shownPage.query().contains(QStringLiteral("client_id=") + clientId));
    ASSERT_EQ(FakeOAuthProvider::follow(this->_provider.approve(this->_sheet.shownPage)), 200);
    QTRY_VERIFY_WITH_TIMEOUT(page.isAuthorized(), 5000);
    for (const QString& line : testsupport::LoggedLines::lines())
        EXPECT_FALSE(line.contains(clientId)) << qPrintable(line);
}

}  // namespace
