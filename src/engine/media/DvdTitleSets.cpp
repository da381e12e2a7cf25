#include "engine/media/DvdTitleSets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <optional>
#include <set>

namespace engine::DvdTitleSets {
namespace {

constexpr qint64 kSectorSize = 2048;
// Information files are a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxIfoSize = 16 * 1024 * 1024;
constexpr int kMaxTitleSets = 99;

// Offsets in the information files (numbers are big-endian).
constexpr qint64 kLastIfoSector = 0x1C;     // both: the information file's last sector
constexpr qint64 kTitleSetCount = 0x3E;     // manager: how many title sets the disc has
constexpr qint64 kTitleTablePointer = 0xC4; // manager: sector of the table of titles
constexpr qint64 kChainTablePointer = 0xCC; // title set: sector of the program chain table
// A table starts with its entry count (2 bytes), 2 spare bytes and its last byte's offset (4).
constexpr qint64 kTableHeaderSize = 8;
constexpr qint64 kTableLastByte = 4;
constexpr qint64 kTitleEntrySize = 12;
constexpr qint64 kTitleEntryTitleSet = 6;  // the title set that plays the title (1 byte)
constexpr qint64 kChainEntrySize = 8;
constexpr qint64 kChainEntryOffset = 4;    // the chain's offset from the table's start (4)
constexpr qint64 kChainHeaderSize = 0xEC;  // a program chain's fixed part
constexpr qint64 kChainCellCount = 3;      // how many cells the chain plays (1 byte)

const QByteArray kManagerSignature("DVDVIDEO-VMG");
const QByteArray kTitleSetSignature("DVDVIDEO-VTS");

// An information file read whole, with reads that fail instead of passing its end.
class IfoFile {
public:
    static std::optional<IfoFile> read(const QString& path, const QByteArray& signature)
    {
        QFile file(path);
        if (path.isEmpty() || file.size() < kSectorSize || file.size() > kMaxIfoSize || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        IfoFile ifo{file.readAll()};
        if (!ifo._data.startsWith(signature))
            return std::nullopt;
        return ifo;
    }

    qint64 size() const { return _data.size(); }

    // The big-endian number of `bytes` bytes at `offset`, or nothing when it is not all inside.
    std::optional<uint32_t> number(qint64 offset, int bytes) const
    {
        if (offset < 0 || offset + bytes > size())
            return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | static_cast<uint8_t>(_data.at(offset + i));
        return value;
    }

    // The start of the table whose sector the number at `pointer` names, when its header is
    // inside the file and its entries (`entrySize` each) fit inside both the table and the file.
    std::optional<qint64> table(qint64 pointer, qint64 entrySize) const
    {
        const std::optional<uint32_t> sector = number(pointer, 4);
        if (!sector || *sector == 0)
            return std::nullopt;
        const qint64 start = qint64(*sector) * kSectorSize;
        const std::optional<uint32_t> entries = number(start, 2);
        const std::optional<uint32_t> lastByte = number(start + kTableLastByte, 4);
        if (!entries || !lastByte || *entries == 0)
            return std::nullopt;
        const qint64 needed = kTableHeaderSize + *entries * entrySize;
        if (needed > qint64(*lastByte) + 1 || start + needed > size())
            return std::nullopt;
        return start;
    }

private:
    explicit IfoFile(QByteArray data) : _data(std::move(data)) {}

    QByteArray _data;
};

// The folder's files by upper-case name.
QMap<QString, QString> filesByUpperName(const QString& folder)
{
    QMap<QString, QString> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        files.insert(name.toUpper(), dir.filePath(name));
    return files;
}

QString titleSetFileName(int titleSet, int part, const char* extension)
{
    return QStringLiteral("VTS_%1_%2.%3").arg(titleSet, 2, 10, QLatin1Char('0')).arg(part).arg(QLatin1String(extension));
}

// The title sets the manager's titles are played from; empty when the manager file is
// missing or unsound.
std::set<int> titleSetsOfManager(const QString& path)
{
    const std::optional<IfoFile> manager = IfoFile::read(path, kManagerSignature);
    if (!manager)
        return {};
    const std::optional<uint32_t> titleSets = manager->number(kTitleSetCount, 2);
    const std::optional<qint64> table = manager->table(kTitleTablePointer, kTitleEntrySize);
    if (!titleSets || *titleSets == 0 || *titleSets > kMaxTitleSets || !table)
        return {};
    const uint32_t titles = *manager->number(*table, 2);
    std::set<int> played;
    for (uint32_t i = 0; i < titles; ++i) {
        const uint32_t titleSet = *manager->number(*table + kTableHeaderSize + i * kTitleEntrySize + kTitleEntryTitleSet, 1);
        if (titleSet == 0 || titleSet > *titleSets)
            return {};
        played.insert(static_cast<int>(titleSet));
    }
    return played;
}

bool isSoundTitleSet(const QString& path)
{
    const std::optional<IfoFile> ifo = IfoFile::read(path, kTitleSetSignature);
    if (!ifo)
        return false;
    const std::optional<uint32_t> lastSector = ifo->number(kLastIfoSector, 4);
    const std::optional<qint64> table = ifo->table(kChainTablePointer, kChainEntrySize);
    if (!lastSector || (qint64(*lastSector) + 1) * kSectorSize > ifo->size() || !table)
        return false;
    const uint32_t chains = *ifo->number(*table, 2);
    const qint64 tableEnd = *table + *ifo->number(*table + kTableLastByte, 4) + 1;
    for (uint32_t i = 0; i < chains; ++i) {
        const qint64 offset = *ifo->number(*table + kTableHeaderSize + i * kChainEntrySize + kChainEntryOffset, 4);
        const qint64 chain = *table + offset;
        if (offset < kTableHeaderSize + chains * kChainEntrySize || chain + kChainHeaderSize > std::min(tableEnd, ifo->size()))
            return false;
        if (*ifo->number(chain + kChainCellCount, 1) > 0)
            return true;
    }
    return false;
}

}  // namespace

QList<TitleSet> validTitleSets(const QString& folder)
{
    const QMap<QString, QString> files = filesByUpperName(folder);
    std::set<int> candidates = titleSetsOfManager(files.value(QStringLiteral("VIDEO_TS.IFO")));
    if (candidates.empty()) {
        for (int titleSet = 1; titleSet <= kMaxTitleSets; ++titleSet)
            candidates.insert(titleSet);
    }
    QList<TitleSet> sound;
    for (const int titleSet : candidates) {
        const QString firstVob = files.value(titleSetFileName(titleSet, 1, "VOB"));
        if (!firstVob.isEmpty() && QFileInfo(firstVob).size() > 0
            && isSoundTitleSet(files.value(titleSetFileName(titleSet, 0, "IFO"))))
            sound.append({titleSet, firstVob});
    }
    return sound;
}

int titleSetOfIfoName(const QString& fileName)
{
    static const QRegularExpression name(QStringLiteral("^VTS_(\\d\\d)_0\\.IFO$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace engine::DvdTitleSets
