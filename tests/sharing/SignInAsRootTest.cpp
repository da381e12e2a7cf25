// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine ends the whole program when it starts as root with its sandbox on. Signing in
// there shows the sign-in failure and starts no web engine; the page and the program stay; the
// sandbox turned off by the user lets the sheet be made.

#include "SharingFixture.h"
#include "model/core/GlobalData.h"
#include "sharing/FacebookViewController.h"
#include "sharing/SignInSheetModule.h"
#include "sharing/YoutubePageViewController.h"

#include <QPushButton>
#include <QTest>

#include <optional>

using namespace sharingtest;
using sharing::SignInSheetModule;

namespace {

// The sheets asked of the maker: a fake one, so that no web engine starts in any case.
int g_sheetsMade = 0;
FakeSheet* g_sheet = nullptr;

sharing::SignInSheet* countingMaker()
{
    ++g_sheetsMade;
    return g_sheet;
}

// An environment variable set or removed for one test, put back after it.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<QByteArray> value) : _name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            _old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (_old)
            qputenv(_name, *_old);
        else
            qunsetenv(_name);
    }

private:
    const char* _name;
    std::optional<QByteArray> _old;
};

template <class Page>
class SignInAsRootTest : public SharingFixture {
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        g_sheetsMade = 0;
        g_sheet = &_sheet;
        _linkedMaker = SignInSheetModule::setMaker(&countingMaker);
        SignInSheetModule::setRootCheck([] { return true; });
        _page = std::make_unique<Page>(_provider.endpoints());
        _page->authorization().setDelegate(&_window);
        _page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_page.get()));
    }
    void TearDown() override
    {
        _page.reset();
        SignInSheetModule::setRootCheck(nullptr);
        SignInSheetModule::setMaker(_linkedMaker);
        g_sheet = nullptr;
        SharingFixture::TearDown();
    }

    FakeOAuthProvider _provider;
    FakeSheet _sheet;
    RecordingAuthorDelegate _window;
    std::unique_ptr<Page> _page;
    SignInSheetModule::Maker _linkedMaker = nullptr;
};

using Pages = ::testing::Types<YoutubePageViewController, FacebookViewController>;
TYPED_TEST_SUITE(SignInAsRootTest, Pages);

TYPED_TEST(SignInAsRootTest, WithTheSandboxOnTheSignInFailsWithoutTheWebEngine)
{
    EnvironmentValue sandbox("QTWEBENGINE_DISABLE_SANDBOX", std::nullopt);
    EnvironmentValue flags("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray("--disable-gpu"));
    auto& page = *this->_page;
    ASSERT_TRUE(page.signInButton()->isEnabled());

    QTest::mouseClick(page.signInButton(), Qt::LeftButton);

    EXPECT_EQ(g_sheetsMade, 0) << "no sheet, so no web engine";
    EXPECT_FALSE(this->_sheet.up);
    EXPECT_FALSE(page.authorization().isSigningIn());
    EXPECT_EQ(this->_dialogs.alerts,
              QStringList{QStringLiteral("Authorize Failed | The sign-in page cannot be shown: the web engine could "
                                         "not start. The editor's log says why.")});
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(page.signInButton()->isEnabled()) << "the user may try again";
    EXPECT_TRUE(this->_window.calls.contains(QStringLiteral("enable 1")));
}

TYPED_TEST(SignInAsRootTest, TheSandboxTurnedOffByTheUserLetsTheSheetBeMade)
{
    const struct {
        std::optional<QByteArray> disableSandbox;
        QByteArray flags;
    } cases[] = {{QByteArray("1"), QByteArray()}, {std::nullopt, QByteArray("--disable-gpu --no-sandbox")}};
    for (const auto& c : cases) {
        EnvironmentValue sandbox("QTWEBENGINE_DISABLE_SANDBOX", c.disableSandbox);
        EnvironmentValue flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        EXPECT_FALSE(SignInSheetModule::webEngineRefusesToStart()) << c.flags.constData();
        EXPECT_EQ(SignInSheetModule::sheet(), &this->_sheet);
    }
    EXPECT_EQ(g_sheetsMade, 2);
}

}  // namespace
