// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedProject.h"
#include "TimelineFixture.h"

#include "model/project/ProjectFile.h"
#include "shell/DocumentSaver.h"
#include "support/ChildProcess.h"
#include "support/LoggedLines.h"
#include "support/PrivateMounts.h"
#include "support/SweepCases.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Result = DocumentSaver::Result;
using testsupport::readFile;
using testsupport::writeFile;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every entry below `folder` (hidden ones too), with its content for files and its target for
// links, as "name: content" lines in name order.
QStringList everythingIn(const QString& folder)
{
    QStringList entries;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(all, QDir::Name)) {
        if (entry.isSymLink())
            entries << entry.fileName() + " -> " + entry.symLinkTarget();
        else if (entry.isDir())
            entries << entry.fileName() + "/" + everythingIn(entry.filePath()).join(", ");
        else
            entries << entry.fileName() + ": " + QString::fromUtf8(readFile(entry.filePath()).left(40));
    }
    return entries;
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

FileIdentity identityOf(const QString& path)
{
    return FileIdentity::at(AT_FDCWD, path);
}

// The extended attribute `name` of the file at `path`; empty when it has none.
QByteArray attribute(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray() : value.left(size);
}

int setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0) == 0 ? 0 : errno;
}

// An access list as the system stores it in "system.posix_acl_access" (and "..._default"):
// entries of a tag (1 owner, 2 a user, 4 owning group, 8 a group, 0x10 mask, 0x20 others),
// permissions (4 read, 2 write, 1 run) and the id of a user or group.
struct AccessEntry {
    quint16 tag;
    quint16 permissions;
    quint32 id = 0xffffffff;
};
QByteArray accessList(std::initializer_list<AccessEntry> entries)
{
    QByteArray list(4, '\0');
    qToLittleEndian<quint32>(2, list.data());  // the format's version
    for (const AccessEntry& entry : entries) {
        QByteArray bytes(8, '\0');
        qToLittleEndian<quint16>(entry.tag, bytes.data());
        qToLittleEndian<quint16>(entry.permissions, bytes.data() + 2);
        qToLittleEndian<quint32>(entry.id, bytes.data() + 4);
        list += bytes;
    }
    return list;
}

// A colleague (user 4242) may read and write beside the owner; the owning group only reads.
const QByteArray kSharedWithAColleague = accessList({{1, 6}, {2, 6, 4242}, {4, 4}, {0x10, 6}, {0x20, 4}});

// A folder below `candidates`' first one whose file system keeps user attributes and access
// lists (a temporary folder on a file system without them, the working folder's).
QString folderWithAttributes(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QString probe = candidate + "/attribute-probe";
        if (!writeFile(probe, "probe"))
            continue;
        const bool kept = setAttribute(probe, "user.probe", "1") == 0
                          && setAttribute(probe, "system.posix_acl_access", kSharedWithAColleague) == 0;
        QFile::remove(probe);
        if (kept)
            return candidate;
    }
    ADD_FAILURE() << "no folder keeps extended attributes and access lists: " << candidates.join(", ").toStdString();
    return candidates.value(0);
}

class DocumentSaverTest : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        ASSERT_TRUE(home.isValid());
        folder = home.path();
        document = folder + "/Trip.dvproj";
    }

    // The project file of the document: the document itself, or the file in a document folder.
    QString projectFile() const { return ProjectFile::projectFilePath(document); }

    // A saved document at `document` holding one video clip (a document folder of an older
    // release when `olderFolder`), and its project file's bytes.
    QByteArray saveOldDocument(bool olderFolder = false)
    {
        if (olderFolder) {
            EXPECT_TRUE(QDir().mkdir(document));
        }
        place(ClipType::Video, 3000);
        EXPECT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
        place(ClipType::Video, 2000, 3000);  // the project moves on from the saved document
        return readFile(projectFile());
    }

    // Nothing but the document is left in the folder, and in a document folder nothing but its
    // project file (no saving folders).
    void expectOnlyTheDocument() const
    {
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        EXPECT_EQ(QDir(folder).entryList(all), QStringList{"Trip.dvproj"});
        if (QFileInfo(document).isDir()) {
            EXPECT_EQ(QDir(document).entryList(all), QStringList{"project.xml"});
        }
    }

    // Removes everything in the folder (a link, not what it leads to).
    void emptyFolder() const
    {
        for (const QFileInfo& entry :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

    // The saving folder of the save running now.
    QString savingFolder() const
    {
        const QStringList saving = QDir(folder).entryList({".Trip.dvproj-saving-*"}, QDir::Dirs | QDir::Hidden);
        EXPECT_EQ(saving.size(), 1);
        return folder + "/" + saving.value(0);
    }

    QTemporaryDir home;
    QString folder;
    QString document;
};

TEST_F(DocumentSaverTest, ANewDocumentIsOneProjectFileThatOpensAsTheProjectWasSaved)
{
    place(ClipType::Video, 3000);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
    const SavedProject before(timeline());  // with the properties the save adds
    EXPECT_TRUE(QFileInfo(document).isFile());
    EXPECT_TRUE(readFile(document).contains("<nle-project"));
    expectOnlyTheDocument();

    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(document)) << timeline().lastProjectFileError().toStdString();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(DocumentSaverTest, SavingOverADocumentReplacesItsProjectFileAndLeavesNoScratch)
{
    for (const bool olderFolder : {false, true}) {
        SCOPED_TRACE(olderFolder ? "folder" : "file");
        emptyFolder();
        const QByteArray old = saveOldDocument(olderFolder);
        ASSERT_FALSE(old.isEmpty());
        const SavedProject now(timeline());
        ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
        EXPECT_EQ(QFileInfo(document).isDir(), olderFolder);
        EXPECT_NE(readFile(projectFile()), old);
        expectOnlyTheDocument();
        ASSERT_TRUE(timeline().loadFromFile(document));
        EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
    }
}

// A document folder of an older release may hold the user's own files beside the project: a
// save replaces its project file and nothing else.
TEST_F(DocumentSaverTest, SavingAnOlderDocumentFolderKeepsEveryOtherFileInIt)
{
    saveOldDocument(true);
    ASSERT_TRUE(writeFile(document + "/notes.txt", "call the narrator"));
    ASSERT_TRUE(writeFile(document + "/Media/voiceover.wav", "RIFF voice"));
    ASSERT_TRUE(writeFile(document + "/.hidden", "mine"));
    const SavedProject now(timeline());

    ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
    EXPECT_EQ(QDir(document).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".hidden", "Media", "notes.txt", "project.xml"}));
    EXPECT_EQ(readFile(document + "/notes.txt"), "call the narrator");
    EXPECT_EQ(readFile(document + "/Media/voiceover.wav"), "RIFF voice");
    EXPECT_EQ(readFile(document + "/.hidden"), "mine");
    ASSERT_TRUE(timeline().loadFromFile(document));
    EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
}

TEST_F(DocumentSaverTest, AFailureAtAnyStepLeavesTheOldDocumentByteForByteWithTheReason)
{
    struct Case {
        const char* name;
        bool olderFolder;
        std::function<void(DocumentSaver::Steps&)> fault;
        Result result;
        QString reason;  // what the reason holds
    };
    const auto failingWrite = [](int error) {
        return
            [error](DocumentSaver::Steps& steps) { steps.write = [error](int, const QByteArray&) { return error; }; };
    };
    const auto failingRename = [](DocumentSaver::Steps& steps) {
        steps.rename = [](int, const QString&, int, const QString&, unsigned) { return EIO; };
    };
    const std::vector<Case> cases = {
        {"not writable", false, [](auto& s) { s.writable = [](const QString&) { return false; }; }, Result::NotWritable,
         "cannot be written to"},
        {"no free space", false, [](auto& s) { s.freeSpaceEnough = [](const QString&, qint64) { return false; }; },
         Result::NotEnoughSpace, "free"},
        {"the write fails", false, failingWrite(EIO), Result::WriteFailed, systemReason(EIO)},
        {"the disk is full", false, failingWrite(ENOSPC), Result::NotEnoughSpace, systemReason(ENOSPC)},
        {"the user's quota is used up", true, failingWrite(EDQUOT), Result::NotEnoughSpace, systemReason(EDQUOT)},
        {"the rename over the old file fails", false, failingRename, Result::SwapFailed, systemReason(EIO)},
        {"the rename in an older folder fails", true, failingRename, Result::SwapFailed, systemReason(EIO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        const QByteArray old = saveOldDocument(c.olderFolder);
        DocumentSaver::Steps steps = DocumentSaver::systemSteps();
        c.fault(steps);
        DocumentSaver saver(timeline(), steps);
        EXPECT_EQ(saver.save(document), c.result);
        EXPECT_TRUE(saver.reason().contains(c.reason)) << saver.reason().toStdString();
        EXPECT_EQ(QFileInfo(document).isDir(), c.olderFolder);
        EXPECT_EQ(readFile(projectFile()), old);
        expectOnlyTheDocument();
    }
}

// Someone else who may write the project's folder (a shared folder without the sticky bit)
// swaps the saving folder, in the middle of the save, for a link to a private folder of the
// user's or for another folder of the user's: the save fails, and nothing behind the swapped
// entry is written, moved or removed.
TEST_F(DocumentSaverTest, ASavingFolderSwappedDuringTheSaveFailsItAndTouchesNothingOutside)
{
    const QString victim = folder + "/private";
    for (const bool asLink : {true, false}) {
        SCOPED_TRACE(asLink ? "a link" : "a folder");
        emptyFolder();
        const QByteArray old = saveOldDocument();
        ASSERT_TRUE(writeFile(victim + "/secret.txt", "mine alone"));
        ASSERT_TRUE(writeFile(victim + "/Trip.dvproj", "someone else's project"));
        ::chmod(QFile::encodeName(victim).constData(), 0700);
        const QStringList victimBefore = everythingIn(victim);

        DocumentSaver::Steps steps = DocumentSaver::systemSteps();
        steps.write = [&, real = steps.write](int file, const QByteArray& bytes) {
            const QString saving = savingFolder();
            EXPECT_TRUE(QDir().rename(saving, folder + "/moved-away"));
            EXPECT_TRUE(asLink ? QFile::link(victim, saving) : QDir().rename(victim, saving));
            return real(file, bytes);
        };
        DocumentSaver saver(timeline(), steps);
        EXPECT_EQ(saver.save(document), Result::FolderReplaced);
        EXPECT_FALSE(saver.reason().isEmpty());
        EXPECT_EQ(readFile(document), old);
        const QString behind = asLink ? victim : savingFolder();
        EXPECT_EQ(everythingIn(behind), victimBefore) << "nothing behind the swapped entry changes";
        EXPECT_EQ(everythingIn(folder + "/moved-away"), QStringList()) << "the save's own file is gone";
        if (!asLink) {
            ASSERT_TRUE(QDir().rename(behind, victim));
        }
    }
}

// What saves that were killed leave beside the document: their saving folders, some with a
// whole project, some with the temporary of a write, some empty. The next save of the document
// (and DocumentSaver::removeLeftovers, which the program runs at start-up for the recent
// projects) removes those and nothing else: no link is followed, no folder of another pattern or
// document, and no saving folder holding anything a save does not write.
TEST_F(DocumentSaverTest, LeftoversOfKilledSavesGoAtTheNextSaveAndNothingElseDoes)
{
    // The saving folders of a process that has ended.
    const QString ended = QString::number(testsupport::endedProcessId());
    const QString saving = ".Trip.dvproj-saving-" + ended + "-";
    for (const bool atStartUp : {false, true}) {
        SCOPED_TRACE(atStartUp ? "removeLeftovers" : "save");
        emptyFolder();
        const QByteArray old = saveOldDocument();
        const auto plant = [&](const QString& name, const QStringList& files) {
            EXPECT_TRUE(QDir().mkpath(folder + "/" + name));
            for (const QString& file : files)
                EXPECT_TRUE(writeFile(folder + "/" + name + "/" + file, old));
            EXPECT_EQ(::chmod(QFile::encodeName(folder + "/" + name).constData(), 0700), 0);
        };
        // Kept: another pattern, another document, more than a save writes, links.
        ASSERT_TRUE(writeFile(folder + "/private/Trip.dvproj", "mine"));
        plant(saving + "Pr3v10", {"previous"});
        plant(saving + "Ab12Cd-extra", {"Trip.dvproj"});
        plant(".Other.dvproj-saving-" + ended + "-Ab12Cd", {"Other.dvproj"});
        plant(saving + "Deep00/Trip.dvproj", {"project.xml"});
        plant(saving + "Li9ks0", {});
        ASSERT_TRUE(QFile::link(folder + "/Trip.dvproj", folder + "/" + saving + "Li9ks0/Trip.dvproj"));
        ASSERT_TRUE(QFile::link(folder + "/private", folder + "/" + saving + "L1nked"));
        ASSERT_TRUE(writeFile(folder + "/" + saving + "F1le00", "a file"));
        const auto withoutTheDocument = [](QStringList entries) {
            entries.removeIf([](const QString& entry) { return entry.startsWith("Trip.dvproj: "); });
            return entries;
        };
        const QStringList kept = withoutTheDocument(everythingIn(folder));
        // Removed: what killed saves leave.
        plant(saving + "Ab12Cd", {"Trip.dvproj"});
        plant(saving + "xy34ZW", {"Trip.dvproj.q1W2e3"});
        plant(saving + "000000", {});

        if (atStartUp) {
            DocumentSaver::removeLeftovers(document);
            EXPECT_EQ(readFile(document), old);
        } else {
            ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
        }
        EXPECT_EQ(withoutTheDocument(everythingIn(folder)), kept);
    }
}

// The folders that a sweep of saving folders must tell from its own (testsupport::SweepCases):
// a user's folder of a look-alike name holding a project, one of another letter case, one in
// use by another process, ... Only the leftover of a killed save goes, at the next save and at
// start-up.
TEST_F(DocumentSaverTest, SavingFolderSweepsTakeOnlyWhatIsProvablyTheirs)
{
    for (const bool atStartUp : {false, true}) {
        SCOPED_TRACE(atStartUp ? "removeLeftovers" : "save");
        emptyFolder();
        saveOldDocument();
        const testsupport::SweepCases cases(folder, ".Trip.dvproj-saving-", {"Trip.dvproj"});
        if (atStartUp) {
            DocumentSaver::removeLeftovers(document);
        } else {
            ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
        }
        cases.expectSwept();
    }
}

// A saving folder where a file system is mounted, and one holding mounts: nothing on them goes.
TEST_F(DocumentSaverTest, SavingFolderSweepsEnterNoMountedFileSystem)
{
    if (testsupport::rerunWithPrivateMounts())
        return;
    saveOldDocument();
    testsupport::SweepCases cases(folder, ".Trip.dvproj-saving-", {"Trip.dvproj"});
    cases.plantMounts();
    DocumentSaver::removeLeftovers(document);
    cases.expectSwept();
}

// Another copy of the program sweeps the document's folder while a save is writing its file: a
// process as on another machine sharing the folder (with process numbers of its own, where
// that of the saving process names none that runs). The save holds its saving folder's lock,
// and goes through.
TEST_F(DocumentSaverTest, ASaveInProgressOutlivesTheSweepOfAnotherCopy)
{
    if (const QString swept = testsupport::valueFromParent(); !swept.isEmpty()) {
        DocumentSaver::removeLeftovers(swept);
        return;
    }
    saveOldDocument();
    QByteArray saved;
    DocumentSaver::Steps steps = DocumentSaver::systemSteps();
    steps.write = [&, real = steps.write](int file, const QByteArray& bytes) {
        saved = bytes;
        const int written = real(file, bytes);
        testsupport::rerunWithValue(document, {"unshare", "--map-root-user", "--pid", "--fork"});
        return written;
    };
    EXPECT_EQ(DocumentSaver(timeline(), steps).save(document), Result::Saved);
    EXPECT_EQ(readFile(projectFile()), saved);
    expectOnlyTheDocument();
}

TEST_F(DocumentSaverTest, TheSavedFileKeepsItsModeAndGroupAndAReadOnlyOneIsNotReplaced)
{
    // A group this user may give a file: any for root, else one of its own other than its
    // main one where it has one.
    gid_t otherGroup = ::getegid();
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups)
        otherGroup = group != ::getegid() ? group : otherGroup;
    if (::geteuid() == 0)
        otherGroup = 4242;

    for (const mode_t mode : {0600, 0640, 0664, 0604}) {
        SCOPED_TRACE(mode);
        QFile::remove(document);
        saveOldDocument();
        ASSERT_EQ(::chmod(QFile::encodeName(document).constData(), mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(document).constData(), static_cast<uid_t>(-1), otherGroup), 0);
        EXPECT_FALSE(DocumentSaver::isReadOnly(document));
        const SavedProject now(timeline());
        ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
        EXPECT_EQ(modeOf(document), mode);
        EXPECT_EQ(QFileInfo(document).groupId(), otherGroup);
        ASSERT_TRUE(timeline().loadFromFile(document));
        EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
    }

    // Read-only by its mode, whoever saves (root too): the file stays as it was.
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        QFile::remove(document);
        const QByteArray old = saveOldDocument();
        ASSERT_EQ(::chmod(QFile::encodeName(document).constData(), mode), 0);
        EXPECT_TRUE(DocumentSaver::isReadOnly(document));
        DocumentSaver saver(timeline());
        EXPECT_EQ(saver.save(document), Result::ReadOnly);
        EXPECT_TRUE(saver.reason().contains("read-only")) << saver.reason().toStdString();
        EXPECT_EQ(modeOf(document), mode);
        ::chmod(QFile::encodeName(document).constData(), 0600);
        EXPECT_EQ(readFile(document), old);
        expectOnlyTheDocument();
    }
}

// A project opened through a symbolic link (or a link to a link, relative or absolute) is
// saved to the file the link leads to; the links stay links.
TEST_F(DocumentSaverTest, AProjectReachedThroughALinkIsSavedToItsTargetAndTheLinkStays)
{
    const QString real = folder + "/real/Trip.dvproj";
    ASSERT_TRUE(QDir().mkpath(folder + "/real"));
    document = real;
    saveOldDocument();
    ASSERT_TRUE(QFile::link("real/Trip.dvproj", folder + "/Link.dvproj"));
    ASSERT_TRUE(QFile::link(folder + "/Link.dvproj", folder + "/LinkToLink.dvproj"));
    for (const QString& link : {folder + "/Link.dvproj", folder + "/LinkToLink.dvproj"}) {
        SCOPED_TRACE(link.toStdString());
        place(ClipType::Image, 1000, 5000);
        const SavedProject now(timeline());
        ASSERT_EQ(DocumentSaver(timeline()).save(link), Result::Saved);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(folder + "/Link.dvproj").symLinkTarget(), real);
        ASSERT_TRUE(timeline().loadFromFile(real));
        EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
        EXPECT_EQ(QDir(folder + "/real").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Trip.dvproj"});
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"Link.dvproj", "LinkToLink.dvproj", "real"}));
    }
}

// A project whose file would be larger than a load reads is not written: the user's own save
// could never be opened again.
TEST_F(DocumentSaverTest, AProjectLargerThanALoadReadsIsNotSavedAndTheOldDocumentStays)
{
    const QByteArray old = saveOldDocument();
    // A song whose name and path (written whole and relative too) add up to more than the limit.
    ComPtr<IClip> song;
    timeline().service()->CreateClip(
        {NLE_CLIP_AUDIO, media(NLE_RESOURCE_AUDIO, 3000,
                               QString(static_cast<qsizetype>(ProjectFile::kMaxFileBytes / 3), QLatin1Char('x')))
                             .get()},
        song.put());
    ASSERT_TRUE(
        track(TrackType::Music)->addClip(track(TrackType::Music)->createAutoreleaseClipWithPointer(song.get()), 0));
    DocumentSaver saver(timeline());
    EXPECT_EQ(saver.save(document), Result::TooLarge);
    EXPECT_TRUE(saver.reason().contains("32 MB")) << saver.reason().toStdString();
    EXPECT_EQ(readFile(document), old);
    expectOnlyTheDocument();
}

TEST_F(DocumentSaverTest, AMissingFolderIsNotWritableAndEachFailureHasItsMessage)
{
    place(ClipType::Video, 3000);
    EXPECT_EQ(DocumentSaver(timeline()).save(folder + "/missing/Trip.dvproj"), Result::NotWritable);
    EXPECT_FALSE(QFileInfo::exists(folder + "/missing"));
    const std::pair<Result, const char*> keys[] = {
        {Result::WriteFailed, "SaveDocumentFailedMsg"},
        {Result::FolderReplaced, "SaveDocumentFailedMsg"},
        {Result::NotWritable, "SaveDocumentFailedNotWritableMsg"},
        {Result::NotEnoughSpace, "SaveDocumentFailedSpaceNotEnoughMsg"},
        {Result::SwapFailed, "SaveDocumentFailedCopyFailedMsg"},
        {Result::ReadOnly, "SaveDocumentFailedReadOnlyMsg"},
        {Result::TooLarge, "SaveDocumentFailedTooLargeMsg"},
    };
    for (const auto& [result, key] : keys)
        EXPECT_EQ(DocumentSaver::messageKey(result), key);
}

// A real disk: a small file system of the test's own (tmpfs), mounted in a user and mount
// namespace of the test's own, which needs no privilege. It is filled up but for `free` bytes.
class FullDiskTest : public DocumentSaverTest {
protected:
    // Mounts the disk and makes it the document's folder; false in the process that only ran
    // the test in its namespace.
    bool mountDisk()
    {
        if (testsupport::rerunWithPrivateMounts())
            return false;
        disk = folder + "/disk";
        EXPECT_TRUE(QDir().mkpath(disk));
        EXPECT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=512k"), 0)
            << std::strerror(errno);
        document = disk + "/Trip.dvproj";
        return true;
    }
    void TearDown() override
    {
        if (!disk.isEmpty())
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
        DocumentSaverTest::TearDown();
    }

    static qint64 freeBytes(const QString& path)
    {
        struct statvfs info {};
        return ::statvfs(QFile::encodeName(path).constData(), &info) == 0
                   ? static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize)
                   : -1;
    }

    // Fills the disk so that exactly `free` bytes (whole blocks) stay free.
    void fillBut(qint64 free)
    {
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        ASSERT_TRUE(filler.resize(filler.size() / 4096 * 4096));
        ASSERT_EQ(freeBytes(disk), 0);
        ASSERT_TRUE(filler.resize(filler.size() - free));
        filler.close();
        ASSERT_EQ(freeBytes(disk), free);
    }

    QString disk;
};

TEST_F(FullDiskTest, OnAFullDiskTheSaveSaysTheDiskIsFullAndKeepsTheOldDocument)
{
    if (!mountDisk())
        return;
    for (int64_t i = 0; i < 40; ++i)
        place(ClipType::Video, 1000, i * 1000);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
    const QByteArray old = readFile(document);
    ASSERT_GT(old.size(), 16 * 1024);
    fillBut(8192);

    place(ClipType::Video, 1000, 40'000);
    DocumentSaver saver(timeline());
    EXPECT_EQ(saver.save(document), Result::NotEnoughSpace);
    EXPECT_TRUE(saver.reason().contains("free")) << saver.reason().toStdString();
    EXPECT_EQ(readFile(document), old);
}

// The space a save needs is counted once: the new file's blocks, while the old file stays
// until the new one takes its place.
TEST_F(FullDiskTest, ADiskWithExactlyTheNewFilesSpaceFreeTakesTheSave)
{
    if (!mountDisk())
        return;
    for (int64_t i = 0; i < 40; ++i)
        place(ClipType::Video, 1000, i * 1000);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
    place(ClipType::Video, 1000, 40'000);
    QByteArray bytes;
    ASSERT_TRUE(ProjectFile(timeline()).document(document, bytes).isEmpty());
    fillBut((bytes.size() + 4095) / 4096 * 4096);

    const SavedProject now(timeline());
    DocumentSaver saver(timeline());
    ASSERT_EQ(saver.save(document), Result::Saved) << saver.reason().toStdString();
    EXPECT_EQ(readFile(document), bytes);
    ASSERT_TRUE(timeline().loadFromFile(document));
    EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
}

TEST_F(DocumentSaverTest, NamesWithQuotesAndLettersBeyondAsciiAreSavedAndOpened)
{
    place(ClipType::Video, 3000);
    const QString named = folder + QString::fromUtf8("/L'\u00e9t\u00e9 \"\u00e0 Kyōto\".dvproj");
    ASSERT_EQ(DocumentSaver(timeline()).save(named), Result::Saved);
    const SavedProject before(timeline());
    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(named)) << timeline().lastProjectFileError().toStdString();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

// The path of `file` as the system has it (the folder's links resolved), for a file that may
// not exist.
QString realPath(const QString& file)
{
    return QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath() + "/" + QFileInfo(file).fileName();
}

// A save in place replaces only the file the document was opened from or last saved to.
// Someone else who may write the project's folder (a shared folder without the sticky bit)
// puts a link to the user's private file in its place, or another file; or moves the folder
// and puts another with another project in its place; or the file is gone: nothing is written,
// and the save says where the name leads now. A link that was there when the document was
// opened leads on to the file that was opened.
TEST_F(DocumentSaverTest, ASaveInPlaceReplacesOnlyTheFileItWasOpenedFromOrLastSavedTo)
{
    const QString shared = folder + "/shared", secret = folder + "/private/thesis.txt";
    document = shared + "/Trip.dvproj";
    struct Case {
        const char* name;
        std::function<void()> change;
        QString leadsTo;
        bool fileThere;
    };
    const auto replaceBy = [&](const std::function<bool()>& put) {
        return [&, put] { EXPECT_TRUE(QFile::remove(document) && put()); };
    };
    const std::vector<Case> cases = {
        {"a link to a private file", replaceBy([&] { return QFile::link(secret, document); }), secret, true},
        {"a relative link", replaceBy([&] { return QFile::link("../private/thesis.txt", document); }), secret, true},
        {"another file", replaceBy([&] { return writeFile(document, "someone else's project"); }), document, true},
        {"a moved folder",
         [&] { EXPECT_TRUE(QDir().rename(shared, folder + "/moved") && writeFile(document, "another project")); },
         document, true},
        {"no file", [&] { EXPECT_TRUE(QFile::remove(document)); }, document, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        ASSERT_TRUE(writeFile(secret, "my thesis, nobody else's"));
        ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(shared));
        saveOldDocument();
        const FileIdentity opened = DocumentSaver::identityOf(document);
        ASSERT_TRUE(opened.exists);
        DocumentSaver saver(timeline());
        ASSERT_EQ(saver.save(document, opened), Result::Saved) << saver.reason().toStdString();
        ASSERT_EQ(saver.saved(), identityOf(document)) << "the file written is the one there now";

        c.change();
        const QStringList before = everythingIn(folder);
        EXPECT_EQ(saver.save(document, saver.saved()), Result::OtherFile);
        EXPECT_EQ(saver.found().exists, c.fileThere);
        EXPECT_EQ(saver.foundPath().toStdString(), realPath(c.leadsTo).toStdString());
        EXPECT_FALSE(saver.reason().isEmpty());
        EXPECT_EQ(everythingIn(folder), before) << "nothing written";
        EXPECT_EQ(readFile(secret), "my thesis, nobody else's");
    }

    // Where there was no file, one put there since is not replaced either.
    const QString fresh = folder + "/Fresh.dvproj";
    ASSERT_TRUE(writeFile(fresh, "put there since"));
    DocumentSaver saver(timeline());
    EXPECT_EQ(saver.save(fresh, FileIdentity{}), Result::OtherFile);
    EXPECT_EQ(readFile(fresh), "put there since");

    // A link there when the document was opened leads to the file opened, which is replaced.
    emptyFolder();
    document = folder + "/real/Trip.dvproj";
    ASSERT_TRUE(QDir().mkpath(folder + "/real"));
    saveOldDocument();
    ASSERT_TRUE(QFile::link("real/Trip.dvproj", folder + "/Link.dvproj"));
    const FileIdentity opened = DocumentSaver::identityOf(folder + "/Link.dvproj");
    EXPECT_EQ(opened, identityOf(document));
    EXPECT_EQ(saver.save(folder + "/Link.dvproj", opened), Result::Saved) << saver.reason().toStdString();
    EXPECT_EQ(saver.saved(), identityOf(document));
    EXPECT_TRUE(QFileInfo(folder + "/Link.dvproj").isSymLink());
}

// The project file is found as the system finds it when it opens the document: a link's
// relative target from the folder that really holds the link, ".." from the folder a linked
// folder leads to. A save writes the file an open reads, and not the file that the same path,
// read as text, would name.
TEST_F(DocumentSaverTest, ThroughLinkedFoldersAndDotDotASaveWritesTheFileAnOpenReads)
{
    const QString real = folder + "/real", home = folder + "/home";
    struct Case {
        const char* name;
        QString document;
        QString read;    // the file an open reads
        QString asText;  // the file the path names as text
    };
    const std::vector<Case> cases = {
        {"a linked folder, then a link to ../archive", home + "/proj/Trip.dvproj", real + "/archive/Trip.dvproj",
         home + "/archive/Trip.dvproj"},
        {"a linked folder, then ..", home + "/proj/../Trip.dvproj", real + "/Trip.dvproj", home + "/Trip.dvproj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        for (const QString& made : {real + "/proj", real + "/archive", home + "/archive"})
            ASSERT_TRUE(QDir().mkpath(made));
        ASSERT_TRUE(QFile::link(real + "/proj", home + "/proj"));
        ASSERT_TRUE(QFile::link("../archive/Trip.dvproj", real + "/proj/Trip.dvproj"));
        document = c.read;
        saveOldDocument();
        ASSERT_TRUE(writeFile(c.asText, "another project"));
        ASSERT_TRUE(timeline().loadFromFile(c.document));

        place(ClipType::Image, 1000, 5000);
        const SavedProject now(timeline());
        ASSERT_EQ(DocumentSaver(timeline()).save(c.document), Result::Saved);
        EXPECT_EQ(readFile(c.asText), "another project");
        EXPECT_TRUE(QFileInfo(real + "/proj/Trip.dvproj").isSymLink());
        EXPECT_TRUE(QFileInfo(home + "/proj").isSymLink());
        ASSERT_TRUE(timeline().clearTimeline(0));
        ASSERT_TRUE(timeline().loadFromFile(c.read));
        EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
    }
}

// A project shared with a colleague through its access list, and given a comment: the saved
// file keeps both, with the mode the list makes (the owning group does not get the list's
// mask). A file without a list gets none from its folder's default list.
TEST_F(DocumentSaverTest, TheSavedFileKeepsItsAccessListAndExtendedAttributes)
{
    QTemporaryDir elsewhere(QDir::currentPath() + "/attributes-XXXXXX");
    folder = folderWithAttributes({home.path(), elsewhere.path()});
    document = folder + "/Trip.dvproj";
    const char* const list = "system.posix_acl_access";

    saveOldDocument();
    ASSERT_EQ(setAttribute(document, list, kSharedWithAColleague), 0);
    ASSERT_EQ(setAttribute(document, "user.comment", "narration by Ana"), 0);
    const QByteArray shared = attribute(document, list);
    ASSERT_EQ(modeOf(document), 0664u);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
    EXPECT_EQ(attribute(document, list), shared);
    EXPECT_EQ(attribute(document, "user.comment"), "narration by Ana");
    EXPECT_EQ(modeOf(document), 0664u);
    expectOnlyTheDocument();

    emptyFolder();
    const QByteArray everyoneInTheFolder = accessList({{1, 7}, {2, 7, 4242}, {4, 5}, {0x10, 7}, {0x20, 5}});
    ASSERT_EQ(setAttribute(folder, "system.posix_acl_default", everyoneInTheFolder), 0);
    saveOldDocument();
    ASSERT_EQ(::removexattr(QFile::encodeName(document).constData(), list), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(document).constData(), 0600), 0);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), Result::Saved);
    EXPECT_EQ(attribute(document, list), QByteArray()) << "no list where the old file had none";
    EXPECT_EQ(modeOf(document), 0600u);
    ::removexattr(QFile::encodeName(folder).constData(), "system.posix_acl_default");
}

// What the saved file cannot be given never widens who may open it: a group this user may not
// give leaves the group it gets with no more than everyone had; an access list that cannot be
// set fails the save (without it the owning group would get the list's mask and the colleague
// would be locked out); any other attribute that cannot be set is left out, with a log line.
TEST_F(DocumentSaverTest, WhatTheSavedFileCannotKeepNeverWidensAccess)
{
    QTemporaryDir elsewhere(QDir::currentPath() + "/attributes-XXXXXX");
    folder = folderWithAttributes({home.path(), elsewhere.path()});
    document = folder + "/Trip.dvproj";
    const char* const list = "system.posix_acl_access";
    // A group other than the one this user's new files get (any for root).
    gid_t otherGroup = ::geteuid() == 0 ? 4242 : ::getegid();
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups)
        otherGroup = group != ::getegid() ? group : otherGroup;
    ASSERT_NE(otherGroup, ::getegid()) << "the test needs root or a second group";
    const auto failing = [](const char* which, int error) {
        return [which, error](int file, const QByteArray& name, const QByteArray& value) {
            return name == which ? error : DocumentSaver::systemSteps().setAttribute(file, name, value);
        };
    };
    // The access list the system keeps for `entries`.
    const auto kept = [&](const QByteArray& entries) {
        const QString probe = folder + "/probe";
        EXPECT_TRUE(writeFile(probe, "probe") && setAttribute(probe, list, entries) == 0);
        QByteArray value = attribute(probe, list);
        QFile::remove(probe);
        return value;
    };
    const QByteArray groupWrites = accessList({{1, 6}, {2, 6, 4242}, {4, 6}, {0x10, 6}, {0x20, 4}});

    struct Case {
        const char* name;
        QByteArray oldList;  // none when empty
        std::function<void(DocumentSaver::Steps&)> fault;
        Result result;
        mode_t mode;
        QByteArray newList;
        bool commentKept;
    };
    const std::vector<Case> cases = {
        {"the group cannot be given",
         {},
         [](auto& steps) { steps.setGroup = [](int, gid_t) { return EPERM; }; },
         Result::Saved,
         0644,
         {},
         true},
        {"the group cannot be given, with a list", groupWrites,
         [](auto& steps) { steps.setGroup = [](int, gid_t) { return EPERM; }; }, Result::Saved, 0664,
         kept(accessList({{1, 6}, {2, 6, 4242}, {4, 4}, {0x10, 6}, {0x20, 4}})), true},
        {"the list cannot be set", kSharedWithAColleague,
         [&](auto& steps) { steps.setAttribute = failing(list, EPERM); }, Result::WriteFailed, 0664,
         kept(kSharedWithAColleague), true},
        {"a user attribute cannot be set", kSharedWithAColleague,
         [&](auto& steps) { steps.setAttribute = failing("user.comment", ENOSPC); }, Result::Saved, 0664,
         kept(kSharedWithAColleague), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        const QByteArray old = saveOldDocument();
        ASSERT_EQ(::chown(QFile::encodeName(document).constData(), static_cast<uid_t>(-1), otherGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(document).constData(), 0664), 0);
        if (!c.oldList.isEmpty()) {
            ASSERT_EQ(setAttribute(document, list, c.oldList), 0);
        }
        ASSERT_EQ(setAttribute(document, "user.comment", "narration by Ana"), 0);
        DocumentSaver::Steps steps = DocumentSaver::systemSteps();
        c.fault(steps);
        testsupport::LoggedLines logged;
        DocumentSaver saver(timeline(), steps);
        EXPECT_EQ(saver.save(document), c.result) << saver.reason().toStdString();
        EXPECT_EQ(modeOf(document), c.mode);
        EXPECT_EQ(attribute(document, list), c.newList);
        EXPECT_EQ(attribute(document, "user.comment"), c.commentKept ? "narration by Ana" : "");
        if (c.result != Result::Saved) {
            EXPECT_EQ(readFile(document), old);
            EXPECT_TRUE(saver.reason().contains("access list")) << saver.reason().toStdString();
        }
        if (!c.commentKept) {
            EXPECT_TRUE(logged.lines().join('\n').contains("user.comment"));
        }
        expectOnlyTheDocument();
    }
}

}  // namespace
