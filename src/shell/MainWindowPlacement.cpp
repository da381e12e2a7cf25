// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindowPlacement.h"

#include "platform/UserDefaults.h"
#include "shell/MediaBrowserHost.h"
#include "toolkit/ScreenFitFilter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>

// Decides where the main window opens and stores where it was, using three user defaults. restore
// reads them, has placementFor choose between the remembered frame and a centred one, applies the
// result and then sets the dividers; save writes the same three values back. placementFor works on
// its arguments alone, without touching a window or a screen. Dividers are matched by object name,
// so the names and the number of areas must agree between a save and the next restore.
const QString MainWindowPlacement::kFrameKey = QStringLiteral("MainWindowFrame");
const QString MainWindowPlacement::kMaximizedKey = QStringLiteral("MainWindowMaximized");
const QString MainWindowPlacement::kDividersKey = QStringLiteral("MainWindowDividers");

namespace {

QList<QSplitter*> namedDividers(const QWidget& window)
{
    QList<QSplitter*> dividers = window.findChildren<QSplitter*>();
    // Sizes are stored under the object name, so a divider without one has no key to be found by.
    dividers.removeIf([](const QSplitter* divider) { return divider->objectName().isEmpty(); });
    return dividers;
}

void restoreDividers(const QWidget& window, const QVariantMap& saved)
{
    for (QSplitter* divider : namedDividers(window)) {
        const QVariantList sizes = saved.value(divider->objectName()).toList();
        // A divider that was never saved yields an empty list here and, like one whose number of
        // areas has changed, keeps its present sizes.
        if (sizes.size() != divider->count())
            continue;
        QList<int> areas;
        for (const QVariant& size : sizes)
            areas << std::max(0, size.toInt());
        divider->setSizes(areas);
    }
}

QVariantMap dividersOf(const QWidget& window)
{
    QVariantMap dividers;
    for (const QSplitter* divider : namedDividers(window)) {
        QVariantList sizes;
        for (int size : divider->sizes())
            sizes << size;
        dividers.insert(divider->objectName(), sizes);
    }
    return dividers;
}

}  // namespace

MainWindowPlacement::Placement MainWindowPlacement::placementFor(const QRect& saved, bool maximized,
                                                                 const QList<QRect>& areas, const QRect& openingArea,
                                                                 const QMargins& frame, const QSize& minimum)
{
    // An empty rectangle, which stands for nothing remembered, fails here and leads to the centred
    // placement.
    const bool usable = !saved.isEmpty() && saved.width() >= minimum.width() && saved.height() >= minimum.height();
    const QRect savedFrame = saved.marginsAdded(frame);
    if (usable && std::any_of(areas.begin(), areas.end(), [&](const QRect& area) { return area.contains(savedFrame); }))
        return {saved, maximized};

    // The minimum is applied last and so wins over the screen. With an opening area of 1366 x 728
    // and a frame of 30 on top, the room is 1366 x 698 and the preferred 1280 x 800 becomes 1280 x
    // 698.
    const QSize size = kPreferredSize.boundedTo(openingArea.size().shrunkBy(frame)).expandedTo(minimum);
    // Centred and fitted with the desktop's frame included, which is taken off again on return.
    QRect placed(QPoint(), size.grownBy(frame));
    placed.moveCenter(openingArea.center());
    placed = ScreenFitFilter::fitted(placed, openingArea, placed.size());
    return {placed.marginsRemoved(frame), maximized};
}

void MainWindowPlacement::restore(QWidget& window)
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const QRect saved = MediaBrowserHost::rectFromString(defaults.objectForKey(kFrameKey).toString());
    const bool maximized = defaults.objectForKey(kMaximizedKey).toBool();
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = ScreenFitFilter::frameMarginsOf(window);
    const Placement placement = placementFor(saved, maximized, areas, screen->availableGeometry(), frame,
                                             window.minimumSize().expandedTo(window.minimumSizeHint()));
    // The normal geometry is set before the maximised state, so that leaving that state has a size
    // to return to.
    window.setGeometry(placement.geometry);
    if (placement.maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    // Comes after the geometry, since a splitter fits the sizes it is given to its current room.
    restoreDividers(window, defaults.objectForKey(kDividersKey).toMap());
}

void MainWindowPlacement::save(const QWidget& window)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // normalGeometry is the frame the window has when not maximised, so a maximised window does
    // not overwrite it with the screen's size.
    defaults.setObject(MediaBrowserHost::stringFromRect(window.normalGeometry()), kFrameKey);
    defaults.setObject(window.isMaximized(), kMaximizedKey);
    defaults.setObject(dividersOf(window), kDividersKey);
}
