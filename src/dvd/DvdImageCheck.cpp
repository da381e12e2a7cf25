// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DvdImageCheck.h"

#include <QFile>
#include <QtEndian>

namespace {

// Tells whether a file is an ISO 9660 image with a VIDEO_TS folder at its root. The primary volume
// descriptor in sector 16 gives the root folder's place and size, and holdsVideoTs() then walks
// that folder's records. A file that cannot be opened, is cut short or has an unexpected
// descriptor gives false.
constexpr qint64 kSectorBytes = 2048;
constexpr qint64 kPrimaryDescriptorOffset = 16 * kSectorBytes;
constexpr int kRootRecordOffset = 156;  // the root folder's record in the descriptor
// Limits how much memory a size field read from the image can claim.
constexpr qint64 kMaxRootFolderBytes = 1 << 20;

quint32 littleEndian32(const char* bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

// Whether the folder records of `folder` name a sub-folder "VIDEO_TS".
bool holdsVideoTs(const QByteArray& folder)
{
    qint64 at = 0;
    while (at < folder.size()) {
        const int length = static_cast<quint8>(folder.at(at));
        if (length == 0) {  // records do not cross sectors: go on in the next one
            // From offset 2000, for example, this goes to 2048.
            at = (at / kSectorBytes + 1) * kSectorBytes;
            continue;
        }
        // A record has 33 fixed bytes and at least one of name, so the reads at 25 and 32 below
        // stay inside it.
        if (length < 34 || at + length > folder.size())
            return false;
        const char* record = folder.constData() + at;
        const bool isFolder = (record[25] & 0x02) != 0;
        const int nameLength = static_cast<quint8>(record[32]);
        if (isFolder && 33 + nameLength <= length && QByteArray(record + 33, nameLength) == "VIDEO_TS")
            return true;
        at += length;
    }
    return false;
}

}  // namespace

bool isDvdVideoImage(const QString& path)
{
    QFile image(path);
    if (!image.open(QIODevice::ReadOnly) || !image.seek(kPrimaryDescriptorOffset))
        return false;
    const QByteArray descriptor = image.read(kSectorBytes);
    if (descriptor.size() != kSectorBytes || descriptor.at(0) != 1 || descriptor.mid(1, 5) != "CD001")
        return false;
    const char* root = descriptor.constData() + kRootRecordOffset;
    // Held in 64 bits so that the multiplication by the sector size below cannot overflow.
    const qint64 extent = littleEndian32(root + 2);
    const qint64 size = littleEndian32(root + 10);
    if (size <= 0 || size > kMaxRootFolderBytes || !image.seek(extent * kSectorBytes))
        return false;
    const QByteArray folder = image.read(size);
    return folder.size() == size && holdsVideoTs(folder);
}
