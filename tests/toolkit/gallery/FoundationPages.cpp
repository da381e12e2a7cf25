// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery pages of the toolkit's foundation.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "model/skins/SkinnableButton.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/CustomButtonCell.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomSparatorView.h"
#include "toolkit/ExtensionStateButton.h"
#include "toolkit/ImageButton.h"
#include "toolkit/LocalizableButton.h"
#include "toolkit/LocalizableButtonCell.h"
#include "toolkit/LocalizablePopupButton.h"
#include "toolkit/LocalizableTextField.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/ResPopUpButtonCell.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/TQImageBox.h"
#include "toolkit/TQStateExtensionButton.h"
#include "toolkit/TQStateExtensionView.h"

using State = GalleryState;

namespace {

// Light grey, used in the titled ExtensionStateButton row, where it is passed next to white.
const QColor kText(0xE8, 0xEA, 0xED);

// The slice name comes first and the set it belongs to second. The lookup goes through the shared
// manager, which main fills from the main bundle's config files before it makes a page, so call
// this from a page builder and not from a static initialiser. A name the manager records as
// missing is printed by main at the end and turns the exit status into 1.
QPixmap slice(const QString& name, const QString& set)
{
    return SlicesManager::defaultManager().sliceNamed(name, set);
}

// Hands back the same pointer with its own type, so a caller can create, size and go on calling
// setters of the concrete class. The fixed size sets both minimum and maximum, so the page layout
// can neither stretch nor squeeze the control.
template <typename Widget>
Widget* sized(Widget* widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

// The view receives a pixmap already looked up here, whereas backgroundView passes on only names
// and leaves the lookup to its widget.
QWidget* stateView(const QString& sliceName, int drawType, int width, int height)
{
    auto* view = sized(new TQStateExtensionView, width, height);
    view->setImage(slice(sliceName, QStringLiteral("mainform")));
    view->setDrawType(drawType);
    return view;
}

QWidget* backgroundView(const QString& sliceName, int drawType, int width, int height)
{
    auto* view = sized(new ResourceBackgroundView, width, height);
    view->setSliceName(sliceName);
    // Despite the setter's name, the value is the slice set, the same "mainform" that stateView
    // passes to slice() as its second argument.
    view->setImageName(QStringLiteral("mainform"));
    view->setDrawType(drawType);
    return view;
}

CustomPopUpButton* filterPopUp(const QStringList& items, bool capture = false)
{
    auto* popup = sized(new CustomPopUpButton, 160, 24);
    // Each item is translated as it is added, so the pop-up receives the finished text for the
    // language in force at that moment, not the key.
    for (const QString& item : items)
        popup->addItem(platform::LocalizedString(item));
    popup->setIsCaptureBackground(capture);
    return popup;
}

// Both variants carry the same two images, so only the title and the switch flag tell them apart.
// The titles are plain literals that skip LocalizedString, and neither row that uses this helper
// asks for the Translated state.
MyCustomButton* doneButton(bool isSwitch)
{
    auto* button = sized(new MyCustomButton, 90, 28);
    button->setSliceName(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage"));
    button->setAlternateImageName(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage"));
    button->setIsSwitch(isSwitch);
    button->setTitle(isSwitch ? QStringLiteral("Switch") : QStringLiteral("Done"));
    return button;
}

}  // namespace

// A row takes a label, a function that makes the control and the states to show. Passing a
// function instead of a finished widget leaves it to the page when to build one, so each lambda
// must return a newly allocated control. The page itself has no parent here; main deletes it once
// it has been photographed.
GalleryPage* localizablePage()
{
    auto* page = new GalleryPage(QStringLiteral("Localizable controls"));
    page->addRow(QStringLiteral("LocalizableButton"), [] { return new LocalizableButton(QStringLiteral("Open")); },
                 {State::Normal, State::Hover, State::Pressed, State::Disabled, State::Focused, State::Translated});
    page->addRow(QStringLiteral("LocalizableButtonCell"),
                 [] { return sized(new LocalizableButtonCell(QStringLiteral("Open")), 180, 40); },
                 {State::Normal, State::Pressed, State::Disabled, State::Translated});
    page->addRow(QStringLiteral("LocalizablePopupButton"),
                 [] {
                     return new LocalizablePopupButton(
                         {QStringLiteral("All media"), QStringLiteral("Videos"), QStringLiteral("Name")});
                 },
                 {State::Normal, State::Pressed, State::Disabled, State::Focused, State::Translated});
    page->addRow(QStringLiteral("LocalizableTextField"),
                 [] { return new LocalizableTextField(QStringLiteral("Export")); },
                 {State::Normal, State::Disabled, State::Translated});
    return page;
}

GalleryPage* stateButtonsPage()
{
    auto* page = new GalleryPage(QStringLiteral("State-image buttons"));
    page->addRow(QStringLiteral("ImageButton"),
                 [] {
                     auto* button = new ImageButton;
                     // The name is given without a state ending, unlike the "_normal" and "_hover"
                     // names in the next row, because this helper takes the button and a base name
                     // rather than one finished pixmap.
                     initButtonImage(*button, QStringLiteral("player_PlayBtn"), QStringLiteral("mainform"));
                     return button;
                 },
                 {State::Normal, State::Hover, State::Pressed, State::On, State::Disabled, State::Focused});
    page->addRow(QStringLiteral("TQStateExtensionButton"),
                 [] {
                     auto* button = new TQStateExtensionButton;
                     button->setImage(slice(QStringLiteral("player_PauseBtn_normal"), QStringLiteral("mainform")));
                     button->setHoverImage(slice(QStringLiteral("player_PauseBtn_hover"), QStringLiteral("mainform")));
                     return button;
                 },
                 {State::Normal, State::Hover, State::Disabled});
    page->addRow(QStringLiteral("ExtensionStateButton"),
                 [] {
                     auto* button = new ExtensionStateButton;
                     // Only a name is passed, with no set, so finding the image is left to the
                     // button. The titled row below supplies a pixmap from slice() instead.
                     button->setImageNamed(QStringLiteral("button_export"));
                     button->setToolTip(QStringLiteral("Export"));
                     return button;
                 },
                 {State::Normal, State::Hover, State::Disabled, State::Focused});
    page->addRow(QStringLiteral("ExtensionStateButton, titled"),
                 [] {
                     auto* button = new ExtensionStateButton(QStringLiteral("Export"));
                     button->setImage(slice(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage")));
                     button->setButtonTitleColor(kText, 12, Qt::white, 12);
                     return button;
                 },
                 {State::Normal, State::Disabled, State::Translated});
    page->addRow(QStringLiteral("CustomButtonCell"),
                 [] {
                     auto* button = sized(new CustomButtonCell, 140, 36);
                     button->setImage(slice(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage")));
                     button->setAlternateImage(
                         slice(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage")));
                     // Translated inside the lambda, so the title follows the language in force
                     // when the button is built. The titled ExtensionStateButton above is handed
                     // its untranslated string instead.
                     button->setTitle(platform::LocalizedString(QStringLiteral("Done")));
                     return button;
                 },
                 {State::Normal, State::Pressed, State::Disabled, State::Focused, State::Translated});
    return page;
}

GalleryPage* stretchedViewsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Stretched-image views"));
    // This form of addRow takes one entry per cell, each with its own maker, state and caption,
    // because the cells differ by draw type and not by state. The second entry, for example,
    // builds a 40 by 80 view with draw type 1 and is captioned "type 1". The type 3 cell is meant
    // to stay empty: it reuses the slice of the type 0 cell, so a blank there comes from the draw
    // type and not from a missing image.
    page->addRow(
        QStringLiteral("TQStateExtensionView"),
        {{[] { return stateView(QStringLiteral("timeline_background"), 0, 120, 60); }, State::Normal, "type 0"},
         {[] { return stateView(QStringLiteral("timeline_headbk"), 1, 40, 80); }, State::Normal, "type 1"},
         {[] { return stateView(QStringLiteral("timeline-vernier-bk"), 2, 160, 40); }, State::Normal, "type 2"},
         {[] { return stateView(QStringLiteral("timeline_background"), 3, 60, 60); }, State::Normal,
          "type 3 (nothing)"}});
    // Runs through the same draw types, 0 to 3, as the row above, so the two widgets can be
    // compared cell by cell. Type 2 uses a different slice and is 36 high instead of 40.
    page->addRow(
        QStringLiteral("ResourceBackgroundView"),
        {{[] { return backgroundView(QStringLiteral("timeline_background"), 0, 120, 60); }, State::Normal, "type 0"},
         {[] { return backgroundView(QStringLiteral("timeline_headbk"), 1, 40, 80); }, State::Normal, "type 1"},
         {[] { return backgroundView(QStringLiteral("player_controlbar_background"), 2, 160, 36); }, State::Normal,
          "type 2"},
         {[] { return backgroundView(QStringLiteral("timeline_background"), 3, 60, 60); }, State::Normal,
          "type 3 (nothing)"}});
    // The box is given no image, so the cell shows it as constructed; the empty braces leave the
    // caption blank.
    page->addRow(QStringLiteral("TQImageBox"), {{[] { return sized(new TQImageBox, 160, 80); }, State::Normal, {}}});
    page->addRow(QStringLiteral("CustomSparatorView"),
                 {{[] { return sized(new CustomSparatorView, 60, 44); }, State::Normal, {}}});
    return page;
}

GalleryPage* skinnedButtonsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Skinned buttons and pop-up buttons"));
    page->addRow(QStringLiteral("CustomPopUpButton"),
                 [] {
                     return filterPopUp({QStringLiteral("All media"), QStringLiteral("Videos")});
                 },
                 {State::Normal, State::Pressed, State::Disabled, State::Focused, State::Translated});
    // The elision depends on the fixed width of 160 set in filterPopUp: widen it enough for this
    // title and the cell no longer shows what its caption says. The one-entry form is used here
    // for the sake of that caption.
    page->addRow(QStringLiteral("CustomPopUpButton, long title"),
                 {{[] { return filterPopUp({QStringLiteral("A rather long filter name for this pop-up")}); },
                   State::Normal, "elided"}});
    // The one row that passes true for the capture flag; the other pop-ups keep the default of
    // false.
    page->addRow(QStringLiteral("CustomPopUpButton, recording"),
                 [] { return filterPopUp({QStringLiteral("Built-in camera")}, true); },
                 {State::Normal, State::Pressed});
    // Built directly instead of through filterPopUp, so it keeps its own size and its item texts
    // are added untranslated.
    page->addRow(QStringLiteral("ResPopUpButtonCell"),
                 [] {
                     auto* sort = new ResPopUpButtonCell;
                     sort->addItems({QStringLiteral("Name"), QStringLiteral("Date")});
                     sort->setToolTip(QStringLiteral("Sort"));
                     return sort;
                 },
                 {State::Normal, State::Pressed, State::Focused});
    page->addRow(QStringLiteral("MyCustomButton"), [] { return doneButton(false); },
                 {State::Normal, State::Pressed, State::Disabled, State::Focused});
    // Asks for On where the plain button above asks for Pressed, since a switch is shown by the
    // state it holds.
    page->addRow(QStringLiteral("MyCustomButton, switch"), [] { return doneButton(true); }, {State::Normal, State::On});
    return page;
}
