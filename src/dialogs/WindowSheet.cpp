// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/WindowSheet.h"

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace {

const char* const kFollowerName = "editorSheetFollower";
constexpr Qt::WindowFlags kSheetFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The height of the window's menu bar where it draws one (a menu bar the desktop shows
// elsewhere takes no room in the window).
int menuBarHeight(const QWidget* window)
{
    const auto* main = qobject_cast<const QMainWindow*>(window);
    const QWidget* bar = main ? main->menuWidget() : nullptr;
    return bar && bar->isVisible() ? bar->geometry().bottom() + 1 : 0;
}

// How far the desktop's frame reaches above the sheet's content: its own frame's once the
// window system has framed it, else the window's, which the desktop frames alike.
int frameTop(const QDialog* sheet, const QWidget* window)
{
    const QWindow* own = sheet->windowHandle();
    if (const int top = own && own->isVisible() ? own->frameMargins().top() : 0; top > 0)
        return top;
    const QWindow* windows = window->windowHandle();
    return windows ? windows->frameMargins().top() : 0;
}

// The sheet, centred, with its frame's top where the window's menu bar ends. The content is
// placed: the window system puts the frame around it.
void placeUnderTop(QDialog* sheet, const QWidget* window)
{
    const QPoint topLeft = window->mapToGlobal(
        QPoint((window->width() - sheet->width()) / 2, menuBarHeight(window) + frameTop(sheet, window)));
    sheet->setGeometry(QRect(topLeft, sheet->size()));
}

// Ties a shown sheet to its window: keeps it under the window's top edge, and lets it go
// when the sheet is hidden or the window destroyed. Its life is the attachment's.
class SheetFollower : public QObject {
public:
    SheetFollower(QDialog* sheet, QWidget* window) : QObject(sheet), _sheet(sheet), _window(window)
    {
        setObjectName(QLatin1String(kFollowerName));
        window->installEventFilter(this);
        sheet->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { _sheet->hide(); });
    }
    ~SheetFollower() override
    {
        if (_window)
            _window->removeEventFilter(this);
        _sheet->removeEventFilter(this);
    }

    QWidget* window() const { return _window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == _sheet && type == QEvent::Hide)
            deleteLater();
        else if (_window && (type == QEvent::Move || type == QEvent::Resize))
            placeUnderTop(_sheet, _window);
        return false;
    }

private:
    QDialog* _sheet;
    QPointer<QWidget> _window;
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
