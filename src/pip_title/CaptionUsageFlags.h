// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the user touched in the title editor since it opened, one flag per kind of control,
// process-wide (one title editor is open at a time). The editor clears them when it opens and
// reports each set one once when it closes, under its key.
namespace CaptionUsageFlags {

enum Flag { Font, Size, BorderColor, TextColor, Style, Alignment, Count };

void clear();
void set(Flag flag);
bool isSet(Flag flag);
// "title_font", "title_size", "title_boarder_color", "title_text_color", "title_style",
// "title_alignment".
QString key(Flag flag);

}  // namespace CaptionUsageFlags
