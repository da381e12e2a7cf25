// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/FacebookViewController.h"

#include "platform/Bundle.h"
#include "sharing/SignInSheetModule.h"
#include "sharing/TextByteLimit.h"
#include "sharing/UploadMediaParameter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace {

// Lays out the page at fixed coordinates and keeps its controls in step with the sign-in state.
// The constructor creates the controls, gives the authorization object its callbacks, then builds
// the layout and shows the first state. Sign-in changes come back through flushAuthorStatus(),
// which also runs when the page is shown. The title field's enabled flag doubles as the record of
// whether the page is on: enablePage() sets it and flushAuthorStatus() reads it.
constexpr int kCaptionWidth = 110;
constexpr int kFieldX = 130;
constexpr int kFieldWidth = 470;
// The sign-in page has settled a moment after it has loaded.
constexpr int kScrollDelayMs = 100;

using platform::localized;

QLabel* caption(QWidget* parent, const QString& text, int y)
{
    auto* label = new QLabel(text, parent);
    // The caption ends at x = 10 + 110 = 120, which leaves 10 pixels before the fields at 130.
    label->setGeometry(10, y, kCaptionWidth, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Empty text counts as blank too, because all_of holds for an empty range. Other white space, such
// as a no-break space, counts as content.
bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

FacebookViewController::FacebookViewController(const sharing::OAuthEndpoints& endpoints, QWidget* parent)
    : QWidget(parent),
      _authorization(std::make_unique<sharing::ShareAuthorization>(sharing::SignInParameters::facebook(), endpoints)),
      _lblFacebookSignStatus(new QLabel(this)), _btnSignIn(new QPushButton(this)),
      _edtFacebookTitle(new QLineEdit(this)), _edtFacebookDescription(new QPlainTextEdit(this)),
      _slideQuality(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("FacebookView"));
    setFixedSize(kPageWidth, kPageHeight);
    _authorization->setSheetMaker(&sharing::SignInSheetModule::sheet);
    _authorization->setDisplayRefresher([this] { flushAuthorStatus(); });
    // The timer is tied to this page, so the delayed call is dropped if the page is destroyed
    // first.
    _authorization->setPageLoadedHandler(
        [this] { QTimer::singleShot(kScrollDelayMs, this, &FacebookViewController::webViewDidFinishLoadForFrame); });
    buildControls();
    flushAuthorStatus();
}

FacebookViewController::~FacebookViewController() = default;

void FacebookViewController::buildControls()
{
    _lblFacebookSignStatus->setGeometry(kFieldX, 10, kFieldWidth, 36);
    _lblFacebookSignStatus->setWordWrap(true);
    _btnSignIn->setGeometry(kFieldX, 54, 100, 26);
    connect(_btnSignIn, &QPushButton::clicked, this, &FacebookViewController::authodFacebook);

    caption(this, localized("Title:", "Title"), 92)->setBuddy(_edtFacebookTitle);
    _edtFacebookTitle->setGeometry(kFieldX, 92, kFieldWidth, 26);
    connect(_edtFacebookTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The limit is in UTF-8 bytes, not characters: 100 bytes hold 100 ASCII letters but only
        // 33 three-byte characters, so the field's own character limit would not do.
        const QString limited = sharing::textWithinByteLimit(text, kTitleLimit);
        // setText() raises textChanged again from inside this handler; the comparison stops the
        // recursion once the text fits.
        if (limited != text)
            _edtFacebookTitle->setText(limited);
    });
    caption(this, localized("Description:", "Description"), 130)->setBuddy(_edtFacebookDescription);
    _edtFacebookDescription->setGeometry(kFieldX, 130, kFieldWidth, 200);
    connect(_edtFacebookDescription, &QPlainTextEdit::textChanged, this, &FacebookViewController::limitDescription);

    caption(this, localized("Quality:", "Quality:"), 348)->setBuddy(_slideQuality);
    _slideQuality->setGeometry(kFieldX, 350, 200, 22);
    _slideQuality->setRange(0, 2);
    _slideQuality->setPageStep(1);
    _slideQuality->setTickPosition(QSlider::TicksBelow);
    _slideQuality->setValue(1);
}

void FacebookViewController::limitDescription()
{
    const QString text = _edtFacebookDescription->toPlainText();
    const QString limited = sharing::textWithinByteLimit(text, kDescriptionLimit);
    if (limited == text)
        return;
    // setPlainText() replaces the whole document, which puts the cursor at the start and clears
    // the undo history. The cursor is therefore moved to the end, even when the edit was in the
    // middle.
    _edtFacebookDescription->setPlainText(limited);
    _edtFacebookDescription->moveCursor(QTextCursor::End);
}

void FacebookViewController::enablePage(bool enable)
{
    _edtFacebookTitle->setEnabled(enable);
    _edtFacebookDescription->setEnabled(enable);
    // Turning the page on does not by itself turn the button on: sign-in must also be possible.
    _btnSignIn->setEnabled(enable && !isSignInNotSetUp());
    _lblFacebookSignStatus->setVisible(!enable || !isAuthorized());
}

bool FacebookViewController::isSignInNotSetUp() const
{
    // A signed-in account passes even without a client id, so the button stays usable for signing
    // out.
    return !isAuthorized() && !_authorization->isSetUp();
}

void FacebookViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    flushAuthorStatus();  // the client id may have been entered in Preferences meanwhile
}

MediaParameter FacebookViewController::getEncodeParam() const
{
    return sharing::uploadMediaParameter(_slideQuality->value());
}

ExportRequest::Upload FacebookViewController::getUploadParam() const
{
    const QString title = _edtFacebookTitle->text();
    ExportRequest::Upload upload;
    // Only a blank title is replaced; one with other characters keeps its leading and trailing
    // spaces.
    upload.title = isBlank(title) ? QStringLiteral("My Video") : title;
    upload.description = _edtFacebookDescription->toPlainText();
    return upload;
}

void FacebookViewController::authodFacebook()
{
    _authorization->authorButtonClicked(window());
}

void FacebookViewController::flushAuthorStatus()
{
    const bool notSetUp = isSignInNotSetUp();
    // A sign-in change can arrive while the page is off, and must not turn the button back on
    // then.
    _btnSignIn->setEnabled(_edtFacebookTitle->isEnabled() && !notSetUp);
    _lblFacebookSignStatus->setVisible(!_edtFacebookTitle->isEnabled() || !isAuthorized());
    if (isAuthorized()) {
        _btnSignIn->setText(localized("AuthBtnTitle_Authed", "Sign out"));
        // This text is seen only while the page is off, since the tip is hidden when the page is
        // on and an account is signed in.
        _lblFacebookSignStatus->setText(
            localized("Your movie will be properly formated and publish to Facebook directly"));
    } else if (notSetUp) {
        _btnSignIn->setText(localized("AuthBtnTitle_NotAuth", "Sign in"));
        _lblFacebookSignStatus->setText(
            localized("FacebookSignInNotSetUpTip",
                      "Sign-in with Facebook is not set up: enter an OAuth client id in Preferences"));
    } else {
        _btnSignIn->setText(localized("AuthBtnTitle_NotAuth", "Sign in"));
        _lblFacebookSignStatus->setText(localized("You have canceled sign in, please make sure you can access your "
                                                  "Facebook account before uploading your movie"));
    }
}

void FacebookViewController::webViewDidFinishLoadForFrame()
{
    // There may be no sheet by the time the delayed call runs. For a page 1200 pixels wide in a
    // 900 pixel window the script scrolls to x = (1200 - 900) / 3 = 100; a page that fits stays at
    // 0. The vertical position is kept.
    if (sharing::SignInSheet* sheet = sharing::SignInSheetModule::sheet())
        sheet->runPageScript(QStringLiteral("window.scrollTo(Math.max(0, (document.documentElement.scrollWidth - "
                                            "window.innerWidth) / 3), window.scrollY);"));
}
