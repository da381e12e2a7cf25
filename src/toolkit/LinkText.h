// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A link and the title shown for it. One value, so that the two texts are named where they
// are given and cannot change places.
struct LinkText {
    QString link;
    QString title;
};
