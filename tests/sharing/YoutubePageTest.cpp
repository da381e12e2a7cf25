// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharingFixture.h"
#include "sharing/UploadMediaParameter.h"
#include "sharing/YoutubePageDelegate.h"
#include "sharing/YoutubePageViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace sharingtest;

namespace {

// Checks the YouTube page of the export dialog through its widgets: tests type, click or set
// values, then read back the widgets, the stored settings and the parameters for upload and
// encoding. The settings are shared between fixture and page, so a test can place account names or
// a sign-in record there and see the page react, with no sign-in over the network. The delegate
// only counts requests for categories; a test plays the answer itself by calling the page. The
// fixture stores two account names before it builds the page, which takes its first state from the
// settings.
class RecordingPageDelegate : public YoutubePageDelegate {
public:
    int categoryRequests = 0;
    void requestYoutubeVideoCategory() override { ++categoryRequests; }
};

class YoutubePageTest : public SharingFixture {
protected:
    void SetUp() override
    {
        // Must come first, since _defaults is set up by the base fixture.
        SharingFixture::SetUp();
        _defaults->setObject(QStringList{"ann", "bob"}, QStringLiteral("YoutubeAccountKey"));
        // The provider is a temporary and is gone after this line; the page keeps only its
        // endpoints, which is enough because no test here opens them.
        _page = std::make_unique<YoutubePageViewController>(FakeOAuthProvider().endpoints());
        _page->setDelegate(&_delegate);
    }
    // Stands in for a finished sign-in. isCanStartExport sees the record at once, while the button
    // and the tip change only after flushAuthorBtn.
    void signInRecord()
    {
        _defaults->setObject(QVariantMap{{"status", 200}, {"social", "google"}},
                             QStringLiteral("YoutubeAuthorInfoKey"));
    }

    RecordingPageDelegate _delegate;
    // Declared after the delegate, so the page is destroyed before the delegate it points to.
    std::unique_ptr<YoutubePageViewController> _page;
};

// The limits count UTF-8 bytes, not characters. In the title, 99 letters plus the two bytes of "é"
// make 101, so the whole "é" goes; then "b" fills byte 100 and "c" finds no room.
TEST_F(YoutubePageTest, TypingBeyondAByteLimitRemovesWholeCharacters)
{
    QLineEdit* title = _page->titleField();
    QTest::keyClicks(title, QString(99, u'a'));
    typeText(title, QStringLiteral("é"));
    EXPECT_EQ(title->text(), QString(99, u'a'));
    QTest::keyClicks(title, QStringLiteral("bc"));
    EXPECT_EQ(title->text(), QString(99, u'a') + u'b');

    // Each of these characters takes two bytes: fifteen make 30 and fit, the sixteenth would make
    // 32.
    typeText(_page->tagsField(), QString(16, QChar(0x00FC)));
    EXPECT_EQ(_page->tagsField()->text(), QString(15, QChar(0x00FC)));
    // The emoji is four bytes in UTF-8 but two QChars. Both must go together, or half a surrogate
    // pair would stay in the field.
    _page->tagsField()->setText(QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa") + QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(_page->tagsField()->text(), QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));

    // The euro sign takes three bytes, which brings the text to 5002 and past the limit.
    _page->descriptionField()->setPlainText(QString(4999, u'x') + QStringLiteral("€"));
    EXPECT_EQ(_page->descriptionField()->toPlainText(), QString(4999, u'x'));
}

TEST_F(YoutubePageTest, UploadParametersFollowTheTagsRule)
{
    // Tags are trimmed first. A single character left over gets "_Video Editor" added, two or more
    // stay as they are, and nothing stays nothing. Commas and blanks inside are kept.
    const std::pair<const char*, const char*> cases[] = {
        {" a ", "a_Video Editor"}, {"\ta\t", "a_Video Editor"}, {"ab", "ab"}, {"", ""}, {"  ", ""}, {" x, y ", "x, y"}};
    for (const auto& [typed, sent] : cases) {
        _page->tagsField()->setText(QLatin1String(typed));
        EXPECT_EQ(_page->getUploadParam().tags, QLatin1String(sent)) << typed;
    }
    // Unlike the tags, the title is not trimmed: the two blanks come out unchanged.
    _page->titleField()->setText(QStringLiteral("  "));
    _page->privateCheckBox()->setChecked(true);
    // Two parallel lists, names and ids. The first entry becomes the selection, and the upload
    // gets its id "1", not the name.
    _page->setYoutubeVideoCategory({{"Film", "Music"}, {"1", "10"}});
    const ExportRequest::Upload upload = _page->getUploadParam();
    EXPECT_EQ(upload.title, QStringLiteral("  "));
    EXPECT_TRUE(upload.makePrivate);
    EXPECT_FALSE(upload.sendTwitterMessage);
    EXPECT_EQ(upload.category, QStringLiteral("1"));
}

TEST_F(YoutubePageTest, QualityGivesTheRecordsPictureAndTheSameSound)
{
    struct Row {
        int quality, width, height, bitrate;
    };
    // The slider position picks size and bitrate together; codec, frame rate and sound are the
    // same in all three.
    for (const Row& row : {Row{0, 640, 480, 2000000}, {1, 1280, 720, 4000000}, {2, 1920, 1080, 8000000}}) {
        _page->qualitySlider()->setValue(row.quality);
        const MediaParameter record = _page->getEncodeParam();
        EXPECT_EQ(record.video.nWidth, row.width);
        EXPECT_EQ(record.video.nHeight, row.height);
        EXPECT_EQ(record.video.nBitrate, row.bitrate);
        EXPECT_EQ(record.dwFourCC, "MMP4"_fcc);
        EXPECT_EQ(record.video.dwFourCC, "M264"_fcc);
        EXPECT_EQ(record.video.dFrameRate, 30.0);
        EXPECT_EQ(record.audio.dwFourCC, "MAAC"_fcc);
        EXPECT_EQ(record.audio.nSampleRate, 44100);
        EXPECT_EQ(record.audio.nChannels, 2);
        EXPECT_EQ(record.audio.nBitrate, 160000);
    }
    // Quality 3 is beyond the known steps 0 to 2, so the record passed in must come back with its
    // width. The 77 is just a value that no step would produce.
    MediaParameter kept{};
    kept.video.nWidth = 77;
    EXPECT_EQ(sharing::uploadMediaParameter(3, kept).video.nWidth, 77);
}

TEST_F(YoutubePageTest, RemoveIsForRememberedNamesOnly)
{
    QComboBox* box = _page->accountBox();
    box->setEditText(QStringLiteral("zed"));
    EXPECT_FALSE(_page->removeButton()->isEnabled());
    box->setEditText(QStringLiteral("ann"));
    EXPECT_TRUE(_page->removeButton()->isEnabled());
    // The name in the box is stored as soon as it changes, under a key of its own, apart from the
    // list of remembered names.
    EXPECT_EQ(_defaults->objectForKey(QStringLiteral("YoutubeAccountNameKey")), QStringLiteral("ann"));

    // Removing "ann" moves the box on to "bob". Removing that one too leaves the box empty and the
    // button off, as there is nothing left to remove.
    QTest::mouseClick(_page->removeButton(), Qt::LeftButton);
    EXPECT_EQ(box->currentText(), QStringLiteral("bob"));
    EXPECT_EQ(_defaults->objectForKey(QStringLiteral("YoutubeAccountKey")).toStringList(), QStringList{"bob"});
    QTest::mouseClick(_page->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(box->currentText().isEmpty());
    EXPECT_FALSE(_page->removeButton()->isEnabled());
    EXPECT_TRUE(_defaults->objectForKey(QStringLiteral("YoutubeAccountKey")).toStringList().isEmpty());

    // The last typed name comes back with the page.
    box->setEditText(QStringLiteral("carl"));
    // A second page on the same settings. "carl" was never in the remembered list, so it can only
    // come from the stored last name.
    YoutubePageViewController again(FakeOAuthProvider().endpoints());
    EXPECT_EQ(again.accountBox()->currentText(), QStringLiteral("carl"));
}

TEST_F(YoutubePageTest, CategoriesKeepTheSelectionAndGateTheStart)
{
    EXPECT_TRUE(_page->isVideoCategoryEmpty());
    QTest::mouseClick(_page->refreshCategoryButton(), Qt::LeftButton);
    EXPECT_EQ(_delegate.categoryRequests, 1);
    // The button stays off while a request runs, so a second click cannot start another;
    // categoryFetchEnded turns it on again.
    EXPECT_FALSE(_page->refreshCategoryButton()->isEnabled());
    _page->categoryFetchEnded();
    EXPECT_TRUE(_page->refreshCategoryButton()->isEnabled());

    // The second category has no name, so its id is shown in its place.
    _page->setYoutubeVideoCategory({{"Film", QString(), "Music"}, {"1", "22", "10"}});
    EXPECT_EQ(_page->categoryPopUp()->itemText(1), QStringLiteral("22"));
    _page->categoryPopUp()->setCurrentIndex(2);
    // "Music" moves from index 2 to index 1 and must stay selected. In the next list it is
    // missing, and the selection falls back to the first entry.
    _page->setYoutubeVideoCategory({{"Sports", "Music"}, {"17", "10"}});
    EXPECT_EQ(_page->categoryPopUp()->currentText(), QStringLiteral("Music"));
    _page->setYoutubeVideoCategory({{"Sports", "Travel"}, {"17", "19"}});
    EXPECT_EQ(_page->categoryPopUp()->currentText(), QStringLiteral("Sports"));
    // A filled pop-up needs no refresh.
    QTest::mouseClick(_page->refreshCategoryButton(), Qt::LeftButton);
    EXPECT_EQ(_delegate.categoryRequests, 1);

    // Starting needs both a category and a sign-in. The pop-up is filled here, so only the sign-in
    // is missing.
    EXPECT_FALSE(_page->isCanStartExport());
    signInRecord();
    EXPECT_TRUE(_page->isCanStartExport());
    _page->flushAuthorBtn();
    EXPECT_EQ(_page->signInButton()->text(), QStringLiteral("Sign out"));
    // Empty lists clear the pop-up, which blocks the start again although the sign-in still
    // stands.
    _page->setYoutubeVideoCategory({{}, {}});
    EXPECT_FALSE(_page->isCanStartExport());
}

TEST_F(YoutubePageTest, ADisabledOrSignedOutPageShowsItsTipAndAnEnabledSignedInOneHidesIt)
{
    // isVisible is false for any child of a hidden window, so the page has to be shown before the
    // tip can be checked.
    _page->show();
    EXPECT_TRUE(_page->signInTip()->isVisible()) << "signed out: why Upload is off";
    signInRecord();
    _page->flushAuthorBtn();
    // Now signed in, so the tip can only be there because the page is disabled.
    _page->enablePage(false);
    for (QWidget* control :
         std::initializer_list<QWidget*>{_page->signInButton(), _page->accountBox(), _page->titleField(),
                                         _page->categoryPopUp(), _page->privateCheckBox()})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(_page->signInTip()->isVisible());
    _page->enablePage(true);
    EXPECT_TRUE(_page->titleField()->isEnabled());
    EXPECT_FALSE(_page->signInTip()->isVisible());
}

}  // namespace
