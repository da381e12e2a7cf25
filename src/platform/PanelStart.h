// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// Where a file or folder panel opens: the folder it shows and the entry selected in it (empty:
// none). One value, so that the folder and the entry are named where they are given.
struct PanelStart {
    QString folder{};
    QString selected{};
};

}  // namespace platform
