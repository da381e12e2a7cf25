// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cstdint>

namespace engine {

// Colours of the engine's records are packed R + G * 256 + B * 65536 (red in the low byte).
inline QColor colorWithInt(uint32_t packed)
{
    return QColor(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                  static_cast<int>((packed >> 16) & 0xFF));
}

inline uint32_t getColorInt(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8
           | static_cast<uint32_t>(rgb.blue()) << 16;
}

}  // namespace engine
