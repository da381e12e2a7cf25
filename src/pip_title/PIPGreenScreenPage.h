// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pip_title/PIPEffectLayout.h"
#include "player/PlayerBackgroundViewDelegate.h"

#include <QColor>
#include <QScrollArea>

#include <functional>
#include <memory>

class ColorWell;
class CustomPopUpButton;
class ImageButton;
class MyPlayer;
class PIPClip;
class PIPEditView;
class PIPGreenScreenPageDelegate;
class PIPSliderRow;
class PIPTriangleButtonCell;
class QCheckBox;
class QLabel;

// The picture-in-picture inspector's "Green Screen" page: the chroma key (an "apply" check
// box, the key colour that only the preview's eyedropper sets, the tolerance), and the border
// and shadow, each a section that a disclosure button opens: a pop-up ("No Border" or
// "Grandient Border", "No Shadow" or "Drop Shadow") and, for a border or shadow chosen, its
// sliders and colour wells. The sections open and close through the nine layout states of
// PIPEffectLayout on a scrolling panel (PIPEffectView).
//
// Every control writes its whole record (key, border or shadow) into the clip at once through
// the clip's undoable setter and redraws the preview; the controls mirror the clip's records
// from initAboutEffectValue on. While the key is on, the edit overlay is in eyedropper mode:
// the page hands it the picture's rectangle around every change of the picture's look and a
// fresh still after it, so the eyedropper picks from the picture as it now looks. The overlay's
// eyedropper reports (needResetIntensity, getCurrentColor, needChangeIntensity) come through
// the inspector; during playback the preview's host forwards its mouse to the page
// (PlayerBackgroundViewDelegate). Without a picture-in-picture clip nothing is written.
// Main thread only.
class PIPGreenScreenPage : public QScrollArea, public PlayerBackgroundViewDelegate {
    Q_OBJECT

public:
    // The pop-ups' item tags.
    enum Tag { NoBorderTag = 87, GradientBorderTag = 88, NoShadowTag = 89, DropShadowTag = 90 };
    // Defaults: after Reset, and what a section goes back to when it is switched off.
    static constexpr int kDefaultTolerance = 1;
    static constexpr int kDefaultBorderWidth = 3;
    static constexpr int kDefaultBorderOpacity = 100;
    static constexpr int kDefaultShadowDistance = 10;
    static constexpr int kDefaultShadowOpacity = 100;
    static constexpr int kMaxTolerance = 100;
    static constexpr int kMaxBorderWidth = 20;
    static constexpr int kMaxShadowDistance = 40;

    // `width`: the page's width (the panel is as wide, less the scroll bar).
    PIPGreenScreenPage(int width, PIPEditView* overlay, MyPlayer* player, PIPGreenScreenPageDelegate* delegate,
                       QWidget* parent = nullptr);
    ~PIPGreenScreenPage() override;

    // Binds the page to the clip (null for none) and fills the controls from its records,
    // opening the sections of a border or shadow it has; writes nothing.
    void initAboutEffectValue(const std::shared_ptr<PIPClip>& clip);
    // Places the help button at the panel's top right.
    void setHelpButton(ImageButton* button);

    bool keyOn() const;
    int tolerance() const;
    int displayState() const { return _displayState; }
    // Applies a layout state (0 to 8; other values do nothing).
    void updateEffectDisplayState(int state);

    // The user's actions.
    void enableChroma();
    void chromaValueChange();
    void enableBorder();
    void enableShadow();
    void border();
    void shadow();

    // The overlay's eyedropper: a press (before the colour is read), the colour it read, and
    // a drag's radius (0 to 100).
    void needResetIntensity();
    void getCurrentColor(const QColor& color);
    void needChangeIntensity(int radius);

    // Reset: the key's defaults written (resetChorma); the border's or shadow's controls to
    // their defaults and the record written (resetBorder, resetShadow); every control to its
    // default with only the key written (resetEffectValue); and the sections closed, their
    // records written and layout state 0 (resetSections, after resetEffectValue).
    void resetChorma();
    void resetBorder();
    void resetShadow();
    void resetEffectValue();
    void resetSections();

    // The preview host's mouse while the overlay is hidden (playback): an eyedropper press
    // pauses and hands on to the overlay.
    void backgroundViewMouseDownClick(QMouseEvent* event) override;
    void backgroundViewMouseDragged(QMouseEvent* event) override;
    void backgroundViewMouseUp(QMouseEvent* event) override;

    // Parts, for the tests and the look program.
    QWidget* effectView() const { return _effectView; }
    QCheckBox* applyChroma() const { return _applyChroma; }
    ColorWell* chromaColorWell() const { return _chromaValueColorWell; }
    PIPSliderRow* intensityRow() const { return _intensityRow; }
    PIPTriangleButtonCell* borderButton() const { return _borderBtn; }
    PIPTriangleButtonCell* shadowButton() const { return _shadowBtn; }
    CustomPopUpButton* borderPopup() const { return _applyBorder; }
    CustomPopUpButton* shadowPopup() const { return _applyShadow; }
    QWidget* borderView() const { return _borderView; }
    QWidget* shadowView() const { return _shadowView; }
    PIPSliderRow* borderWidthRow() const { return _borderDistanceRow; }
    PIPSliderRow* borderOpacityRow() const { return _borderOpacityRow; }
    ColorWell* startColorWell() const { return _startColorWell; }
    ColorWell* endColorWell() const { return _endColorWell; }
    PIPSliderRow* shadowDistanceRow() const { return _shadowDistanceRow; }
    PIPSliderRow* shadowOpacityRow() const { return _shadowOpacityRow; }
    ColorWell* shadowColorWell() const { return _shadowColorWell; }

private:
    void buildKeySection();
    void buildBorderSection();
    void buildShadowSection();
    CustomPopUpButton* buildPopup(const char* name, int noneTag, const char* noneTitle, int chosenTag,
                                  const char* chosenTitle);
    PIPTriangleButtonCell* buildDisclosure(const char* title, int top);
    PIPSliderRow* buildRow(QWidget* parent, int top, const char* title, int maximum);
    ColorWell* buildWell(QWidget* parent, int left, int top);
    QLabel* buildLabel(QWidget* parent, const char* title, const QRect& frame);

    int borderTag() const;
    int shadowTag() const;
    void selectTag(CustomPopUpButton* popup, int tag);
    // The four records' writers: read the clip's record, fill it from the controls, write it
    // back (one undo step) and redraw the preview.
    void setChromaParamValue();
    void setBorderParamValue();
    void setShadowParamValue();
    void updateEffectBtnState();
    // A section's pop-up chose (a border or shadow) or not ("none", which puts the section's
    // controls back to their defaults): `apply` is the section's writer when chosen, else its
    // reset; then the layout state applied.
    void sectionChoiceChanged(bool chosen, int state, void (PIPGreenScreenPage::*apply)(), const char* usageKey);
    // The border's and the shadow's controls at their defaults (nothing written).
    void borderDefaults();
    void shadowDefaults();
    // A change of the picture's look: while the key is on, the overlay gets the rectangle
    // without a still before it and with a fresh one after it.
    void changeLook(const std::function<void()>& change);
    void toEyedropper(QMouseEvent* event);
    void used(const char* key);

    PIPEditView* _overlay;
    MyPlayer* _player;
    PIPGreenScreenPageDelegate* _delegate;
    std::shared_ptr<PIPClip> _pipClip;
    int _displayState = 0;
    PIPEffectLayout::Items _items;
    bool _forwarding = false;

    QWidget* _effectView = nullptr;
    QCheckBox* _applyChroma = nullptr;
    QLabel* _chromValueColorLabel = nullptr;
    ColorWell* _chromaValueColorWell = nullptr;
    PIPSliderRow* _intensityRow = nullptr;
    PIPTriangleButtonCell* _borderBtn = nullptr;
    CustomPopUpButton* _applyBorder = nullptr;
    QWidget* _borderView = nullptr;
    PIPSliderRow* _borderDistanceRow = nullptr;
    PIPSliderRow* _borderOpacityRow = nullptr;
    QLabel* _borderColorLabel = nullptr;
    ColorWell* _startColorWell = nullptr;
    ImageButton* _colorChangeBtn = nullptr;
    ColorWell* _endColorWell = nullptr;
    PIPTriangleButtonCell* _shadowBtn = nullptr;
    CustomPopUpButton* _applyShadow = nullptr;
    QWidget* _shadowView = nullptr;
    PIPSliderRow* _shadowDistanceRow = nullptr;
    PIPSliderRow* _shadowOpacityRow = nullptr;
    QLabel* _shadowColorLabel = nullptr;
    ColorWell* _shadowColorWell = nullptr;
};
