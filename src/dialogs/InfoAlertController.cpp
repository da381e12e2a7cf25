// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/InfoAlertController.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/WindowSheet.h"
#include "platform/MainThread.h"
#include "toolkit/UrlLabel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVariantAnimation>
#include <QtDebug>

#include <algorithm>

namespace {

// The layout "InfoAlert", top down: the icon at the left; in the column beside it the
// message, the informative text, the details toggle and the details; at the bottom the
// support link across the window (in the window's own font size, so that the sentence fits)
// and the buttons.
constexpr int kWidth = 520;
constexpr int kMargin = 20;
constexpr int kIconSize = 64;
// The column starts at 20 + 64 + 20 = 104 and is 520 - 104 - 20 = 396 wide.
constexpr int kColumnX = kMargin + kIconSize + kMargin;
constexpr int kColumnWidth = kWidth - kColumnX - kMargin;
constexpr int kMessageHeight = 34;  // the message field as laid out, before any message
constexpr int kInformativeGap = 8;
constexpr int kInformativeHeight = 32;
constexpr int kToggleGap = 12;
constexpr int kToggleHeight = 20;
constexpr int kDetailsGap = 8;
constexpr int kDetailsHeight = 120;
constexpr int kLinkHeight = 18;
constexpr int kLinkGap = 10;
constexpr int kButtonsGap = 16;
constexpr int kButtonHeight = 28;
constexpr int kButtonWidth = 96;
constexpr int kButtonSpacing = 12;
constexpr int kDetailsAnimationMs = 200;

const char* const kTagProperty = "tag";

// The tag is the code the alert answers with; returnAction reads it back from the property.
// QDialog makes its push buttons auto-default, so a focused one would take over Enter; turning
// that off leaves Enter to the button set as default.
QPushButton* makeButton(QWidget* parent, int tag)
{
    auto* button = new QPushButton(parent);
    button->setProperty(kTagProperty, tag);
    button->setAutoDefault(false);
    return button;
}

void fillButton(QPushButton* button, const QString& title)
{
    button->setText(title);
    button->setVisible(!title.isEmpty());
}

QScreen* screenFor(const QWidget* widget)
{
    QScreen* screen = widget->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The shared alert has no parent to delete it. Holding it in a QPointer means that, should it be
// destroyed, the next request sees null and makes a new one.
QPointer<InfoAlertController>& sharedInstance()
{
    static QPointer<InfoAlertController> shared;
    return shared;
}

}  // namespace

// The order matters: fittedHeight needs _messageHeight, and relayout needs the widgets. With the
// toggle row offered and no details or link, the first height is 20 + 34 + 8 + 32 + 12 + 20 + 16 +
// 28 + 20 = 190.
InfoAlertController::InfoAlertController(QWidget* parent) : QDialog(parent), _messageHeight(kMessageHeight)
{
    setWindowTitle(IMHostInfo::productName());
    buildWidgets();
    setFixedSize(kWidth, fittedHeight());
    relayout();
}

void InfoAlertController::buildWidgets()
{
    _imgvInfoTypeIcon = new QLabel(this);
    _imgvInfoTypeIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
    _imgvInfoTypeIcon->setAlignment(Qt::AlignCenter);

    _txtMessage = new QLabel;
    QFont bold = _txtMessage->font();
    bold.setBold(true);
    _txtMessage->setFont(bold);
    _txtMessage->setWordWrap(true);
    _txtMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _txtMessage->setTextFormat(Qt::PlainText);
    _txtMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _messageScroller = new QScrollArea(this);
    _messageScroller->setFrameShape(QFrame::NoFrame);
    _messageScroller->setWidgetResizable(true);
    _messageScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _messageScroller->setWidget(_txtMessage);
    // QScrollArea::setWidget turns on the widget's background filling, so it can be turned off
    // only after that call; the dialog's own background then shows behind the message.
    _messageScroller->viewport()->setAutoFillBackground(false);
    _txtMessage->setAutoFillBackground(false);

    _txtInformative = new QLabel(this);
    _txtInformative->setWordWrap(true);
    _txtInformative->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _txtInformative->setTextFormat(Qt::PlainText);

    auto* toggle = new QToolButton(this);
    toggle->setCheckable(true);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setAutoRaise(true);
    connect(toggle, &QToolButton::toggled, toggle,
            [toggle](bool on) { toggle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow); });
    // This uses clicked, not toggled, because clicked comes from the user and not from setChecked:
    // setShowDetails can set the toggle without being called again through it.
    connect(toggle, &QToolButton::clicked, this, [this, toggle] { showDetails(toggle); });
    _btnShowDetails = toggle;
    _txtShowDetails = new QLabel(this);
    _txtShowDetails->setBuddy(toggle);

    _textvDetails = new QPlainTextEdit(this);
    _textvDetails->setReadOnly(true);
    // Lines wrap: a file's line with why it failed reads whole without scrolling sideways.
    _textvDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _scrvDetailsContainer = _textvDetails;
    _textvDetails->hide();

    _urlSupportLink = new UrlLabel(this);
    _urlSupportLink->hide();

    _btnSecond = makeButton(this, AlternateReturn);
    _btnFirst = makeButton(this, DefaultReturn);
    _btnFirst->setDefault(true);
    for (QPushButton* button : {_btnFirst, _btnSecond})
        connect(button, &QPushButton::clicked, this, [this, button] { returnAction(button); });
}

InfoAlertController* InfoAlertController::sharedAlertController()
{
    InfoAlertController* alert = nullptr;
    // The lambda writes to a local of this call by reference, so the call has to wait for it to
    // finish.
    platform::runOnMainThread(
        [&alert] {
            QPointer<InfoAlertController>& shared = sharedInstance();
            if (!shared)
                shared = new InfoAlertController;
            alert = shared;
        },
        true);
    return alert;
}

InfoAlertController* InfoAlertController::alertForRequest()
{
    InfoAlertController* shared = sharedAlertController();
    // An extra alert has no parent, so the caller must see to its deletion: runAlertPanel deletes
    // it after exec, runAlertSheet lets it delete itself on closing.
    return shared->isVisible() ? new InfoAlertController : shared;
}

int InfoAlertController::runAlertPanel(const Texts& texts)
{
    int code = AlternateReturn;
    platform::runOnMainThread(
        [&] {
            InfoAlertController* alert = alertForRequest();
            WindowSheet::releaseSheet(alert);  // it may have been a sheet last time
            // Qt applies a change of modality only when a window is next shown; the alert is still
            // hidden here, since alertForRequest never hands out a visible one.
            alert->setWindowModality(Qt::ApplicationModal);
            alert->prepare(texts);
            // Centring comes after prepare because the texts decide the height.
            const QRect screen = screenFor(alert)->availableGeometry();
            alert->move(screen.center() - QPoint(alert->width() / 2, alert->height() / 2));
            code = alert->exec();
            // The code has been copied by now, so an extra window can go; the shared one is kept
            // for the next request.
            if (alert != sharedInstance())
                delete alert;
        },
        true);
    return code;
}

int InfoAlertController::runAlertSheet(const Texts& texts, QWidget* parentWindow)
{
    int code = AlternateReturn;
    platform::runOnMainThread(
        [&] {
            InfoAlertController* alert = alertForRequest();
            if (alert != sharedInstance())
                alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->prepare(texts);
            alert->beginSheetForWindow(parentWindow);
            code = alert->returnCode();
        },
        true);
    return code;
}

void InfoAlertController::prepare(const Texts& texts)
{
    // The alert is still hidden on this path, so the details collapse at once, without an
    // animation, before the new texts come in.
    setShowDetails(false);
    setAlertPanelMessage(texts);
    _btnFirst->setFocus();
}

void InfoAlertController::beginSheetForWindow(QWidget* parentWindow)
{
    WindowSheet::beginSheet(this, parentWindow);
}

void InfoAlertController::setAlertPanelMessage(const Texts& texts)
{
    _txtMessage->setText(texts.message);
    layoutByMsg();
    _txtInformative->setText(texts.informative);
    _txtShowDetails->setText(texts.detailsButton);
    _textvDetails->setPlainText(texts.details);
    setOffersDetails(!texts.details.isEmpty());
    fillButton(_btnFirst, texts.defaultButton);
    fillButton(_btnSecond, texts.alternateButton);
    // A link shows only where it leads somewhere: the product's support page when one is
    // configured (IMHostInfo::supportURL).
    const QString supportPage = IMHostInfo::supportURL();
    const bool linkShown = !texts.supportLink.isEmpty() && !supportPage.isEmpty();
    if (linkShown) {
        _urlSupportLink->setUrl(QUrl(supportPage));
        _urlSupportLink->setStringValue(texts.supportLink);
        QFont linkFont = font();
        linkFont.setBold(true);
        linkFont.setUnderline(true);
        _urlSupportLink->setFont(linkFont);
    }
    setShowSupportLink(linkShown);
    relayout();
}

void InfoAlertController::layoutByMsg()
{
    // The message's natural size, and the height it needs over the field's width: its own
    // height on one line, else wrapped over the width plus half the laid-out field as margin
    // (at least what the wrapped text really takes).
    const QFontMetrics metrics(_txtMessage->font());
    // QFontMetrics::size breaks lines only at newlines, so this is the width of the longest line
    // and the height of all of them.
    const QSize natural = metrics.size(0, _txtMessage->text());
    int needed = natural.height();
    if (natural.width() > kColumnWidth) {
        const int estimate = natural.height() * natural.width() / kColumnWidth + kMessageHeight / 2;
        needed = std::max(estimate, _txtMessage->heightForWidth(kColumnWidth));
    }
    needed = std::min(needed, maxMessageHeight());
    const int d = needed - _messageHeight;
    // An animation under way has the window at a height between two states. It must be brought to
    // its end before height() is read, or d would be added to a passing value.
    finishDetailsAnimation();
    _messageHeight += d;
    setWindowHeight(height() + d);
}

int InfoAlertController::maxMessageHeight() const
{
    // Whatever is not message has a fixed height, for example 156 with the toggle row and neither
    // details nor link; on a screen with 1080 available the message may take 924. The laid-out 34
    // is the floor even where the screen leaves less.
    const int others = fittedHeight() - _messageHeight;
    return std::max(kMessageHeight, screenFor(this)->availableGeometry().height() - others);
}

// Computed from the state flags and _messageHeight alone, never from the present window height, so
// it also gives the target of an animation. With toggle row, details and link it is 190 + 128 + 28
// = 346 for a message field of 34.
int InfoAlertController::fittedHeight() const
{
    int height = kMargin + _messageHeight + kInformativeGap + kInformativeHeight;
    if (_detailsOffered)
        height += kToggleGap + kToggleHeight;
    if (_detailsShown)
        height += kDetailsGap + kDetailsHeight;
    if (_supportLinkShown)
        height += kLinkGap + kLinkHeight;
    return height + kButtonsGap + kButtonHeight + kMargin;
}

void InfoAlertController::setWindowHeight(int height)
{
    setFixedSize(kWidth, height);
    // A hidden window gets its resize event only when shown, and an unchanged size gives none, so
    // the widgets are placed here directly as well.
    relayout();
}

void InfoAlertController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    relayout();
}

void InfoAlertController::relayout()
{
    _imgvInfoTypeIcon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    int y = kMargin;
    _messageScroller->setGeometry(kColumnX, y, kColumnWidth, _messageHeight);
    y += _messageHeight + kInformativeGap;
    _txtInformative->setGeometry(kColumnX, y, kColumnWidth, kInformativeHeight);
    y += kInformativeHeight;
    if (_detailsOffered) {
        y += kToggleGap;
        _btnShowDetails->setGeometry(kColumnX - 4, y, kToggleHeight, kToggleHeight);
        _txtShowDetails->setGeometry(kColumnX + kToggleHeight, y, kColumnWidth - kToggleHeight, kToggleHeight);
        y += kToggleHeight;
    }
    // The details are placed even while hidden, at their full height, so they are already in
    // position when shown and an animation only has to move the window's bottom edge.
    y += kDetailsGap;
    _textvDetails->setGeometry(kColumnX, y, kColumnWidth, kDetailsHeight);

    const int buttonsY = height() - kMargin - kButtonHeight;
    int right = kWidth - kMargin;
    for (QPushButton* button : {_btnFirst, _btnSecond}) {
        // isHidden tells whether the button itself was hidden; isVisible would also be false for
        // both buttons as long as the alert is not on screen. Placement runs from the right edge:
        // the first button spans 404 to 500, the second 296 to 392, and a longer title widens its
        // button to the left. Without a first button the second takes its place.
        if (button->isHidden())
            continue;
        const int width = std::max(kButtonWidth, button->sizeHint().width());
        button->setGeometry(right - width, buttonsY, width, kButtonHeight);
        right -= width + kButtonSpacing;
    }
    _urlSupportLink->setGeometry(kMargin, buttonsY - kButtonsGap - kLinkHeight, kWidth - 2 * kMargin, kLinkHeight);
}

void InfoAlertController::setShowDetails(bool show)
{
    if (show != _detailsShown) {
        // An earlier animation is finished while _detailsShown still has its old value, so that it
        // lands on its own end state; the new target is computed after the flag changes.
        finishDetailsAnimation();
        _detailsShown = show;
        const int target = fittedHeight();
        if (show)
            _textvDetails->show();
        if (!isVisible()) {
            _textvDetails->setVisible(show);
            setWindowHeight(target);
        } else {
            auto* animation = new QVariantAnimation(this);
            animation->setDuration(kDetailsAnimationMs);
            animation->setStartValue(height());
            animation->setEndValue(target);
            connect(animation, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& value) { setWindowHeight(value.toInt()); });
            // When collapsing, the text is hidden only now, so it stays visible while the window
            // shrinks; when opening, it was shown before the growth began.
            connect(animation, &QVariantAnimation::finished, this, [this, target] {
                setWindowHeight(target);
                _textvDetails->setVisible(_detailsShown);
            });
            _detailsAnimation = animation;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    // The toggle is brought in line even when nothing else changed. Blocking its signals also
    // silences the connection that turns the arrow, hence the arrow is set by hand below.
    const QSignalBlocker quiet(_btnShowDetails);
    _btnShowDetails->setChecked(show);
    if (auto* toggle = qobject_cast<QToolButton*>(_btnShowDetails))
        toggle->setArrowType(show ? Qt::DownArrow : Qt::RightArrow);
}

void InfoAlertController::finishDetailsAnimation()
{
    if (!_detailsAnimation)
        return;
    // Stopping an animation before its natural end does not emit finished, so the final height and
    // the visibility of the details are applied here. Until Qt has deleted the stopped animation
    // this may run again, which merely sets the same state.
    _detailsAnimation->stop();
    setWindowHeight(fittedHeight());
    _textvDetails->setVisible(_detailsShown);
}

void InfoAlertController::setOffersDetails(bool offer)
{
    if (offer == _detailsOffered)
        return;
    // The details cannot stay open without their toggle. On a visible alert this call starts a
    // collapsing animation, which the next step completes at once, so that the row is taken off a
    // settled height.
    if (!offer)
        setShowDetails(false);
    finishDetailsAnimation();
    _detailsOffered = offer;
    _btnShowDetails->setVisible(offer);
    _txtShowDetails->setVisible(offer);
    const int row = kToggleGap + kToggleHeight;
    // The row is 12 + 20 = 32 high: the first fill without details takes a window of 190 down to
    // 158.
    setWindowHeight(offer ? height() + row : height() - row);
}

void InfoAlertController::setShowSupportLink(bool show)
{
    if (show == _supportLinkShown)
        return;
    finishDetailsAnimation();
    _supportLinkShown = show;
    _urlSupportLink->setVisible(show);
    // The link and its gap take 18 + 10 = 28, the same amount fittedHeight counts, so both ways of
    // reaching a height agree.
    setWindowHeight(show ? height() + kLinkGap + kLinkHeight : height() - kLinkGap - kLinkHeight);
}

void InfoAlertController::showDetails(QAbstractButton* sender)
{
    // A checkable button has already changed its state when clicked arrives, so isChecked gives
    // the new one. A null sender hides the details.
    setShowDetails(sender && sender->isChecked());
}

void InfoAlertController::returnAction(QAbstractButton* sender)
{
    if (!sender) {
        qWarning() << "sender can only be a button";
        return;
    }
    // The code is stored before done, which emits finished, so a handler of that signal can
    // already read it from returnCode. A button without the property would answer 0.
    _nReturnCode = sender->property(kTagProperty).toInt();
    done(_nReturnCode);
}

void InfoAlertController::reject()
{
    // QDialog sends both Escape and a close request here. Its own reject would close with 0 too
    // but leave _nReturnCode at an earlier answer, such as 1 from the shared alert's last use.
    _nReturnCode = AlternateReturn;
    done(AlternateReturn);
}
