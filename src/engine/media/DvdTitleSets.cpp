// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/DvdTitleSets.h"

#include "platform/LockedFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <dvdread/dvd_reader.h>
#include <dirent.h>
#include <dvdread/ifo_read.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
constexpr qint64 kLastIfoSector = 0x1C;  // both: the information file's last sector
// A table starts with its entry count (2 bytes), 2 spare bytes and its last byte's offset (4).
constexpr qint64 kTableHeaderSize = 8;
constexpr qint64 kTableLastByte = 4;

// A table of an information file: where the file names the table's sector, and the size of
// its entries.
struct TableLayout {
    qint64 pointer = 0;
    qint64 entrySize = 0;
};

constexpr TableLayout kTitleTable{.pointer = 0xC4, .entrySize = 12};  // the manager's titles
constexpr TableLayout kChainTable{.pointer = 0xCC, .entrySize = 8};   // a title set's program chains
// Where in a chain table entry the chain's offset from the table's start is.
constexpr qint64 kChainEntryOffset = 4;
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

// The two kinds of information file: the manager's (VIDEO_TS.IFO) and a title set's.
enum class IfoKind { Manager, TitleSet };

// An information file read whole, with reads that fail instead of passing its end. It vets
// the tables libdvdread is then let to read: libdvdread only warns about counts and offsets
// that do not fit, and follows them out of its buffers. libdvdread reads a file in whole
// sectors and sees no part of a last sector that is cut short (a table there is one it cannot
// read, and one of its readers then frees its table twice): the file is what its whole
// sectors hold.
class IfoFile {
public:
    static std::optional<IfoFile> read(const QByteArray& bytes, IfoKind kind)
    {
        const QByteArray& signature = kind == IfoKind::Manager ? kManagerSignature : kTitleSetSignature;
        IfoFile ifo{bytes.left(bytes.size() - bytes.size() % kSectorSize)};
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

    // The start and end of the table laid out as `layout` says, when its header and its
    // entries lie inside both the table and the file.
    std::optional<std::pair<qint64, qint64>> table(const TableLayout& layout) const
    {
        const std::optional<uint32_t> sector = number(layout.pointer, 4);
        if (!sector || *sector == 0)
            return std::nullopt;
        const qint64 start = qint64(*sector) * kSectorSize;
        const std::optional<uint32_t> entries = number(start, 2);
        const std::optional<uint32_t> lastByte = number(start + kTableLastByte, 4);
        if (!entries || !lastByte || *entries == 0 || start + qint64(*lastByte) + 1 > size())
            return std::nullopt;
        if (kTableHeaderSize + *entries * layout.entrySize > qint64(*lastByte) + 1)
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
    return ifo.table(kTitleTable).has_value();
}

// The title set's program chain table and each of its chains are sound.
bool isSoundTitleSet(const IfoFile& ifo)
{
    const auto table = ifo.table(kChainTable);
    if (!table)
        return false;
    const auto [start, end] = *table;
    const uint32_t chains = *ifo.number(start, 2);
    for (uint32_t i = 0; i < chains; ++i) {
        const qint64 offset = *ifo.number(start + kTableHeaderSize + i * kChainTable.entrySize + kChainEntryOffset, 4);
        if (offset < kTableHeaderSize + chains * kChainTable.entrySize || !ifo.isSoundChain(start + offset, end))
            return false;
    }
    return true;
}

// The folder's entries (files, folders, links) by upper-case name.
using Entries = QMap<QString, QStringList>;

Entries entriesByUpperName(const QString& folder)
{
    Entries entries;
    DIR* const listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return entries;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            entries[name.toUpper()].append(folder + QLatin1Char('/') + name);
    }
    ::closedir(listing);
    return entries;
}

// The path of the entry `name` (upper case) when it is a plain file of the folder itself: not
// a link (which may lead out of the folder), and the only entry of that name in any case.
// Empty otherwise, with `problem` saying why when there is such an entry.
QString plainFile(const Entries& entries, const QString& name, QString* problem = nullptr)
{
    const QStringList paths = entries.value(name);
    const QFileInfo file(paths.value(0));
    if (paths.size() == 1 && !file.isSymLink() && file.isFile())
        return paths.front();
    if (problem && !paths.isEmpty())
        *problem = paths.size() > 1 ? QStringLiteral("%1 is there twice, in other letter case").arg(name)
                                    : QStringLiteral("%1 is not a plain file of the folder").arg(name);
    return {};
}

// The bytes of the plain file at `path`, opened without following a link; nothing when it is
// no plain file (any more), cannot be read or is larger than an information file can be.
std::optional<QByteArray> readPlainFile(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxIfoSize) {
        // As many bytes as the file holds, up to its end (it may be shorter by now).
        bytes.emplace(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (bytes && done < bytes->size()) {
            const ssize_t read = ::read(descriptor, bytes->data() + done, static_cast<size_t>(bytes->size() - done));
            if (read < 0 && errno != EINTR)
                bytes.reset();
            else if (read == 0)
                bytes->truncate(done);
            else if (read > 0)
                done += read;
        }
    }
    ::close(descriptor);
    return bytes;
}

QString titleSetFileName(int titleSet, int part, const char* extension)
{
    return titleSet == 0 ? QStringLiteral("VIDEO_TS.%1").arg(QLatin1String(extension))
                         : QStringLiteral("VTS_%1_%2.%3")
                               .arg(titleSet, 2, 10, QLatin1Char('0'))
                               .arg(part)
                               .arg(QLatin1String(extension));
}

// The start of the staging folders' names in the temporary folder.
QString stagingPrefix()
{
    return QCoreApplication::applicationName() + QStringLiteral("-DVDCheck-");
}

// The private folder (mode 0700, in the temporary folder) that libdvdread reads the vetted
// copies of information files from, so that it reads no other file nor bytes changed since
// they were vetted: one for the process, made at its first use, locked while the process lives
// (platform::LockedFolder) and removed at its exit, and written through its descriptor. Used
// under the reader lock only; it holds a folder's copies only while that folder is read.
class StagingFolder {
public:
    static StagingFolder& instance()
    {
        static StagingFolder folder;
        return folder;
    }

    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return _folder.valid(); }
    QByteArray path() const { return QFile::encodeName(_path); }

    // Writes `bytes` as the copy named `name`, in place of any copy of that name.
    bool put(const QString& name, const QByteArray& bytes)
    {
        const QByteArray fileName = QFile::encodeName(name);
        const int copy = ::openat(_folder.descriptor(), fileName.constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (copy < 0)
            return false;
        _copies.append(fileName);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(copy, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            done += written;
        }
        return ::close(copy) == 0 && done == bytes.size();
    }

    // Removes every copy put.
    void clear()
    {
        for (const QByteArray& copy : std::as_const(_copies))
            ::unlinkat(_folder.descriptor(), copy.constData(), 0);
        _copies.clear();
    }

private:
    StagingFolder() : StagingFolder(QDir::tempPath()) {}
    explicit StagingFolder(const QString& temporary)
        : _folder(platform::LockedFolder::make(temporary, stagingPrefix())),
          _path(temporary + QLatin1Char('/') + _folder.name())
    {
    }

    platform::LockedFolder _folder;
    QString _path;
    QList<QByteArray> _copies;
};

// Whether libdvdread may read the information of `titleSet` (0: the manager): its
// information file, or its backup in its place, is there, and each of the two that is there
// is a plain file and sound. The bytes vetted are put into the staging folder under their own
// names, the only copies libdvdread reads. `problem` says why a file that is there is not
// vetted. The copies are removed with StagingFolder::clear, whatever the answer.
bool isVetted(const Entries& entries, int titleSet, StagingFolder& staging, QString* problem)
{
    const IfoKind kind = titleSet == 0 ? IfoKind::Manager : IfoKind::TitleSet;
    const auto sound = titleSet == 0 ? isSoundManager : isSoundTitleSet;
    QMap<QString, QByteArray> vetted;
    for (const char* extension : {"IFO", "BUP"}) {
        const QString name = titleSetFileName(titleSet, 0, extension);
        if (entries.value(name).isEmpty())
            continue;
        const QString path = plainFile(entries, name, problem);
        if (path.isEmpty())
            return false;
        const std::optional<QByteArray> bytes = readPlainFile(path);
        if (!bytes) {
            *problem = QStringLiteral("%1 cannot be read").arg(name);
            return false;
        }
        const std::optional<IfoFile> ifo = IfoFile::read(*bytes, kind);
        if (!ifo || !sound(*ifo)) {
            *problem = QStringLiteral("%1 is damaged").arg(name);
            return false;
        }
        vetted.insert(name, *bytes);
    }
    for (auto file = vetted.cbegin(); file != vetted.cend(); ++file) {
        if (!staging.put(file.key(), file.value())) {
            *problem = QStringLiteral("%1 cannot be copied for reading").arg(file.key());
            return false;
        }
    }
    return !vetted.isEmpty();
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

// A libdvdread reader of the staging folder's copies, its messages dropped.
Reader readerOfStaged(const StagingFolder& staging)
{
    static const dvd_logger_cb logger{dropMessage};
    return Reader(DVDOpen2(nullptr, &logger, staging.path().constData()));
}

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

// The title sets (1 to 99) that have a first title file, an information file or its backup in
// the folder.
std::set<int> titleSetsWithFiles(const Entries& entries)
{
    static const QRegularExpression name(QStringLiteral("^VTS_(\\d\\d)_(1\\.VOB|0\\.IFO|0\\.BUP)$"));
    std::set<int> titleSets;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const QRegularExpressionMatch match = name.match(entry.key());
        const int titleSet = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (titleSet >= 1 && titleSet <= kMaxTitleSets)
            titleSets.insert(titleSet);
    }
    return titleSets;
}

// The first title file of `titleSet` when the title set is sound: its first title file is a
// plain file that is not empty, its information is vetted and holds a program chain to play.
// Empty otherwise, with `problem` saying why when any of the title set's files is there.
QString firstTitleFile(const Entries& entries, int titleSet, StagingFolder& staging, dvd_reader_t* reader,
                       QString* problem)
{
    const QString vobName = titleSetFileName(titleSet, 1, "VOB");
    const QString ifoName = titleSetFileName(titleSet, 0, "IFO");
    if (!entries.contains(vobName) && !entries.contains(ifoName)
        && !entries.contains(titleSetFileName(titleSet, 0, "BUP")))
        return {};
    QString firstVob = plainFile(entries, vobName, problem);
    if (firstVob.isEmpty() || QFileInfo(firstVob).size() == 0) {
        if (problem->isEmpty())
            *problem = QStringLiteral("%1 is missing or empty").arg(vobName);
        return {};
    }
    const bool vetted = isVetted(entries, titleSet, staging, problem);
    const bool playable = vetted && hasPlayableChain(reader, titleSet);
    staging.clear();
    if (!vetted) {
        if (problem->isEmpty())
            *problem = QStringLiteral("%1 and its backup are missing").arg(ifoName);
        return {};
    }
    if (!playable) {
        *problem = QStringLiteral("%1 holds no program chain to play").arg(ifoName);
        return {};
    }
    return firstVob;
}

}  // namespace

QList<TitleSet> validTitleSets(const QString& folder, QStringList* problems)
{
    if (!QFileInfo(folder).isDir())
        return {};
    const Entries entries = entriesByUpperName(folder);
    const auto note = [problems](const QString& problem) {
        if (problems && !problem.isEmpty())
            problems->append(problem);
    };
    const std::lock_guard guard(readerMutex());
    StagingFolder& staging = StagingFolder::instance();
    if (!staging.isValid())
        return {};
    const Reader reader = readerOfStaged(staging);
    if (!reader)
        return {};
    QString problem;
    std::set<int> candidates =
        isVetted(entries, 0, staging, &problem) ? titleSetsOfManager(reader.get()) : std::set<int>{};
    staging.clear();
    if (!problem.isEmpty())
        note(problem + QStringLiteral(": the title sets are read without it"));
    if (candidates.empty())
        candidates = titleSetsWithFiles(entries);
    QList<TitleSet> sound;
    for (const int titleSet : candidates) {
        problem.clear();
        const QString firstVob = firstTitleFile(entries, titleSet, staging, reader.get(), &problem);
        if (!firstVob.isEmpty())
            sound.append({titleSet, firstVob});
        note(problem);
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
    if (titleSet == 0)
        return std::nullopt;
    const Entries entries = entriesByUpperName(first.path());
    const std::lock_guard guard(readerMutex());
    StagingFolder& staging = StagingFolder::instance();
    QString problem;
    std::optional<double> seconds;
    if (staging.isValid() && isVetted(entries, titleSet, staging, &problem)) {
        const Reader reader = readerOfStaged(staging);
        seconds = reader ? cellSeconds(reader.get(), titleSet) : std::nullopt;
    }
    staging.clear();
    return seconds;
}

QStringList titleFiles(const QString& path)
{
    const QFileInfo first(path);
    const int titleSet = titleSetOfFirstVob(first);
    if (titleSet == 0)
        return {path};
    const Entries entries = entriesByUpperName(first.path());
    QStringList parts{path};
    for (int part = 2; part <= kMaxTitleFiles; ++part) {
        const QFileInfo next(plainFile(entries, titleSetFileName(titleSet, part, "VOB")));
        if (next.filePath().isEmpty() || next.size() == 0)
            break;
        parts.append(next.filePath());
    }
    return parts;
}

void removeStaleStagingFolders()
{
    platform::LockedFolder::removeLeftovers(QDir::tempPath(), stagingPrefix());
}

}  // namespace engine::DvdTitleSets
