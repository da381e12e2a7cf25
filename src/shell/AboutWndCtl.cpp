// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutWndCtl.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/UrlTextField.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {

const QColor kText(0xE8, 0xEA, 0xED);
const QColor kGreyText(0x9A, 0xA0, 0xA9);

// The link title's field: its bottom edge stays where it is when it grows to two lines.
constexpr int kLinkTitleBottom = 264;

using platform::localized;

// The product's version, or the fallback when the product information names none.
QString shownVersion()
{
    const QString version = IMHostInfo::version();
    return version.isEmpty() ? AboutWndCtl::fallbackVersion() : version;
}

// The size is taken in device-independent pixels: a picture of 960 by 700 pixels with a pixel
// ratio of 2 gives a view of 480 by 350. The labels on it are placed in these units, and the
// window takes its size from the view.
QLabel* backgroundPicture(const char* slice, QWidget* parent)
{
    const QPixmap picture =
        SlicesManager::defaultManager().sliceNamed(QString::fromLatin1(slice), QStringLiteral("mainform"));
    auto* view = new QLabel(parent);
    view->setPixmap(picture);
    view->setFixedSize(picture.deviceIndependentSize().toSize());
    return view;
}

QLabel* label(QWidget* parent, const QRect& frame, qreal pointSize, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* field = new QLabel(parent);
    // Without this, QLabel guesses the format, and a text that looks like markup would be rendered
    // as rich text.
    field->setTextFormat(Qt::PlainText);
    field->setGeometry(frame);
    field->setAlignment(alignment);
    QFont font = field->font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    field->setFont(font);
    QPalette colours = field->palette();
    colours.setColor(QPalette::WindowText, kText);
    field->setPalette(colours);
    return field;
}

void makeGrey(QLabel* field)
{
    QPalette colours = field->palette();
    colours.setColor(QPalette::WindowText, kGreyText);
    field->setPalette(colours);
}

}  // namespace

// The look is chosen once, here. A setting that is missing or not a number reads as 0 and gives
// the first look.
AboutWndCtl::AboutWndCtl(QWidget* parent)
    : QDialog(parent), _showsSecondLook(g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() != 0)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildFirstLook();
    buildSecondLook();
    fillWindow();
}

AboutWndCtl& AboutWndCtl::showAboutWindow(QWidget* owner)
{
    // The window deletes itself on closing, and its owner's end deletes it too. QPointer then
    // turns null, so the next call builds a new window where a plain pointer would dangle.
    static QPointer<AboutWndCtl> shown;
    if (!shown) {
        shown = new AboutWndCtl(owner);
        shown->setAttribute(Qt::WA_DeleteOnClose);
    } else if (owner && shown->parentWidget() != owner) {
        // The flags are passed along because setParent without them would make the dialog a plain
        // child inside the owner. Changing the parent also hides the window, so show() has to
        // follow. Without an owner the old parent stays.
        shown->setParent(owner, shown->windowFlags());
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
    return *shown;
}

void AboutWndCtl::buildFirstLook()
{
    _bkImgView = backgroundPicture("about_background_first", this);
    _lblProductBrand = label(_bkImgView, {32, 24, 300, 18}, 10);
    _lblProductNameForTQ = label(_bkImgView, {32, 44, 330, 30}, 17, true);
    _lblVersionTip = label(_bkImgView, {32, 80, 330, 18}, 10);
    _lblProductName = label(_bkImgView, {32, 142, 416, 20}, 11, true);
    _coIntroduce = label(_bkImgView, {32, 166, 416, 56}, 10, false, Qt::AlignLeft | Qt::AlignTop);
    _coIntroduce->setWordWrap(true);
    // The frame starts empty because its height comes from the label's own font, which is known
    // only after the label is made.
    _linkTitle = label(_bkImgView, {}, 12, true, Qt::AlignLeft | Qt::AlignBottom);
    const int lineHeight = int(std::ceil(QFontMetricsF(_linkTitle->font()).height()));
    // The top is derived from the fixed bottom: a font height of 19.2 rounds up to 20, which puts
    // the top at 244. The link below starts at 268, 4 pixels under the bottom edge.
    _linkTitle->setGeometry(32, kLinkTitleBottom - lineHeight, 416, lineHeight);
    _linkTitle->setWordWrap(true);
    _lblHomePageTip = new UrlTextField(_bkImgView);
    QFont linkFont = _lblHomePageTip->font();
    linkFont.setPointSize(10);
    _lblHomePageTip->setFont(linkFont);
    _lblHomePageTip->setGeometry(32, 268, 416, 20);
    // Two lines beside the button, centred on it: the notice is wider than the room left of it.
    _lblCopyRight = label(_bkImgView, {32, 296, 324, 33}, 9);
    _lblCopyRight->setWordWrap(true);

    _btnHomepage = new MyCustomButton(_bkImgView);
    _btnHomepage->setSliceName(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage"));
    _btnHomepage->setAlternateImageName(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage"));
    // The button's centre is 300 + 12.5 = 312.5, the same as the notice's 296 + 16.5. The notice
    // ends at 356, 8 pixels to the left of the button, so a change to one frame calls for a change
    // to the other.
    _btnHomepage->setGeometry(364, 300, 96, 25);
    // The button can be reached with the Tab key but takes no focus when clicked.
    _btnHomepage->setFocusPolicy(Qt::TabFocus);
    connect(_btnHomepage, &QAbstractButton::clicked, this, &AboutWndCtl::clickHomepage);
}

void AboutWndCtl::buildSecondLook()
{
    _viewBkImgForOmbrel = backgroundPicture("about_background_second", this);
    const int width = _viewBkImgForOmbrel->width();
    // The caption ends 4 pixels left of the middle and the number starts 4 pixels right of it.
    // With a width of 400 they span 0 to 196 and 204 to 400.
    _lblVersionTipForOmbrel =
        label(_viewBkImgForOmbrel, {0, 150, width / 2 - 4, 20}, 12, false, Qt::AlignRight | Qt::AlignVCenter);
    _lblVersionForOmbrel = label(_viewBkImgForOmbrel, {width / 2 + 4, 150, width / 2 - 4, 20}, 12, true);
    // Two lines in the foot: the notice is wider than the window.
    _lblCopyrightForOmbrel = label(_viewBkImgForOmbrel, {20, 218, width - 40, 34}, 9, false, Qt::AlignCenter);
    _lblCopyrightForOmbrel->setWordWrap(true);
    makeGrey(_lblVersionTipForOmbrel);
    makeGrey(_lblCopyrightForOmbrel);
}

void AboutWndCtl::fillWindow()
{
    const QString homePage = IMHostInfo::homePageURL();
    // clickHomepage reads the address back from this field, so the button and the link share what
    // is set here.
    _lblHomePageTip->setLinkString({.link = homePage.isEmpty() ? makerHomePage() : homePage,
                                    .title = localized("AboutWnd.HomePageTip", "AboutWnd.HomePageTip")});
    setWindowTitle(localized("AboutWnd.Wnd.Title", "About"));
    _lblProductBrand->setText(QStringLiteral("Dravonix"));
    const QString displayName = IMHostInfo::displayName();
    // remove() changes the string it is called on, so it works on a copy; the full name is still
    // needed for the next label.
    _lblProductNameForTQ->setText(QString(displayName).remove(QStringLiteral("Quillmere ")));
    _lblProductName->setText(displayName);
    const QString versionTip = localized("AboutWnd.VersionTip", "Version:");
    // Both values go in with one arg() call, so a "%2" inside the translated caption would not be
    // taken for a placeholder.
    _lblVersionTip->setText(QStringLiteral("%1 %2").arg(versionTip, shownVersion()));
    _lblVersionTipForOmbrel->setText(versionTip);
    _lblVersionForOmbrel->setText(shownVersion());
    _lblCopyRight->setText(IMHostInfo::copyright());
    _lblCopyrightForOmbrel->setText(IMHostInfo::copyright());
    _btnHomepage->setTitle(platform::LocalizedString(QStringLiteral("More Info...")));
    _coIntroduce->setText(localized("AboutWnd.Wnd.COIntroduce", "COIntroduce"));
    fitLinkTitle(localized("AboutWnd.Wnd.linkTitle", "Linktitle"));
    for (QLabel* field : {_lblProductBrand, _lblVersionTip, _coIntroduce})
        makeGrey(field);

    QLabel* shown = _showsSecondLook ? _viewBkImgForOmbrel : _bkImgView;
    (_showsSecondLook ? _bkImgView : _viewBkImgForOmbrel)->hide();
    shown->move(0, 0);
    setFixedSize(shown->size());
}

// Measures the title in the label's bold 12 point font. If it is wider than the 416 pixel label,
// the frame grows upwards to two lines: a line height of 19.2 rounds up to 20, the frame becomes
// 40 high and its top moves to 224. The frame is not shrunk again for a later, shorter title.
void AboutWndCtl::fitLinkTitle(const QString& title)
{
    QFont bold = _linkTitle->font();
    bold.setPointSize(12);
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    if (metrics.horizontalAdvance(title) > _linkTitle->width()) {
        const int height = int(std::ceil(metrics.height())) * 2;
        _linkTitle->setGeometry(_linkTitle->x(), kLinkTitleBottom - height, _linkTitle->width(), height);
    }
    _linkTitle->setText(title);
}

void AboutWndCtl::clickHomepage()
{
    platform::DesktopServices::current().openLink(_lblHomePageTip->linkString());
}
