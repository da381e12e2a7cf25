// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EditMenu.h"

#include "toolkit/ColorWithHexString.h"
#include "toolkit/EditMenuBgView.h"
#include "toolkit/EditMenuDelegate.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/ToolkitDrawing.h"
#include "toolkit/WindowEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// Shows a popup that holds either rows it lays out itself or one view supplied by the caller;
// _takesRows, set at construction, tells which. Rows are normally added first, and popUpAtPoint
// then closes other open menus, places this one within the screen and shows it. The menu finds the
// row under the pointer by geometry, highlights it and sends its action on release. Signals of the
// shared WindowEvents close it when the user turns elsewhere.
const QSize kDefaultSize(150, 440);
constexpr int kVerticalMargin = 4;  // above the first row and below the last
constexpr int kRowWidthExtra = 20;  // a menu is at least each row's width plus this
constexpr qreal kViewKnobWidth = 20;

}  // namespace

EditMenu::EditMenu(const QPixmap& image) : EditMenu(image, nullptr) {}

EditMenu::EditMenu(const QPixmap& image, QWidget* view)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), _view(view), _takesRows(!view), _image(image)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    if (view) {
        _dKnobWidth = kViewKnobWidth;
        resize(view->size());
        // The view becomes a child of the menu for as long as the menu lives; the destructor lets
        // it go again.
        view->setParent(this);
        view->move(0, 0);
        view->show();
    } else {
        resize(image.isNull() ? kDefaultSize : image.deviceIndependentSize().toSize());
        _bgView = new EditMenuBgView(this);
        _bgView->setAttribute(Qt::WA_TransparentForMouseEvents);  // the menu tracks the rows
        _bgView->setGeometry(rect());
    }
    WindowEvents& events = WindowEvents::shared();
    // Passes the window along so that events of the menu's own window, such as becoming key when
    // it opens, do not close it.
    const auto dropDownFor = [this](QWidget* window) { dropDownForEventOf(window); };
    connect(&events, &WindowEvents::windowDidBecomeKey, this, dropDownFor);
    connect(&events, &WindowEvents::windowWillMiniaturize, this, dropDownFor);
    connect(&events, &WindowEvents::windowWillClose, this, dropDownFor);
    connect(&events, &WindowEvents::applicationWillResignActive, this, &EditMenu::dropDown);
    connect(&events, &WindowEvents::menuDidBeginTracking, this, &EditMenu::dropDown);
}

std::unique_ptr<EditMenu> EditMenu::withView(QWidget* view)
{
    if (!view)
        return nullptr;
    return std::unique_ptr<EditMenu>(new EditMenu(QPixmap(), view));
}

EditMenu::~EditMenu()
{
    // A QWidget deletes its children, so the view is detached first and outlives the menu. If it
    // has been given another parent meanwhile, it is left there.
    if (_view && _view->parent() == this)
        _view->setParent(nullptr);
}

bool EditMenu::isEditMenu(const QObject* window)
{
    return qobject_cast<const EditMenu*>(window) != nullptr;
}

QPointF EditMenu::popUpOrigin(const QPointF& point, const QSizeF& size, const QPointF& anchor, const QRectF& screen)
{
    const QPointF wanted = point - anchor;
    // A menu 150 wide wanted at x = 1900 on a screen from 0 to 1920 moves to 1770. The left and
    // top limits are applied last, so a menu larger than the screen keeps its top left corner
    // visible.
    return {std::max(screen.left(), std::min(screen.right() - size.width(), wanted.x())),
            std::max(screen.top(), std::min(screen.bottom() - size.height(), wanted.y()))};
}

EditMenuItem* EditMenu::addItemWithTitle(const QString& title, EditMenuItem::Action action, int id)
{
    // Only a null title is refused; an empty one makes a row.
    if (title.isNull() || !_takesRows)
        return nullptr;
    auto* item = new EditMenuItem(title, std::move(action), this);
    item->setId(id);
    _aItems.append(item);
    // The height is summed afresh over all rows, so the first row replaces the initial height: two
    // rows of 22 give 8 + 44 = 52. The width only grows.
    int height = 2 * kVerticalMargin;
    for (const EditMenuItem* row : std::as_const(_aItems))
        height += row->height();
    resize(std::max(item->width() + kRowWidthExtra, width()), height);
    // Comes after the resize because the rows take their width from the menu's; earlier rows are
    // widened too.
    layOutRows();
    item->show();
    _bgView->setGeometry(_bgView->x(), 0, width(), height);
    return item;
}

void EditMenu::layOutRows()
{
    int offset = kVerticalMargin;
    for (EditMenuItem* row : std::as_const(_aItems)) {
        row->setFrame(QRect(int(_dKnobWidth), offset, width() - int(_dKnobWidth), row->height()));
        offset += row->height();
    }
}

EditMenuItem* EditMenu::addSeparator()
{
    if (!_takesRows)
        return nullptr;
    // The separator goes below the rows so far: after two rows of 22 its top is at 48. The menu is
    // not resized here; the next titled row counts the separator in its sum.
    int above = kVerticalMargin;
    for (const EditMenuItem* row : std::as_const(_aItems))
        above += row->height();
    EditMenuItem* separator = EditMenuItem::makeSeparator(this);
    _aItems.append(separator);
    separator->setFrame(QRect(int(_dKnobWidth), above, width() - int(_dKnobWidth), 1));
    separator->show();
    return separator;
}

EditMenuItem* EditMenu::menuItemAtIndex(int index) const
{
    return index >= 0 && index < _aItems.size() ? _aItems.at(index) : nullptr;
}

EditMenuItem* EditMenu::menuItemWithTitle(const QString& title) const
{
    // With equal titles, the row added first is found.
    const auto found = std::find_if(_aItems.begin(), _aItems.end(),
                                    [&title](const EditMenuItem* row) { return row->title() == title; });
    return found == _aItems.end() ? nullptr : *found;
}

EditMenuItem* EditMenu::menuItemWithId(int id) const
{
    const auto found =
        std::find_if(_aItems.begin(), _aItems.end(), [id](const EditMenuItem* row) { return row->id() == id; });
    return found == _aItems.end() ? nullptr : *found;
}

void EditMenu::popUpAtPoint(const QPointF& point)
{
    // Called before the size is read below, so rows the delegate adds now are counted in the
    // placement.
    if (_delegate)
        _delegate->editMenuWillOpen(this);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {  // the shown menu is the one the user works in
        if (window != this && isEditMenu(window))
            static_cast<EditMenu*>(window)->dropDown();
    }
    // Null when the point lies on no screen, for instance in a gap between two of different
    // heights.
    QScreen* screen = QGuiApplication::screenAt(point.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(popUpOrigin(point, size(), _anchorPoint, screen->geometry()).toPoint());
    maskWindowToPainting(*this);
    // A button still held means the release to come belongs to the click that opened the menu;
    // mouseReleaseEvent uses this.
    _openedByPress = QApplication::mouseButtons() != Qt::NoButton;
    show();
    raise();
}

void EditMenu::dropDown()
{
    if (isVisible())
        hide();
}

void EditMenu::dropDownForEventOf(QObject* object)
{
    if (object != this)
        dropDown();
}

void EditMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_view)
        painter.fillRect(rect(), colorWithHexString(QStringLiteral("#f5f8fa")));
    else if (!_image.isNull())
        painter.fillRect(rect(), QBrush(_image));
}

void EditMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        dropDown();
    else
        QWidget::keyPressEvent(event);
}

void EditMenu::mousePressEvent(QMouseEvent* event)
{
    // A fresh press inside the menu makes the following release an ordinary choice.
    _openedByPress = false;
    // A popup also receives presses made outside it, with positions beyond its bounds; these close
    // it.
    if (!rect().contains(event->position().toPoint()))
        dropDown();
    event->accept();
}

void EditMenu::mouseMoveEvent(QMouseEvent* event)
{
    trackPointer(event->position());
}

void EditMenu::trackPointer(const QPointF& position)
{
    // Every row is told, not just the one hit, so the row the pointer has left loses its highlight
    // without the menu having to remember it.
    for (EditMenuItem* row : std::as_const(_aItems)) {
        if (row->geometry().contains(position.toPoint()))
            row->mouseEntered();
        else
            row->mouseExited();
    }
}

void EditMenu::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const auto chosen = std::find_if(_aItems.begin(), _aItems.end(),
                                     [&at](const EditMenuItem* row) { return row->geometry().contains(at); });
    EditMenuItem* row = chosen == _aItems.end() ? nullptr : *chosen;
    // Press, drag to an enabled row and release picks it in one go. A plain click releases on no
    // such row, so the menu stays open and waits for a second click.
    if (_openedByPress) {  // the press that opened the menu: only a row ends it
        _openedByPress = false;
        if (!row || !row->isEnable())
            return;
    }
    // Closed first, so that the action runs with the popup already hidden; hiding doesn't delete
    // the rows, and the pointer stays valid.
    dropDown();
    if (row)
        row->sendTargetAction();
}

void EditMenu::leaveEvent(QEvent* event)
{
    // The point (-1, -1) lies in no row, as rows start at x = 0 or beyond and below the top
    // margin, so all highlights go.
    trackPointer(QPointF(-1, -1));
    QWidget::leaveEvent(event);
}

void EditMenu::hideEvent(QHideEvent* event)
{
    // Resets the highlight and the opening press on any way of closing, so the next opening starts
    // without leftovers.
    trackPointer(QPointF(-1, -1));
    _openedByPress = false;
    QWidget::hideEvent(event);
}
