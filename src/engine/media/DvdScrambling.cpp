// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/DvdScrambling.h"

#include <QFile>

namespace engine::DvdScrambling {
namespace {

constexpr qint64 kSectorSize = 2048;
constexpr int kSectorsRead = 2048;  // 4 MB

// Whether the PES packet at `offset` of a sector is one that DVD scrambling covers (video,
// MPEG audio, private stream 1) and says it is scrambled.
bool isScrambledPacket(const QByteArray& sector, int offset)
{
    if (offset + 7 > sector.size())
        return false;
    const auto at = [&](int i) { return static_cast<uint8_t>(sector.at(offset + i)); };
    if (at(0) != 0 || at(1) != 0 || at(2) != 1)
        return false;
    const uint8_t stream = at(3);
    const bool covered = (stream >= 0xE0 && stream <= 0xEF) || (stream >= 0xC0 && stream <= 0xDF) || stream == 0xBD;
    const uint8_t flags = at(6);
    return covered && (flags & 0xC0) == 0x80 && (flags & 0x30) != 0;
}

}  // namespace

bool isScrambled(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (int i = 0; i < kSectorsRead; ++i) {
        const QByteArray sector = file.read(kSectorSize);
        if (sector.size() < 14)
            return false;
        // An MPEG-2 pack header (00 00 01 BA) of 14 bytes plus its stuffing.
        if (sector.startsWith(QByteArray("\x00\x00\x01\xBA", 4)) && (static_cast<uint8_t>(sector.at(4)) & 0xC0) == 0x40
            && isScrambledPacket(sector, 14 + (static_cast<uint8_t>(sector.at(13)) & 0x07)))
            return true;
    }
    return false;
}

}  // namespace engine::DvdScrambling
