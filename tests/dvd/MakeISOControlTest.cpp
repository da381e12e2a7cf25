// SPDX-License-Identifier: GPL-3.0-or-later
// The background task base and the ISO maker: the real genisoimage on a VIDEO_TS folder made
// with dvdauthor, read back with xorriso; stand-in tools (small shell scripts) for the
// outcomes genisoimage cannot be made to give on demand.

#include "DvdFixtures.h"

#include "dvd/DCTaskDelegate.h"
#include "dvd/MakeISOControl.h"
#include "model/core/GlobalKeys.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <thread>

namespace {

// Runs image-making tasks from start to callback and checks what the delegate hears and what is
// left on disk. A test gives a RecordingDelegate to the task, starts translateToIso and waits
// until the newest logged call is a finish; then it compares the log with the expected
// percentages, error and thread. Callbacks may run on a worker thread while the test thread reads,
// so the log sits behind a mutex. Real images come from one shared DVD folder, while shell scripts
// given to setMkisoPath dictate the exit status, output and timing.
constexpr int kToolTimeoutMs = 60000;

// What a task told its delegate, and on which thread.
class RecordingDelegate : public DCTaskDelegate {
public:
    struct Call {
        QString what;  // "progress" or "finish"
        float percent = 0;
        // For a finish, no value means success. A progress entry leaves it empty as well, so
        // `what` has to be looked at first.
        std::optional<DCError> error;
        // Taken inside the callback, so it is the thread that delivered the call and not the one
        // that sent it.
        QThread* thread = nullptr;
    };

    void taskDidProgress(DCTask*, float percent) override
    {
        append({QStringLiteral("progress"), percent, {}, QThread::currentThread()});
    }
    void taskDidFinish(DCTask*, const std::optional<DCError>& error) override
    {
        append({QStringLiteral("finish"), 0, error, QThread::currentThread()});
    }

    // Returns a copy taken under the lock, so a test can walk the log while another thread still
    // appends to it.
    QList<Call> calls() const
    {
        QMutexLocker lock(&_mutex);
        return _calls;
    }
    bool waitForFinish() const
    {
        // The two calls() take separate snapshots. Entries are only ever added, so a log seen
        // non-empty by the first can't be empty for last() in the second.
        return testsupport::waitUntil(
            [this] { return !calls().isEmpty() && calls().last().what == QStringLiteral("finish"); }, kToolTimeoutMs);
    }
    // Needs at least one logged call, as last() must not be used on an empty list. Use it after
    // waitForFinish() has returned true, when the last entry is the finish.
    std::optional<DCError> error() const { return calls().last().error; }
    QList<float> progress() const
    {
        QList<float> figures;
        for (const Call& call : calls())
            if (call.what == QStringLiteral("progress"))
                figures.append(call.percent);
        return figures;
    }

private:
    void append(const Call& call)
    {
        QMutexLocker lock(&_mutex);
        _calls.append(call);
    }

    // Mutable so that the const readers can lock it.
    mutable QMutex _mutex;
    QList<Call> _calls;
};

QStringList entries(const QString& folder)
{
    // Hidden and system entries count too, so a leftover dot file or a dangling link also fails a
    // check for an empty folder.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A VIDEO_TS folder shared by the tests of this file, made once.
QString dvdFolder()
{
    // The static's initialiser runs on the first call only. A failed build is remembered as well,
    // as an empty string, which is why the tests that use the folder assert on it first.
    static const QString folder = [] {
        const QString path = testsupport::makeScratchFolder(QStringLiteral("iso-source")) + QStringLiteral("/Untitled");
        return dvdtest::makeDvdFolder(path) ? path : QString();
    }();
    return folder;
}

// A stand-in for the image tool: a shell script with `body`; $5 is the image path.
QString fakeTool(const QString& name, const QByteArray& body)
{
    // The image is the fifth argument because the tool is called with -volid, the name,
    // -dvd-video, -output, the image and the source folder, in that order.
    QString path = testsupport::makeScratchFolder(QStringLiteral("fake-tools")) + QLatin1Char('/') + name;
    testsupport::writeFile(path, "#!/bin/sh\n" + body + "\n");
    // Without the execute bit the script could not be started by its path.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST(DCTask, DeliversOnTheCreatorThreadInTheOrderSent)
{
    RecordingDelegate delegate;
    DCTask task(&delegate);
    EXPECT_FALSE(task.canPause());
    EXPECT_FALSE(task.canCancel());
    EXPECT_TRUE(task.taskName().isEmpty());
    EXPECT_EQ(task.creatorThread(), QThread::currentThread());

    std::thread sender([&task] {
        task.sendProgress(10);
        task.sendProgress(55.5f);
        task.sendFinishWithError(DCError{QStringLiteral("mkisofs"), 7, {}});
    });
    // Joined before the next send, so the three calls from the other thread are surely first in
    // line and the expected order is fixed.
    sender.join();
    task.sendProgress(99);  // on the creator thread too, it waits its turn
    // This thread has not processed events since the sends, so nothing may have arrived; a direct
    // call from sendProgress would already show here.
    EXPECT_TRUE(delegate.calls().isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&delegate] { return delegate.calls().size() == 4; }));
    const QList<RecordingDelegate::Call> calls = delegate.calls();
    EXPECT_EQ(calls.at(0).percent, 10);
    // 55.5 has an exact binary form, so plain equality holds for the float.
    EXPECT_EQ(calls.at(1).percent, 55.5f);
    EXPECT_EQ(calls.at(2).what, QStringLiteral("finish"));
    EXPECT_EQ(calls.at(2).error->code, 7);
    // A finish does not close the task: a progress sent after it is still delivered, in its turn.
    EXPECT_EQ(calls.at(3).percent, 99);
    for (const RecordingDelegate::Call& call : calls)
        EXPECT_EQ(call.thread, QThread::currentThread());
}

TEST(MakeISOControl, MakesAnImageWhoseListingAndVolumeNameReadBack)
{
    ASSERT_FALSE(dvdFolder().isEmpty());
    // `volume` is the name asked for, `expected` the one read back. Quotes, a slash and a leading
    // dash must survive unchanged. The last row asks for 20 é and expects 16: an é takes two bytes
    // in UTF-8, and 16 × 2 fills the 32 bytes that ISO 9660 has for a volume name.
    const struct {
        QString volume;
        QString expected;
    } cases[] = {
        {QStringLiteral("My Disc"), QStringLiteral("My Disc")},
        {QStringLiteral("-\"Q\"/s 'x'"), QStringLiteral("-\"Q\"/s 'x'")},
        {QStringLiteral("Été à Zürich"), QStringLiteral("Été à Zürich")},
        {QString(20, QChar(0x00E9)), QString(16, QChar(0x00E9))},
    };
    const QString destination = testsupport::makeScratchFolder(QStringLiteral("iso-images"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume.toStdString());
        // Each round starts with an empty folder, so the single entry found afterwards can't be
        // the image of the round before.
        QDir(destination).removeRecursively();
        QDir().mkpath(destination);
        RecordingDelegate delegate;
        MakeISOControl maker(&delegate);
        maker.translateToIso(dvdFolder(), destination, QStringLiteral("My Disc.iso"), c.volume);
        ASSERT_TRUE(delegate.waitForFinish());
        // The streamed message is evaluated only when the check fails, which is when error() has a
        // value to take the log from.
        ASSERT_FALSE(delegate.error().has_value())
            << delegate.error()->userInfo.value(DCErrorLogKey).toString().toStdString();
        // Exactly one entry: a working file written beside the image has to be gone by the time
        // the finish arrives.
        EXPECT_EQ(entries(destination), QStringList{QStringLiteral("My Disc.iso")});

        const QString image = destination + QStringLiteral("/My Disc.iso");
        const QString listing = dvdtest::runTool(
            QStringLiteral("xorriso"), {QStringLiteral("-indev"), image, QStringLiteral("-ls"), QStringLiteral("/")});
        EXPECT_TRUE(listing.contains(QStringLiteral("'VIDEO_TS'"))) << listing.toStdString();
        const QString volume =
            dvdtest::runTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), image, QStringLiteral("-pvd_info")});
        // The newline belongs to the match. Without it a name cut at 17 letters would pass too,
        // since it begins with the expected 16.
        EXPECT_TRUE(volume.contains(QStringLiteral("Volume Id    : ") + c.expected + QLatin1Char('\n')))
            << volume.toStdString();
    }
}

TEST(MakeISOControl, BadInputFailsWithTheLogAndLeavesNoImage)
{
    ASSERT_FALSE(dvdFolder().isEmpty());
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("iso-bad"));
    const QString noVideoTs = scratch + QStringLiteral("/plain");
    ASSERT_TRUE(testsupport::writeFile(noVideoTs + QStringLiteral("/notes.txt"), "not a disc"));
    const QString destination = scratch + QStringLiteral("/images");
    QDir().mkpath(destination);
    // With a plain file as its parent, the "sub" destination cannot exist or be created, whatever
    // rights the test runs with.
    const QString aFile = scratch + QStringLiteral("/a-file");
    ASSERT_TRUE(testsupport::writeFile(aFile, "x"));
    // 255 is an exit status, so that row is a verdict of the tool itself. -1 lies outside the 0 to
    // 255 a process can exit with, so the other rows can't be confused with one. /proc serves as
    // the read-only destination because it takes no new files even from root, whom permission bits
    // would not stop.
    const struct {
        const char* name;
        QString folder;
        QString destination;
        QString isoName;
        int code;
        QString logHas;
    } cases[] = {
        {"folder without VIDEO_TS", noVideoTs, destination, QStringLiteral("a.iso"), 255, QStringLiteral("VIDEO_TS")},
        {"missing folder", scratch + QStringLiteral("/gone"), destination, QStringLiteral("a.iso"), -1,
         QStringLiteral("does not exist")},
        {"destination under a file", dvdFolder(), aFile + QStringLiteral("/sub"), QStringLiteral("a.iso"), -1,
         QStringLiteral("cannot write")},
        {"missing destination", dvdFolder(), scratch + QStringLiteral("/nowhere"), QStringLiteral("a.iso"), -1,
         QStringLiteral("cannot write")},
        {"read-only destination", dvdFolder(), QStringLiteral("/proc"), QStringLiteral("a.iso"), -1,
         QStringLiteral("cannot write")},
        {"image name with a slash", dvdFolder(), destination, QStringLiteral("../a.iso"), -1,
         QStringLiteral("not a file name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        MakeISOControl maker(&delegate);
        maker.translateToIso(c.folder, c.destination, c.isoName, QStringLiteral("Disc"));
        // A refused request also reports only after translateToIso has returned, so the delegate
        // is not called from inside the caller's own call.
        EXPECT_TRUE(delegate.calls().isEmpty());
        ASSERT_TRUE(delegate.waitForFinish());
        ASSERT_TRUE(delegate.error().has_value());
        EXPECT_EQ(delegate.error()->domain, QStringLiteral("mkisofs"));
        EXPECT_EQ(delegate.error()->code, c.code);
        EXPECT_TRUE(delegate.error()->userInfo.value(DCErrorLogKey).toString().contains(c.logHas))
            << delegate.error()->userInfo.value(DCErrorLogKey).toString().toStdString();
        EXPECT_TRUE(entries(destination).isEmpty());
        // The count shows that "../a.iso" did not land beside the images folder and that the
        // missing "nowhere" was not created.
        EXPECT_EQ(entries(scratch).size(), 3);  // plain, images, a-file
    }
}

TEST(MakeISOControl, SuccessIsStatusZeroWithAnImage)
{
    const QString destination = testsupport::makeScratchFolder(QStringLiteral("iso-fake"));
    // Success takes both a zero status and an image: the second row exits with 0 but writes none,
    // and fails with code 0. The log is text if the output is valid UTF-8 and raw bytes if not:
    // printf turns \377\376 into 0xff 0xfe, which never occur in UTF-8.
    const struct {
        const char* name;
        QByteArray script;
        QList<float> progress;
        std::optional<int> code;  // none: success
        // An invalid QVariant stands for no log entry at all, as when the tool failed without
        // printing anything.
        QVariant log;
    } cases[] = {
        {"progress and an image",
         "echo ' 25.00% done, estimate finish' >&2; echo ' 50.00% done, estimate finish' >&2; echo data > \"$5\"",
         {25, 50},
         std::nullopt,
         {}},
        {"status 0 and no image", "echo 'Total extents written' >&2", {}, 0, QStringLiteral("Total extents written\n")},
        {"status 163", "echo data > \"$5\"; exit 163", {}, 163, {}},
        {"failure without output", "exit 3", {}, 3, {}},
        {"output that is not UTF-8", "printf 'bad \\377\\376' >&2; exit 5", {}, 5, QByteArray("bad \xff\xfe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What was there before stays unless a new image replaces it.
        ASSERT_TRUE(testsupport::writeFile(destination + QStringLiteral("/disc.iso"), "old"));
        RecordingDelegate delegate;
        MakeISOControl maker(&delegate);
        maker.setMkisoPath(fakeTool(QStringLiteral("tool"), c.script));
        // The scripts do not read their source folder, so one folder can be both source and
        // destination.
        maker.translateToIso(destination, destination, QStringLiteral("disc.iso"), QStringLiteral("Disc"));
        ASSERT_TRUE(delegate.waitForFinish());
        EXPECT_EQ(delegate.progress(), c.progress);
        // One more than the percentages: a single finish and no stray call.
        EXPECT_EQ(delegate.calls().size(), c.progress.size() + 1);
        EXPECT_EQ(delegate.error().has_value(), c.code.has_value());
        if (c.code) {
            EXPECT_EQ(delegate.error()->code, *c.code);
            EXPECT_EQ(delegate.error()->userInfo.value(DCErrorLogKey), c.log);
            // value() gives an invalid QVariant for an absent key as well as for an invalid entry,
            // so the key's presence is checked by itself.
            EXPECT_EQ(delegate.error()->userInfo.contains(DCErrorLogKey), c.log.isValid());
        }
        // The "status 163" script writes its image before it fails, yet "old" must still be there,
        // so the tool has to write under another name that takes the place of disc.iso only on
        // success. The newline in "data\n" comes from echo.
        EXPECT_EQ(testsupport::readFile(destination + QStringLiteral("/disc.iso")),
                  c.code ? QByteArray("old") : QByteArray("data\n"));
        EXPECT_EQ(entries(destination), QStringList{QStringLiteral("disc.iso")});
    }
}

TEST(MakeISOControl, RunsTheToolWithSeparateArguments)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("iso-arguments"));
    const QString record = scratch + QStringLiteral("/arguments");
    // Prints one argument per line. A volume name split at its space would give a seventh line and
    // fail the count.
    const QString tool = fakeTool(QStringLiteral("recorder"),
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"; echo x > \"$5\"");
    // The path travels in the environment, which the tool inherits, so the argument list under
    // test stays as it is.
    qputenv("RECORD", record.toUtf8());
    RecordingDelegate delegate;
    MakeISOControl maker(&delegate);
    maker.setMkisoPath(tool);
    maker.translateToIso(scratch, scratch, QStringLiteral("out.iso"), QStringLiteral("-output /etc/x"));
    ASSERT_TRUE(delegate.waitForFinish());
    qunsetenv("RECORD");
    const QStringList arguments =
        QString::fromUtf8(testsupport::readFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments.mid(0, 4), (QStringList{QStringLiteral("-volid"), QStringLiteral("-output /etc/x"),
                                                QStringLiteral("-dvd-video"), QStringLiteral("-output")}));
    EXPECT_EQ(QFileInfo(arguments.at(4)).absolutePath(), scratch);  // written beside the image
    EXPECT_EQ(arguments.at(5), scratch);
}

// Makes the image on a worker thread that created the task; the calls come back there.
TEST(MakeISOControl, DelegateHearsOnTheCreatorThreadInOrder)
{
    const QString destination = testsupport::makeScratchFolder(QStringLiteral("iso-thread"));
    const QString tool =
        fakeTool(QStringLiteral("steps"),
                 "for p in 10 20 30; do echo \" $p.00% done, estimate finish\" >&2; sleep 0.05; done; echo x > \"$5\"");
    RecordingDelegate delegate;
    QThread worker;
    QObject onWorker;
    // Gives invokeMethod a receiver that lives on the worker, so the lambda below runs there.
    onWorker.moveToThread(&worker);
    worker.start();
    MakeISOControl* maker = nullptr;
    // Constructing the task inside the worker is what makes that its creator thread. The blocking
    // call also guarantees that `maker` is set before the next line reads it; the worker has to be
    // running already, or the call would never return.
    QMetaObject::invokeMethod(
        &onWorker, [&] { maker = new MakeISOControl(&delegate); }, Qt::BlockingQueuedConnection);
    ASSERT_NE(maker, nullptr);
    ASSERT_EQ(maker->creatorThread(), &worker);
    maker->setMkisoPath(tool);
    maker->translateToIso(destination, destination, QStringLiteral("t.iso"), QStringLiteral("T"));  // handed over
    ASSERT_TRUE(delegate.waitForFinish());
    EXPECT_EQ(delegate.progress(), (QList<float>{10, 20, 30}));
    EXPECT_FALSE(delegate.error().has_value());
    for (const RecordingDelegate::Call& call : delegate.calls())
        EXPECT_EQ(call.thread, &worker);
    // Deleted on its own thread while the event loop there still runs. After quit() nobody would
    // run the lambda, and the blocking call would wait for ever.
    QMetaObject::invokeMethod(
        maker, [maker] { delete maker; }, Qt::BlockingQueuedConnection);
    worker.quit();
    // quit() only asks the loop to end. Destroying a QThread that still runs aborts the program,
    // so the end is waited for.
    worker.wait();
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/t.iso")));
}

TEST(MakeISOControl, CancelKillsTheToolAndRemovesItsOutput)
{
    const QString destination = testsupport::makeScratchFolder(QStringLiteral("iso-cancel"));
    // Kept in a folder of its own, so the partial image is the only entry in the destination.
    const QString pidFile = testsupport::makeScratchFolder(QStringLiteral("iso-cancel-pid")) + QStringLiteral("/pid");
    qputenv("PID_FILE", pidFile.toUtf8());
    // exec lets sleep take over the shell's process, so the number in the pid file is that of the
    // process which must die and no child can outlive it. The 5 % line is printed last: once it is
    // heard, both the pid file and the partial image have been written.
    const QString tool = fakeTool(QStringLiteral("slow"), "echo $$ > \"$PID_FILE\"; echo partial > \"$5\"; "
                                                          "echo ' 5.00% done, estimate finish' >&2; exec sleep 30");
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "destructor" : "cancel");
        RecordingDelegate delegate;
        // Declared after the delegate and so destroyed before it, which keeps the task from
        // outliving the object it reports to.
        auto maker = std::make_unique<MakeISOControl>(&delegate);
        maker->setMkisoPath(tool);
        maker->translateToIso(destination, destination, QStringLiteral("slow.iso"), QStringLiteral("S"));
        ASSERT_TRUE(testsupport::waitUntil([&delegate] { return delegate.progress() == QList<float>{5}; }));
        const QString proc = QStringLiteral("/proc/") + QString::fromUtf8(testsupport::readFile(pidFile)).trimmed();
        ASSERT_TRUE(QFileInfo::exists(proc));
        ASSERT_EQ(entries(destination).size(), 1);  // the partial image
        // No wait follows either branch: the destructor and cancel() must both return with the
        // tool ended and its file removed.
        if (byDestructor)
            maker.reset();
        else
            maker->cancel();
        // A killed process keeps its /proc entry until its parent has waited for it, so this also
        // shows that the tool was reaped.
        EXPECT_FALSE(QFileInfo::exists(proc));
        EXPECT_TRUE(entries(destination).isEmpty());
        // The condition never holds, which makes this a 300 ms pause in which a late finish could
        // still arrive. The one call counted next is the 5 % progress.
        testsupport::waitUntil([] { return false; }, 300);
        EXPECT_EQ(delegate.calls().size(), 1);  // no finish after a cancel
    }
    qunsetenv("PID_FILE");
}

}  // namespace
