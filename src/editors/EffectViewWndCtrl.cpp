// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/EffectViewWndCtrl.h"

#include "editors/EditTextButton.h"
#include "editors/EffectParamView.h"
#include "editors/FilterEditView.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "model/project/ChangeNotifications.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/CloseOnEscape.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MySeparatorLine.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

namespace {

// The layout for eight rows (top-left origin).
constexpr int kWidth = 380;
constexpr int kMargin = 16;
constexpr QRect kLineTop(kMargin, 10, kWidth - 2 * kMargin, 2);
// Eight rows of 31 plus 1 make 249, so the rows end at 265, above the lower line at 272.
constexpr QRect kParams(kMargin, 16, kWidth - 2 * kMargin,
                        EffectViewWndCtrl::kLaidOutRows* FilterEditView::kRowPitch + 1);
constexpr QRect kLineBelow(kMargin, 272, kWidth - 2 * kMargin, 2);
constexpr int kButtonsTop = 284;
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 71;
// 284 + 25 + 15 = 324, the height for eight rows; updateViewUI subtracts from it.
constexpr int kHeight = kButtonsTop + kButtonHeight + 15;
// Without parameters the message sits this far above the window's bottom.
constexpr int kMessageBottom = 50;

// The localized title can be wider than the picture: a text of 60 gives 60 + 24 = 84 instead of
// 71. The caller places the button after this, because Return is aligned by its final width.
ImageButton* textButton(QWidget* parent, const QString& title, EditButtonLook look)
{
    auto* button = new ImageButton(parent);
    SlicesManager& slices = SlicesManager::defaultManager();
    button->setImage(slices.sliceNamed(editButtonSlice(look) + QStringLiteral("_normal"), QStringLiteral("EditImage")));
    button->setAlternateImage(
        slices.sliceNamed(editButtonSlice(look) + QStringLiteral("_down"), QStringLiteral("EditImage")));
    button->setTitle(platform::LocalizedString(title));
    QFont font = button->font();
    font.setPixelSize(13);
    button->setTitleStyle(filterViewTextColor(), font);
    const int width = std::max(kButtonWidth, QFontMetrics(font).horizontalAdvance(button->title()) + 24);
    button->resize(width, kButtonHeight);
    return button;
}

}  // namespace

EffectViewWndCtrl::EffectViewWndCtrl(std::shared_ptr<EffectClip> clip, QWidget* parent)
    : LocalizableWindow<QWidget>(parent), _editClip(std::move(clip))
{
    // A tool window of the main window: it stays above it.
    Qt::WindowFlags flags = Qt::Tool;
    if (g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    // Closing hides the window and keeps the object, so whoever holds it must delete it; the clip
    // is released in closeEvent already.
    setAttribute(Qt::WA_DeleteOnClose, false);
    closeOnEscape(*this);
    buildWindow();
    _filterEditView->setDelegate(this);
    reInitWithFilterResource();
    _undoGroup.emplace();
    setTitle(QStringLiteral("Effect Inspector"));
    updateViewUI();
}

// Ends the visit for a window destroyed without being closed. After a close the undo group is gone
// and this does nothing more.
EffectViewWndCtrl::~EffectViewWndCtrl()
{
    endEditing();
}

void EffectViewWndCtrl::buildWindow()
{
    setFixedSize(kWidth, kHeight);
    auto* background = new EditBackgroundView(this);
    // Taller than the window at any row count, so the background need not follow the height
    // changes of updateViewUI.
    background->setGeometry(0, 0, kWidth, 2000);
    _lineTop = new MySeparatorLine(this);
    _lineTop->setGeometry(kLineTop);
    _scrollArea = new QScrollArea(this);
    _scrollArea->setGeometry(kParams);
    _scrollArea->setFrameShape(QFrame::NoFrame);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scrollArea->setVerticalScrollBar(new CustomizeScroller);
    // Lets the row view follow the viewport's width, which reaches the rows through
    // FilterEditView::resizeEvent.
    _scrollArea->setWidgetResizable(true);
    _filterEditView = new FilterEditView;
    _scrollArea->setWidget(_filterEditView);
    // The rows lie on the window's own background.
    _scrollArea->viewport()->setAutoFillBackground(false);
    _filterEditView->setAutoFillBackground(false);
    _lineBelow = new MySeparatorLine(this);
    _lineBelow->setGeometry(kLineBelow);
    _btnReset = textButton(this, QStringLiteral("Reset"), EditButtonLook::Reset);
    _btnReset->move(kMargin, kButtonsTop);
    _btnReturn = textButton(this, QStringLiteral("Return"), EditButtonLook::Return);
    _btnReturn->move(kWidth - kMargin - _btnReturn->width(), kButtonsTop);
    connect(_btnReset, &QAbstractButton::clicked, this, &EffectViewWndCtrl::resetAction);
    connect(_btnReturn, &QAbstractButton::clicked, this, &EffectViewWndCtrl::returnAction);
}

void EffectViewWndCtrl::reInitWithFilterResource()
{
    if (!_editClip) {
        _filterEditView->reInitWithFilterResource(nullptr);
        _btnReset->hide();
        return;
    }
    // The snapshot Reset returns to. It is a copy of the clip's present values, so calling this
    // after an edit makes the edited values the new originals.
    _paramOriginal = _editClip->getEffectParams();
    _filterEditView->reInitWithFilterResource(_editClip);
    _btnReset->setVisible(_editClip->paramsCount() > 0);
}

// Works from the full-size constants, not from the present positions, so repeated calls do not add
// up. Three rows shrink it by 5 * 31 = 155: the window becomes 169 high, the lower line moves to
// 117 and the row area is 249 - 155 = 94, which is 3 * 31 + 1. More than eight rows leave the
// layout as it is and scroll.
void EffectViewWndCtrl::updateViewUI()
{
    const int count = _editClip ? _editClip->paramsCount() : 0;
    if (count > kLaidOutRows || count < 0)
        return;
    const int shrink = count == 0 ? kNoParamsShrink : (kLaidOutRows - count) * FilterEditView::kRowPitch;
    _lineBelow->move(kLineBelow.x(), kLineBelow.y() - shrink);
    _btnReset->move(_btnReset->x(), kButtonsTop - shrink);
    _btnReturn->move(_btnReturn->x(), kButtonsTop - shrink);
    setFixedSize(kWidth, kHeight - shrink);
    if (count == 0) {
        // The message in the middle of the lower half.
        const int height = (kHeight - shrink) / 2;
        // With no rows the window is 324 - 186 = 138 high; the message area is 69 high and starts
        // at 138 - 50 - 69 = 19.
        _scrollArea->setGeometry(kParams.x(), kHeight - shrink - kMessageBottom - height, kParams.width(), height);
    } else {
        _scrollArea->setGeometry(kParams.x(), kParams.y(), kParams.width(), kParams.height() - shrink);
    }
}

void EffectViewWndCtrl::paramsIsChanged(FilterEditView*, const QList<double>& values)
{
    if (!_editClip)
        return;
    _editClip->setEffectParams(values);
    // Tells endEditing that the visit has something to undo.
    _changed = true;
    notificationPlayerUpdate();
}

void EffectViewWndCtrl::resetAction()
{
    if (!_editClip)
        return;
    // The values must go back before the rows are rebuilt, since rebuilding reads both the rows
    // and the new snapshot from the clip.
    _editClip->setEffectParams(_paramOriginal);
    _changed = true;
    reInitWithFilterResource();
    notificationPlayerUpdate();
}

void EffectViewWndCtrl::returnAction()
{
    close();
}

void EffectViewWndCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        returnAction();
        return;
    }
    LocalizableWindow<QWidget>::keyPressEvent(event);
}

void EffectViewWndCtrl::closeEvent(QCloseEvent* event)
{
    endEditing();
    event->accept();
}

// Runs from closeEvent and again from the destructor. Dropping the clip first makes later row
// changes and Reset return early, so nothing is written outside the undo step; the emptied
// _undoGroup keeps end from being called twice.
void EffectViewWndCtrl::endEditing()
{
    _editClip.reset();
    if (!_undoGroup)
        return;
    _undoGroup->end(_changed);
    _undoGroup.reset();
}
