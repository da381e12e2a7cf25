// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedProject.h"
#include "TimelineFixture.h"

#include "model/project/ProjectFile.h"
#include "shell/DocumentSaver.h"
#include "support/PrivateMounts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mount.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Form = DocumentSaver::Form;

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

    // A saved document at `document` in `form` holding one video clip, and its project file's
    // bytes.
    QByteArray saveOldDocument(Form form = Form::File)
    {
        place(ClipTypeVideo, 3000);
        EXPECT_EQ(DocumentSaver(timeline()).save(document, form), DocumentSaver::Result::Saved);
        place(ClipTypeVideo, 2000, 3000);  // the project moves on from the saved document
        return readFile(projectFile());
    }

    // Nothing but the document is left in the folder (no scratch folders).
    void expectOnlyTheDocument() const
    {
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Trip.dvproj"});
    }

    QTemporaryDir home;
    QString folder;
    QString document;
};

TEST_F(DocumentSaverTest, ANewDocumentIsOneProjectFileThatOpensAsTheProjectWasSaved)
{
    place(ClipTypeVideo, 3000);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), DocumentSaver::Result::Saved);
    const SavedProject before(timeline());  // with the properties the save adds
    EXPECT_TRUE(QFileInfo(document).isFile());
    EXPECT_TRUE(readFile(document).contains("<nle-project"));
    EXPECT_EQ(DocumentSaver::formOf(document), Form::File);
    expectOnlyTheDocument();

    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(document)) << timeline().lastProjectFileError().toStdString();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(DocumentSaverTest, SavingOverADocumentReplacesItWholeAndLeavesNoScratch)
{
    for (const Form form : {Form::File, Form::Folder}) {
        SCOPED_TRACE(form == Form::File ? "file" : "folder");
        QDir(document).removeRecursively();
        QFile::remove(document);
        const QByteArray old = saveOldDocument(form);
        ASSERT_FALSE(old.isEmpty());
        const SavedProject now(timeline());
        ASSERT_EQ(DocumentSaver(timeline()).save(document, form), DocumentSaver::Result::Saved);
        EXPECT_EQ(DocumentSaver::formOf(document), form);
        EXPECT_NE(readFile(projectFile()), old);
        expectOnlyTheDocument();
        ASSERT_TRUE(timeline().loadFromFile(document));
        EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
    }
}

TEST_F(DocumentSaverTest, ADocumentFolderOfAnOlderReleaseBecomesOneFileWhenSavedAsAFile)
{
    saveOldDocument(Form::Folder);
    ASSERT_EQ(DocumentSaver::formOf(document), Form::Folder);
    const SavedProject now(timeline());
    ASSERT_EQ(DocumentSaver(timeline()).save(document, Form::File), DocumentSaver::Result::Saved);
    EXPECT_TRUE(QFileInfo(document).isFile());
    expectOnlyTheDocument();
    ASSERT_TRUE(timeline().loadFromFile(document));
    EXPECT_TRUE(sameProject(now, SavedProject(timeline())));
}

TEST_F(DocumentSaverTest, WithoutAnExchangeTheOldFolderIsMovedAsideAndRemovedAfterwards)
{
    const QByteArray old = saveOldDocument(Form::Folder);
    DocumentSaver::Steps steps = DocumentSaver::systemSteps();
    steps.exchange = [](const QString&, const QString&) { return EINVAL; };
    ASSERT_EQ(DocumentSaver(timeline(), steps).save(document, Form::File), DocumentSaver::Result::Saved);
    EXPECT_TRUE(QFileInfo(document).isFile());
    EXPECT_NE(readFile(document), old);
    expectOnlyTheDocument();
}

TEST_F(DocumentSaverTest, AFailureAtAnyStepLeavesTheOldDocumentByteForByte)
{
    struct Case {
        const char* name;
        Form old;  // the form of the document saved over (a file is saved as a file)
        std::function<void(DocumentSaver::Steps&)> fault;
        DocumentSaver::Result result;
    };
    const auto failingRename = [](int which) {
        return [which](DocumentSaver::Steps& steps) {
            steps.exchange = [](const QString&, const QString&) { return ENOSYS; };
            auto count = std::make_shared<int>(0);
            steps.rename = [which, count, real = steps.rename](const QString& from, const QString& to) {
                return ++*count == which ? EIO : real(from, to);
            };
        };
    };
    const std::vector<Case> cases = {
        {"not writable", Form::File, [](auto& s) { s.writable = [](const QString&) { return false; }; },
         DocumentSaver::Result::NotWritable},
        {"no free space", Form::File, [](auto& s) { s.freeSpaceEnough = [](const QString&, qint64) { return false; }; },
         DocumentSaver::Result::NotEnoughSpace},
        {"the rename over the old file fails", Form::File, failingRename(1), DocumentSaver::Result::SwapFailed},
        {"exchange fails", Form::Folder,
         [](auto& s) { s.exchange = [](const QString&, const QString&) { return EIO; }; },
         DocumentSaver::Result::SwapFailed},
        {"moving the old folder aside fails", Form::Folder, failingRename(1), DocumentSaver::Result::SwapFailed},
        {"moving the new file in fails", Form::Folder, failingRename(2), DocumentSaver::Result::SwapFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(document).removeRecursively();
        QFile::remove(document);
        const QByteArray old = saveOldDocument(c.old);
        DocumentSaver::Steps steps = DocumentSaver::systemSteps();
        c.fault(steps);
        EXPECT_EQ(DocumentSaver(timeline(), steps).save(document, Form::File), c.result);
        EXPECT_EQ(DocumentSaver::formOf(document), c.old);
        EXPECT_EQ(readFile(projectFile()), old);
        expectOnlyTheDocument();
    }
}

TEST_F(DocumentSaverTest, AMissingFolderIsNotWritableAndEachFailureHasItsMessage)
{
    place(ClipTypeVideo, 3000);
    EXPECT_EQ(DocumentSaver(timeline()).save(folder + "/missing/Trip.dvproj"), DocumentSaver::Result::NotWritable);
    EXPECT_EQ(DocumentSaver::messageKey(DocumentSaver::Result::WriteFailed), "SaveDocumentFailedMsg");
    EXPECT_EQ(DocumentSaver::messageKey(DocumentSaver::Result::NotWritable), "SaveDocumentFailedNotWritableMsg");
    EXPECT_EQ(DocumentSaver::messageKey(DocumentSaver::Result::NotEnoughSpace), "SaveDocumentFailedSpaceNotEnoughMsg");
    EXPECT_EQ(DocumentSaver::messageKey(DocumentSaver::Result::SwapFailed), "SaveDocumentFailedCopyFailedMsg");
}

// A real full disk: a small file system of the test's own (tmpfs), filled up but for 8 KB. It
// is mounted in a user and mount namespace of the test's own, which needs no privilege.
TEST_F(DocumentSaverTest, OnAFullDiskTheSaveSaysTheDiskIsFullAndKeepsTheOldDocument)
{
    if (testsupport::rerunWithPrivateMounts())
        return;
    const QString disk = folder + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=512k"), 0)
        << std::strerror(errno);
    const std::shared_ptr<void> unmount(nullptr,
                                        [&disk](void*) { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    document = disk + "/Trip.dvproj";
    for (int64_t i = 0; i < 40; ++i)
        place(ClipTypeVideo, 1000, i * 1000);
    ASSERT_EQ(DocumentSaver(timeline()).save(document), DocumentSaver::Result::Saved);
    const QByteArray old = readFile(document);
    ASSERT_GT(old.size(), 16 * 1024);
    QFile filler(disk + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    ASSERT_TRUE(filler.resize(filler.size() / 4096 * 4096 - 8192));
    filler.close();

    place(ClipTypeVideo, 1000, 40'000);
    EXPECT_EQ(DocumentSaver(timeline()).save(document), DocumentSaver::Result::NotEnoughSpace);
    EXPECT_EQ(readFile(document), old);
}

TEST_F(DocumentSaverTest, NamesWithQuotesAndLettersBeyondAsciiAreSavedAndOpened)
{
    place(ClipTypeVideo, 3000);
    const QString named = folder + QString::fromUtf8("/L'\u00e9t\u00e9 \"\u00e0 Kyōto\".dvproj");
    ASSERT_EQ(DocumentSaver(timeline()).save(named), DocumentSaver::Result::Saved);
    const SavedProject before(timeline());
    ASSERT_TRUE(timeline().clearTimeline(0));
    ASSERT_TRUE(timeline().loadFromFile(named)) << timeline().lastProjectFileError().toStdString();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

}  // namespace
