// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryPage.h"

#include "platform/Bundle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Builds gallery pages from factories and puts the resulting controls into their states with
// synthetic Qt events. Adding a row makes one control per cell, wraps it in a box of its own and
// records both in _placed, which applyStates() later walks in the same order. That second step has
// to wait until the page is shown, because sizes, global positions and keyboard focus mean nothing
// before then. States that cannot last side by side are grabbed into a pixmap that takes the
// control's place in its box.
const char* stateName(GalleryState state)
{
    switch (state) {
    case GalleryState::Normal: return "normal";
    case GalleryState::Hover: return "hover";
    case GalleryState::Pressed: return "pressed";
    case GalleryState::On: return "on";
    case GalleryState::Disabled: return "disabled";
    case GalleryState::Focused: return "focused";
    case GalleryState::Translated: return "translated";
    }
    return "";
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #9AA0A9; font-size: 10px;"));
    return label;
}

void sendMouse(QWidget* control, QEvent::Type type)
{
    sendGalleryMouse(control, type, QRectF(control->rect()).center());
}

// The gallery's longer translations, in use while `make` runs.
QWidget* makeTranslated(const std::function<QWidget*()>& make)
{
    // mainBundle() is shared, so the table is switched only around make() and set back before the
    // next control is built.
    platform::Bundle& bundle = platform::Bundle::mainBundle();
    bundle.useStringsTable(QStringLiteral(EDITOR_GALLERY_STRINGS));
    QWidget* control = make();
    bundle.useStringsTable({});
    return control;
}

}  // namespace

void sendGalleryMouse(QWidget* control, QEvent::Type type, const QPointF& at)
{
    // A move reports no button of its own but keeps the left one held, which makes it a drag. A
    // release names the left button while none remains held.
    QMouseEvent event(type, at, control->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

GalleryPage::GalleryPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    // Without this the Window colour set below would not be painted behind the controls.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x17, 0x19, 0x1D));
    colours.setColor(QPalette::WindowText, QColor(0xE8, 0xEA, 0xED));
    // Comes after the plain WindowText call, which sets the colour for all groups and would
    // overwrite this one.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x5A, 0x60, 0x6A));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setStyleSheet(QStringLiteral("color: #E8EAED; font-weight: bold;"));
    layout->addWidget(heading);
    _grid = new QGridLayout;
    _grid->setHorizontalSpacing(16);
    _grid->setVerticalSpacing(12);
    layout->addLayout(_grid);
    // Takes up the spare height, so the rows stay together at the top.
    layout->addStretch();
}

void GalleryPage::addRow(const QString& name, const QList<GalleryCell>& cells)
{
    // An empty QGridLayout already reports one row, so the first call fills row 1, the next row 2,
    // and row 0 stays empty.
    const int row = _grid->rowCount();
    _grid->addWidget(caption(name, this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    int column = 1;
    for (const GalleryCell& cell : cells) {
        auto* box = new QWidget(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        // Translated takes effect here, at construction; apply() has nothing left to do for it.
        QWidget* control = cell.state == GalleryState::Translated ? makeTranslated(cell.make) : cell.make();
        control->setParent(box);
        boxLayout->addWidget(control, 0, Qt::AlignLeft);
        boxLayout->addWidget(
            caption(cell.caption.isEmpty() ? QLatin1String(stateName(cell.state)) : cell.caption, box));
        _grid->addWidget(box, row, column++, Qt::AlignLeft | Qt::AlignTop);
        // Holds plain pointers: the control and its box must still exist when applyStates() runs.
        _placed.append({control, box, cell.state, cell.act});
    }
}

void GalleryPage::addRow(const QString& name, const std::function<QWidget*()>& make, const QList<GalleryState>& states)
{
    // Empty caption and act mean that each cell shows its state's name and gets that state's own
    // events. The factory runs once per state.
    QList<GalleryCell> cells;
    for (GalleryState state : states)
        cells.append({make, state, {}});
    addRow(name, cells);
}

void GalleryPage::applyStates()
{
    for (const Placed& placed : _placed)
        apply(placed);
    QApplication::processEvents();
}

void GalleryPage::apply(const Placed& placed)
{
    QWidget* control = placed.control;
    // An act replaces the state's handling altogether, so a Disabled cell with an act is not
    // disabled here.
    if (placed.act) {
        placed.act(control);
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(control);
    switch (placed.state) {
    case GalleryState::Hover: {
        const QPointF centre = QRectF(control->rect()).center();
        QEnterEvent enter(centre, centre, control->mapToGlobal(centre));
        QCoreApplication::sendEvent(control, &enter);
        break;
    }
    case GalleryState::Pressed:
        sendMouse(control, QEvent::MouseButtonPress);
        // The press opens the combo box's menu, which would otherwise stay open over the page.
        // Other controls simply remain pressed, as no release follows.
        if (combo)
            replaceByPhotograph(placed, [combo] { combo->hidePopup(); });
        break;
    case GalleryState::On:
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // A click toggles only a checkable button, so press and release together turn an
            // unchecked one on.
            button->setCheckable(true);
            sendMouse(control, QEvent::MouseButtonPress);
            sendMouse(control, QEvent::MouseButtonRelease);
        }
        break;
    case GalleryState::Disabled: control->setEnabled(false); break;
    case GalleryState::Focused:
        // As after the Tab key: styles show the focus of a keyboard user.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        // Only one widget can hold the focus, so the ring is kept as a picture before the next
        // cell asks for it.
        replaceByPhotograph(placed, [control] { control->clearFocus(); });
        break;
    case GalleryState::Normal:
    case GalleryState::Translated: break;
    }
}

void GalleryPage::replaceByPhotograph(const Placed& placed, const std::function<void()>& leaveState)
{
    QApplication::processEvents();
    // Grabbed after pending events have run and before leaveState() undoes what the picture should
    // show.
    const QPixmap picture = placed.control->grab();
    leaveState();
    auto* photograph = new QLabel(placed.cell);
    photograph->setPixmap(picture);
    photograph->setFixedSize(placed.control->size());
    // Relies on addRow() having given each box a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(placed.cell->layout());
    layout->replaceWidget(placed.control, photograph);
    // The control is out of the layout but still a child of the box, so it must be hidden and is
    // deleted with the box.
    placed.control->hide();
}
