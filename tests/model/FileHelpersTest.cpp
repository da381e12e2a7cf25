// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalFunction.h"
#include "model/core/GlobalKeys.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Runs the file and folder helpers on real files in scratch folders and replaces what a test
// cannot control: free space, dialogs and user defaults. FakeDialogs and FreeSpace install their
// replacement when made and remove it when destroyed, so a test keeps one as a local for as long
// as it is needed. touch writes the input files; its assertion leaves touch alone, so the calling
// test carries on after a failed write. Several tests walk a table of cases over files prepared
// beforehand.
void touch(const QString& path, const QByteArray& content = "x")
{
    ASSERT_TRUE(testsupport::writeFile(path, content));
}

// Answers the folder panel with a preset path and records what was shown. The destructor installs
// null and not an earlier service, so two of these must not overlap.
class FakeDialogs : public platform::DialogService {
public:
    FakeDialogs() { install(this); }
    ~FakeDialogs() override { install(nullptr); }

    void showAlert(const platform::AlertText& alert) override
    {
        alerts.append(alert.message);
        buttons.append(alert.button);
    }
    QString chooseFolder(const platform::PanelStart& start) override
    {
        openedOn = start.folder;
        openedWithSelection = start.selected;
        return answer;
    }

    // Returned by chooseFolder until it is changed; an empty string plays a cancelled panel.
    QString answer;
    QString openedOn;
    QString openedWithSelection;
    QStringList alerts;
    QStringList buttons;
};

// Replaces the file-system free-space query for the life of the object.
struct FreeSpace {
    explicit FreeSpace(std::optional<qint64> bytes)
    {
        // The size is captured by value and the path is ignored, so any folder reports the same
        // space; nullopt plays a file system that gives no answer.
        setFreeSpaceQuery([bytes](const QString&) { return bytes; });
    }
    ~FreeSpace() { setFreeSpaceQuery({}); }
};

}  // namespace

TEST(FileHelpers, ExistenceTests)
{
    const QString folder = testsupport::makeScratchFolder("exist");
    touch(folder + "/file.txt");
    struct Case {
        QString path;
        bool folder;
        bool file;
    };
    const Case cases[] = {
        {folder, true, false},
        {folder + "/file.txt", false, true},
        {folder + "/missing", false, false},
        {QString(), false, false},
    };
    // The two checks tell the kinds apart: a folder is not a file, a file is not a folder, and an
    // empty path is neither.
    for (const Case& c : cases) {
        EXPECT_EQ(FolderExist(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(FileExist(c.path), c.file) << c.path.toStdString();
    }
    EXPECT_TRUE(ItemWritable(folder));
    EXPECT_TRUE(ItemReadable(folder + "/file.txt"));
    EXPECT_FALSE(ItemWritable(folder + "/missing"));
}

TEST(FileHelpers, MakeSureFolderExist)
{
    const QString root = testsupport::makeScratchFolder("mkfolder");
    touch(root + "/plain");
    struct Case {
        QString path;
        bool made;
    };
    const Case cases[] = {
        {root, true},                    // already there
        {root + "/one", true},           // one level
        {root + "/two/levels", true},    // both levels made
        {root + "/plain", false},        // a file in the way
        {root + "/plain/below", false},  // a file in the way of the parent
        {QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeSureFolderExist(c.path), c.made) << c.path.toStdString();
        // Asking the disk as well ties the result to what is there: a refused path must not be a
        // folder afterwards.
        EXPECT_EQ(FolderExist(c.path), c.made) << c.path.toStdString();
    }
}

TEST(FileHelpers, AutoRenameItem)
{
    const QString root = testsupport::makeScratchFolder("rename");
    touch(root + "/clip.mp4");
    touch(root + "/clip-1.mp4");
    touch(root + "/notes");
    touch(root + "/.hidden");
    touch(root + "/50%2off.mov");
    struct Case {
        QString path;
        QString expected;
    };
    // The number goes before the extension and counts up to the first free name: clip.mp4 and
    // clip-1.mp4 are taken, so clip-2.mp4 comes out. A leading dot does not start an extension, so
    // .hidden gets its number at the end. The %2 in a name must survive, which successive
    // QString::arg calls could spoil. The path is also tidied, even through a folder that does not
    // exist.
    const Case cases[] = {
        {root + "/free.mp4", root + "/free.mp4"},
        {root + "/clip.mp4", root + "/clip-2.mp4"},
        {root + "/notes", root + "/notes-1"},
        {root + "/.hidden", root + "/.hidden-1"},
        {root + "/50%2off.mov", root + "/50%2off-1.mov"},
        {root + "/./sub/../clip.mp4", root + "/clip-2.mp4"},
        {root + "/new/folder/a.txt", root + "/new/folder/a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoRenameItem(c.path), c.expected) << c.path.toStdString();
    // Asking for a name also makes the missing parent folders, here two levels of them.
    EXPECT_TRUE(FolderExist(root + "/new/folder"));
}

TEST(FileHelpers, FreeSpaceCheckUsesTheQuery)
{
    struct Case {
        std::optional<qint64> free;
        qint64 needed;
        bool enough;
    };
    // The limit is inclusive: 1000 bytes free are enough for 1000 but not for 1001. An unknown
    // size counts as too little, even for one byte.
    const Case cases[] = {
        {1000, 999, true},
        {1000, 1000, true},
        {1000, 1001, false},
        {std::nullopt, 1, false},
    };
    for (const Case& c : cases) {
        FreeSpace space(c.free);
        EXPECT_EQ(isFreeSpaceEnough("/anywhere", c.needed), c.enough) << c.needed;
    }
    // An empty path is refused even when no bytes are needed.
    EXPECT_FALSE(isFreeSpaceEnough(QString(), 0));
    // The replaced query ended with the loop, so this asks the real file system, and a path that
    // does not exist yet still gets an answer.
    EXPECT_TRUE(isFreeSpaceEnough(testsupport::homeFolder() + "/not/yet/there", 1));
}

// copyFile gives 1 for a copy made, 0 for a failure and -1 when the copy would eat into the
// reserve.
TEST(FileHelpers, CopyFileKeepsHundredMebibytesFree)
{
    const QString root = testsupport::makeScratchFolder("copy");
    touch(root + "/one-kb", QByteArray(1024, 'k'));
    constexpr qint64 reserve = qint64{100} * 1024 * 1024;
    struct Case {
        std::optional<qint64> free;
        QString source;
        int result;
    };
    // The space needed is the file's size plus the reserve, 1024 + 104857600 = 104858624 bytes.
    // The first case is 1024 bytes short of that and the second meets it exactly.
    const Case cases[] = {
        {reserve, root + "/one-kb", -1},        // refused: only the reserve is free
        {reserve + 1024, root + "/one-kb", 1},  // exactly enough
        {std::nullopt, root + "/one-kb", 0},    // free size unknown
        {reserve * 2, root + "/missing", 0},    // no source
    };
    int n = 0;
    for (const Case& c : cases) {
        FreeSpace space(c.free);
        // A new target for every case keeps an earlier copy from satisfying a later existence
        // check. As n is raised here, the number printed on failure counts from 1.
        const QString target = root + QStringLiteral("/copy-%1").arg(n++);
        EXPECT_EQ(GlobalFunction::copyFile(c.source, target), c.result) << n;
        EXPECT_EQ(QFileInfo::exists(target), c.result == 1) << n;
    }
}

TEST(FileHelpers, Md5Vectors)
{
    struct Case {
        QByteArray text;
        QString digest;
    };
    const Case cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    };
    const QString root = testsupport::makeScratchFolder("md5");
    for (const Case& c : cases) {
        EXPECT_EQ(TQMD5(QString::fromUtf8(c.text)), c.digest);
        // The same path is rewritten for each case, so the digest has to follow the content and
        // not the file name.
        touch(root + "/f", c.text);
        EXPECT_EQ(MD5String(root + "/f"), c.digest);
    }
    // In UTF-8 this letter is the two bytes C3 A9; hashing it as a single Latin-1 byte would give
    // another digest.
    EXPECT_EQ(TQMD5(QString::fromUtf8("é")), "66ddcd97cfdeabb2f6fb8a999b4bc76f") << "UTF-8 bytes";
    // Empty input gives an empty string, not the MD5 digest of zero bytes, so a caller cannot tell
    // an empty file from a missing one by the result.
    EXPECT_TRUE(TQMD5(QString()).isEmpty());
    touch(root + "/empty", QByteArray());
    EXPECT_TRUE(MD5String(root + "/empty").isEmpty());
    EXPECT_TRUE(MD5String(root + "/missing").isEmpty());
}

TEST(FileHelpers, RepickFolderOpensWhereAskedAndRefusesUnwritableFolders)
{
    FakeDialogs dialogs;
    const QString root = testsupport::makeScratchFolder("repick");

    dialogs.answer = root;
    EXPECT_EQ(RepickFolder(root, "/fallback/out"), root);
    EXPECT_EQ(dialogs.openedOn, root);

    // When the folder asked for is gone, the panel opens on the parent of the fallback with the
    // fallback itself selected: /fallback/out opens /fallback.
    EXPECT_EQ(RepickFolder(root + "/gone", "/fallback/out"), root);
    EXPECT_EQ(dialogs.openedOn, "/fallback");
    EXPECT_EQ(dialogs.openedWithSelection, "/fallback/out");

    // Cancelling gives an empty path without an alert, unlike the unusable folder chosen next.
    dialogs.answer.clear();
    EXPECT_TRUE(RepickFolder(root, QString()).isEmpty()) << "cancelled";
    EXPECT_TRUE(dialogs.alerts.isEmpty());

    // A chosen folder that does not exist is handled like an unwritable one: one alert, and an
    // empty result.
    dialogs.answer = root + "/gone";
    EXPECT_TRUE(RepickFolder(root, QString()).isEmpty());
    ASSERT_EQ(dialogs.alerts.size(), 1);
    EXPECT_EQ(dialogs.alerts[0], "No write privilege for the target folder, please specify a new directory.");
    EXPECT_EQ(dialogs.buttons[0], "OK");
}

TEST(FileHelpers, PrivilegeChecksAlertOnlyOnFailure)
{
    FakeDialogs dialogs;
    const QString root = testsupport::makeScratchFolder("privilege");
    EXPECT_TRUE(VerifyFolderReadWritePrivilege(root));
    EXPECT_TRUE(VerifyFolderReadPrivilege(root));
    EXPECT_TRUE(VerifyFolderWritePrivilege(root));
    EXPECT_TRUE(dialogs.alerts.isEmpty());
    EXPECT_FALSE(VerifyFolderReadWritePrivilege(root + "/gone"));
    EXPECT_FALSE(VerifyFolderReadPrivilege(root + "/gone"));
    // Comparing the whole list shows that the two failed checks raised one alert apiece, in call
    // order, with different wording.
    EXPECT_EQ(dialogs.alerts,
              QStringList({"Please make sure the output folder has read and write privilege.",
                           "No read privilege for the target folder, please specify a new directory."}));
}

TEST(FileHelpers, FolderForKeyFallsBackToTheDefaultWithoutMakingIt)
{
    const QString root = testsupport::makeScratchFolder("folderforkey");
    g_dicPreferences.insert(OutputFolderKey, root);
    EXPECT_EQ(GetFolderForKey(OutputFolderKey).value_or(root + "/default"), root);
    g_dicPreferences.insert(OutputFolderKey, root + "/gone");
    // The lookup yields no value when the stored folder is missing, and the caller's value_or
    // supplies the default.
    EXPECT_EQ(GetFolderForKey(OutputFolderKey).value_or(root + "/default"), root + "/default");
    EXPECT_FALSE(QFileInfo::exists(root + "/default")) << "made when something is written into it";
    // The fallback holds for that one reading; the stored preference keeps its path.
    EXPECT_EQ(g_dicPreferences.value(OutputFolderKey).toString(), root + "/gone");
    // The preferences are global, so entries left here would reach later tests in the same
    // process.
    g_dicPreferences.clear();
}

TEST(FileHelpers, LinkOrCopyPicksAFreeName)
{
    const QString root = testsupport::makeScratchFolder("link");
    touch(root + "/a.png", "picture");
    // Takes the name a.png in the target folder with other content, so the new file has to become
    // a-1.png and the content check can tell them apart.
    touch(root + "/out/a.png", "other");
    const QString placed = linkOrCopyFilePathToFolder(root + "/a.png", root + "/out");
    EXPECT_EQ(placed, root + "/out/a-1.png");
    EXPECT_EQ(testsupport::readFile(placed), "picture");
    EXPECT_TRUE(linkOrCopyFilePathToFolder(root + "/missing.png", root + "/out").isEmpty());
}

TEST(FileHelpers, VolumesAndUserFolders)
{
    const QString home = testsupport::homeFolder();
    // A path that does not exist yet belongs to the volume of the folder above it.
    EXPECT_EQ(getVolumeNameForPath(home + "/not/there"), getVolumeNameForPath(home));
    EXPECT_TRUE(getVolumeNameForPath(home).startsWith('/'));
    EXPECT_FALSE(RealHomeDirectory().isEmpty());

    EXPECT_TRUE(isAuthoredFilePath(MoviesProductFolder() + "/Output/a.mp4"));
    EXPECT_TRUE(isAuthoredFilePath(ApplicationSupportFolder() + "/MediaBrowser/Output.plist"));
    EXPECT_FALSE(isAuthoredFilePath(home + "/elsewhere/a.mp4"));
    // This sibling folder shares the leading characters of the support folder's path but lies
    // outside it, so a plain prefix comparison would wrongly accept it.
    EXPECT_FALSE(isAuthoredFilePath(ApplicationSupportFolder() + " Other/a"));
}

TEST(FileHelpers, RememberedFilesRoundTrip)
{
    platform::UserDefaults defaults(testsupport::makeScratchFolder("bookmarks") + "/prefs.plist");
    // The standard defaults now point at a local object, so they are set back to null before it
    // goes out of scope.
    platform::UserDefaults::setStandardUserDefaults(&defaults);
    // A path that was not stored comes back unchanged.
    EXPECT_EQ(getPathStoreBookmark("/p/a.dvproj", DefaultBookMarkKeyValue), "/p/a.dvproj");
    EXPECT_TRUE(storeFileURLWithBookmark("/p/a.dvproj", DefaultBookMarkKeyValue));
    EXPECT_TRUE(storeFileURLWithBookmark("/p/b.dvproj", DefaultBookMarkKeyValue));
    EXPECT_FALSE(storeFileURLWithBookmark(QString(), DefaultBookMarkKeyValue));
    // Two entries for three calls: the empty path was refused and left nothing behind.
    EXPECT_EQ(defaults.objectForKey(DefaultBookMarkKeyValue).toMap().size(), 2);
    EXPECT_EQ(getPathStoreBookmark("/p/b.dvproj", DefaultBookMarkKeyValue), "/p/b.dvproj");
    platform::UserDefaults::setStandardUserDefaults(nullptr);
}

TEST(FileHelpers, RememberedFilesStayBoundedAndUnchangedOnesAreNotWrittenAgain)
{
    const QString folder = testsupport::makeScratchFolder("bookmarks-bounded");
    platform::UserDefaults defaults(folder + "/prefs.plist");
    platform::UserDefaults::setStandardUserDefaults(&defaults);
    // This is the one remembered project that exists on disk; the /gone paths stored after it do
    // not.
    ASSERT_TRUE(testsupport::writeFile(folder + "/kept.dvproj", "project"));
    EXPECT_TRUE(storeFileURLWithBookmark(folder + "/kept.dvproj", DefaultBookMarkKeyValue));
    for (int i = 0; i < 2 * kMaxRememberedFiles; ++i)
        EXPECT_TRUE(storeFileURLWithBookmark(QStringLiteral("/gone/%1.dvproj").arg(i), DefaultBookMarkKeyValue));
    const QVariantMap remembered = defaults.objectForKey(DefaultBookMarkKeyValue).toMap();
    EXPECT_EQ(remembered.size(), kMaxRememberedFiles);
    EXPECT_TRUE(remembered.contains(folder + "/kept.dvproj")) << "files that are gone leave first";
    // The path stored last must survive too, although its file is also missing, so dropping starts
    // with older entries.
    EXPECT_TRUE(remembered.contains(QStringLiteral("/gone/%1.dvproj").arg(2 * kMaxRememberedFiles - 1)));

    // Saving the same project again changes nothing, so nothing is written.
    ASSERT_TRUE(QFile::remove(folder + "/prefs.plist"));
    EXPECT_TRUE(storeFileURLWithBookmark(folder + "/kept.dvproj", DefaultBookMarkKeyValue));
    // The preferences file was deleted just before the call, so any write would have brought it
    // back.
    EXPECT_FALSE(QFileInfo::exists(folder + "/prefs.plist"));
    platform::UserDefaults::setStandardUserDefaults(nullptr);
}
