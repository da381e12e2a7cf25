// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/CaptionUsageFlags.h"

#include <array>

namespace CaptionUsageFlags {

namespace {

// Keeps one process-wide array of booleans indexed by Flag, all false on first use; clear, set and
// isSet reach it through flags(). Count is the array's length, so it must not be passed as a flag.
std::array<bool, Count>& flags()
{
    static std::array<bool, Count> all{};
    return all;
}

}  // namespace

void clear()
{
    flags().fill(false);
}

void set(Flag flag)
{
    flags()[flag] = true;
}

bool isSet(Flag flag)
{
    return flags()[flag];
}

QString key(Flag flag)
{
    // Indexed by the flag itself, so the order has to follow the enum.
    static const std::array<QString, Count> keys{
        QStringLiteral("title_font"),       QStringLiteral("title_size"),  QStringLiteral("title_boarder_color"),
        QStringLiteral("title_text_color"), QStringLiteral("title_style"), QStringLiteral("title_alignment")};
    return keys[flag];
}

}  // namespace CaptionUsageFlags
