// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where the main window opens, and what of it is remembered: its last normal frame (also
// while it is maximised) under the user default "MainWindowFrame" ("{{x, y}, {w, h}}", the
// window without the desktop's frame) and whether it was maximised under
// "MainWindowMaximized". The remembered frame is used only when it lies wholly, with the
// desktop's frame, in the available area of one of the screens (the screen less the desktop's
// panels) and is not below the window's minimum; otherwise the window opens centred in the
// available area of the screen it opens on at kPreferredSize, or smaller when that area is.
// The sizes of the areas of every named divider (QSplitter) in the window are remembered too,
// under "MainWindowDividers" (a dictionary from the divider's object name to its sizes).
class MainWindowPlacement {
public:
    static const QString kFrameKey;
    static const QString kMaximizedKey;
    static const QString kDividersKey;
    static constexpr QSize kPreferredSize{1280, 800};

    struct Placement {
        QRect geometry;  // without the desktop's frame
        bool maximized = false;

        bool operator==(const Placement&) const = default;
    };

    // The placement from a remembered `saved` geometry (empty: none) and state, the available
    // areas of the screens, that of the screen the window opens on, the desktop's frame
    // around the window and the window's minimum size.
    static Placement placementFor(const QRect& saved, bool maximized, const QList<QRect>& areas,
                                  const QRect& openingArea, const QMargins& frame, const QSize& minimum);

    // Places `window` (before it is shown) and its dividers from the user defaults; a divider
    // whose remembered sizes are not one for each of its areas keeps its own.
    static void restore(QWidget& window);
    // Remembers `window`'s normal geometry, maximised state and dividers in the user defaults.
    static void save(const QWidget& window);
};
