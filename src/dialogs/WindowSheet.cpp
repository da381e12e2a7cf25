// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/WindowSheet.h"

#include "toolkit/ScreenFitFilter.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

const char* const kFollowerName = "editorSheetFollower";
constexpr Qt::WindowFlags kSheetFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// How many of the geometries the program gave a sheet are kept to tell the window system's late
// reports of them from a user's move.
constexpr std::size_t kKeptRequests = 32;

// The sheet, centred on the window, with its frame's top where the window's menu bar ends,
// kept in the available area of the window's screen (shortened, no less than its minimum, when
// it is taller than the room below the menu bar). The content is placed: the window system puts
// the frame around it.
void placeUnderTop(QDialog* sheet, const QWidget* window)
{
    const QMargins margins = ScreenFitFilter::frameMarginsOf(*sheet);
    QRect frame(QPoint(), sheet->size().grownBy(margins));
    frame.moveTopLeft(QPoint(window->mapToGlobal(QPoint((window->width() - frame.width()) / 2, 0)).x(),
                             ScreenFitFilter::belowMenuBar(*window)));
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize minimum = sheet->minimumSize().grownBy(margins);
        QRect room = area;
        room.setTop(std::max(area.top(), frame.top()));
        frame = ScreenFitFilter::fitted(ScreenFitFilter::fitted(frame, room, minimum), area, minimum);
    }
    sheet->setGeometry(frame.marginsRemoved(margins));
}

// Whether the desktop sizes `sheet` now: maximised, full screen or minimised.
bool isSized(const QDialog& sheet)
{
    return sheet.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// Ties a shown sheet to its window: hangs it under the window's menu bar (again once the desktop
// has framed it, whose frame may not have been known before) and keeps it there while the
// window moves or is resized and while the program changes the sheet's size, until
// the sheet is moved or resized by anyone else (the user dragging it, the desktop maximising
// it): from then on it stays where they put it. Lets it go when the sheet is hidden or the
// window destroyed. Its life is the attachment's.
//
// The window system reports geometry late, and Qt reports a geometry it is told of that differs
// from the sheet's present one as a spontaneous move or resize: the report of a place the
// program gave the sheet before its latest is no user's move. So the geometries the program
// gave it (its own, non-spontaneous moves and resizes) are kept, and a spontaneous report of
// one of them is taken as the program's.
class SheetFollower : public QObject {
public:
    SheetFollower(QDialog* sheet, QWidget* window) : QObject(sheet), _sheet(sheet), _window(window)
    {
        setObjectName(QLatin1String(kFollowerName));
        window->installEventFilter(this);
        sheet->installEventFilter(this);
        _sheetWindow = sheet->windowHandle();
        if (_sheetWindow)
            _sheetWindow->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { _sheet->hide(); });
        keep(_sheet->geometry().topLeft(), _positions);
        keep(_sheet->size(), _sizes);
    }
    ~SheetFollower() override
    {
        if (_window)
            _window->removeEventFilter(this);
        _sheet->removeEventFilter(this);
        if (_sheetWindow)
            _sheetWindow->removeEventFilter(this);
    }

    QWidget* window() const { return _window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == _sheet && type == QEvent::Hide)
            deleteLater();
        else if (watched == _sheet && (type == QEvent::Move || type == QEvent::Resize))
            sheetChanged(type == QEvent::Move, event->spontaneous());
        else if (watched == _sheet && type == QEvent::WindowStateChange && isSized(*_sheet))
            _follows = false;  // maximised (its geometry reports may come later), minimised
        else if (_window && _follows && asksToPlaceAgain(watched, type))
            place();
        return false;
    }

private:
    // The window moved or was resized, or the sheet was exposed (once the desktop has framed it,
    // its frame's top goes under the menu bar).
    bool asksToPlaceAgain(const QObject* watched, QEvent::Type type) const
    {
        if (watched == _window)
            return type == QEvent::Move || type == QEvent::Resize;
        return watched == _sheetWindow && type == QEvent::Expose;
    }
    template <typename Value>
    static void keep(const Value& value, std::vector<Value>& kept)
    {
        kept.push_back(value);
        if (kept.size() > kKeptRequests)
            kept.erase(kept.begin());
    }
    // Whether `value` is one of `kept`; that one and those kept before it are forgotten (the
    // window system reports in order).
    template <typename Value>
    static bool forgetUpTo(const Value& value, std::vector<Value>& kept)
    {
        const auto found = std::find(kept.begin(), kept.end(), value);
        if (found == kept.end())
            return false;
        kept.erase(kept.begin(), found + 1);
        return true;
    }

    void sheetChanged(bool moved, bool reported)
    {
        if (!reported) {
            if (moved) {
                keep(_sheet->geometry().topLeft(), _positions);
            } else {
                keep(_sheet->size(), _sizes);
                if (_follows && _window)
                    place();  // the program changed its size: centred again
            }
            return;
        }
        if (!(moved ? forgetUpTo(_sheet->geometry().topLeft(), _positions) : forgetUpTo(_sheet->size(), _sizes)))
            _follows = false;
    }
    void place()
    {
        if (_placing || isSized(*_sheet))
            return;
        _placing = true;
        placeUnderTop(_sheet, _window);
        _placing = false;
    }

    QDialog* _sheet;
    QPointer<QWidget> _window;
    QPointer<QWindow> _sheetWindow;
    bool _follows = true;
    bool _placing = false;
    // The program's latest positions (the content's top left) and sizes of the sheet, oldest
    // first.
    std::vector<QPoint> _positions;
    std::vector<QSize> _sizes;
};

SheetFollower* followerOf(const QDialog* sheet)
{
    return static_cast<SheetFollower*>(
        sheet->findChild<QObject*>(QLatin1String(kFollowerName), Qt::FindDirectChildrenOnly));
}

// The sheets begun so far, oldest first (main thread only).
std::vector<QPointer<QDialog>>& begunSheets()
{
    static std::vector<QPointer<QDialog>> sheets;
    return sheets;
}

}  // namespace

void WindowSheet::beginSheet(QDialog* sheet, QWidget* parent)
{
    QWidget* window = parent->window();
    delete followerOf(sheet);
    // The sheet stays owned by whoever made it: it is tied to the window as a transient
    // window, which is what makes it modal to that window alone.
    if (sheet->windowFlags() != kSheetFlags)
        sheet->setWindowFlags(kSheetFlags);
    sheet->setWindowModality(Qt::WindowModal);
    window->winId();
    sheet->winId();
    sheet->windowHandle()->setTransientParent(window->windowHandle());
    placeUnderTop(sheet, window);
    new SheetFollower(sheet, window);

    std::vector<QPointer<QDialog>>& sheets = begunSheets();
    std::erase_if(sheets, [sheet](const QPointer<QDialog>& begun) { return !begun || begun == sheet; });
    sheets.emplace_back(sheet);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

void WindowSheet::endSheet(QDialog* sheet, int returnCode)
{
    sheet->done(returnCode);
}

QDialog* WindowSheet::attachedSheet(const QWidget* parent)
{
    const QWidget* window = parent->window();
    const std::vector<QPointer<QDialog>>& sheets = begunSheets();
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        QDialog* sheet = *it;
        if (sheet && isSheet(sheet) && followerOf(sheet)->window() == window)
            return sheet;
    }
    return nullptr;
}

void WindowSheet::bringToFront(QWidget* parent)
{
    QWidget* window = parent->window();
    window->raise();
    window->activateWindow();
    if (QDialog* sheet = attachedSheet(window)) {
        sheet->raise();
        sheet->activateWindow();
    }
}

bool WindowSheet::isSheet(const QDialog* dialog)
{
    const SheetFollower* follower = followerOf(dialog);
    return dialog->isVisible() && follower && follower->window();
}

void WindowSheet::releaseSheet(QDialog* dialog)
{
    delete followerOf(dialog);
    if (dialog->windowFlags() == kSheetFlags)
        dialog->setWindowFlags(Qt::Dialog);
    if (QWindow* handle = dialog->windowHandle())
        handle->setTransientParent(nullptr);
}
