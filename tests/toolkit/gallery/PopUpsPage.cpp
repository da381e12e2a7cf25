// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page of the windows that pop up over others (the popover on each side, the
// pop-up menu) and of the accordion. The pop-ups are real windows: each is opened next to its
// cell and photographed from the screen, so that what the window system makes of their
// transparent corners shows.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/KZTabView.h"
#include "toolkit/KZTabViewButton.h"
#include "toolkit/KZTabViewDataSource.h"
#include "toolkit/PIPTriangleButtonCell.h"
#include "toolkit/TQPopoverWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Builds cells whose make creates a plain area or control, and whose act opens a real window over
// it once the page is on screen. The act waits for the window, photographs that part of the screen
// into a label laid over the cell, then closes the window, so the next cell starts with a clear
// screen. Accordions and disclosure buttons are ordinary child widgets and need no photograph.
// Because acts run in the order the cells were added, the accordion that wants live focus comes
// after the pop-ups, which may take activation away from the page.
const QSize kPopUpCell(280, 150);

QWidget* sized(QWidget* widget, const QSize& size)
{
    widget->setFixedSize(size);
    return widget;
}

// Shows the screen under `cell` in its place, once `window` is on screen.
void photographScreenUnder(QWidget* cell, QWidget* window)
{
    // A timeout only warns: the picture is still taken, so one missing pop-up does not stop the
    // rest of the gallery.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the pop-up did not show; its picture may be empty");
    // An exposed window may not have been composed onto the screen yet. qWait() keeps events
    // running meanwhile, so the pop-up can finish painting.
    QTest::qWait(100);
    const QRect area(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    // Window id 0 stands for the whole screen, so the picture holds whatever is visible in the
    // area: the cell, its anchor and the part of the pop-up above it.
    QPixmap picture = cell->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (picture.isNull())  // a platform that cannot photograph its screen
        picture = window->grab();
    auto* photograph = new QLabel(cell);
    photograph->setPixmap(picture);
    photograph->setGeometry(cell->rect());
    // A child added to a parent that is already visible stays hidden until shown. The cell has no
    // layout, so the label is placed by hand over everything in it.
    photograph->show();
}

// The transition duration's content: a label and a pop-up button.
QWidget* durationContent()
{
    // Has no parent, so whoever calls this must delete it; popoverCell() does so after the
    // photograph.
    auto* content = new QWidget;
    content->setFixedSize(150, 56);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* label = new QLabel(QStringLiteral("Duration"), content);
    label->setStyleSheet(QStringLiteral("color: #E8EAED;"));
    auto* durations = new QComboBox(content);
    durations->addItems({QStringLiteral("1.0 s"), QStringLiteral("2.0 s")});
    layout->addWidget(label);
    layout->addWidget(durations);
    return content;
}

// A cell with an anchor where a popover on side `edge` has room, and the popover open on it.
GalleryCell popoverCell(int edge, const QPoint& anchorAt, const QString& caption)
{
    // The anchor's position has to leave room on the popover's side within the 280 x 150 cell. At
    // (230, 65) there are 230 px to its left for content 150 px wide; at (125, 120) there are 120
    // px above it for content 56 px high.
    const auto make = [anchorAt] {
        auto* cell = sized(new QWidget, kPopUpCell);
        auto* anchor = new QLabel(QStringLiteral("clip"), cell);
        anchor->setAlignment(Qt::AlignCenter);
        anchor->setStyleSheet(QStringLiteral("background: #3A6EA5; color: white;"));
        anchor->setGeometry(QRect(anchorAt, QSize(30, 20)));
        return cell;
    };
    // Runs from applyStates(), when the cell has a place on screen to open the popover against.
    const auto act = [edge](QWidget* cell) {
        auto* popover = new TQPopoverWindow(cell);
        popover->setContentViewController(durationContent());
        // findChild() prefers the most direct child, so the cell's own label is found rather than
        // a deeper one such as the "Duration" label. It must also run before the photograph adds
        // another label to the cell.
        QWidget* anchor = cell->findChild<QLabel*>();
        popover->showRelativeToRect(QRectF(anchor->rect()), anchor, edge);
        photographScreenUnder(cell, popover);
        // Done only after the picture is taken, as the content has to be visible in it.
        delete popover->contentViewController();
        popover->closePopoverWindow();
    };
    return {make, GalleryState::Normal, caption, act};
}

// A menu of the library's rows (which call nothing), "Delete" disabled; with a long row when
// `longRow`.
EditMenu* libraryMenu(bool longRow)
{
    // Has no parent; the caller deletes the menu.
    auto* menu = new EditMenu;
    // Entries without text become separators in the loop below.
    const QStringList rows = {QStringLiteral("Play"),
                              {},
                              QStringLiteral("Add to Timeline"),
                              QStringLiteral("Reveal in File Manager"),
                              {},
                              QStringLiteral("Rename"),
                              QStringLiteral("Delete")};
    for (const QString& title : rows) {
        if (title.isEmpty())
            menu->addSeparator();
        else
            menu->addItemWithTitle(title, EditMenuItem::Action());
    }
    if (longRow)
        menu->addItemWithTitle(QStringLiteral("Show the Inspector of This Resource"), EditMenuItem::Action());
    // Finds the row by its title, so the text must match the entry in the list above exactly; the
    // result is used without a null check.
    menu->menuItemWithTitle(QStringLiteral("Delete"))->setIsEnable(false);
    return menu;
}

GalleryCell menuCell(const QString& hovered, bool longRow, const QString& caption)
{
    const auto act = [hovered, longRow](QWidget* cell) {
        EditMenu* menu = libraryMenu(longRow);
        // Has to return while the menu is still open, since the lines below hover over it and
        // photograph it.
        menu->popUpAtPoint(cell->mapToGlobal(QPointF(10, 4)));
        if (!QTest::qWaitForWindowExposed(menu))
            qWarning("the menu did not show; its picture may be empty");
        // No title, or one that matches no row, leaves the menu without a hovered row.
        if (EditMenuItem* row = hovered.isEmpty() ? nullptr : menu->menuItemWithTitle(hovered)) {
            // The event goes to the menu and not to the row, so the row's centre is used as a
            // point in the menu. No button is held, which makes the move a plain hover.
            const QPointF at = QRectF(row->geometry()).center();
            QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &move);
        }
        photographScreenUnder(cell, menu);
        // Follows the photograph, which needs the menu on screen.
        menu->dropDown();
        delete menu;
    };
    return {[] { return sized(new QWidget, QSize(kPopUpCell.width(), 140)); }, GalleryState::Normal, caption, act};
}

// Three pages, each a label on a darker panel.
class SectionPages : public KZTabViewDataSource {
public:
    // Must agree with the sizes of kTitles and _pages, which are indexed without a range check.
    int numberOfViewsInTabView(KZTabView*) override { return 3; }
    QString tabViewTitleAtIndex(KZTabView*, int index) override { return kTitles[index]; }
    QWidget* tabViewViewAtIndex(KZTabView* tabView, int index) override
    {
        // Each page is made at the first request and the same pointer is returned afterwards, so
        // repeated calls create no duplicates. The tab view is the page's parent and owns it; this
        // class only remembers it.
        if (!_pages[index]) {
            auto* page = new QLabel(kTitles[index] + QStringLiteral(" settings"), tabView);
            page->setAlignment(Qt::AlignCenter);
            page->setStyleSheet(QStringLiteral("background: #2B2E33; color: #C8CCD2;"));
            _pages[index] = page;
        }
        return _pages[index];
    }
    bool animatableForTabView(KZTabView*) override { return false; }

private:
    static inline const QString kTitles[3] = {QStringLiteral("Speed"), QStringLiteral("Crop and Zoom"),
                                              QStringLiteral("Motion")};
    QWidget* _pages[3] = {};
};

// An accordion of three sections with `open` open; its data source lives as long as it does.
GalleryCell accordionCell(int open, GalleryState state, const QString& caption)
{
    const auto make = [open] {
        auto* tabView = new KZTabView;
        tabView->setFixedSize(220, 200);
        auto* pages = new SectionPages;
        // QObject emits destroyed from its own destructor, after the KZTabView part has been torn
        // down, so the tab view's destructor can still use its data source.
        QObject::connect(tabView, &QObject::destroyed, [pages] { delete pages; });
        tabView->setDataSource(pages);
        tabView->initViews();
        tabView->selectTabViewAtIndex(open, false);
        return tabView;
    };
    const auto act = [state](QWidget* control) {
        // The act is attached to every accordion and so replaces apply()'s handling, even for
        // Focused; the other states need nothing done.
        if (state != GalleryState::Focused)
            return;
        // A widget receives keyboard focus only while its window is active, so activation is
        // requested and awaited before setFocus().
        QWidget* page = control->window();  // active again after the pop-ups
        page->activateWindow();
        if (!QTest::qWaitForWindowActive(page))
            qWarning("the gallery page is not active; its focus ring may be missing");
        page->setAttribute(Qt::WA_KeyboardFocusChange);
        // Focuses the second title button, not the control that apply() would focus. The focus
        // stays live and is not photographed, so only one such cell on a page can show it.
        static_cast<KZTabView*>(control)->titleButtons().at(1)->setFocus(Qt::TabFocusReason);
    };
    return {make, state, caption, act};
}

GalleryCell disclosureCell(bool expanded)
{
    const auto make = [expanded] {
        auto* button = new PIPTriangleButtonCell;
        button->setTitle(QStringLiteral("Shadow"));
        button->setBExpanded(expanded);
        button->setFixedSize(120, 16);
        return button;
    };
    return {make, GalleryState::Normal, expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed")};
}

}  // namespace

GalleryPage* popUpsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Pop-ups and accordion"));
    // The first argument is the side: 0 left, 1 below, 2 right, 3 above. Each anchor sits near the
    // opposite edge of its cell.
    page->addRow(QStringLiteral("TQPopoverWindow"),
                 {popoverCell(0, {230, 65}, QStringLiteral("left of the clip (arrow right)")),
                  popoverCell(1, {125, 10}, QStringLiteral("below (arrow on top)")),
                  popoverCell(2, {20, 65}, QStringLiteral("right (arrow left)")),
                  popoverCell(3, {125, 120}, QStringLiteral("above (arrow at the bottom)"))});
    page->addRow(
        QStringLiteral("EditMenu"),
        {menuCell({}, false, QStringLiteral("separators, \"Delete\" disabled")),
         menuCell(QStringLiteral("Add to Timeline"), false, QStringLiteral("hovered row")),
         menuCell(QStringLiteral("Delete"), true, QStringLiteral("long row widens all; disabled not hovered"))});
    // The focused accordion is the last cell here that acts on the page: the disclosure cells
    // after it are Normal and have no act, so nothing takes its focus away.
    page->addRow(QStringLiteral("KZTabView"),
                 {accordionCell(0, GalleryState::Normal, QStringLiteral("first open")),
                  accordionCell(2, GalleryState::Normal, QStringLiteral("last open")),
                  accordionCell(0, GalleryState::Focused, QStringLiteral("title focused"))});
    page->addRow(QStringLiteral("PIPTriangleButtonCell"), {disclosureCell(false), disclosureCell(true)});
    return page;
}
