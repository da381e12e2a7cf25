// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QFileDialog;

// How Qt's own file dialog opens in the program: at kOpeningSize (Qt's own is too narrow for
// its columns), and with the detail view's size, type and date columns widened to their texts
// each time a folder's entries have come in, so that "688.2 KiB" or "QuickTime video" read
// whole. The name column keeps the width the user gives it. A platform dialog has none of Qt's
// widgets and is left as it is.
class FilePanelLayout {
public:
    FilePanelLayout() = delete;

    static constexpr QSize kOpeningSize{860, 520};

    static void apply(QFileDialog& panel);
};
