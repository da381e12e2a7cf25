// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/YoutubePageViewController.h"

#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "sharing/SignInSheetModule.h"
#include "sharing/TextByteLimit.h"
#include "sharing/UploadMediaParameter.h"
#include "sharing/YoutubePageDelegate.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// Builds the controls once, in the constructor, then keeps them in step with the sign-in, the
// remembered accounts and the category list. A change of the sign-in state or of the chosen
// category ends in the delegate's freshCanStartExport, and isCanStartExport holds the answer. Two
// widgets double as state: the account box's enabled flag tells whether the page is enabled, and
// the refresh button's is off while a category fetch runs. Account edits and removals go to the
// user defaults at once, while the other fields are only read when getUploadParam collects them.
const QString kAccountsKey = QStringLiteral("YoutubeAccountKey");
const QString kAccountNameKey = QStringLiteral("YoutubeAccountNameKey");
constexpr int kCaptionWidth = 110;
constexpr int kFieldX = 130;
constexpr int kFieldWidth = 330;

using platform::localized;

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Captions span x 10 to 120 (10 + kCaptionWidth), which leaves 10 pixels before the fields at
// kFieldX. The label belongs to `parent`; it is returned so that the caller can tie it to its
// field.
QLabel* caption(QWidget* parent, const QString& text, int y)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(10, y, kCaptionWidth, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

// The order of the body matters: buildControls fills the account box from _arrAccounts, so the
// list is read first, and useDefaultParameter and flushAuthorBtn work on controls that are already
// placed and connected. No delegate is set yet, so the calls to it are skipped here.
YoutubePageViewController::YoutubePageViewController(const sharing::OAuthEndpoints& endpoints, QWidget* parent)
    : QWidget(parent),
      _authorization(std::make_unique<sharing::ShareAuthorization>(sharing::SignInParameters::youtube(), endpoints)),
      _lblVerifyingInternetConnectionTip(new QLabel(this)), _cbxAccount(new QComboBox(this)),
      _btnDelete(new QPushButton(localized("Remove", "Remove"), this)), _btnAdd(new QPushButton(this)),
      _edtVideoTitle(new QLineEdit(this)), _edtVideoDescription(new QPlainTextEdit(this)),
      _edtVideoTags(new QLineEdit(this)), _popCategory(new QComboBox(this)), _btnRefreshCategory(new QPushButton(this)),
      _chkMakePersonal(new QCheckBox(localized("YoutubeMakeMoviePersonalTip", "Make This Movie Personal"), this)),
      _chkSendTwitterMsg(new QCheckBox(localized("YoutubeSendTwitterMsgTip", "Send Message to Twitter"), this)),
      _chkSendFacebookMsg(new QCheckBox(localized("YoutubeSendFacebookMsgTip", "Send Message to Facebook"), this)),
      _sliderQuality(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("YoutubePageView"));
    setFixedSize(kPageWidth, kPageHeight);
    _authorization->setSheetMaker(&sharing::SignInSheetModule::sheet);
    // Lets the authorization object have the button and tip redrawn; flushAuthorBtn reads the
    // sign-in state afresh, so nothing needs to be passed.
    _authorization->setDisplayRefresher([this] { flushAuthorBtn(); });
    _arrAccounts = defaults().objectForKey(kAccountsKey).toStringList();
    buildControls();
    useDefaultParameter();
    flushAuthorBtn();
}

YoutubePageViewController::~YoutubePageViewController() = default;

void YoutubePageViewController::buildControls()
{
    _lblVerifyingInternetConnectionTip->setGeometry(kFieldX, 10, kPageWidth - kFieldX - 20, 36);
    _lblVerifyingInternetConnectionTip->setWordWrap(true);

    nameByCaption(_cbxAccount, caption(this, localized("YoutubeAccountTip", "Account"), 54));
    _cbxAccount->setEditable(true);
    // In an editable box the keyboard focus sits in the inner line edit, which needs an accessible
    // name of its own.
    _cbxAccount->lineEdit()->setAccessibleName(localized("YoutubeAccountTip", "Account"));
    // Without this, pressing Enter would add the typed text to the pop-up list, which would then
    // differ from _arrAccounts.
    _cbxAccount->setInsertPolicy(QComboBox::NoInsert);
    // Filled before the signals are connected. The first item added to an empty box becomes
    // current and changes its text; accountTextChanged would store that as the last typed name
    // before useDefaultParameter has read the real one.
    _cbxAccount->addItems(_arrAccounts);
    _cbxAccount->setGeometry(kFieldX, 54, 240, 26);
    _btnDelete->setGeometry(kFieldX + 248, 54, 80, 26);
    _btnAdd->setGeometry(kFieldX + 336, 54, 100, 26);
    connect(_cbxAccount, &QComboBox::editTextChanged, this, &YoutubePageViewController::accountTextChanged);
    connect(_cbxAccount, &QComboBox::currentIndexChanged, this, &YoutubePageViewController::refreshRemoveButton);
    connect(_btnDelete, &QPushButton::clicked, this, &YoutubePageViewController::deleteAccount);
    connect(_btnAdd, &QPushButton::clicked, this, &YoutubePageViewController::addAccount);

    caption(this, localized("Title:", "Title"), 92)->setBuddy(_edtVideoTitle);
    _edtVideoTitle->setGeometry(kFieldX, 92, kFieldWidth + 140, 26);
    // The limit counts bytes, so QLineEdit::setMaxLength, which counts characters, would not do:
    // 60 letters of two UTF-8 bytes each make 120 bytes, over the limit of 100. setText fires this
    // handler again, and the comparison ends the recursion once the text fits.
    connect(_edtVideoTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString limited = sharing::textWithinByteLimit(text, kTitleLimit);
        if (limited != text)
            _edtVideoTitle->setText(limited);
    });
    caption(this, localized("Description:", "Descriotion"), 130)->setBuddy(_edtVideoDescription);
    _edtVideoDescription->setGeometry(kFieldX, 130, kFieldWidth + 140, 80);
    connect(_edtVideoDescription, &QPlainTextEdit::textChanged, this, &YoutubePageViewController::limitDescription);
    caption(this, localized("YoutubeTagsTip", "Tags"), 222)->setBuddy(_edtVideoTags);
    _edtVideoTags->setGeometry(kFieldX, 222, kFieldWidth + 140, 26);
    connect(_edtVideoTags, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString limited = sharing::textWithinByteLimit(text, kTagsLimit);
        if (limited != text)
            _edtVideoTags->setText(limited);
    });

    nameByCaption(_popCategory, caption(this, localized("YoutubeCategoryTip", "Category"), 260));
    _popCategory->setGeometry(kFieldX, 260, 240, 26);
    // Also fires when the first item arrives or the list is cleared, which is why
    // setYoutubeVideoCategory blocks the pop-up's signals while it refills it.
    connect(_popCategory, &QComboBox::currentIndexChanged, this, [this] {
        if (_delegate)
            _delegate->freshCanStartExport();
    });
    _btnRefreshCategory->setGeometry(kFieldX + 248, 262, 21, 21);
    _btnRefreshCategory->setFlat(true);
    _btnRefreshCategory->setToolTip(localized("YoutubeRefreshCategoryTooltip", "Regain"));
    _btnRefreshCategory->setAccessibleName(_btnRefreshCategory->toolTip());  // a picture only
    QIcon refresh;
    const QString set = QStringLiteral("exportWnd");
    refresh.addPixmap(SlicesManager::defaultManager().sliceNamed(QStringLiteral("FlushCategoryBtn_N"), set),
                      QIcon::Normal, QIcon::Off);
    refresh.addPixmap(SlicesManager::defaultManager().sliceNamed(QStringLiteral("FlushCategoryBtn_P"), set),
                      QIcon::Active, QIcon::On);
    _btnRefreshCategory->setIcon(refresh);
    _btnRefreshCategory->setIconSize(QSize(21, 21));
    connect(_btnRefreshCategory, &QPushButton::clicked, this, &YoutubePageViewController::flushVideoCategory);

    _chkMakePersonal->setGeometry(kFieldX, 298, 300, 22);
    _chkSendTwitterMsg->setGeometry(kFieldX, 324, 300, 22);
    _chkSendFacebookMsg->setGeometry(kFieldX, 350, 300, 22);

    caption(this, localized("Quality:", "Quality:"), 378)->setBuddy(_sliderQuality);
    _sliderQuality->setGeometry(kFieldX, 380, 200, 22);
    _sliderQuality->setRange(0, 2);
    // QSlider's default page step is 10, which on a range of 0 to 2 would jump straight to an end.
    _sliderQuality->setPageStep(1);
    _sliderQuality->setTickPosition(QSlider::TicksBelow);
    _sliderQuality->setValue(1);
}

// setPlainText fires textChanged again, so this method re-enters itself; the nested call returns
// at the comparison once the text is within the limit.
void YoutubePageViewController::limitDescription()
{
    const QString text = _edtVideoDescription->toPlainText();
    const QString limited = sharing::textWithinByteLimit(text, kDescriptionLimit);
    if (limited == text)
        return;
    _edtVideoDescription->setPlainText(limited);
    // setPlainText puts the cursor at the start; without this, further typing would go in front of
    // the text.
    _edtVideoDescription->moveCursor(QTextCursor::End);
}

bool YoutubePageViewController::isCanStartExport() const
{
    return !isVideoCategoryEmpty() && isAuthorized();
}

bool YoutubePageViewController::isVideoCategoryEmpty() const
{
    return _popCategory->count() == 0;
}

// The loop must come first, because refreshRemoveButton reads the account box's new enabled state
// and then narrows the Remove button, which the loop has switched on regardless of the name. The
// refresh button is not touched, since its enabled state marks a running fetch.
void YoutubePageViewController::enablePage(bool enable)
{
    // The element type is spelled out because the controls are pointers to different classes, from
    // which no common type would be deduced.
    for (QWidget* control :
         std::initializer_list<QWidget*>{_btnDelete, _cbxAccount, _edtVideoTitle, _edtVideoDescription, _edtVideoTags,
                                         _popCategory, _chkMakePersonal, _chkSendTwitterMsg, _chkSendFacebookMsg})
        control->setEnabled(enable);
    _lblVerifyingInternetConnectionTip->setVisible(!enable || !isAuthorized());
    _btnAdd->setEnabled(enable && !isSignInNotSetUp());
    refreshRemoveButton();
}

// A signed-in account counts as set up even without a client id, so the button stays usable for
// signing out.
bool YoutubePageViewController::isSignInNotSetUp() const
{
    return !isAuthorized() && !_authorization->isSetUp();
}

MediaParameter YoutubePageViewController::getEncodeParam() const
{
    return sharing::uploadMediaParameter(_sliderQuality->value());
}

// Reads the controls as they stand and checks nothing; with an empty category pop-up the category
// is an empty string. isCanStartExport is the test for that case.
ExportRequest::Upload YoutubePageViewController::getUploadParam() const
{
    // Only spaces and tabs are trimmed, and the emptiness test guards front() and back(), which
    // need at least one character. For example, " a " becomes "a" and then "a_Video Editor", while
    // "ab" stays as it is and blank input stays empty.
    QString tags = _edtVideoTags->text();
    while (!tags.isEmpty() && (tags.front() == u' ' || tags.front() == u'\t'))
        tags.remove(0, 1);
    while (!tags.isEmpty() && (tags.back() == u' ' || tags.back() == u'\t'))
        tags.chop(1);
    if (tags.size() == 1)
        tags = QStringLiteral("%1_Video Editor").arg(tags);
    ExportRequest::Upload upload;
    upload.account = _cbxAccount->currentText();
    upload.title = _edtVideoTitle->text();
    upload.description = _edtVideoDescription->toPlainText();
    upload.tags = tags;
    upload.category = _popCategory->currentData().toString();
    upload.makePrivate = _chkMakePersonal->isChecked();
    upload.sendTwitterMessage = _chkSendTwitterMsg->isChecked();
    upload.sendFacebookMessage = _chkSendFacebookMsg->isChecked();
    return upload;
}

void YoutubePageViewController::setYoutubeVideoCategory(const Categories& categories)
{
    const QStringList& labels = categories.labels;
    const QStringList& terms = categories.terms;
    // The chosen category is found again by its term, whatever its (localised) label.
    const QVariant selected = _popCategory->currentData();
    // Clearing, adding and selecting would each report a change and have the delegate look at a
    // half-filled list. The block lasts to the end of the method, and the delegate is called once
    // instead.
    const QSignalBlocker quiet(_popCategory);
    _popCategory->clear();
    for (qsizetype i = 0; i < terms.size(); ++i) {
        // value() gives an empty string past the end, so a label list shorter than the terms is
        // allowed.
        const QString label = labels.value(i);
        _popCategory->addItem(label.isEmpty() ? terms[i] : label, terms[i]);
    }
    // findData gives -1 when the old term is gone or nothing was selected, and qMax turns that
    // into the first item. An empty list keeps the index at -1.
    if (_popCategory->count() > 0)
        _popCategory->setCurrentIndex(qMax(0, _popCategory->findData(selected)));
    categoryFetchEnded();
    if (_delegate)
        _delegate->freshCanStartExport();
}

void YoutubePageViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    flushAuthorBtn();  // the client id may have been entered in Preferences meanwhile
    // A disabled button means that a request is still out, so showing the page again does not send
    // a second one.
    if (_btnRefreshCategory->isEnabled())
        flushVideoCategory();
}

void YoutubePageViewController::categoryFetchEnded()
{
    _btnRefreshCategory->setEnabled(true);
}

// Once the pop-up has items this does nothing, so a filled list is not fetched again from here.
void YoutubePageViewController::flushVideoCategory()
{
    if (!isVideoCategoryEmpty() || !_delegate)
        return;
    // Clicks while the list is on its way do nothing more.
    _btnRefreshCategory->setEnabled(false);
    // The button is switched off before asking, so that an answer given within this very call can
    // switch it on again.
    _delegate->requestYoutubeVideoCategory();
}

// With no stored name the box becomes empty. The Remove button is refreshed explicitly, since an
// unchanged text sends no signal.
void YoutubePageViewController::useDefaultParameter()
{
    _cbxAccount->setEditText(defaults().objectForKey(kAccountNameKey).toString());
    _edtVideoTitle->clear();
    _edtVideoDescription->clear();
    _edtVideoTags->clear();
    refreshRemoveButton();
}

void YoutubePageViewController::addAccount()
{
    _authorization->authorButtonClicked(window());
}

// After a removal the first remaining name moves into the box: with "A" and "B", removing "A"
// shows "B", and removing "B" as well leaves the box empty.
void YoutubePageViewController::deleteAccount()
{
    _arrAccounts.removeAll(_cbxAccount->currentText());
    {
        // Clearing and refilling would pass through accountTextChanged and store passing texts as
        // the last name. With the signals blocked, the call below stores just the final one.
        const QSignalBlocker quiet(_cbxAccount);
        _cbxAccount->clear();
        _cbxAccount->addItems(_arrAccounts);
        _cbxAccount->setEditText(_arrAccounts.value(0));
    }
    accountTextChanged(_cbxAccount->currentText());
    defaults().setObject(_arrAccounts, kAccountsKey);
    refreshRemoveButton();
}

void YoutubePageViewController::accountTextChanged(const QString& text)
{
    defaults().setObject(text, kAccountNameKey);
    refreshRemoveButton();
}

void YoutubePageViewController::refreshRemoveButton()
{
    const QString name = _cbxAccount->currentText();
    // The name must match a remembered one exactly, including case; a name that is merely typed
    // cannot be removed.
    _btnDelete->setEnabled(_cbxAccount->isEnabled() && !name.isEmpty() && _arrAccounts.contains(name));
}

// Tells three states apart: signed in, not set up, and ready to sign in. It also runs while the
// page is disabled, so it takes the account box's enabled state into account and does not switch
// the sign-in button back on.
void YoutubePageViewController::flushAuthorBtn()
{
    const bool notSetUp = isSignInNotSetUp();
    _btnAdd->setEnabled(_cbxAccount->isEnabled() && !notSetUp);
    if (isAuthorized()) {
        _btnAdd->setText(localized("AuthBtnTitle_Authed", "Sign out"));
        _lblVerifyingInternetConnectionTip->setText(
            localized("YoutubeAuthorizedTip", "Your movie will be properly formated and publish to YouTube directly"));
    } else if (notSetUp) {
        _btnAdd->setText(localized("AuthBtnTitle_NotAuth", "Sign in"));
        _lblVerifyingInternetConnectionTip->setText(localized(
            "YoutubeSignInNotSetUpTip", "Sign-in with YouTube is not set up: enter an OAuth client id in Preferences"));
    } else {
        _btnAdd->setText(localized("AuthBtnTitle_NotAuth", "Sign in"));
        _lblVerifyingInternetConnectionTip->setText(localized(
            "YoutubeUnAuthorizedTip", "Click \"Sign in\" to access your Youtube account before uploading video"));
    }
    _lblVerifyingInternetConnectionTip->setVisible(!_cbxAccount->isEnabled() || !isAuthorized());
    // isCanStartExport depends on the sign-in, so the start button has to be looked at again.
    if (_delegate)
        _delegate->freshCanStartExport();
}
