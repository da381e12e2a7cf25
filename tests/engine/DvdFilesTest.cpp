// SPDX-License-Identifier: GPL-3.0-or-later
// The title sets of a DVD folder, read from its information files with libdvdread, a title
// set's title files read as one title, and the repair of a title file into a checked copy.

#include "MediaFixtures.h"

#include "engine/com/ComTypes.h"
#include "engine/media/DvdTitleSets.h"
#include "engine/media/MediaFile.h"
#include "engine/media/VobRepair.h"
#include "support/ChildProcess.h"
#include "support/PrivateMounts.h"
#include "support/PrivateTemporaryFolder.h"
#include "support/SweepCases.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using engine::DvdTitleSets::TitleSet;
using namespace std::chrono_literals;

namespace {

#define REQUIRE_DVD_FOLDER()                                                                                           \
    ASSERT_TRUE(enginetest::hasDvdAuthor()) << "dvdauthor is not installed: no DVD folder to read";                    \
    const QString authored = enginetest::dvdFolder();                                                                  \
    ASSERT_FALSE(authored.isEmpty())

// A fresh copy of the authored VIDEO_TS folder under `name`.
QString copyOfDvd(const QString& authored, const QString& name)
{
    QString copy = testsupport::makeScratchFolder(name) + QStringLiteral("/VIDEO_TS");
    QDir(copy).removeRecursively();
    QDir().mkpath(copy);
    for (const QString& file : QDir(authored).entryList(QDir::Files))
        QFile::copy(authored + QLatin1Char('/') + file, copy + QLatin1Char('/') + file);
    return copy;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeNumber(QByteArray& data, qint64 offset, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        data[offset + i] = static_cast<char>(value & 0xFF);
}

// Offsets of the authored files' tables (both put them in their second and third sectors).
constexpr qint64 kTitleTable = 0x800;   // VIDEO_TS.IFO
constexpr qint64 kChainTable = 0x1000;  // VTS_01_0.IFO

TEST(DvdTitleSets, AuthoredFolderHasItsTitleSet)
{
    REQUIRE_DVD_FOLDER();
    const QList<TitleSet> sets = engine::DvdTitleSets::validTitleSets(authored);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.front().number, 1);
    EXPECT_EQ(QFileInfo(sets.front().firstVob).fileName(), QStringLiteral("VTS_01_1.VOB"));
}

// The backup file (.BUP) of an information file (.IFO).
QString backupOf(const QString& name)
{
    return name.endsWith(QStringLiteral(".IFO")) ? name.chopped(4) + QStringLiteral(".BUP") : QString();
}

// Each case damages a copy of the authored folder, an information file together with its
// backup; the title set survives only where the damage leaves its files sound (a broken
// manager file is passed over).
TEST(DvdTitleSets, DamagedFilesAreNotTrusted)
{
    REQUIRE_DVD_FOLDER();
    const QString vts = QStringLiteral("VTS_01_0.IFO");
    const QString vmg = QStringLiteral("VIDEO_TS.IFO");
    struct Case {
        const char* name;
        QString file;
        std::function<void(QByteArray&)> damage;  // null: remove the file
        bool stillSound;
    };
    const QList<Case> cases = {
        {"title set file truncated", vts, [](QByteArray& d) { d.truncate(4096); }, false},
        {"title set signature", vts, [](QByteArray& d) { d[9] = 'X'; }, false},
        {"chain table past the end", vts, [](QByteArray& d) { writeNumber(d, 0xCC, 0xFFFFFFFF, 4); }, false},
        {"chain table at sector 0", vts, [](QByteArray& d) { writeNumber(d, 0xCC, 0, 4); }, false},
        {"too many chains", vts, [](QByteArray& d) { writeNumber(d, kChainTable, 0xFFFF, 2); }, false},
        {"chain outside its table", vts, [](QByteArray& d) { writeNumber(d, kChainTable + 12, 0x7FFFFFFF, 4); }, false},
        {"no cells", vts, [](QByteArray& d) { writeNumber(d, kChainTable + 16 + 3, 0, 1); }, false},
        {"title set file missing", vts, nullptr, false},
        {"first title file empty", QStringLiteral("VTS_01_1.VOB"), [](QByteArray& d) { d.clear(); }, false},
        {"first title file missing", QStringLiteral("VTS_01_1.VOB"), nullptr, false},
        {"manager missing", vmg, nullptr, true},
        {"manager names title set 5 of 1", vmg, [](QByteArray& d) { writeNumber(d, kTitleTable + 8 + 6, 5, 1); }, true},
        {"manager's table past the end", vmg, [](QByteArray& d) { writeNumber(d, 0xC4, 0x00FFFFFF, 4); }, true},
    };
    for (const Case& c : cases) {
        const QString folder = copyOfDvd(authored, QStringLiteral("damaged"));
        for (const QString& name : {c.file, backupOf(c.file)}) {
            const QString path = folder + QLatin1Char('/') + name;
            if (name.isEmpty())
                continue;
            if (c.damage) {
                QByteArray data = readAll(path);
                c.damage(data);
                ASSERT_TRUE(testsupport::writeFile(path, data)) << c.name;
            } else {
                ASSERT_TRUE(QFile::remove(path)) << c.name;
            }
        }
        QStringList problems;
        EXPECT_EQ(engine::DvdTitleSets::validTitleSets(folder, &problems).size(), c.stillSound ? 1 : 0) << c.name;
        if (!c.stillSound) {
            EXPECT_FALSE(problems.isEmpty()) << c.name;  // the import's message says what is damaged
        }
    }
}

// Title tables that the vetting let through and libdvdread then refused, freeing the table
// twice (the program ended): each lies in a last sector cut short, which libdvdread does not
// read. Kept in the corpus of dvd_title_sets_fuzz. The manager is passed over with a message
// and the title set read without it, as for any damaged manager.
TEST(DvdTitleSets, TitleTablesLibdvdreadWouldRefuseAreNeverHandedToIt)
{
    REQUIRE_DVD_FOLDER();
    const QDir corpus(QStringLiteral(EDITOR_CORPORA_DIR "/dvd_title_sets_fuzz"));
    const QStringList crashes = corpus.entryList({QStringLiteral("crash-*")}, QDir::Files);
    ASSERT_EQ(crashes.size(), 4) << corpus.path().toStdString();
    for (const QString& crash : crashes) {
        SCOPED_TRACE(crash.toStdString());
        const QString folder = copyOfDvd(authored, QStringLiteral("refused"));
        for (const char* name : {"/VIDEO_TS.IFO", "/VIDEO_TS.BUP"})
            ASSERT_TRUE(testsupport::writeFile(folder + QLatin1String(name), readAll(corpus.filePath(crash))));
        QStringList problems;
        EXPECT_EQ(engine::DvdTitleSets::validTitleSets(folder, &problems).size(), 1);
        EXPECT_EQ(problems, QStringList{QStringLiteral("VIDEO_TS.IFO is damaged: the title sets are read without it")});
    }
}

// A title set's files are plain files of the folder: a link (here to a sound copy of the file
// outside the folder) and a name there twice in other letter case are not read.
TEST(DvdTitleSets, TitleSetFilesThatAreLinksAreRefused)
{
    REQUIRE_DVD_FOLDER();
    const QString outside = testsupport::makeScratchFolder(QStringLiteral("outside"));
    for (const QString& name : QDir(authored).entryList(QDir::Files)) {
        QFile::remove(outside + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(authored + QLatin1Char('/') + name, outside + QLatin1Char('/') + name));
    }
    const struct {
        const char* name;
        QStringList linked;  // made links to the copies outside
        QString twice;       // given a second entry in lower case
        QString problem;
    } cases[] = {
        {"first title file", {"VTS_01_1.VOB"}, {}, "VTS_01_1.VOB is not a plain file of the folder"},
        {"information file", {"VTS_01_0.IFO"}, {}, "VTS_01_0.IFO is not a plain file of the folder"},
        {"both information files",
         {"VTS_01_0.IFO", "VTS_01_0.BUP"},
         {},
         "VTS_01_0.IFO is not a plain file of the folder"},
        {"information file twice", {}, "VTS_01_0.IFO", "VTS_01_0.IFO is there twice, in other letter case"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = copyOfDvd(authored, QStringLiteral("links"));
        for (const QString& name : c.linked) {
            ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + name));
            ASSERT_TRUE(QFile::link(outside + QLatin1Char('/') + name, folder + QLatin1Char('/') + name));
        }
        if (!c.twice.isEmpty()) {
            ASSERT_TRUE(
                QFile::copy(folder + QLatin1Char('/') + c.twice, folder + QLatin1Char('/') + c.twice.toLower()));
        }
        QStringList problems;
        EXPECT_TRUE(engine::DvdTitleSets::validTitleSets(folder, &problems).isEmpty());
        EXPECT_EQ(problems, QStringList{c.problem});
    }
}

// A missing information file is read from its backup, as players do; a damaged one is not
// handed to libdvdread at all, which would read it before its backup.
TEST(DvdTitleSets, AMissingInformationFileIsReadFromItsBackup)
{
    REQUIRE_DVD_FOLDER();
    const struct {
        const char* name;
        bool removeIfo;
        bool damageIfo;
        bool removeBackup;
        bool sound;
    } cases[] = {
        {"information file missing", true, false, false, true},
        {"information file damaged", false, true, false, false},
        {"both missing", true, false, true, false},
    };
    for (const auto& c : cases) {
        const QString folder = copyOfDvd(authored, QStringLiteral("backup"));
        const QString ifo = folder + QStringLiteral("/VTS_01_0.IFO");
        if (c.removeIfo) {
            ASSERT_TRUE(QFile::remove(ifo));
        }
        if (c.damageIfo) {
            QByteArray data = readAll(ifo);
            writeNumber(data, kChainTable, 0xFFFF, 2);  // too many chains
            ASSERT_TRUE(testsupport::writeFile(ifo, data));
        }
        if (c.removeBackup) {
            ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/VTS_01_0.BUP")));
        }
        EXPECT_EQ(engine::DvdTitleSets::validTitleSets(folder).size(), c.sound ? 1 : 0) << c.name;
    }
}

// Every byte of the headers and of the tables libdvdread reads set, one at a time, to 0x00,
// 0x80 or 0xFF (in turn), in an information file and its backup: answers, never a crash or a
// read past the end.
TEST(DvdTitleSets, AnyDamagedByteIsSafe)
{
    REQUIRE_DVD_FOLDER();
    const QString folder = copyOfDvd(authored, QStringLiteral("bytes"));
    const struct {
        QString name;
        QList<qint64> spans;  // starts of the 256 bytes damaged
    } files[] = {
        {QStringLiteral("VIDEO_TS.IFO"), {0, kTitleTable}},
        {QStringLiteral("VTS_01_0.IFO"), {0, kChainTable, kChainTable + 0x100}},
    };
    const char values[] = {'\x00', '\x80', '\xFF'};
    for (const auto& file : files) {
        const QString path = folder + QLatin1Char('/') + file.name;
        const QString backup = folder + QLatin1Char('/') + backupOf(file.name);
        const QByteArray original = readAll(path);
        for (const qint64 start : file.spans) {
            for (qint64 i = start; i < start + 0x100 && i < original.size(); ++i) {
                QByteArray damaged = original;
                damaged[i] = values[i % 3];
                ASSERT_TRUE(testsupport::writeFile(path, damaged));
                ASSERT_TRUE(testsupport::writeFile(backup, damaged));
                EXPECT_LE(engine::DvdTitleSets::validTitleSets(folder).size(), 1);
            }
        }
        ASSERT_TRUE(testsupport::writeFile(path, original));
        ASSERT_TRUE(testsupport::writeFile(backup, original));
    }
}

TEST(DvdTitleSets, FileNamesAreMatchedInAnyCase)
{
    REQUIRE_DVD_FOLDER();
    const QString folder = copyOfDvd(authored, QStringLiteral("lower"));
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QFile::rename(folder + QLatin1Char('/') + name, folder + QLatin1Char('/') + name.toLower());
    const QList<TitleSet> sets = engine::DvdTitleSets::validTitleSets(folder);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(QFileInfo(sets.front().firstVob).fileName(), QStringLiteral("vts_01_1.vob"));
}

TEST(DvdTitleSets, TitleSetOfAnInformationFileName)
{
    EXPECT_EQ(engine::DvdTitleSets::titleSetOfIfoName(QStringLiteral("VTS_07_0.IFO")), 7);
    EXPECT_EQ(engine::DvdTitleSets::titleSetOfIfoName(QStringLiteral("vts_12_0.ifo")), 12);
    EXPECT_EQ(engine::DvdTitleSets::titleSetOfIfoName(QStringLiteral("VTS_07_1.VOB")), 0);
    EXPECT_EQ(engine::DvdTitleSets::titleSetOfIfoName(QStringLiteral("VIDEO_TS.IFO")), 0);
    EXPECT_EQ(engine::DvdTitleSets::titleSetOfIfoName(QStringLiteral("VTS_7_0.IFO")), 0);
}

// The title files a first title file stands for: its title set's parts in order, up to the
// first that is missing, empty or no plain file of the folder; only in a VIDEO_TS folder.
TEST(DvdTitleSets, TitleFilesOfATitleSet)
{
    const QString base = testsupport::makeScratchFolder(QStringLiteral("title-files"));
    QDir(base).removeRecursively();
    const QString dvd = base + QStringLiteral("/VIDEO_TS");
    const QString other = base + QStringLiteral("/clips");
    QDir().mkpath(dvd);
    QDir().mkpath(other);
    for (const char* name : {"VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob", "VTS_01_5.VOB", "VTS_02_1.VOB",
                             "VTS_02_2.VOB", "VTS_03_1.VOB"})
        ASSERT_TRUE(testsupport::writeFile(dvd + QLatin1Char('/') + QLatin1String(name), "pack"));
    ASSERT_TRUE(testsupport::writeFile(dvd + QStringLiteral("/VTS_02_3.VOB"), {}));
    QDir().mkpath(dvd + QStringLiteral("/VTS_03_2.VOB"));
    ASSERT_TRUE(testsupport::writeFile(other + QStringLiteral("/VTS_01_1.VOB"), "pack"));
    ASSERT_TRUE(testsupport::writeFile(other + QStringLiteral("/VTS_01_2.VOB"), "pack"));
    // Title set 4's third part is a link to a file outside the folder.
    for (const char* name : {"VTS_04_1.VOB", "VTS_04_2.VOB"})
        ASSERT_TRUE(testsupport::writeFile(dvd + QLatin1Char('/') + QLatin1String(name), "pack"));
    ASSERT_TRUE(testsupport::writeFile(other + QStringLiteral("/secret"), "pack"));
    ASSERT_TRUE(QFile::link(other + QStringLiteral("/secret"), dvd + QStringLiteral("/VTS_04_3.VOB")));
    const auto in = [](const QString& folder, const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths.append(folder + QLatin1Char('/') + name);
        return paths;
    };
    const struct {
        const char* name;
        QString path;
        QStringList files;
    } cases[] = {
        {"three parts, one in lower case, none after the gap", dvd + QStringLiteral("/VTS_01_1.VOB"),
         in(dvd, {"VTS_01_1.VOB", "VTS_01_2.VOB", "vts_01_3.vob"})},
        {"an empty part ends the set", dvd + QStringLiteral("/VTS_02_1.VOB"),
         in(dvd, {"VTS_02_1.VOB", "VTS_02_2.VOB"})},
        {"a folder is no part", dvd + QStringLiteral("/VTS_03_1.VOB"), in(dvd, {"VTS_03_1.VOB"})},
        {"a link out of the folder is no part", dvd + QStringLiteral("/VTS_04_1.VOB"),
         in(dvd, {"VTS_04_1.VOB", "VTS_04_2.VOB"})},
        {"a later part stands alone", dvd + QStringLiteral("/VTS_01_2.VOB"), in(dvd, {"VTS_01_2.VOB"})},
        {"outside a VIDEO_TS folder", other + QStringLiteral("/VTS_01_1.VOB"), in(other, {"VTS_01_1.VOB"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::DvdTitleSets::titleFiles(c.path), c.files) << c.name;
}

// A title set's first title file opens as the whole title: the three parts' length, its
// picture and sound, and a thumbnail; the first part alone is a third of it.
TEST(DvdTitleSets, AFirstTitleFileOpensAsTheWholeTitle)
{
    const QString folder = enginetest::splitTitleSet();
    ASSERT_FALSE(folder.isEmpty());
    int32_t result = NLE_FAIL;
    QString error;
    const std::unique_ptr<engine::MediaFile> title =
        engine::MediaFile::open(folder + QStringLiteral("/VTS_01_1.VOB"), &result, &error);
    ASSERT_TRUE(title) << error.toStdString();
    EXPECT_NEAR(title->description().duration, 6.0, 0.2);
    ASSERT_EQ(title->description().videoStreams.size(), 1u);
    ASSERT_EQ(title->description().audioStreams.size(), 1u);
    EXPECT_NEAR(title->description().audioStreams.front().duration, 6.0, 0.2);
    EXPECT_FALSE(title->thumbnail(QSize(160, 90)).isNull());

    const QString alone = testsupport::makeScratchFolder(QStringLiteral("first-part")) + QStringLiteral("/part.vob");
    QFile::remove(alone);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/VTS_01_1.VOB"), alone));
    const std::unique_ptr<engine::MediaFile> part = engine::MediaFile::open(alone, &result, &error);
    ASSERT_TRUE(part) << error.toStdString();
    EXPECT_NEAR(part->description().duration, 2.0, 0.5);
}

// FFmpeg separates the parts it joins by '|': a title set in a folder whose path holds one is
// refused with a reason instead of played in part.
TEST(DvdTitleSets, ATitleSetThatCannotBeJoinedIsRefused)
{
    const QString folder = enginetest::splitTitleSet();
    ASSERT_FALSE(folder.isEmpty());
    const QString bar = testsupport::makeScratchFolder(QStringLiteral("a|b")) + QStringLiteral("/VIDEO_TS");
    QDir(bar).removeRecursively();
    QDir().mkpath(bar);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(folder + QLatin1Char('/') + name, bar + QLatin1Char('/') + name));
    EXPECT_TRUE(engine::MediaFile::inputUrl(bar + QStringLiteral("/VTS_01_1.VOB")).isEmpty());
    int32_t result = NLE_OK;
    QString error;
    EXPECT_FALSE(engine::MediaFile::open(bar + QStringLiteral("/VTS_01_1.VOB"), &result, &error));
    EXPECT_EQ(result, NLE_FILE_ERROR);
    EXPECT_TRUE(error.contains(QLatin1Char('|'))) << error.toStdString();
    EXPECT_TRUE(
        engine::MediaFile::open(bar + QStringLiteral("/VTS_01_2.VOB"), &result, &error));  // a part alone is a file
}

// The start of the names of the private folders validTitleSets reads copies from.
QString stagingPrefix()
{
    return QCoreApplication::applicationName() + QStringLiteral("-DVDCheck-");
}

// What a staging folder holds while a DVD folder is read.
const QStringList kStagedFiles{QStringLiteral("VIDEO_TS.IFO"), QStringLiteral("VTS_01_0.IFO")};

// The folders that the sweep of staging folders must tell from its own
// (testsupport::SweepCases): a user's folder of another letter case, one without a process
// number, one in use by another process, ... Only the leftover of a killed process goes.
TEST(DvdTitleSets, StagingFolderSweepTakesOnlyWhatIsProvablyItsOwn)
{
    const testsupport::PrivateTemporaryFolder temporary(QStringLiteral("staging sweep"));
    const testsupport::SweepCases cases(temporary.path(), stagingPrefix(), kStagedFiles);
    engine::DvdTitleSets::removeStaleStagingFolders();
    cases.expectSwept();
}

// A staging folder where a file system is mounted, and one holding mounts: nothing on them goes.
TEST(DvdTitleSets, StagingFolderSweepEntersNoMountedFileSystem)
{
    if (testsupport::rerunWithPrivateMounts())
        return;
    const testsupport::PrivateTemporaryFolder temporary(QStringLiteral("staging mounts"));
    testsupport::SweepCases cases(temporary.path(), stagingPrefix(), kStagedFiles);
    cases.plantMounts();
    engine::DvdTitleSets::removeStaleStagingFolders();
    cases.expectSwept();
}

// Another copy of the program sweeps the temporary folder while this one reads DVD folders: a
// process as on another machine (with process numbers of its own, where this process's names
// none that runs). The staging folder is locked while this process lives, and stays: DVD
// folders are still read.
TEST(DvdTitleSets, TheStagingFolderOutlivesTheSweepOfAnotherCopy)
{
    if (!testsupport::valueFromParent().isEmpty()) {
        engine::DvdTitleSets::removeStaleStagingFolders();
        return;
    }
    REQUIRE_DVD_FOLDER();
    ASSERT_EQ(engine::DvdTitleSets::validTitleSets(authored).size(), 1);
    const QStringList staging =
        QDir(QDir::tempPath())
            .entryList({stagingPrefix() + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-*")},
                       QDir::Dirs | QDir::CaseSensitive);
    ASSERT_EQ(staging.size(), 1);
    EXPECT_TRUE(testsupport::isLockedElsewhere(QDir::tempPath() + QLatin1Char('/') + staging.front()));

    testsupport::rerunWithValue(QStringLiteral("sweep"), {QStringLiteral("unshare"), QStringLiteral("--map-root-user"),
                                                          QStringLiteral("--pid"), QStringLiteral("--fork")});

    EXPECT_EQ(engine::DvdTitleSets::validTitleSets(authored).size(), 1);
}

// --- Repair ---------------------------------------------------------------------------------

class VobRepairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::makeScratchFolder(QStringLiteral("repair"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    int32_t repair(const QString& source, const QString& name, std::chrono::milliseconds limit = 60s,
                   const std::atomic<bool>* stop = nullptr)
    {
        error.clear();
        return engine::VobRepair::repair({.source = source, .destination = folder + QLatin1Char('/') + name}, limit,
                                         stop, &error);
    }
    QStringList leftInFolder() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    QString folder;
    QString error;
};

TEST_F(VobRepairTest, CopyOfATitlePlaysAsLongAsTheTitle)
{
    const QString title = enginetest::mediaFile(enginetest::Media::DvdTitle);
    ASSERT_EQ(repair(title, QStringLiteral("title.vob")), NLE_OK) << error.toStdString();
    EXPECT_EQ(leftInFolder(), QStringList{QStringLiteral("title.vob")});
    int32_t result = NLE_FAIL;
    const std::unique_ptr<engine::MediaFile> copy =
        engine::MediaFile::open(folder + QStringLiteral("/title.vob"), &result, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->description().duration, 1.0, 0.2);
    EXPECT_EQ(copy->description().videoStreams.size(), 1u);
    EXPECT_EQ(copy->description().audioStreams.size(), 1u);
}

TEST_F(VobRepairTest, RefusedAndFailedRepairsLeaveNothing)
{
    const QString title = enginetest::mediaFile(enginetest::Media::DvdTitle);
    const QString garbage = folder + QStringLiteral("/../garbage.vob");
    const QString empty = folder + QStringLiteral("/../empty.vob");
    ASSERT_TRUE(testsupport::writeFile(garbage, QByteArray(50000, 'x')));
    ASSERT_TRUE(testsupport::writeFile(empty, {}));
    std::atomic<bool> stopped{true};
    struct Case {
        const char* name;
        QString source;
        std::chrono::milliseconds limit;
        const std::atomic<bool>* stop;
        int32_t result;
    };
    const QList<Case> cases = {
        {"missing", folder + QStringLiteral("/../missing.vob"), 60s, nullptr, NLE_FILE_ERROR},
        {"empty", empty, 60s, nullptr, NLE_FILE_ERROR},
        {"not a title", garbage, 60s, nullptr, NLE_FORMAT_ERROR},
        {"copy-protected", enginetest::mediaFile(enginetest::Media::ScrambledTitle), 60s, nullptr, NLE_FORMAT_ERROR},
        {"out of time", title, 0s, nullptr, NLE_FAIL},
        {"stopped", title, 60s, &stopped, NLE_FAIL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repair(c.source, QStringLiteral("copy.vob"), c.limit, c.stop), c.result) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(leftInFolder().isEmpty()) << c.name << ": " << leftInFolder().join(' ').toStdString();
    }
}

TEST_F(VobRepairTest, AnExistingFileIsNeverReplaced)
{
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/taken.vob"), "mine"));
    EXPECT_EQ(repair(enginetest::mediaFile(enginetest::Media::DvdTitle), QStringLiteral("taken.vob")), NLE_INVALID_ARG);
    EXPECT_EQ(readAll(folder + QStringLiteral("/taken.vob")), QByteArray("mine"));
    EXPECT_EQ(leftInFolder(), QStringList{QStringLiteral("taken.vob")});
}

}  // namespace
