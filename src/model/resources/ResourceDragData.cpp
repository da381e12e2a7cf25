// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/resources/ResourceDragData.h"

#include "model/core/GlobalKeys.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QRandomGenerator>

#include <map>
#include <mutex>

namespace {

constexpr quint32 kMagic = 0x44524731;  // "DRG1"
constexpr int kTokenBytes = 16;
// Magic, process id, token and count, before the identifiers.
constexpr qsizetype kHeaderBytes = 4 + 8 + kTokenBytes + 4;
constexpr qsizetype kIdentifierBytes = 8;
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

// Random bytes drawn once per run, which drag data of another run cannot know.
const QByteArray& runToken()
{
    // The static is initialised at the first call, even when several threads arrive together, so
    // writing and reading drag data compare the same bytes.
    static const QByteArray token = [] {
        QByteArray bytes(kTokenBytes, Qt::Uninitialized);
        // The range is filled in 32-bit words, 16 / 4 = 4 of them here, so kTokenBytes has to stay
        // a multiple of 4.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kTokenBytes / 4);
        return bytes;
    }();
    return token;
}

// Identifiers of the resources put on drag data. A resource keeps its identifier while it
// lives; entries of resources that are gone are dropped when the next one is handed out.
class Registry {
public:
    // Writer and reader must use this one instance: an identifier means something only in the map
    // that issued it.
    static Registry& shared()
    {
        static Registry registry;
        return registry;
    }

    // A linear search that cleans up as it goes: expired entries met on the way are erased, and
    // the search stops at a match, so those behind it wait for a later call. Without a match the
    // resource gets a new entry.
    quint64 identifierOf(const std::shared_ptr<CommonResource>& resource)
    {
        std::lock_guard guard(_mutex);
        for (auto entry = _resources.begin(); entry != _resources.end();) {
            // The strong reference keeps the object alive through the comparison below; it is
            // released at the end of each pass.
            const std::shared_ptr<CommonResource> held = entry->second.lock();
            if (!held) {
                // Erasing invalidates the iterator, so the loop goes on from the one erase returns
                // and has no increment in its header.
                entry = _resources.erase(entry);
                continue;
            }
            if (held == resource)
                return entry->first;
            ++entry;
        }
        _resources.emplace(_next, resource);
        // The counter is not wound back when entries are erased, so old drag data cannot come to
        // name a newer resource by a reused number.
        return _next++;
    }

    // Null both for an unknown identifier and for a resource that has died since; otherwise the
    // result shares ownership, so the caller can use it after the lock is released.
    std::shared_ptr<CommonResource> resourceOf(quint64 identifier) const
    {
        std::lock_guard guard(_mutex);
        const auto entry = _resources.find(identifier);
        return entry == _resources.end() ? nullptr : entry->second.lock();
    }

private:
    // Mutable because resourceOf is const and still has to lock; it guards the map and the counter
    // together.
    mutable std::mutex _mutex;
    quint64 _next = 1;
    std::map<quint64, std::weak_ptr<CommonResource>> _resources;
};

QByteArray archivedData(const CommonResourceList& resources)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // Collected before anything is written, because the count goes ahead of the identifiers and
    // must leave out null entries.
    QList<quint64> identifiers;
    for (const std::shared_ptr<CommonResource>& resource : resources) {
        if (resource)
            identifiers.append(Registry::shared().identifierOf(resource));
    }
    out << kMagic << qint64(QCoreApplication::applicationPid());
    // Raw bytes without a length prefix. Streaming the QByteArray itself would add four bytes and
    // break the size that kHeaderBytes describes.
    out.writeRawData(runToken().constData(), kTokenBytes);
    out << quint32(identifiers.size());
    for (const quint64 identifier : identifiers)
        out << identifier;
    return data;
}

// Reads the fields in the order and stream version archivedData writes them. A list of no
// resources gives a valid 32-byte header with count 0 and reads back empty, which a caller cannot
// tell from a refusal.
CommonResourceList unarchivedResources(const QByteArray& data)
{
    QDataStream in(data);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    qint64 process = 0;
    QByteArray token(kTokenBytes, Qt::Uninitialized);
    quint32 count = 0;
    in >> magic >> process;
    const bool tokenRead = in.readRawData(token.data(), kTokenBytes) == kTokenBytes;
    in >> count;
    // The exact size is checked before the loop, so the count is backed by real bytes and the
    // reads below cannot run past the end: a count of 2 needs 32 + 2 * 8 = 48 bytes. The count is
    // widened to qsizetype before it is multiplied.
    if (!tokenRead || in.status() != QDataStream::Ok || magic != kMagic
        || process != qint64(QCoreApplication::applicationPid()) || token != runToken()
        || data.size() != kHeaderBytes + qsizetype(count) * kIdentifierBytes)
        return {};
    CommonResourceList resources;
    for (quint32 i = 0; i < count; ++i) {
        quint64 identifier = 0;
        in >> identifier;
        std::shared_ptr<CommonResource> resource = Registry::shared().resourceOf(identifier);
        if (!resource)
            return {};
        resources.append(std::move(resource));
    }
    return resources;
}

}  // namespace

QMimeData* ResourceDragData::mimeDataWithResources(const CommonResourceList& resources)
{
    auto* mimeData = new QMimeData;
    mimeData->setData(NSResourceItemPboardType, archivedData(resources));
    return mimeData;
}

CommonResourceList ResourceDragData::resourcesFromMimeData(const QMimeData* mimeData)
{
    if (!mimeData || !mimeData->hasFormat(NSResourceItemPboardType))
        return {};
    return unarchivedResources(mimeData->data(NSResourceItemPboardType));
}
