// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPGreenScreenPage.h"

#include "model/clips/PIPClip.h"
#include "model/core/GlobalFunction.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/ColorWell.h"
#include "pip_title/PIPEditView.h"
#include "pip_title/PIPGreenScreenPageDelegate.h"
#include "pip_title/PIPSliderRow.h"
#include "platform/Bundle.h"
#include "player/MyPlayer.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/PIPTriangleButtonCell.h"
#include "toolkit/SettingColors.h"
#include "toolkit/VECustomCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// The panel's items, top-down points. The key section sits above the two disclosures; the
// sections' pop-ups and controls stack below them (PIPEffectLayout).
constexpr int kLeft = 10;
// Taken from the slider row's own height, so the labels and wells placed beside or below the rows
// line up with them.
constexpr int kRowHeight = PIPSliderRow::kHeight;
constexpr QRect kApplyChromaFrame(kLeft, 10, 180, 20);
constexpr QRect kKeyColorLabelFrame(kLeft, 40, 62, kRowHeight);
// 78 in numbers: the label spans 10 to 72, which leaves 6 points before the well. The sections'
// colour rows use the same offset of 68 from their own left edge.
constexpr int kKeyWellLeft = kLeft + 68;
constexpr int kToleranceTop = 70;
constexpr int kBorderButtonTop = 108;
// Only the first placement; updateEffectDisplayState moves the button afterwards. It still
// matters, because the height rule is fed from it: the bottom edge lies at 148 + 20 = 168, so 370
// - 168 = 202 goes into _items.shadowButtonBottom.
constexpr int kShadowButtonTop = 148;
constexpr int kDisclosureWidth = 160;
constexpr int kDisclosureHeight = 20;
constexpr int kPopupHeight = 24;
// Inside a section's controls: two rows and the colour row, 30 points apart.
constexpr int kControlsRowStep = 30;
// The third row starts at 60, so the view ends one row height below that. A further row needs
// another step here, or the view clips it.
constexpr int kControlsHeight = 2 * kControlsRowStep + kRowHeight;
constexpr QSize kWellSize(44, kRowHeight);
constexpr int kColorChangeWidth = 20;
constexpr int kHelpButtonSize = 20;
// Upper limit of the player's progress at which enableChroma still treats the playhead as standing
// on the first frame.
constexpr double kFirstFrame = 0.000001;

using platform::localized;

// The labels' text colour: the grey of "EditViewTextColor", white without it.
QColor textColour()
{
    return settingColor(QStringLiteral("EditViewTextColor"), Qt::white);
}

// The label font of size 11.
QFont labelFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPixelSize(11);
    return font;
}

}  // namespace

// The order of the steps matters: the panel gets its width, the sections are built from that
// width, their sizes are measured into _items, and only then is a layout state applied. The
// overlay, player and delegate are held as plain pointers that the page does not delete, so they
// have to outlive its use of them.
PIPGreenScreenPage::PIPGreenScreenPage(int width, PIPEditView* overlay, MyPlayer* player,
                                       PIPGreenScreenPageDelegate* delegate, QWidget* parent)
    : QScrollArea(parent), _overlay(overlay), _player(player), _delegate(delegate)
{
    setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the new bar. It has to be installed before the panel is
    // sized, since the panel's width subtracts this bar's size hint.
    setVerticalScrollBar(new CustomizeScroller);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grey of the other pages' grids (the settings hold it as a colour once loaded).
    const QColor background = settingColor(QStringLiteral("PIPResouceListBkgColor"), QColor(65, 65, 65));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);

    // PIPEffectView: the panel the scroll area moves, filled with the page colour.
    _effectView = new QWidget;
    _effectView->setAutoFillBackground(true);
    _effectView->setPalette(colours);
    // The builders derive the widths of rows and pop-ups from this width, so it must be set before
    // they run. The horizontal scroll bar is off, so content wider than the viewport could not be
    // reached by one.
    _effectView->resize(width - verticalScrollBar()->sizeHint().width(), PIPEffectLayout::kPanelHeight);
    buildKeySection();
    buildBorderSection();
    buildShadowSection();
    // Ownership of the panel passes to the scroll area. Its widgetResizable property stays off, so
    // the panel keeps the height that updateEffectDisplayState gives it instead of being stretched
    // to the viewport.
    setWidget(_effectView);

    // These measurements have to be taken before the first layout state is applied, because that
    // call moves the shadow button and resizes the panel.
    _items.borderButton = _borderBtn->geometry();
    _items.shadowButtonHeight = _shadowBtn->height();
    // Measured up from the panel's bottom, as the heights' rule counts it.
    _items.shadowButtonBottom = PIPEffectLayout::kPanelHeight - (_shadowBtn->geometry().bottom() + 1);
    _items.borderPopupHeight = _applyBorder->height();
    _items.borderControlsHeight = _borderView->height();
    _items.shadowPopupHeight = _applyShadow->height();
    _items.shadowControlsHeight = _shadowView->height();
    // No clip is bound yet, so this only sets the controls; the record writer it reaches returns
    // before touching the clip or the player.
    resetEffectValue();
    updateEffectDisplayState(0);
}

PIPGreenScreenPage::~PIPGreenScreenPage() = default;

// ---- Building -----------------------------------------------------------------------------

QLabel* PIPGreenScreenPage::buildLabel(QWidget* parent, const char* title, const QRect& frame)
{
    auto* label = new QLabel(localized(title), parent);
    label->setFont(labelFont(label));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, textColour());
    label->setPalette(colours);
    label->setGeometry(frame);
    return label;
}

// The row takes the parent's width at this moment and does not follow later changes, so the parent
// must already have its final width. Values run from 0 to `maximum`.
PIPSliderRow* PIPGreenScreenPage::buildRow(QWidget* parent, int top, const char* title, int maximum)
{
    auto* row = new PIPSliderRow(localized(title), 0, maximum, parent);
    row->setTextColor(textColour());
    row->setGeometry(0, top, parent->width(), kRowHeight);
    return row;
}

ColorWell* PIPGreenScreenPage::buildWell(QWidget* parent, int left, int top)
{
    auto* well = new ColorWell(parent);
    well->setGeometry(QRect(QPoint(left, top), kWellSize));
    return well;
}

PIPTriangleButtonCell* PIPGreenScreenPage::buildDisclosure(const char* title, int top)
{
    auto* button = new PIPTriangleButtonCell(_effectView);
    button->setTitle(localized(title));
    button->setGeometry(kLeft, top, kDisclosureWidth, kDisclosureHeight);
    return button;
}

// The tags are stored as item data, which borderTag, shadowTag and selectTag rely on. The "none"
// item must stay first, because selectTag falls back to index 0. No position is set here; the
// layout state supplies it.
CustomPopUpButton* PIPGreenScreenPage::buildPopup(const char* name, int noneTag, const char* noneTitle, int chosenTag,
                                                  const char* chosenTitle)
{
    auto* popup = new CustomPopUpButton(_effectView);
    popup->setAccessibleName(localized(name));  // not by the choice it shows
    popup->setIsCaptureBackground(true);
    popup->setFontSize(9);
    popup->addItem(localized(noneTitle), noneTag);
    popup->addItem(localized(chosenTitle), chosenTag);
    // Leaves the left margin, the indent and a right margin free: a panel 300 points wide gives
    // 300 - 10 - 25 - 10 = 255. The section's controls view copies this width.
    popup->resize(_effectView->width() - kLeft - PIPEffectLayout::kIndent - kLeft, kPopupHeight);
    return popup;
}

void PIPGreenScreenPage::buildKeySection()
{
    _applyChroma = new QCheckBox(localized("Apply Green Screen"), _effectView);
    _applyChroma->setFont(labelFont(_applyChroma));
    QPalette colours = _applyChroma->palette();
    colours.setColor(QPalette::WindowText, textColour());
    _applyChroma->setPalette(colours);
    _applyChroma->setGeometry(kApplyChromaFrame);
    // clicked is emitted for the user's clicks and not for setChecked, so loading a clip or
    // resetting the page does not run enableChroma.
    connect(_applyChroma, &QCheckBox::clicked, this, &PIPGreenScreenPage::enableChroma);

    _chromValueColorLabel = buildLabel(_effectView, "Key Color:", kKeyColorLabelFrame);
    _chromaValueColorWell = buildWell(_effectView, kKeyWellLeft, kKeyColorLabelFrame.y());

    _intensityRow = new PIPSliderRow(localized("Tolerance:"), 0, kMaxTolerance, _effectView);
    _intensityRow->setTextColor(textColour());
    _intensityRow->setGeometry(kLeft, kToleranceTop, _effectView->width() - 2 * kLeft, kRowHeight);
    connect(_intensityRow, &PIPSliderRow::valueChangedByUser, this, &PIPGreenScreenPage::chromaValueChange);
}

void PIPGreenScreenPage::buildBorderSection()
{
    _borderBtn = buildDisclosure("Border", kBorderButtonTop);
    connect(_borderBtn, &QAbstractButton::clicked, this, &PIPGreenScreenPage::border);
    _applyBorder = buildPopup("Border", NoBorderTag, "No Border", GradientBorderTag, "Grandient Border");
    // activated is emitted only when the user picks an item. selectTag can therefore change the
    // index while loading or resetting without writing a record.
    connect(_applyBorder, &QComboBox::activated, this, &PIPGreenScreenPage::enableBorder);

    _borderView = new QWidget(_effectView);
    // Sized before its rows are built, since buildRow reads the parent's width.
    _borderView->resize(_applyBorder->width(), kControlsHeight);
    _borderDistanceRow = buildRow(_borderView, 0, "Width:", kMaxBorderWidth);
    _borderOpacityRow = buildRow(_borderView, kControlsRowStep, "Opacity:", 100);
    const int colourTop = 2 * kControlsRowStep;
    _borderColorLabel = buildLabel(_borderView, "Color:", QRect(0, colourTop, 62, kRowHeight));
    _startColorWell = buildWell(_borderView, 68, colourTop);
    _colorChangeBtn = new ImageButton(_borderView);
    // QRect::right() is the last point inside the rectangle, so adding 3 leaves a gap of 2. The
    // first well covers 68 to 111, this button 114 to 133, and the second well, at right() + 4,
    // starts at 137.
    _colorChangeBtn->setGeometry(_startColorWell->geometry().right() + 3, colourTop, kColorChangeWidth, kRowHeight);
    _colorChangeBtn->setFocusPolicy(Qt::NoFocus);
    const QPixmap change =
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("pip_color_change"), QStringLiteral("EditImage"));
    _colorChangeBtn->setImage(change);
    _colorChangeBtn->setAlternateImage(change);
    _endColorWell = buildWell(_borderView, _colorChangeBtn->geometry().right() + 4, colourTop);

    // One handler serves the four controls, because the writer stores the complete border record
    // whichever of them changed. changeLook wraps it so that the eyedropper's still is renewed
    // after the write. Using `this` as the connection context ends the connections with the page.
    const auto writeBorder = [this] { changeLook([this] { setBorderParamValue(); }); };
    connect(_borderDistanceRow, &PIPSliderRow::valueChangedByUser, this, writeBorder);
    connect(_borderOpacityRow, &PIPSliderRow::valueChangedByUser, this, writeBorder);
    connect(_startColorWell, &ColorWell::colorPicked, this, writeBorder);
    connect(_endColorWell, &ColorWell::colorPicked, this, writeBorder);
}

void PIPGreenScreenPage::buildShadowSection()
{
    _shadowBtn = buildDisclosure("Shadow", kShadowButtonTop);
    connect(_shadowBtn, &QAbstractButton::clicked, this, &PIPGreenScreenPage::shadow);
    _applyShadow = buildPopup("Shadow", NoShadowTag, "No Shadow", DropShadowTag, "Drop Shadow");
    connect(_applyShadow, &QComboBox::activated, this, &PIPGreenScreenPage::enableShadow);

    _shadowView = new QWidget(_effectView);
    _shadowView->resize(_applyShadow->width(), kControlsHeight);
    _shadowDistanceRow = buildRow(_shadowView, 0, "Distance:", kMaxShadowDistance);
    _shadowOpacityRow = buildRow(_shadowView, kControlsRowStep, "Opacity:", 100);
    const int colourTop = 2 * kControlsRowStep;
    _shadowColorLabel = buildLabel(_shadowView, "Color:", QRect(0, colourTop, 62, kRowHeight));
    _shadowColorWell = buildWell(_shadowView, 68, colourTop);

    // Same pattern as the border: any of the three controls rewrites the complete shadow record
    // inside changeLook.
    const auto writeShadow = [this] { changeLook([this] { setShadowParamValue(); }); };
    connect(_shadowDistanceRow, &PIPSliderRow::valueChangedByUser, this, writeShadow);
    connect(_shadowOpacityRow, &PIPSliderRow::valueChangedByUser, this, writeShadow);
    connect(_shadowColorWell, &ColorWell::colorPicked, this, writeShadow);
}

void PIPGreenScreenPage::setHelpButton(ImageButton* button)
{
    // Reparenting makes the panel the button's owner. Qt also hides a widget and moves it to the
    // new parent's origin when its parent changes, so the geometry and the show() call must come
    // afterwards.
    button->setParent(_effectView);
    button->setGeometry(_effectView->width() - kLeft - kHelpButtonSize, kApplyChromaFrame.y(), kHelpButtonSize,
                        kHelpButtonSize);
    button->show();
}

// ---- Loading ------------------------------------------------------------------------------

void PIPGreenScreenPage::initAboutEffectValue(const std::shared_ptr<PIPClip>& clip)
{
    // The page shares ownership of the clip until another call replaces it. With null, the
    // controls keep their last values and only the tolerance row's enabled state is refreshed; the
    // writers then return early.
    _pipClip = clip;
    if (!_pipClip) {
        updateEffectBtnState();
        return;
    }
    const NLEChromaKey key = _pipClip->keyParam();
    _applyChroma->setChecked(key.enabled != 0);
    _chromaValueColorWell->setColor(GlobalFunction::colorWithInt(key.color));
    _intensityRow->setValue(key.intensity);

    const NLEOverlayBorder frame = _pipClip->getBorderParam();
    // The pop-up must be set before border() runs, because border() reads its tag to decide
    // whether the controls show as well. border() toggles, so it opens the section only if that
    // was closed, as it is after construction or resetSections.
    selectTag(_applyBorder, frame.enabled ? GradientBorderTag : NoBorderTag);
    if (frame.enabled)
        border();
    _borderDistanceRow->setValue(frame.distance);
    _borderOpacityRow->setValue(frame.opacity);
    _startColorWell->setColor(GlobalFunction::colorWithInt(frame.startColor));
    _endColorWell->setColor(GlobalFunction::colorWithInt(frame.endColor));

    const NLEOverlayShadow drop = _pipClip->getShadowParam();
    // Selected before shadow() for the same reason as the border's pop-up. shadow() reads the
    // layout state that border() may just have changed, so a border section opened above stays
    // open.
    selectTag(_applyShadow, drop.enabled ? DropShadowTag : NoShadowTag);
    if (drop.enabled)
        shadow();
    _shadowDistanceRow->setValue(drop.distance);
    _shadowOpacityRow->setValue(drop.opacity);
    _shadowColorWell->setColor(GlobalFunction::colorWithInt(drop.color));
    updateEffectBtnState();
}

bool PIPGreenScreenPage::keyOn() const
{
    return _applyChroma->isChecked();
}

int PIPGreenScreenPage::tolerance() const
{
    return _intensityRow->value();
}

int PIPGreenScreenPage::borderTag() const
{
    return _applyBorder->currentData().toInt();
}

int PIPGreenScreenPage::shadowTag() const
{
    return _applyShadow->currentData().toInt();
}

void PIPGreenScreenPage::selectTag(CustomPopUpButton* popup, int tag)
{
    // findData returns -1 for a tag the pop-up does not hold; the maximum turns that into index 0,
    // the "none" item.
    popup->setCurrentIndex(std::max(0, popup->findData(tag)));
}

void PIPGreenScreenPage::updateEffectBtnState()
{
    // The key colour comes only from the eyedropper.
    _chromaValueColorWell->setEnabled(false);
    // The tolerance can be changed by hand only while the key is on.
    _intensityRow->setControlsEnabled(keyOn());
}

// ---- Records ------------------------------------------------------------------------------

void PIPGreenScreenPage::setChromaParamValue()
{
    if (!_pipClip)
        return;
    // Starts from the clip's current record rather than an empty one, so a field that has no
    // control on this page keeps its value.
    NLEChromaKey key = _pipClip->keyParam();
    key.enabled = keyOn() ? 1 : 0;
    key.color = GlobalFunction::getColorInt(_chromaValueColorWell->color());
    key.intensity = _intensityRow->value();
    _pipClip->setKeyParam(key);
    _player->update();
}

void PIPGreenScreenPage::setBorderParamValue()
{
    if (!_pipClip)
        return;
    NLEOverlayBorder frame = _pipClip->getBorderParam();
    // The pop-up is the sole source of the enabled flag. The sliders and wells are stored even
    // with "No Border" chosen, which is how resetBorder gets its defaults into the clip.
    frame.enabled = borderTag() != NoBorderTag ? 1 : 0;
    frame.distance = _borderDistanceRow->value();
    frame.opacity = _borderOpacityRow->value();
    frame.startColor = GlobalFunction::getColorInt(_startColorWell->color());
    frame.endColor = GlobalFunction::getColorInt(_endColorWell->color());
    _pipClip->SetBorderParam(frame);
    _player->update();
}

void PIPGreenScreenPage::setShadowParamValue()
{
    if (!_pipClip)
        return;
    // Read, changed and written back like the other records, so that fields not set below survive.
    NLEOverlayShadow drop = _pipClip->getShadowParam();
    drop.enabled = shadowTag() != NoShadowTag ? 1 : 0;
    drop.distance = _shadowDistanceRow->value();
    drop.opacity = _shadowOpacityRow->value();
    drop.color = GlobalFunction::getColorInt(_shadowColorWell->color());
    _pipClip->SetShadowParam(drop);
    _player->update();
}

void PIPGreenScreenPage::changeLook(const std::function<void()>& change)
{
    // Read once, so that the steps before and after the change follow the same decision.
    const bool key = keyOn();
    if (key)
        _overlay->setDragRect(_delegate->greenScreenPictureRect());
    // The change has to be finished before the snapshot below is requested; otherwise the
    // eyedropper would pick from the picture's previous look.
    change();
    if (key)
        _overlay->setDragRect(_delegate->greenScreenPictureRect(), _delegate->greenScreenSnapshot());
}

void PIPGreenScreenPage::used(const char* key)
{
    // Without a clip the action had no effect on a record, so no usage is reported.
    if (_pipClip)
        _delegate->greenScreenUsed(QString::fromLatin1(key));
}

// ---- The key ------------------------------------------------------------------------------

void PIPGreenScreenPage::enableChroma()
{
    // Written before anything is handed to the overlay, so that a snapshot taken further down
    // already reflects the new key state.
    setChromaParamValue();
    updateEffectBtnState();
    const QRectF rect = _delegate->greenScreenPictureRect();
    if (!keyOn()) {
        _overlay->setIsAbsorbColor(false);
        _overlay->setDragRect(rect);
    } else {
        // Playback is stopped first, so that the progress test and the still below refer to a
        // standing picture.
        if (_player->isPlay())
            _delegate->greenScreenPausePlayback();
        // The rectangle is the clip's placement at its start: shown over the first frame only.
        _overlay->setIsDrawPIPRect(_player->progress() >= 0 && _player->progress() <= kFirstFrame);
        _overlay->setIsAbsorbColor(true);
        // At tolerance 1 the overlay gets a still at once. At another value, say 40, it gets only
        // the rectangle; the still follows on the next eyedropper press, when needResetIntensity
        // brings the tolerance back to 1.
        if (tolerance() == kDefaultTolerance)
            _overlay->setDragRect(rect, _delegate->greenScreenSnapshot());
        else
            _overlay->setDragRect(rect);
    }
    setChromaParamValue();
    used("pip_ChromaKey");
}

// Runs for the tolerance slider and, through needChangeIntensity, for an eyedropper drag. Unlike
// changeLook it takes no new still after the write.
void PIPGreenScreenPage::chromaValueChange()
{
    _overlay->setDragRect(_delegate->greenScreenPictureRect());
    setChromaParamValue();
}

void PIPGreenScreenPage::needResetIntensity()
{
    if (_player->isPlay())
        _delegate->greenScreenPausePlayback();
    // Pausing happens regardless, but at the default tolerance nothing else has to change: no
    // record is written and the overlay keeps the still it has. From 40, by contrast, the value
    // drops to 1, is written, and a new still is taken.
    if (tolerance() == kDefaultTolerance)
        return;
    // A new pick starts from the tightest tolerance, on a still of the picture keyed so.
    _intensityRow->setValue(kDefaultTolerance);
    setChromaParamValue();
    _overlay->setDragRect(_delegate->greenScreenPictureRect(), _delegate->greenScreenSnapshot());
}

void PIPGreenScreenPage::getCurrentColor(const QColor& color)
{
    // Rebuilding the colour from its three channels drops the picked pixel's alpha, so the key
    // colour is always opaque.
    _chromaValueColorWell->setColor(QColor(color.red(), color.green(), color.blue()));
    setChromaParamValue();
}

void PIPGreenScreenPage::needChangeIntensity(int radius)
{
    // The row must be set first, because the writer reads the tolerance from the row and not from
    // the argument.
    _intensityRow->setValue(radius);
    chromaValueChange();
}

// ---- Border and shadow --------------------------------------------------------------------

void PIPGreenScreenPage::enableBorder()
{
    // The pop-up already holds the new choice here. The border section is passed as open, since
    // its pop-up shows only in that case, while the shadow's openness is read back from the
    // current layout state so that it stays unchanged.
    const bool chosen = borderTag() != NoBorderTag;
    const bool shadowOpen = PIPEffectLayout::visibility(_displayState).shadowPopup;
    sectionChoiceChanged(chosen, PIPEffectLayout::displayState(true, chosen, shadowOpen, shadowTag() != NoShadowTag),
                         chosen ? &PIPGreenScreenPage::setBorderParamValue : &PIPGreenScreenPage::resetBorder,
                         "pip_Border");
}

void PIPGreenScreenPage::enableShadow()
{
    // Mirror of enableBorder: this section counts as open and the border's openness is carried
    // over from the current state.
    const bool chosen = shadowTag() != NoShadowTag;
    const bool borderOpen = PIPEffectLayout::visibility(_displayState).borderPopup;
    sectionChoiceChanged(chosen, PIPEffectLayout::displayState(borderOpen, borderTag() != NoBorderTag, true, chosen),
                         chosen ? &PIPGreenScreenPage::setShadowParamValue : &PIPGreenScreenPage::resetShadow,
                         "pip_Shadow");
}

void PIPGreenScreenPage::sectionChoiceChanged(bool chosen, int state, void (PIPGreenScreenPage::*apply)(),
                                              const char* usageKey)
{
    // Only a real choice clears the overlay's still beforehand. The new still further down is
    // taken for "none" as well, because removing a border or shadow also changes the picture.
    if (chosen && keyOn())
        _overlay->setDragRect(_delegate->greenScreenPictureRect());
    // "None" drops the user's values: the next choice starts from the defaults.
    (this->*apply)();
    _player->update();
    // Applied after the record step, so controls that now appear already hold their final values.
    updateEffectDisplayState(state);
    // The panel's height may just have changed, so the view returns to the top instead of keeping
    // an offset that belonged to the old height.
    verticalScrollBar()->setValue(0);
    if (keyOn())
        _overlay->setDragRect(_delegate->greenScreenPictureRect(), _delegate->greenScreenSnapshot());
    used(usageKey);
}

void PIPGreenScreenPage::border()
{
    // The arrow and the layout are toggled separately, the arrow from the button's own flag and
    // the section from _displayState. They must agree beforehand, or they stay opposite.
    // updateEffectDisplayState does not touch the arrows, so code that closes sections directly
    // must reset them too, as resetSections does.
    _borderBtn->setBExpanded(!_borderBtn->bExpanded());
    const PIPEffectLayout::Visibility shown = PIPEffectLayout::visibility(_displayState);
    updateEffectDisplayState(PIPEffectLayout::displayState(!shown.borderPopup, borderTag() != NoBorderTag,
                                                           shown.shadowPopup, shadowTag() != NoShadowTag));
    verticalScrollBar()->setValue(0);
}

void PIPGreenScreenPage::shadow()
{
    _shadowBtn->setBExpanded(!_shadowBtn->bExpanded());
    const PIPEffectLayout::Visibility shown = PIPEffectLayout::visibility(_displayState);
    // Only the shadow's openness is inverted. With "Drop Shadow" chosen, opening shows the pop-up
    // and the controls together, and the next click hides both.
    updateEffectDisplayState(PIPEffectLayout::displayState(shown.borderPopup, borderTag() != NoBorderTag,
                                                           !shown.shadowPopup, shadowTag() != NoShadowTag));
    verticalScrollBar()->setValue(0);
}

void PIPGreenScreenPage::updateEffectDisplayState(int state)
{
    if (state < 0 || state >= PIPEffectLayout::kStateCount)
        return;
    // This number is the page's only record of which sections are open; the toggles and the pop-up
    // handlers derive the openness from it. An out-of-range state must therefore not reach it.
    _displayState = state;
    const PIPEffectLayout::Visibility shown = PIPEffectLayout::visibility(state);
    _applyBorder->setVisible(shown.borderPopup);
    _borderView->setVisible(shown.borderControls);
    _applyShadow->setVisible(shown.shadowPopup);
    _shadowView->setVisible(shown.shadowControls);
    _effectView->resize(_effectView->width(), PIPEffectLayout::stateHeight(state, _items));
    const PIPEffectLayout::Frames frames = PIPEffectLayout::stack(
        state, _items,
        {.popup = _applyBorder->width(), .controls = _borderView->width(), .shadowButton = _shadowBtn->width()});
    // This button shows in every state, so it is placed unconditionally, and it moves as the
    // border section above it grows or shrinks.
    _shadowBtn->setGeometry(frames.shadowButton);
    // A hidden item has an empty frame. Applying that would set its width to 0, and since the
    // current widths are the input of the next stack() call, the item would have lost its width
    // when shown again. The same holds for the three checks below.
    if (shown.borderPopup)
        _applyBorder->setGeometry(frames.borderPopup);
    if (shown.borderControls)
        _borderView->setGeometry(frames.borderControls);
    if (shown.shadowPopup)
        _applyShadow->setGeometry(frames.shadowPopup);
    if (shown.shadowControls)
        _shadowView->setGeometry(frames.shadowControls);
}

// ---- Reset --------------------------------------------------------------------------------

void PIPGreenScreenPage::resetChorma()
{
    // setChecked does not emit clicked, so enableChroma does not run and the record is written
    // explicitly at the end.
    _applyChroma->setChecked(false);
    _chromaValueColorWell->setColor(Qt::black);
    _intensityRow->setValue(kDefaultTolerance);
    setChromaParamValue();
}

void PIPGreenScreenPage::borderDefaults()
{
    _borderDistanceRow->setValue(kDefaultBorderWidth);
    _borderOpacityRow->setValue(kDefaultBorderOpacity);
    _startColorWell->setColor(Qt::white);
    _endColorWell->setColor(Qt::white);
}

void PIPGreenScreenPage::shadowDefaults()
{
    _shadowDistanceRow->setValue(kDefaultShadowDistance);
    _shadowOpacityRow->setValue(kDefaultShadowOpacity);
    _shadowColorWell->setColor(Qt::black);
}

void PIPGreenScreenPage::resetBorder()
{
    // The pop-up is left alone, so the record written next takes its enabled flag from the current
    // choice. It switches the border off only if "No Border" is already selected, as it is when
    // sectionChoiceChanged calls this.
    borderDefaults();
    setBorderParamValue();
}

void PIPGreenScreenPage::resetShadow()
{
    // Like resetBorder, this restores the values but does not change the pop-up's choice.
    shadowDefaults();
    setShadowParamValue();
}

void PIPGreenScreenPage::resetEffectValue()
{
    // Switches the key off and writes it. The border and shadow below change only in their
    // controls; resetSections brings their records into line.
    resetChorma();
    selectTag(_applyBorder, NoBorderTag);
    borderDefaults();
    selectTag(_applyShadow, NoShadowTag);
    shadowDefaults();
    updateEffectBtnState();
}

void PIPGreenScreenPage::resetSections()
{
    _borderBtn->setBExpanded(false);
    _shadowBtn->setBExpanded(false);
    // Relies on the pop-ups already standing at "none", since these handlers would otherwise write
    // the chosen border or shadow instead of the reset. Each handler also treats its section as
    // open, so layout state 0 has to be applied last to close both.
    enableBorder();
    enableShadow();
    updateEffectDisplayState(0);
}

// ---- The preview host's mouse -------------------------------------------------------------

void PIPGreenScreenPage::toEyedropper(QMouseEvent* event)
{
    // The overlay covers the host exactly, so the event's position holds for it too.
    _forwarding = true;
    // sendEvent delivers before it returns, so the flag covers the whole delivery. Should the
    // event find its way back to the host's mouse handlers, they see the flag and return instead
    // of forwarding it again without end.
    QApplication::sendEvent(_overlay, event);
    _forwarding = false;
}

void PIPGreenScreenPage::backgroundViewMouseDownClick(QMouseEvent* event)
{
    // A visible overlay receives presses itself, so only a press made while it is hidden is
    // handled here.
    if (_forwarding || !_delegate->greenScreenPageIsShown() || _overlay->isVisible() || !keyOn())
        return;
    _overlay->setCursor(VECustomCursor::absorbColorCursor());
    if (_player->isPlay()) {
        _delegate->greenScreenPausePlayback();
        // Playback can stop anywhere in the clip, where the rectangle of the clip's start need not
        // fit, so its drawing is switched off.
        _overlay->setIsDrawPIPRect(false);
        _overlay->setDragRect(_delegate->greenScreenPictureRect(), _delegate->greenScreenSnapshot());
    }
    // Forwarded last, so that the overlay already holds the still of the paused picture when the
    // press reaches it.
    toEyedropper(event);
}

void PIPGreenScreenPage::backgroundViewMouseDragged(QMouseEvent* event)
{
    // The overlay condition is the reverse of the press: Qt keeps sending a drag to the widget
    // that was pressed, so the host still receives the moves after the overlay has appeared. While
    // the overlay is hidden, moves are dropped.
    if (_forwarding || !_delegate->greenScreenPageIsShown() || !_overlay->isVisible() || !keyOn())
        return;
    _overlay->setcursorType(PIPEditView::Eyedropper);
    _overlay->setCursor(VECustomCursor::absorbColorCursor());
    toEyedropper(event);
}

void PIPGreenScreenPage::backgroundViewMouseUp(QMouseEvent* event)
{
    // Same conditions as the drag, so that the overlay also gets the release that ends a forwarded
    // gesture.
    if (_forwarding || !_delegate->greenScreenPageIsShown() || !_overlay->isVisible() || !keyOn())
        return;
    _overlay->setCursor(VECustomCursor::absorbColorCursor());
    toEyedropper(event);
}
