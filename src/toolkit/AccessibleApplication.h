// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>
#include <QObjectList>

// The program as assistive tools read it (the root the desktop's accessibility bus exports):
// its windows on screen. Qt lists every top-level window it has made a native window for,
// hidden ones too, and a window keeps its native window once shown (the Share window, kept for
// its next use; a sheet, a list or a browser window hidden again); screen readers would offer
// them all as windows of the program.
class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* child(int index) const override;

    // Makes the application read so (main thread). Qt keeps the interface it made first: one
    // made before this is let go, so that the next ask makes this one. Installing twice is
    // harmless.
    static void install();

private:
    // What Qt lists (top-level windows other than pop-ups and the desktop), shown ones only.
    static QObjectList shownWindows();
};
