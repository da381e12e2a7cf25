// SPDX-License-Identifier: GPL-3.0-or-later
// The disc burner: the real xorriso writing a small DVD-Video image to "stdio:" pseudo-drives
// (image files), stand-in programs for what xorriso cannot be made to do on demand, and the
// speed rules. No test ever names a real drive.

#include "DvdFixtures.h"
#include "FakeDiscDriveMonitor.h"

#include "dvd/DVDBurnController.h"
#include "dvd/DVDNotices.h"
#include "dvd/DvdImageCheck.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

using dvdtest::FakeDiscDriveMonitor;

// Runs DVDBurnController with the real xorriso or with small shell scripts, and judges it by the
// notices it posts and the state it leaves the drive in. A test makes an image and a pseudo-drive,
// creates a BurnNotices before calling beginBurn, and then waits for a finish or a failure.
// Refused input shows in beginBurn's return value, while trouble after the start arrives as a
// notice. The scripts learn where to write their records from environment variables, which have to
// be set before the burn starts.
constexpr int kBurnTimeoutMs = 60000;

// The burner's three notices, in the order posted.
class BurnNotices {
public:
    using Notice = platform::Notification;

    // Listening starts here, so the object has to exist before the burn begins or early notices
    // are missed. No sender is named, as the burner is created later.
    BurnNotices()
    {
        for (const QString& name :
             {ExportDVDBurnProgressNotification, ExportDVDBurnDidFinishNotification, ExportDVDBurnDidFaildNotification})
            platform::NotificationCenter::defaultCenter().addObserver(
                name, {}, [this](const platform::Notification& notification) { notices.append(notification); },
                &_context);
    }

    int count(const QString& name) const
    {
        return static_cast<int>(
            std::count_if(notices.begin(), notices.end(), [&](const Notice& notice) { return notice.name == name; }));
    }
    bool ended() const
    {
        return count(ExportDVDBurnDidFinishNotification) + count(ExportDVDBurnDidFaildNotification) > 0;
    }
    // Returns at the first ending, or with false after the time limit. A second ending could still
    // be on its way, which is why tests let more events run before they count.
    bool waitForEnd() const
    {
        return testsupport::waitUntil([this] { return ended(); }, kBurnTimeoutMs);
    }
    // Payloads are read without a null check, so a progress notice has to carry a BurnProgress.
    QList<double> progress() const
    {
        QList<double> figures;
        for (const Notice& posted : notices)
            if (posted.name == ExportDVDBurnProgressNotification)
                figures.append(platform::TypedNotification<BurnProgress>::payloadOf(posted)->fraction);
        return figures;
    }
    // Gives the first failure, or an empty one if there was none, so it can also be used in the
    // message of a check that expects no failure.
    BurnFailure failure() const
    {
        for (const Notice& posted : notices)
            if (posted.name == ExportDVDBurnDidFaildNotification)
                return *platform::TypedNotification<BurnFailure>::payloadOf(posted);
        return {};
    }

    QList<Notice> notices;

private:
    // Declared after the list so that it is destroyed first: the observers are tied to this object
    // and append to the list.
    QObject _context;
};

// A stand-in for xorriso: a shell script with `body`.
QString fakeBurner(const QString& name, const QByteArray& body)
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("fake-burners")) + QLatin1Char('/') + name;
    testsupport::writeFile(path, "#!/bin/sh\n" + body + "\n");
    // A new file is not executable, and the burner could not be started from it without this.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// A maximum of 0 sets no cap: 8 stays 8, and -1 or 0, which ask for the fastest, have nothing to
// turn into and give 0. With a maximum of 16, 24 is cut to 16.
TEST(DVDBurnController, SpeedIsCappedAtTheDrivesFastestAndMinusOneAsksForIt)
{
    struct Case {
        int speed, maximum, requested;
    } cases[] = {{8, 16, 8}, {24, 16, 16}, {16, 16, 16}, {-1, 16, 16}, {0, 16, 16}, {-1, 0, 0}, {8, 0, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(DVDBurnController::requestedSpeed(c.speed, c.maximum), c.requested) << c.speed << " of " << c.maximum;
}

// The image path is one argument of a list, so the space in "a b.iso" needs no quoting. Speed 8 is
// written with the unit as "8d", but 0 is passed on bare.
TEST(DVDBurnController, BurnsDiscAtOnceAndEjectsWithTheSpeedInDvdUnits)
{
    const QStringList arguments =
        DVDBurnController::burnArguments(QStringLiteral("/tmp/a b.iso"), QStringLiteral("/dev/sr1"), 8);
    EXPECT_EQ(arguments, (QStringList{"-as", "cdrecord", "-v", "dev=/dev/sr1", "-dao", "-eject", "speed=8d", "-data",
                                      "/tmp/a b.iso"}));
    EXPECT_TRUE(DVDBurnController::burnArguments(QStringLiteral("/tmp/a.iso"), QStringLiteral("/dev/sr1"), 0)
                    .contains(QStringLiteral("speed=0")));
}

// The drive's maximum (16) reaches xorriso when "Max Speed" (-1) is asked.
TEST(DVDBurnController, MaxSpeedReachesTheBurnerAsTheDrivesFastest)
{
    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("burn-speed"));
    const QString record = scratch + QStringLiteral("/arguments");
    qputenv("RECORD", record.toUtf8());
    // Saves its arguments and prints the sentence that counts as success, so the burner reports a
    // finish although nothing was written.
    const QString tool = fakeBurner(QStringLiteral("speed"),
                                    "echo \"$@\" > \"$RECORD\"; echo \"Writing to 'x' completed successfully.\"");
    FakeDiscDriveMonitor monitor;
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Burner"), scratch + QStringLiteral("/disc.img"), 16);
    drive->setStatus(FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    BurnNotices notices;
    DVDBurnController burner;
    burner.setBurnerPath(tool);
    ASSERT_TRUE(burner.beginBurn(image, -1, drive));
    ASSERT_TRUE(notices.waitForEnd());
    // Cleared once the script has ended, so that later tests do not inherit it.
    qunsetenv("RECORD");
    EXPECT_TRUE(QString::fromUtf8(testsupport::readFile(record)).contains(QStringLiteral("speed=16d")));
    EXPECT_EQ(notices.count(ExportDVDBurnDidFinishNotification), 1);
}

TEST(DVDBurnController, BurnsTheImageToAPseudoDriveWithRisingProgressThenOneFinish)
{
    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    ASSERT_TRUE(isDvdVideoImage(image));
    const QString target = testsupport::makeScratchFolder(QStringLiteral("burn-real")) + QStringLiteral("/disc.img");
    FakeDiscDriveMonitor monitor;
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Burner"), target);
    drive->setStatus(FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    BurnNotices notices;
    DVDBurnController burner;
    ASSERT_FALSE(burner.burnerPath().isEmpty()) << "xorriso is not installed";
    ASSERT_TRUE(burner.beginBurn(image, 8, drive));
    // beginBurn itself marks the drive busy, before it returns; the end of the burn must take the
    // mark away again, which is checked last.
    EXPECT_TRUE(drive->status().busy);
    EXPECT_FALSE(notices.ended());  // nothing is reported before the event loop runs
    ASSERT_TRUE(notices.waitForEnd());
    // Lets events still queued run, so that a second ending would show in the counts.
    QCoreApplication::processEvents();

    EXPECT_EQ(notices.count(ExportDVDBurnDidFinishNotification), 1);
    EXPECT_EQ(notices.count(ExportDVDBurnDidFaildNotification), 0) << notices.failure().tip.toStdString();
    // Being last in the list also proves that no progress is posted after the finish.
    EXPECT_EQ(notices.notices.last().name, ExportDVDBurnDidFinishNotification);
    const QList<double> progress = notices.progress();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    const QByteArray written = testsupport::readFile(target);
    const QByteArray original = testsupport::readFile(image);
    ASSERT_GE(written.size(), original.size());  // xorriso pads the end
    EXPECT_TRUE(written.startsWith(original));
    EXPECT_FALSE(drive->status().busy);
    EXPECT_FALSE(burner.isBurning());
}

TEST(DVDBurnController, AnUnwritableTargetIsOneFailureWithXorrisosTexts)
{
    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    FakeDiscDriveMonitor monitor;
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Burner"), QStringLiteral("/nonexistent-folder/disc.img"));
    BurnNotices notices;
    DVDBurnController burner;
    // The burn is accepted although the target's folder does not exist: the tool finds that out,
    // and its failure comes back as a notice.
    ASSERT_TRUE(burner.beginBurn(image, 8, drive));
    ASSERT_TRUE(notices.waitForEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.count(ExportDVDBurnDidFaildNotification), 1);
    EXPECT_EQ(notices.count(ExportDVDBurnDidFinishNotification), 0);
    const BurnFailure failure = notices.failure();
    EXPECT_FALSE(failure.title.isEmpty());
    // Either text may carry the cause, so it is enough that the tip names the folder or the title
    // mentions the pseudo-drive's kind.
    EXPECT_TRUE(failure.tip.contains(QStringLiteral("nonexistent-folder"))
                || failure.title.contains(QStringLiteral("stdio")))
        << failure.title.toStdString() << " / " << failure.tip.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent-folder/disc.img")));
}

TEST(DVDBurnController, BadInputAnswersNoWithoutANotice)
{
    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("burn-bad"));
    const QString dataImage = scratch + QStringLiteral("/data.iso");
    // Gives genisoimage something to pack: the result is a proper ISO image that just is no
    // DVD-Video, unlike text.iso below, which is no image at all.
    testsupport::writeFile(scratch + QStringLiteral("/files/readme.txt"), "text");
    ASSERT_FALSE(dvdtest::runTool(QStringLiteral("genisoimage"), {QStringLiteral("-quiet"), QStringLiteral("-o"),
                                                                  dataImage, scratch + QStringLiteral("/files")})
                     .isEmpty());
    testsupport::writeFile(scratch + QStringLiteral("/text.iso"), "not an image");
    FakeDiscDriveMonitor monitor;
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Burner"), scratch + QStringLiteral("/disc.img"));
    BurnNotices notices;
    DVDBurnController burner;
    EXPECT_FALSE(burner.beginBurn(scratch + QStringLiteral("/missing.iso"), 8, drive));
    EXPECT_FALSE(burner.beginBurn(dataImage, 8, drive));  // an image without VIDEO_TS
    EXPECT_FALSE(burner.beginBurn(scratch + QStringLiteral("/text.iso"), 8, drive));
    EXPECT_FALSE(burner.beginBurn(image, 8, nullptr));
    // A notice posted late would arrive now, so the empty list below means that a refusal is told
    // by the return value alone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.notices.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("/disc.img")));
}

// Outcomes of stand-ins: what counts as success, what as failure, always reported once.
TEST(DVDBurnController, OnlyACompletedRunIsASuccessAndEveryEndIsReportedOnce)
{
    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    struct Case {
        const char* name;
        QByteArray body;
        bool succeeds;
        QString title;  // empty: the default
        QString tip;
        QList<double> progress;
    } cases[] = {
        {"progress",
         "echo 'xorriso : UPDATE :    1 of    4 MB written (fifo 99%)'; echo 'xorriso : UPDATE :    2 of    4 MB "
         "written'; "
         "printf 'xorriso : UPDATE :    3 of    4 MB written\\r'; echo \"Writing to 'x' completed successfully.\"",
         true,
         {},
         {},
         {0.25, 0.5, 0.75, 1.0}},
        {"silent", "exit 0", false, {}, {}, {}},
        {"busy",
         "echo 'libburn : SORRY : Drive is busy'; echo 'xorriso : FAILURE : Cannot acquire drive'; exit 5",
         false,
         QStringLiteral("Drive is busy"),
         QStringLiteral("Cannot acquire drive"),
         {}},
        {"crash", "echo 'xorriso : UPDATE :    1 of    4 MB written'; kill -9 $$", false, {}, {}, {0.25}},
        {"error without words", "exit 3", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDiscDriveMonitor monitor;
        DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Burner"),
                                                  testsupport::makeScratchFolder(QStringLiteral("burn-cases"))
                                                      + QStringLiteral("/d.img"));
        BurnNotices notices;
        DVDBurnController burner;
        burner.setBurnerPath(fakeBurner(QStringLiteral("burner"), c.body));
        ASSERT_TRUE(burner.beginBurn(image, 8, drive));
        ASSERT_TRUE(notices.waitForEnd());
        // The condition cannot come true, so this waits the whole 100 ms and gives a second ending
        // time to arrive.
        testsupport::waitUntil([] { return false; }, 100);  // nothing more comes
        EXPECT_EQ(notices.count(ExportDVDBurnDidFinishNotification), c.succeeds ? 1 : 0);
        EXPECT_EQ(notices.count(ExportDVDBurnDidFaildNotification), c.succeeds ? 0 : 1);
        EXPECT_EQ(notices.progress(), c.progress);
        if (!c.succeeds) {
            const BurnFailure failure = notices.failure();
            EXPECT_EQ(failure.title, c.title.isEmpty() ? QStringLiteral("Whoops! Burning failed.") : c.title);
            // With no words from the tool the default tip is used, and just its beginning is
            // compared.
            if (c.tip.isEmpty())
                EXPECT_TRUE(failure.tip.startsWith(QStringLiteral("It might be caused by drive overheating")));
            else
                EXPECT_EQ(failure.tip, c.tip);
        }
    }
}

TEST(DVDBurnController, ADriveThatVanishesMidBurnFailsOnceAndTheToolEnds)
{
    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("burn-vanish"));
    const QString pidFile = scratch + QStringLiteral("/pid");
    qputenv("PID_FILE", pidFile.toUtf8());
    FakeDiscDriveMonitor monitor;
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Burner"), scratch + QStringLiteral("/d.img"));
    BurnNotices notices;
    DVDBurnController burner;
    // The shell writes its process id and then becomes sleep through exec, so the id on file is
    // that of the process that has to end. Without exec, sleep would be a child with another id.
    burner.setBurnerPath(
        fakeBurner(QStringLiteral("slow"),
                   "echo $$ > \"$PID_FILE\"; echo 'xorriso : UPDATE :    1 of    4 MB written'; exec sleep 30"));
    ASSERT_TRUE(burner.beginBurn(image, 8, drive));
    // The first progress shows that the script is running and has already written its id, as it
    // does that before printing. Unplugging earlier could leave no id to check.
    ASSERT_TRUE(testsupport::waitUntil([&] { return notices.progress().size() == 1; }, kBurnTimeoutMs));
    monitor.unplug(drive);
    QCoreApplication::processEvents();
    qunsetenv("PID_FILE");
    EXPECT_EQ(notices.count(ExportDVDBurnDidFaildNotification), 1);
    EXPECT_EQ(notices.count(ExportDVDBurnDidFinishNotification), 0);
    EXPECT_FALSE(burner.isBurning());
    const QByteArray pid = testsupport::readFile(pidFile).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    // A process that has ended but has not been collected by its parent still has an entry under
    // /proc, with state Z in its stat file. The check therefore passes if the entry is gone or if
    // it shows that state.
    EXPECT_FALSE(
        QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/cmdline"))
        && !testsupport::readFile(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"))
                .contains(" Z "));
}

}  // namespace
