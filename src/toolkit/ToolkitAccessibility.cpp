// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ToolkitAccessibility.h"

#include "toolkit/AccessibleApplication.h"
#include "toolkit/AccessibleSlider.h"
#include "toolkit/PlaySliderBar.h"
#include "toolkit/TQTimeView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <set>

namespace {

// Supplies accessible interfaces for the time view, the play slider and combo boxes.
// installToolkitAccessibility() registers toolkitControl() with Qt, which calls it with a class
// name and an object; it picks the matching interface or returns null. The time view and slider
// interfaces read the widget through callbacks when asked, so they hold no copy of its state, and
// the combo box interface queries its widget directly.
QAccessibleInterface* timeView(TQTimeView* view)
{
    AccessibleControl::Parts parts;
    parts.value = [view] { return view->timeText(); };
    // Assistive tools show the value texts of sliders only: the time is the description too.
    parts.description = parts.value;
    return new AccessibleControl(view, QAccessible::StaticText, std::move(parts));
}

QAccessibleInterface* playSlider(PlaySliderBar* bar)
{
    AccessibleSlider::Range range;
    range.value = [bar] { return double(bar->value()); };
    range.maximum = [bar] { return double(bar->maxValue()); };
    // Moves go through the bar's drag handler, narrowed to float, so an assistive tool's change
    // takes the same call as a drag to that value.
    range.moveTo = [bar](double value) { bar->performDragedToValue(float(value)); };
    return new AccessibleSlider(bar, std::move(range));
}

// A pop-up list as Qt's own accessible pop-up list shows it (its list and, when editable, its
// field as children, the action that opens the list), but named by its accessible name when it
// has one: Qt names it by its value on this desktop, whatever name it was given.
class AccessiblePopUp : public QAccessibleWidget {
public:
    explicit AccessiblePopUp(QComboBox* popUp) : QAccessibleWidget(popUp, QAccessible::ComboBox) {}

    // The numbering here must match child() and indexOfChild(): 0 is the list, and 1 is the field,
    // present only while the combo box is editable.
    int childCount() const override { return popUp()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(popUp()->view());
        if (index == 1 && popUp()->isEditable())
            return QAccessible::queryAccessibleInterface(popUp()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == popUp()->view())
            return 0;
        if (popUp()->isEditable() && child->object() == popUp()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* field = child(1);
        // Only the field is reported as hit. Elsewhere, or when child(1) is null because the box
        // is not editable, null leaves the hit with the combo box itself.
        return field && field->rect().contains(x, y) ? field : nullptr;
    }
    // An editable list's field never takes the focus itself (the list is its focus proxy).
    QAccessibleInterface* focusChild() const override { return child(1); }

    QString text(QAccessible::Text text) const override
    {
        // A name is looked up in three steps: the accessible name, then the current value, then
        // Qt's own answer when both are empty. A value request skips the first step.
        if (text == QAccessible::Name && !popUp()->accessibleName().isEmpty())
            return popUp()->accessibleName();
        if (text == QAccessible::Name || text == QAccessible::Value) {
            // An editable box may hold typed text that matches no item, so the field's text is
            // read.
            QString value = popUp()->isEditable() ? popUp()->lineEdit()->text() : popUp()->currentText();
            if (!value.isEmpty())
                return value;
        }
        return QAccessibleWidget::text(text);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& actionName) const override
    {
        // The text is looked up in QComboBox's translation context, where Qt's own translations
        // for it are found.
        if (actionName == showMenuAction() || actionName == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }
    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        // Both actions toggle: either one hides the list if it is showing and opens it otherwise.
        if (popUp()->view()->isVisible())
            popUp()->hidePopup();
        else
            popUp()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* popUp() const { return static_cast<QComboBox*>(object()); }
};

// Qt offers the object's class name first and then those of its base classes, so a QComboBox
// subclass also arrives here under the base name and the casts hold. Null lets Qt go on to other
// factories and names.
QAccessibleInterface* toolkitControl(const QString& className, QObject* object)
{
    if (className == QLatin1String("TQTimeView"))
        return timeView(static_cast<TQTimeView*>(object));
    if (className == QLatin1String("PlaySliderBar"))
        return playSlider(static_cast<PlaySliderBar*>(object));
    if (className == QLatin1String("QComboBox"))
        return new AccessiblePopUp(static_cast<QComboBox*>(object));
    return nullptr;
}

}  // namespace

void installToolkitAccessibility()
{
    installAccessibilityFactory(toolkitControl);
    AccessibleApplication::install();
}

void installAccessibilityFactory(QAccessible::InterfaceFactory factory)
{
    static std::set<QAccessible::InterfaceFactory> installed;
    // insert() reports whether the pointer is new, so repeated calls with the same factory
    // register it once.
    if (installed.insert(factory).second)
        QAccessible::installFactory(factory);
}

void nameByCaption(QWidget* control, QLabel* caption)
{
    caption->setBuddy(control);
    // The name is a copy of the caption's present text; if the caption changes later, this has to
    // be called again.
    control->setAccessibleName(caption->text());
}
