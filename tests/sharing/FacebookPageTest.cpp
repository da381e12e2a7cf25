// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharingFixture.h"
#include "sharing/FacebookControl.h"
#include "sharing/FacebookControlDelegate.h"
#include "sharing/FacebookViewController.h"
#include "sharing/UploadMediaParameter.h"
#include "support/FacebookUploadServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace sharingtest;

namespace {

// Drives the Facebook page as a user would, by clicks and keys, and checks what it shows and what
// it hands on for export. Each test gets a new page bound to a loopback OAuth provider and a fake
// sheet. A sign-in runs from the button to the sheet, through the provider's redirect and back to
// the page, whose tip, button text and start permission then change together. The texts below are
// compared word for word with the page's tip.
const QString kSignedInTip =
    QStringLiteral("Your movie will be formatted properly and published to Facebook directly.");
const QString kSignedOutTip = QStringLiteral("You have cancelled the sign-in. Please make sure you can reach your "
                                             "Facebook account before uploading your movie.");

class FacebookPageTest : public SharingFixture {
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        _page = std::make_unique<FacebookViewController>(_provider.endpoints());
        _page->authorization().setSheet(&_sheet);
    }
    // Signs in with the page's button as a user who approves.
    void signIn()
    {
        QTest::mouseClick(_page->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(_sheet.up);
        // The 200 only answers the browser's redirect. The sheet may still be up then, so the next
        // line lets events run until it is down.
        ASSERT_EQ(FakeOAuthProvider::follow(_provider.approve(_sheet.shownPage)), 200);
        QTRY_VERIFY_WITH_TIMEOUT(!_sheet.up, 5000);
    }

    // Members are destroyed in reverse order, so the page goes first, while the sheet it holds by
    // pointer still exists.
    FakeOAuthProvider _provider;
    FakeSheet _sheet;
    std::unique_ptr<FacebookViewController> _page;
};

TEST_F(FacebookPageTest, TypingBeyondAByteLimitRemovesWholeCharacters)
{
    QLineEdit* title = _page->titleField();
    // In UTF-8 the 98 letters take 98 bytes. The é brings them to 100 and stays, the € would make
    // 103 and is dropped whole, not cut to a part of its three bytes.
    QTest::keyClicks(title, QString(98, u'a'));
    typeText(title, QStringLiteral("é€"));
    EXPECT_EQ(title->text(), QString(98, u'a') + QStringLiteral("é"));

    _page->descriptionField()->setPlainText(QString(4998, u'x'));
    // setPlainText leaves the cursor at the start, so without this move the typed letters would
    // land in front of the x's. "yz" fills the text to 5000 exactly and the "!" after it is
    // refused.
    _page->descriptionField()->moveCursor(QTextCursor::End);
    typeText(_page->descriptionField(), QStringLiteral("yz"));
    EXPECT_EQ(_page->descriptionField()->toPlainText(), QString(4998, u'x') + QStringLiteral("yz"));
    typeText(_page->descriptionField(), QStringLiteral("!"));
    EXPECT_EQ(_page->descriptionField()->toPlainText().size(), 5000);
}

TEST_F(FacebookPageTest, ABlankTitleIsSentAsMyVideoAndAnyOtherAsTyped)
{
    // A title of spaces or tabs counts as blank, but the outer spaces of "  Boats  " are kept:
    // blankness is tested without trimming what is sent.
    const std::pair<const char*, const char*> cases[] = {
        {"", "My Video"}, {"   ", "My Video"}, {" \t ", "My Video"}, {"  Boats  ", "  Boats  "}, {"Sea", "Sea"}};
    _page->descriptionField()->setPlainText(QStringLiteral(" A day\nat sea "));
    for (const auto& [typed, sent] : cases) {
        _page->titleField()->setText(QLatin1String(typed));
        const ExportRequest::Upload upload = _page->getUploadParam();
        EXPECT_EQ(upload.title, QLatin1String(sent)) << typed;
        EXPECT_EQ(upload.description, QStringLiteral(" A day\nat sea "));
        // Nothing of YouTube's.
        EXPECT_TRUE(upload.account.isEmpty() && upload.tags.isEmpty() && upload.category.isEmpty());
        EXPECT_FALSE(upload.makePrivate || upload.sendTwitterMessage || upload.sendFacebookMessage);
    }
}

TEST_F(FacebookPageTest, QualityGivesTheSameRecordAsTheYoutubePage)
{
    for (const int quality : {0, 1, 2}) {
        // Home and End reach 0 and 2 from anywhere. For 1 the slider stands at 0 from the round
        // before, so Left changes nothing and the Right that follows makes it 1.
        QTest::keyClick(_page->qualitySlider(), quality == 0   ? Qt::Key_Home
                                                : quality == 2 ? Qt::Key_End
                                                               : Qt::Key_Left);
        if (quality == 1)
            QTest::keyClick(_page->qualitySlider(), Qt::Key_Right);
        ASSERT_EQ(_page->qualitySlider()->value(), quality);
        const MediaParameter record = _page->getEncodeParam();
        const MediaParameter expected = sharing::uploadMediaParameter(quality);
        EXPECT_EQ(record.video.nWidth, expected.video.nWidth);
        EXPECT_EQ(record.video.nHeight, expected.video.nHeight);
        EXPECT_EQ(record.video.nBitrate, expected.video.nBitrate);
        EXPECT_EQ(record.audio.nBitrate, 160000);
        EXPECT_EQ(record.dwFourCC, "MMP4"_fcc);
    }
    // The loop leaves the slider at 2. The plain number checks the top quality without relying on
    // the function that gave the expected records.
    EXPECT_EQ(_page->getEncodeParam().video.nWidth, 1920);
}

TEST_F(FacebookPageTest, TheStartFollowsTheSignInAndTheTipSaysSo)
{
    EXPECT_FALSE(_page->isCanStartExport());
    EXPECT_EQ(_page->signInTip()->text(), kSignedOutTip);
    EXPECT_EQ(_page->signInButton()->text(), QStringLiteral("Sign in"));
    // A YouTube sign-in is not a Facebook one.
    _defaults->setObject(QVariantMap{{"status", 200}, {"social", "google"}}, QStringLiteral("FacebookAuthorInfoKey"));
    // Status 200 is not enough by itself: the stored record must also name "facebook" in `social`,
    // as the one written by the real sign-in below does.
    EXPECT_FALSE(_page->isCanStartExport());

    // A failed ASSERT inside signIn() leaves only that helper. This wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_TRUE(_sheet.shownPage.toString().startsWith(_provider.endpoints().authorization.toString()));
    EXPECT_TRUE(_page->isCanStartExport());
    EXPECT_EQ(_defaults->objectForKey(QStringLiteral("FacebookAuthorInfoKey")).toMap().value("social"),
              QStringLiteral("facebook"));
    EXPECT_EQ(_page->signInTip()->text(), kSignedInTip);
    EXPECT_EQ(_page->signInButton()->text(), QStringLiteral("Sign out"));

    QTest::mouseClick(_page->signInButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!_page->isCanStartExport(), 5000);
    EXPECT_EQ(_page->signInTip()->text(), kSignedOutTip);
}

TEST_F(FacebookPageTest, ARefusedTokenSignsThePageOut)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    // The Share window's part: a refused token signs the page out.
    class SignOutOnExpiry : public FacebookControlDelegate {
    public:
        explicit SignOutOnExpiry(FacebookViewController& page) : _page(page) {}
        void uploadFacebookAccessTokenExpired() override
        {
            ++expired;
            _page.authorization().reAuthor();
        }
        void uploadFacebookSuccess() override { ++other; }
        void uploadFacebookFailed() override { ++other; }
        int expired = 0;
        // Counts success and failure together, so the test can show that a refused token is
        // reported as expired and as nothing else.
        int other = 0;

    private:
        FacebookViewController& _page;
    } delegate(*_page);

    testsupport::FacebookUploadServer service;
    // Differs from the token the page obtained, so the service turns the upload down although the
    // page counts as signed in.
    service.token = "not the sign-in's";
    sharing::FacebookControl control(sharing::FacebookControl::Endpoints{QUrl(service.uploadUrl())});
    control.setDelegate(&delegate);
    control.setAccessToken(_page->authorization().getAccessToken());
    control.setTitle(_page->getUploadParam().title);
    QTemporaryDir dir;
    QFile movie(dir.filePath(QStringLiteral("movie.mp4")));
    movie.open(QIODevice::WriteOnly);
    movie.write("not much of a movie");
    // Closing flushes the buffered bytes to disk before the upload opens the file by name.
    movie.close();
    control.upLoadVideo(movie.fileName());
    QTRY_COMPARE_WITH_TIMEOUT(delegate.expired, 1, 10000);
    EXPECT_EQ(delegate.other, 0);
    EXPECT_FALSE(_page->isCanStartExport());
    EXPECT_EQ(_page->signInTip()->text(), kSignedOutTip);
}

TEST_F(FacebookPageTest, ADisabledOrSignedOutPageShowsItsTip)
{
    // isVisible() is false for a child of a hidden window, so the page has to be shown before the
    // tip can be checked.
    _page->show();
    EXPECT_TRUE(_page->signInTip()->isVisible()) << "signed out: why Upload is off";
    _page->enablePage(false);
    EXPECT_FALSE(_page->titleField()->isEnabled());
    EXPECT_FALSE(_page->descriptionField()->isEnabled());
    EXPECT_TRUE(_page->signInTip()->isVisible());
    _page->enablePage(true);
    EXPECT_TRUE(_page->titleField()->isEnabled());
    EXPECT_TRUE(_page->descriptionField()->isEnabled());
    EXPECT_TRUE(_page->signInTip()->isVisible());
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_FALSE(_page->signInTip()->isVisible());
}

}  // namespace
