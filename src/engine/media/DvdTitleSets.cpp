// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/DvdTitleSets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace engine::DvdTitleSets {
namespace {

constexpr int kMaxTitleSets = 99;
constexpr int kMaxTitleFiles = 9;
constexpr qint64 kSectorSize = 2048;
// Information files are a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxIfoSize = qint64{16} * 1024 * 1024;

// Offsets in the information files (numbers are big-endian).
constexpr qint64 kLastIfoSector = 0x1C;      // both: the information file's last sector
constexpr qint64 kTitleTablePointer = 0xC4;  // manager: sector of the table of titles
constexpr qint64 kChainTablePointer = 0xCC;  // title set: sector of the program chain table
// A table starts with its entry count (2 bytes), 2 spare bytes and its last byte's offset (4).
constexpr qint64 kTableHeaderSize = 8;
constexpr qint64 kTableLastByte = 4;
constexpr qint64 kTitleEntrySize = 12;
constexpr qint64 kChainEntrySize = 8;
constexpr qint64 kChainEntryOffset = 4;  // the chain's offset from the table's start (4)
// A program chain: its counts, then the offsets (2 bytes each, from the chain's start) of its
// command table, program map, cell playback and cell position tables after a fixed part.
constexpr qint64 kChainHeaderSize = 0xEC;
constexpr qint64 kChainPrograms = 2;
constexpr qint64 kChainCells = 3;
constexpr qint64 kChainCommandTable = 0xE4;
constexpr qint64 kChainProgramMap = 0xE6;
constexpr qint64 kChainCellPlayback = 0xE8;
constexpr qint64 kChainCellPosition = 0xEA;
constexpr qint64 kCommandSize = 8;
constexpr int kMaxCommands = 255;
constexpr qint64 kCellPlaybackSize = 24;
constexpr qint64 kCellPositionSize = 4;

const QByteArray kManagerSignature("DVDVIDEO-VMG");
const QByteArray kTitleSetSignature("DVDVIDEO-VTS");

// An information file read whole, with reads that fail instead of passing its end. It vets
// the tables libdvdread is then let to read: libdvdread only warns about counts and offsets
// that do not fit, and follows them out of its buffers.
class IfoFile {
public:
    static std::optional<IfoFile> read(const QString& path, const QByteArray& signature)
    {
        QFile file(path);
        if (file.size() < kSectorSize || file.size() > kMaxIfoSize || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        IfoFile ifo{file.readAll()};
        const std::optional<uint32_t> lastSector = ifo.number(kLastIfoSector, 4);
        if (!ifo._data.startsWith(signature) || !lastSector || (qint64(*lastSector) + 1) * kSectorSize > ifo.size())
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

    // The start and end of the table whose sector the number at `pointer` names, when its
    // header and its entries (`entrySize` each) lie inside both the table and the file.
    std::optional<std::pair<qint64, qint64>> table(qint64 pointer, qint64 entrySize) const
    {
        const std::optional<uint32_t> sector = number(pointer, 4);
        if (!sector || *sector == 0)
            return std::nullopt;
        const qint64 start = qint64(*sector) * kSectorSize;
        const std::optional<uint32_t> entries = number(start, 2);
        const std::optional<uint32_t> lastByte = number(start + kTableLastByte, 4);
        if (!entries || !lastByte || *entries == 0 || start + qint64(*lastByte) + 1 > size())
            return std::nullopt;
        if (kTableHeaderSize + *entries * entrySize > qint64(*lastByte) + 1)
            return std::nullopt;
        return std::pair{start, start + qint64(*lastByte) + 1};
    }

    // Whether the program chain at `chain` lies, with its command table, program map and
    // cell tables, before `end`.
    bool isSoundChain(qint64 chain, qint64 end) const
    {
        if (chain + kChainHeaderSize > end)
            return false;
        const uint32_t programs = *number(chain + kChainPrograms, 1);
        const uint32_t cells = *number(chain + kChainCells, 1);
        const auto inside = [&](qint64 pointer, qint64 length) {
            const uint32_t offset = *number(chain + pointer, 2);
            return offset >= kChainHeaderSize && chain + offset + length <= end;
        };
        if (programs > cells || (programs > 0 && !inside(kChainProgramMap, programs))
            || (cells > 0
                && (!inside(kChainCellPlayback, cells * kCellPlaybackSize)
                    || !inside(kChainCellPosition, cells * kCellPositionSize))))
            return false;
        if (*number(chain + kChainCommandTable, 2) == 0)
            return true;
        if (!inside(kChainCommandTable, kTableHeaderSize))
            return false;
        const qint64 commands = chain + *number(chain + kChainCommandTable, 2);
        const uint32_t count = *number(commands, 2) + *number(commands + 2, 2) + *number(commands + 4, 2);
        const qint64 length = qint64(*number(commands + 6, 2)) + 1;
        return count <= kMaxCommands && kTableHeaderSize + count * kCommandSize <= length && commands + length <= end;
    }

private:
    explicit IfoFile(QByteArray data) : _data(std::move(data)) {}

    QByteArray _data;
};

// The manager's table of titles is sound.
bool isSoundManager(const IfoFile& ifo)
{
    return ifo.table(kTitleTablePointer, kTitleEntrySize).has_value();
}

// The title set's program chain table and each of its chains are sound.
bool isSoundTitleSet(const IfoFile& ifo)
{
    const auto table = ifo.table(kChainTablePointer, kChainEntrySize);
    if (!table)
        return false;
    const auto [start, end] = *table;
    const uint32_t chains = *ifo.number(start, 2);
    for (uint32_t i = 0; i < chains; ++i) {
        const qint64 offset = *ifo.number(start + kTableHeaderSize + i * kChainEntrySize + kChainEntryOffset, 4);
        if (offset < kTableHeaderSize + chains * kChainEntrySize || !ifo.isSoundChain(start + offset, end))
            return false;
    }
    return true;
}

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
    return titleSet == 0 ? QStringLiteral("VIDEO_TS.%1").arg(QLatin1String(extension))
                         : QStringLiteral("VTS_%1_%2.%3")
                               .arg(titleSet, 2, 10, QLatin1Char('0'))
                               .arg(part)
                               .arg(QLatin1String(extension));
}

// Whether libdvdread may read the information of `titleSet` (0: the manager): its
// information file, or its backup in its place, is there, and each of the two that is there
// is sound.
bool isVetted(const QMap<QString, QString>& files, int titleSet)
{
    const QByteArray& signature = titleSet == 0 ? kManagerSignature : kTitleSetSignature;
    const auto sound = titleSet == 0 ? isSoundManager : isSoundTitleSet;
    bool present = false;
    for (const char* extension : {"IFO", "BUP"}) {
        const QString path = files.value(titleSetFileName(titleSet, 0, extension));
        if (path.isEmpty())
            continue;
        const std::optional<IfoFile> ifo = IfoFile::read(path, signature);
        if (!ifo || !sound(*ifo))
            return false;
        present = true;
    }
    return present;
}

// libdvdread's messages (a missing backup file, no decryption library) say nothing the
// answers do not: they are dropped instead of going to the standard error.
void dropMessage(void*, dvd_logger_level_t, const char*, va_list) {}

struct ReaderCloser {
    void operator()(dvd_reader_t* reader) const { DVDClose(reader); }
};
using Reader = std::unique_ptr<dvd_reader_t, ReaderCloser>;

struct IfoCloser {
    void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using Ifo = std::unique_ptr<ifo_handle_t, IfoCloser>;

// libdvdread sets up its readers process-wide on every open: one folder at a time.
std::mutex& readerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The title sets the manager's titles are played from; empty when the manager file is
// unreadable or names a title set it does not count.
std::set<int> titleSetsOfManager(dvd_reader_t* reader)
{
    const Ifo manager(ifoOpenVMGI(reader));
    if (!manager || !manager->vmgi_mat || !ifoRead_TT_SRPT(manager.get()) || !manager->tt_srpt)
        return {};
    const int titleSets = manager->vmgi_mat->vmg_nr_of_title_sets;
    std::set<int> played;
    for (int i = 0; i < manager->tt_srpt->nr_of_srpts; ++i) {
        const int titleSet = manager->tt_srpt->title[i].title_set_nr;
        if (titleSet == 0 || titleSet > titleSets || titleSet > kMaxTitleSets)
            return {};
        played.insert(titleSet);
    }
    return played;
}

// The number of the title set whose first title file `path` is (VTS_nn_1.VOB in a folder named
// VIDEO_TS, any case), else 0.
int titleSetOfFirstVob(const QFileInfo& path)
{
    static const QRegularExpression name(QStringLiteral("^VTS_(\\d\\d)_1\\.VOB$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(path.fileName());
    if (!match.hasMatch() || QFileInfo(path.path()).fileName().toUpper() != QLatin1String("VIDEO_TS"))
        return 0;
    return match.captured(1).toInt();
}

int fromBcd(uint8_t value)
{
    return (value >> 4) * 10 + (value & 0x0F);
}

// A playback time of an information file in seconds: hours, minutes, seconds and frames in
// binary-coded decimal, the two high bits of the frame byte giving the rate (1: 25 frames a
// second; 3: 30, counted for NTSC's 30000/1001); nothing for another rate.
std::optional<double> secondsOf(const dvd_time_t& time)
{
    const int rate = time.frame_u >> 6;
    if (rate != 1 && rate != 3)
        return std::nullopt;
    const int seconds = (fromBcd(time.hour) * 60 + fromBcd(time.minute)) * 60 + fromBcd(time.second);
    const int frames = seconds * (rate == 1 ? 25 : 30) + fromBcd(time.frame_u & 0x3F);
    return rate == 1 ? frames / 25.0 : frames * 1001.0 / 30000.0;
}

// How long the cells of the title set's program chains play, each cell (by its first sector)
// once.
std::optional<double> cellSeconds(dvd_reader_t* reader, int titleSet)
{
    const Ifo ifo(ifoOpenVTSI(reader, titleSet));
    if (!ifo || !ifoRead_PGCIT(ifo.get()) || !ifo->vts_pgcit || !ifo->vts_pgcit->pgci_srp)
        return std::nullopt;
    std::set<uint32_t> counted;
    double seconds = 0;
    for (int i = 0; i < ifo->vts_pgcit->nr_of_pgci_srp; ++i) {
        const pgc_t* chain = ifo->vts_pgcit->pgci_srp[i].pgc;
        for (int cell = 0; chain && chain->cell_playback && cell < chain->nr_of_cells; ++cell) {
            const cell_playback_t& played = chain->cell_playback[cell];
            if (!counted.insert(played.first_sector).second)
                continue;
            const std::optional<double> time = secondsOf(played.playback_time);
            if (!time)
                return std::nullopt;
            seconds += *time;
        }
    }
    return seconds > 0 ? std::optional(seconds) : std::nullopt;
}

bool hasPlayableChain(dvd_reader_t* reader, int titleSet)
{
    const Ifo ifo(ifoOpenVTSI(reader, titleSet));
    if (!ifo || !ifoRead_PGCIT(ifo.get()) || !ifo->vts_pgcit || !ifo->vts_pgcit->pgci_srp)
        return false;
    for (int i = 0; i < ifo->vts_pgcit->nr_of_pgci_srp; ++i) {
        const pgc_t* chain = ifo->vts_pgcit->pgci_srp[i].pgc;
        if (chain && chain->nr_of_cells > 0 && chain->cell_playback)
            return true;
    }
    return false;
}

}  // namespace

QList<TitleSet> validTitleSets(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return {};
    const QMap<QString, QString> files = filesByUpperName(folder);
    const std::lock_guard guard(readerMutex());
    const dvd_logger_cb logger{dropMessage};
    const Reader reader(DVDOpen2(nullptr, &logger, QFile::encodeName(folder).constData()));
    if (!reader)
        return {};
    std::set<int> candidates = isVetted(files, 0) ? titleSetsOfManager(reader.get()) : std::set<int>{};
    if (candidates.empty()) {
        for (int titleSet = 1; titleSet <= kMaxTitleSets; ++titleSet)
            candidates.insert(titleSet);
    }
    QList<TitleSet> sound;
    for (const int titleSet : candidates) {
        const QString firstVob = files.value(titleSetFileName(titleSet, 1, "VOB"));
        if (!firstVob.isEmpty() && QFileInfo(firstVob).size() > 0 && isVetted(files, titleSet)
            && hasPlayableChain(reader.get(), titleSet))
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

std::optional<double> titleSetSeconds(const QString& path)
{
    const QFileInfo first(path);
    const int titleSet = titleSetOfFirstVob(first);
    if (titleSet == 0 || !isVetted(filesByUpperName(first.path()), titleSet))
        return std::nullopt;
    const std::lock_guard guard(readerMutex());
    const dvd_logger_cb logger{dropMessage};
    const Reader reader(DVDOpen2(nullptr, &logger, QFile::encodeName(first.path()).constData()));
    return reader ? cellSeconds(reader.get(), titleSet) : std::nullopt;
}

QStringList titleFiles(const QString& path)
{
    const QFileInfo first(path);
    const int titleSet = titleSetOfFirstVob(first);
    if (titleSet == 0)
        return {path};
    const QMap<QString, QString> files = filesByUpperName(first.path());
    QStringList parts{path};
    for (int part = 2; part <= kMaxTitleFiles; ++part) {
        const QFileInfo next(files.value(titleSetFileName(titleSet, part, "VOB")));
        if (next.filePath().isEmpty() || !next.isFile() || next.size() == 0)
            break;
        parts.append(next.filePath());
    }
    return parts;
}

}  // namespace engine::DvdTitleSets
