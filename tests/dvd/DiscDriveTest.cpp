// SPDX-License-Identifier: GPL-3.0-or-later
// The drive layer: xorriso's report of a pseudo-drive read back, its report of real discs
// (as xorriso writes them) parsed, and the system monitor on a sysfs folder of its own whose
// "devices" are plain files.

#include "DvdFixtures.h"

#include "dvd/DiscDrive.h"
#include "dvd/SysfsDiscDriveMonitor.h"
#include "dvd/XorrisoDriveInfo.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

namespace {

// Checks two sources of drive facts: status that XorrisoDriveInfo::parse takes from text, and the
// drive list SysfsDiscDriveMonitor builds by scanning a folder tree. The text comes either from
// running xorriso on a file-backed drive or from reports written out in a table, and the tree is
// edited between scans to make a drive come and go. The helper here joins standard output with
// error text, so the parser sees a line whichever channel it came on. Tests that need files make
// their own scratch folder and share no state.
QString xorrisoReport(const QString& devicePath)
{
    const testsupport::ProcessResult result =
        testsupport::runOrFail(QStringLiteral("xorriso"), XorrisoDriveInfo::arguments(devicePath), {});
    return result.output + result.errors;
}

TEST(XorrisoDriveInfo, ReadsABlankAndAWrittenPseudoDrive)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("drive-info"));
    // The test never creates blank.img. The stdio: prefix makes xorriso treat the path as a drive,
    // and one without a file yet must read as a present, blank disc.
    const XorrisoDriveInfo blank =
        XorrisoDriveInfo::parse(xorrisoReport(QStringLiteral("stdio:") + scratch + QStringLiteral("/blank.img")));
    EXPECT_TRUE(blank.status.present());
    EXPECT_TRUE(blank.status.blank);
    // Only a lower bound is checked, because the room of a file-backed drive depends on the host's
    // file system.
    EXPECT_GT(blank.status.freeBlocks, 0);

    const QString image = dvdtest::dvdImage();
    ASSERT_FALSE(image.isEmpty());
    const QString written = scratch + QStringLiteral("/written.img");
    // The assertion is fatal because after a failed burn the checks below would describe a drive
    // that was never written. A burn that prints nothing still passes, since runTool gives a
    // non-empty text for any success.
    ASSERT_FALSE(dvdtest::runTool(QStringLiteral("xorriso"), {QStringLiteral("-as"), QStringLiteral("cdrecord"),
                                                              QStringLiteral("dev=stdio:") + written, image})
                     .isEmpty());
    const XorrisoDriveInfo used = XorrisoDriveInfo::parse(xorrisoReport(QStringLiteral("stdio:") + written));
    EXPECT_TRUE(used.status.present());
    EXPECT_FALSE(used.status.blank);
    EXPECT_EQ(used.status.freeBlocks, 0);
}

TEST(XorrisoDriveInfo, ParsesDiscTypesSpaceAndSpeeds)
{
    struct Case {
        const char* name;
        QString report;
        DiscMediaStatus::State state;
        bool blank;
        // The first row has a Media space line of 2298496s. The DVD+R DL row has none, so its
        // 4173824 must come from the Media blocks line.
        qint64 free;
        bool doubleLayer;
        // The highest multiple in the report: of 4.0x, 16.0x and 8.0x the first row expects 16,
        // though the line with 8.0x comes last. It is 0 for a report without speed lines.
        int speed;
    } cases[] = {
        {"DVD-R blank",
         "Media current: DVD-R sequential recording\nMedia status : is blank\nMedia blocks : 0 readable , 2298496 "
         "writable , 2298496 overall\n"
         "Media space  : 2298496s\nWrite speed L:   5540k ,  4.0xD\nWrite speed H:  22160k , 16.0xD\nWrite speed  :  "
         "11080k ,  8.0xD\n",
         DiscMediaStatus::State::Present, true, 2298496, false, 16},
        {"DVD+R DL blank",
         "Media current: DVD+R/DL\nMedia status : is blank\nMedia blocks : 0 readable , 4173824 writable , 4173824 "
         "overall\n",
         DiscMediaStatus::State::Present, true, 4173824, true, 0},
        {"written", "Media current: DVD+R\nMedia status : is written , is closed\nMedia space  : 0s\n",
         DiscMediaStatus::State::Present, false, 0, false, 0},
        {"no disc", "Media current: is not present\nMedia status : is not present\n", DiscMediaStatus::State::None,
         false, 0, false, 0},
        {"nothing", "libburn : SORRY : Drive is busy\n", DiscMediaStatus::State::None, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The expectations do not stop the loop and are the same for each row, so the trace tells
        // which row failed.
        SCOPED_TRACE(c.name);
        const XorrisoDriveInfo info = XorrisoDriveInfo::parse(c.report);
        EXPECT_EQ(info.status.state, c.state);
        EXPECT_EQ(info.status.blank, c.blank);
        EXPECT_EQ(info.status.freeBlocks, c.free);
        EXPECT_EQ(info.status.doubleLayer, c.doubleLayer);
        EXPECT_EQ(info.maximumWriteSpeed, c.speed);
    }
}

// Each value ends in a newline, as sysfs attributes do, and the model also has a trailing space.
// The display name expected later, "HL-DT-ST DVDRAM GH24NSD1", therefore holds only if both parts
// are trimmed before being joined.
void addSysfsDrive(const QString& sysfs, const QString& name, const QByteArray& type)
{
    testsupport::writeFile(sysfs + QLatin1Char('/') + name + QStringLiteral("/device/type"), type + "\n");
    testsupport::writeFile(sysfs + QLatin1Char('/') + name + QStringLiteral("/device/vendor"), "HL-DT-ST\n");
    testsupport::writeFile(sysfs + QLatin1Char('/') + name + QStringLiteral("/device/model"), "DVDRAM GH24NSD1 \n");
}

TEST(SysfsDiscDriveMonitor, OpticalDrivesAppearAndDisappearWithTheirNames)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("sysfs"));
    const QString sysfs = scratch + QStringLiteral("/block");
    const QString devices = scratch + QStringLiteral("/dev");
    addSysfsDrive(sysfs, QStringLiteral("sr0"), "5");
    addSysfsDrive(sysfs, QStringLiteral("sr1"), "0");  // not an optical drive
    // This entry has the optical type but another kind of name, and no vendor, model or device
    // file. The single drive expected below means that the type alone must not make a drive.
    testsupport::writeFile(sysfs + QStringLiteral("/sda/device/type"), "5\n");
    testsupport::writeFile(devices + QStringLiteral("/sr0"), "");  // a plain file: no disc ever

    SysfsDiscDriveMonitor monitor;
    monitor.setSysfsFolder(sysfs);
    monitor.setDeviceFolder(devices);
    // The spies must be connected before the first scan, since a signal emitted earlier is not
    // replayed to them.
    QSignalSpy appeared(&monitor, &DiscDriveMonitor::driveAppeared);
    QSignalSpy disappeared(&monitor, &DiscDriveMonitor::driveDisappeared);
    monitor.scan();
    // This has to be fatal: first() on an empty list is not allowed.
    ASSERT_EQ(monitor.drives().size(), 1);
    DiscDrive* drive = monitor.drives().first();
    EXPECT_EQ(drive->displayName(), QStringLiteral("HL-DT-ST DVDRAM GH24NSD1"));
    EXPECT_EQ(drive->devicePath(), devices + QStringLiteral("/sr0"));
    EXPECT_FALSE(drive->status().present());
    EXPECT_EQ(appeared.size(), 1);

    monitor.scan();  // nothing new
    EXPECT_EQ(appeared.size(), 1);
    // Only the sysfs entry goes; the file in the device folder stays. The drive must still
    // disappear, so the sysfs tree decides which drives exist.
    QDir(sysfs + QStringLiteral("/sr0")).removeRecursively();
    monitor.scan();
    EXPECT_TRUE(monitor.drives().isEmpty());
    EXPECT_EQ(disappeared.size(), 1);
    EXPECT_FALSE(monitor.eject(drive));  // no longer its drive
}

}  // namespace
