// SPDX-License-Identifier: GPL-3.0-or-later
// Resource pack downloads: the download tile, the queue, the downloader against a server on
// 127.0.0.1, and the installer with zip files made by the test.
#include "GridStage.h"
#include "PackServer.h"
#include "library/DownloadOperation.h"
#include "library/FileWrite.h"
#include "library/PackInstaller.h"
#include "library/QueueDownloaderCtl.h"
#include "library/ResourceListDownloadItemView.h"
#include "library/ResourceListDownloadItemViewDelegate.h"
#include "model/core/GlobalData.h"
#include "platform/DialogService.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

namespace {

using librarytest::PackServer;
using librarytest::ZipEntry;

// Alerts written down instead of shown.
class RecordedAlerts : public platform::DialogService {
public:
    // The object puts itself in place as the dialog service for as long as it lives and takes
    // itself out again on destruction, so no pointer to it stays behind.
    RecordedAlerts() { install(this); }
    ~RecordedAlerts() override { install(nullptr); }
    void showAlert(const platform::AlertText& alert) override
    {
        // Written as message|informative|button. The download alerts have an empty message, which
        // is why the expected texts begin with the bar.
        alerts << alert.message + QLatin1Char('|') + alert.informative + QLatin1Char('|') + alert.button;
    }
    // A null string, as if no folder had been chosen.
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList alerts;
};

// Counts the reports of finished downloads, so that a second report for the same tile shows up as
// 2 instead of passing unnoticed.
class RecordingTileOwner : public ResourceListDownloadItemViewDelegate {
public:
    void resourceListDownloadDidFinished(ResourceListDownloadItemView*) override
    {
        ++finished;
        // Once a report arrives on another thread the flag stays false, whatever thread later
        // reports come on.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }
    int finished = 0;
    bool onMainThread = true;
};

// Lower-case hexadecimal, the form in which the tile takes its digest.
QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A pack of two files in a folder, with macOS metadata that is skipped.
QByteArray goodPack()
{
    // The picture alone is 3000 bytes, so an installer limited to 1000 must refuse the pack.
    // "old.txt" is also in the prepared destination, which makes the pack replace one file and add
    // others.
    return librarytest::makeZip({{QStringLiteral("Sparkle/"), {}, ZipEntry::Folder},
                                 {QStringLiteral("Sparkle/descriptor.json"), "{\"name\": \"Sparkle\"}"},
                                 {QStringLiteral("Sparkle/thumb.png"), QByteArray(3000, 'p')},
                                 {QStringLiteral("old.txt"), "new contents"},
                                 {QStringLiteral("__MACOSX/._old.txt"), "metadata"}});
}

// A zip with a file named `name`, which the writer would not take as it stands: it is written
// as a name of the same length and changed in the archive's bytes.
QByteArray packWithName(const QByteArray& name)
{
    const QByteArray stand = QByteArray(name.size(), 'Q');
    QByteArray zip = librarytest::makeZip({{QStringLiteral("fine.txt"), "fine"}, {QString::fromLatin1(stand), "evil"}});
    return zip.replace(stand, name);
}

// Runs the real queue against a local server and a prepared destination folder. The tests compare
// that folder with its listing from before, and read the outcome from the alerts, the owner's
// count and the tile's status.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        librarytest::loadSkins();
        destination = ApplicationSupportFolder() + QStringLiteral("/PackTest/Merge");
        // Removes what an earlier test installed, so the listing taken below starts from the same
        // two files each time.
        QDir(ApplicationSupportFolder() + QStringLiteral("/PackTest")).removeRecursively();
        ASSERT_TRUE(testsupport::writeFile(destination + QStringLiteral("/old.txt"), "old contents"));
        ASSERT_TRUE(testsupport::writeFile(destination + QStringLiteral("/Keep/a.txt"), "kept"));
        // Names with digests, so a file whose contents changed is noticed as well as one that was
        // added or removed.
        before = librarytest::listingWithDigests(destination);
    }
    void TearDown() override
    {
        // Stopped first, while the tiles, the owner and the alerts that a running download reports
        // to still exist. The limits live in the shared queue, so they are put back for the next
        // test.
        QueueDownloaderCtl::sharedQueueDownloaderCtl().shutDown();
        QueueDownloaderCtl::sharedQueueDownloaderCtl().setTimeoutMs(ResourceDownloader::kDefaultTimeoutMs);
        QueueDownloaderCtl::sharedQueueDownloaderCtl().setMaxBytes(ResourceDownloader::kDefaultMaxBytes);
        QueueDownloaderCtl::sharedQueueDownloaderCtl().setMaxTimeMs(ResourceDownloader::kDefaultMaxTimeMs);
        tiles.clear();
    }

    ResourceListDownloadItemView* tile(const QString& path, const QByteArray& digest)
    {
        return tileAt(server.url(path), digest);
    }
    // Takes a full address, for tests that use another server or a scheme of their own; tile()
    // builds on it for paths on the fixture's server.
    ResourceListDownloadItemView* tileAt(const QString& url, const QByteArray& digest)
    {
        auto made = std::make_unique<ResourceListDownloadItemView>(QRect(0, 0, 80, 86));
        made->setDownloadOnlineUrlPath(url);
        made->setDownloadDigest(digest);
        made->setDownloadDstPath(destination);
        made->setDelegate(&owner);
        made->show();
        // The vector owns the tile until TearDown. The returned pointer stays valid when more
        // tiles are added, since growing the vector moves the unique_ptrs and not the tiles.
        tiles.push_back(std::move(made));
        return tiles.back().get();
    }

    // The point (40, 30) is well inside the 80 x 86 tile.
    static void click(ResourceListDownloadItemView* item)
    {
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, {40, 30});
    }

    // The alert or the owner's report can come while the operation is still in the queue, so tests
    // wait for this as well before they look at files.
    static bool queueIsEmpty()
    {
        return QueueDownloaderCtl::sharedQueueDownloaderCtl().zipQueue().operations().isEmpty();
    }

    static QStringList temporaryFiles()
    {
        // Looks in two places: the folder where downloads are kept while they run, and the
        // destination's parent, where folders with ".unpack" in the name are made. Hidden entries
        // are included, or leftovers starting with a dot would be missed.
        QStringList left = QDir(DownloadOperation::temporaryFolder()).entryList(QDir::Files | QDir::Hidden);
        left += QDir(ApplicationSupportFolder() + QStringLiteral("/PackTest"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .filter(QStringLiteral(".unpack"));
        return left;
    }

    PackServer server;
    RecordedAlerts alerts;
    RecordingTileOwner owner;
    QString destination;
    QStringList before;
    // Cleared in TearDown after the queue has stopped, so a download does not lose its tile while
    // it runs.
    std::vector<std::unique_ptr<ResourceListDownloadItemView>> tiles;
};

// --- The table ------------------------------------------------------------------------------

struct PackCase {
    const char* name;
    PackServer::Script script;
    // The digest configured: the body's (true) or a wrong one (false).
    bool rightDigest = true;
};

TEST_F(DownloadTest, GoodPackIsInstalledAndTheOwnerToldOnceOnTheMainThread)
{
    const QByteArray pack = goodPack();
    // A body without a stated length can't be measured in percent but must install just the same.
    for (const bool statesLength : {true, false}) {
        SCOPED_TRACE(statesLength ? "with a length" : "without a length");
        PackServer::Script script{200, pack};
        script.statesLength = statesLength;
        // Sent in parts, so the file has to be put together from several reads.
        script.pieces = 3;
        server.script(QStringLiteral("/good.zip"), script);
        owner.finished = 0;
        ResourceListDownloadItemView* item = tile(QStringLiteral("/good.zip"), sha256(pack));
        click(item);
        ASSERT_TRUE(testsupport::waitUntil([&] { return owner.finished > 0; }, 10000));
        // The owner is told before the operation is certain to have left the queue, and the checks
        // for leftover files need it gone.
        ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty));
        // Leaves time for an unwanted second report, which the count below would then show.
        QTest::qWait(50);
        EXPECT_EQ(owner.finished, 1);
        EXPECT_TRUE(owner.onMainThread);
        EXPECT_TRUE(alerts.alerts.isEmpty());
        // The pack's file replaced the one with the same name, while the next line shows that a
        // file the pack does not contain was left alone.
        EXPECT_EQ(testsupport::readFile(destination + QStringLiteral("/old.txt")), "new contents");
        EXPECT_EQ(testsupport::readFile(destination + QStringLiteral("/Keep/a.txt")), "kept");
        EXPECT_EQ(testsupport::readFile(destination + QStringLiteral("/Sparkle/descriptor.json")),
                  "{\"name\": \"Sparkle\"}");
        EXPECT_EQ(testsupport::readFile(destination + QStringLiteral("/Sparkle/thumb.png")).size(), 3000);
        EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/__MACOSX")));
        EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/1111.zip")));
        EXPECT_EQ(temporaryFiles(), QStringList());
        if (!statesLength) {
            EXPECT_EQ(item->downloadingProgress(), 0.0);  // nothing to measure against
        }
    }
}

TEST_F(DownloadTest, EveryFailureLeavesTheDestinationAsItWasWithOneAlertAndAnIdleTile)
{
    const QByteArray pack = goodPack();
    QByteArray corrupt = pack;
    // The new text has the same length, so the archive's structure stays valid and the damage is
    // found only when the contents are checked.
    corrupt.replace("{\"name\": \"Sparkle\"}", "{\"name\": \"Spxrkle\"}");  // the checksum fails
    // Makes sure the text was found and changed. That works because the archive holds it
    // uncompressed; otherwise the case would test an intact pack.
    EXPECT_NE(corrupt, pack);
    QByteArray notAZip(4000, 'z');
    // After the status and the body, a script can give whether a length is stated, the stated
    // length, where the body is cut off and where the server falls silent; -1 leaves a number out.
    const PackCase cases[] = {
        {"404 with a body", {404, "<html>gone</html>"}},
        {"truncated body", {200, pack, true, -1, pack.size() / 2}},
        {"wrong digest", {200, pack}, false},
        {"entry ../x", {200, packWithName("../evil.txt")}},
        {"absolute entry", {200, packWithName("/tmp/evil.txt")}},
        {"link entry",
         {200, librarytest::makeZip(
                   {{QStringLiteral("fine.txt"), "fine"}, {QStringLiteral("link"), "/etc/passwd", ZipEntry::Link}})}},
        {"corrupt zip", {200, corrupt}},
        {"not a zip", {200, notAZip}},
        {"stall", {200, pack, true, -1, -1, pack.size() / 3}},
    };
    int index = 0;
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each case, so a case can't be answered with another's script.
        const QString path = QStringLiteral("/case%1.zip").arg(index++);
        server.script(path, c.script);
        alerts.alerts.clear();
        // A server fallen silent is given up soon; the others have the whole time-out, which a
        // slow (sanitized) build on a busy machine may need before the first bytes.
        QueueDownloaderCtl::sharedQueueDownloaderCtl().setTimeoutMs(
            c.script.stallAfter >= 0 ? 800 : ResourceDownloader::kDefaultTimeoutMs);
        // The digest is that of the body as scripted, damaged or not. The bad archives therefore
        // pass the digest check and have to be refused by the installer; the wrong digest is a
        // case of its own.
        ResourceListDownloadItemView* item = tile(path, c.rightDigest ? sha256(c.script.body) : sha256("other"));
        click(item);
        // The tile is busy as soon as the click returns, before the server has answered.
        EXPECT_TRUE(item->isBusy());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }, 10000));
        ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty));
        // Compared with a list of one text, so a second alert for the same failure would fail too.
        EXPECT_EQ(alerts.alerts,
                  QStringList({QStringLiteral("|Download failed. Please check your Internet connection and try again "
                                              "later.|OK")}));
        EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
        EXPECT_EQ(item->downloadingProgress(), 0.0);
        EXPECT_EQ(owner.finished, 0);
        // Also holds for the archives whose first file is fine: a pack refused at a later entry
        // must not leave the earlier one behind.
        EXPECT_EQ(librarytest::listingWithDigests(destination), before);
        EXPECT_EQ(temporaryFiles(), QStringList());
    }
}

TEST_F(DownloadTest, ADownloadLargerThanTheCapOrTheDiskStopsWithoutFillingIt)
{
    // 1 << 20 is 1048576 bytes, one mebibyte.
    constexpr qint64 kCap = 1 << 20;
    QueueDownloaderCtl::sharedQueueDownloaderCtl().setMaxBytes(kCap);
    const QByteArray pack = goodPack();
    const QString network =
        QStringLiteral("|Download failed. Please check your Internet connection and try again later.|OK");
    const QString diskFull =
        QStringLiteral("|Download failed: the disk is full. Please free some space and try again.|OK");
    // Bodies without end, as far as a download may go: 64 times the cap.
    PackServer::Script endless{200, QByteArray(qsizetype{64} * 1024, 'z'), false};
    // The 64 KiB body is sent over and over up to 64 MiB, so 1024 times, unless the client hangs
    // up first.
    endless.repeatUpTo = 64 * kCap;
    PackServer::Script stated = endless;
    stated.statesLength = true;
    // Here the length is announced, so the download can be refused before the body has come in.
    stated.statedLength = endless.repeatUpTo;
    PackServer::Script errorPage = endless;
    // The body of an error answer is not wanted, but it must not be read without limit either.
    errorPage.status = 500;
    struct Case {
        const char* name;
        PackServer::Script script;
        QString alert;
    };
    // A stated length of 1 << 60 bytes is more than the disk has free and gives the alert about
    // the disk, though it is past the cap as well; 64 MiB is past the cap alone and gives the
    // network alert.
    const Case cases[] = {
        {"a body without end or length", endless, network},
        {"a stated length past the cap", stated, network},
        {"a stated length past the free space", {200, pack, true, qint64(1) << 60}, diskFull},
        {"an error page without end", errorPage, network},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/large%1.zip").arg(index++);
        server.script(path, c.script);
        alerts.alerts.clear();
        ResourceListDownloadItemView* item = tile(path, sha256(pack));
        click(item);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }, 20000));
        ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty));
        // The cap and a full disk must be told apart by the text, so each case names the alert it
        // expects.
        EXPECT_EQ(alerts.alerts, QStringList{c.alert});
        EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
        EXPECT_EQ(librarytest::listingWithDigests(destination), before);
        EXPECT_EQ(temporaryFiles(), QStringList());
        // The download stopped at the cap, not at the server's end.
        EXPECT_LT(server.sent.value(path), 16 * kCap);
    }
}

// Qt's own HTTP takes in the page of a 401 or 407 whole, telling nothing until its end. Such a
// refusal with a page as good as endless ends the download at once, as a lost connection, the
// page cut off at the largest error page.
TEST_F(DownloadTest, ARefusalWithAPageWithoutEndEndsAtOnce)
{
    // The pages offered are 64 MiB and the limit checked at the end is 16 MiB, so taking in a
    // whole page can't pass.
    constexpr qint64 kMegabyte = 1 << 20;
    const QString network =
        QStringLiteral("|Download failed. Please check your Internet connection and try again later.|OK");
    testsupport::LoopbackHttpServer refusing;
    int index = 0;
    for (const testsupport::Refusal& refusal : testsupport::refusalsWithoutEnd(64 * kMegabyte)) {
        SCOPED_TRACE(refusal.name);
        const QString path = QStringLiteral("/refused%1.zip").arg(index++);
        // The handler keeps a reference to the refusal. That is enough, because the list lives
        // until the loop ends and a path is requested only in its own round.
        refusing.handle(path, [&refusal](const testsupport::HttpRequest&) { return refusal.answer; });
        alerts.alerts.clear();
        QElapsedTimer clock;
        clock.start();
        ResourceListDownloadItemView* item = tileAt(refusing.url(path), sha256(goodPack()));
        click(item);
        // The wait is much longer than the five seconds checked below, so a download that ends
        // late fails on the clock with its time shown.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }, 60000));
        ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty));
        EXPECT_EQ(alerts.alerts, QStringList{network});
        // At once: Qt's own HTTP ends such a download at the time-out, a minute or more.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
        EXPECT_EQ(librarytest::listingWithDigests(destination), before);
        // The server may have sent more than the client read, since the system buffers data on the
        // way; the bound leaves room for that and is still a quarter of the page.
        EXPECT_LT(refusing.sent.value(path), 16 * kMegabyte);
    }
}

// The same refusals with pages that truly have no end, in a child whose address space is
// limited: the download takes in no more than it may hold (Qt's own HTTP fills the space and
// the child dies of a failed allocation).
TEST(DownloadRefusalTest, PagesWithoutEndFillNoMemory)
{
    // Runs the test above again in a child process with 1 << 30 bytes, one gibibyte, of address
    // space, and with the setting that makes the pages endless.
    testsupport::runTestsWithAddressSpaceLimit(QStringLiteral("DownloadTest.ARefusalWithAPageWithoutEndEndsAtOnce"),
                                               quint64{1} << 30,
                                               {QLatin1String(testsupport::kPagesWithoutEnd) + QStringLiteral("=1")});
}

// A server that keeps sending too little to be of use, or sends the pack slower than a
// download may take, is given up at the time-out or at the longest time.
TEST_F(DownloadTest, ADownloadThatTricklesOrDragsOnStopsInTime)
{
    const QByteArray pack = goodPack();
    PackServer::Script trickle{200, pack};
    // One byte to a piece. The pack holds a 3000 byte picture, so at 40 ms a piece it would take
    // at least 120 seconds.
    trickle.pieces = int(pack.size());  // a byte every 40 ms, minutes in all
    PackServer::Script slow{200, pack};
    // 100 pieces at 40 ms are 4 seconds, past the longest time of 1 second given to this case.
    slow.pieces = 100;  // four seconds in all, fast enough for the time-out
    const struct {
        const char* name;
        PackServer::Script script;
        int timeoutMs;
        int maxTimeMs;
    } cases[] = {
        {"a trickle", trickle, 800, ResourceDownloader::kDefaultMaxTimeMs},
        {"slower than the longest time", slow, ResourceDownloader::kDefaultTimeoutMs, 1000},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/slow%1.zip").arg(index++);
        server.script(path, c.script);
        alerts.alerts.clear();
        // Both limits are set in every round, so the short time-out of the first case does not
        // carry over into the second.
        QueueDownloaderCtl::sharedQueueDownloaderCtl().setTimeoutMs(c.timeoutMs);
        QueueDownloaderCtl::sharedQueueDownloaderCtl().setMaxTimeMs(c.maxTimeMs);
        ResourceListDownloadItemView* item = tile(path, sha256(pack));
        QElapsedTimer clock;
        clock.start();
        click(item);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }, 10000));
        ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty));
        // Below the 4 seconds that the slow pack would need, so a download that was simply allowed
        // to finish can't pass. In the first case bytes keep arriving, so single bytes must not
        // keep putting off the time-out.
        EXPECT_LT(clock.elapsed(), 3500);
        EXPECT_EQ(alerts.alerts,
                  QStringList({QStringLiteral("|Download failed. Please check your Internet connection and try again "
                                              "later.|OK")}));
        EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
        EXPECT_EQ(owner.finished, 0);
        EXPECT_EQ(librarytest::listingWithDigests(destination), before);
        EXPECT_EQ(temporaryFiles(), QStringList());
    }
}

TEST_F(DownloadTest, AFullDiskIsToldAsAFullDisk)
{
    // 400 KiB of contents, four times what a file may hold under the limit set below.
    const QByteArray pack = librarytest::makeZip({{QStringLiteral("big.bin"), QByteArray(qsizetype{400} * 1024, 'b')}});
    server.script(QStringLiteral("/big.zip"), {200, pack});
    ResourceListDownloadItemView* item = tile(QStringLiteral("/big.zip"), sha256(pack));
    {
        // A limit on file size takes the place of a full disk: writing past 100 KiB fails. It
        // lasts for this block, until the queue is empty, so the checks afterwards run without it.
        const testsupport::FileSizeLimit limit(rlim_t{100} * 1024);
        click(item);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }, 10000));
        ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty));
    }
    EXPECT_EQ(alerts.alerts, QStringList{QStringLiteral(
                                 "|Download failed: the disk is full. Please free some space and try again.|OK")});
    EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
    EXPECT_EQ(librarytest::listingWithDigests(destination), before);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(DownloadTest, AddressesMustBeHttpsOrHttpWithADigest)
{
    server.script(QStringLiteral("/pack.zip"), {200, goodPack()});
    // An empty digest: the address is fine, but there is nothing to check the pack against, so the
    // download is refused before a request is made.
    ResourceListDownloadItemView* item = tile(QStringLiteral("/pack.zip"), {});
    click(item);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(server.log, QStringList());  // nothing fetched
    EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);

    alerts.alerts.clear();
    // Now the digest is right and the scheme is wrong, so this refusal can come only from the
    // address.
    item->setDownloadOnlineUrlPath(QStringLiteral("ftp://127.0.0.1/pack.zip"));
    item->setDownloadDigest(sha256(goodPack()));
    click(item);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(server.log, QStringList());
    EXPECT_EQ(librarytest::listingWithDigests(destination), before);
}

// --- Queue, clicks and cancel ---------------------------------------------------------------

TEST_F(DownloadTest, TwoTilesClickedInARowDownloadOneAfterTheOther)
{
    const QByteArray pack = goodPack();
    PackServer::Script slow{200, pack};
    // Spread over several pieces, so the first download is still running when the second tile is
    // clicked.
    slow.pieces = 6;
    server.script(QStringLiteral("/one.zip"), slow);
    server.script(QStringLiteral("/two.zip"), slow);
    ResourceListDownloadItemView* one = tile(QStringLiteral("/one.zip"), sha256(pack));
    ResourceListDownloadItemView* two = tile(QStringLiteral("/two.zip"), sha256(pack));
    click(one);
    click(one);  // busy: ignored
    click(two);
    // Three clicks, two operations: the repeated click on the first tile added none.
    EXPECT_EQ(QueueDownloaderCtl::sharedQueueDownloaderCtl().zipQueue().operations().size(), 2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return owner.finished == 2; }, 10000));
    // The server's own log gives the order: the second request comes after the first answer was
    // sent in full. A third request would show here too.
    EXPECT_EQ(server.log, QStringList({QStringLiteral("request /one.zip"), QStringLiteral("done /one.zip"),
                                       QStringLiteral("request /two.zip"), QStringLiteral("done /two.zip")}));
}

TEST_F(DownloadTest, CancelWithoutAnErrorLeavesAnIdleTileAndNoFiles)
{
    const QByteArray pack = goodPack();
    PackServer::Script stall{200, pack};
    // The server sends half the pack and then nothing, so the download is held in the middle for
    // as long as the test needs.
    stall.stallAfter = pack.size() / 2;
    server.script(QStringLiteral("/stall.zip"), stall);
    // Far longer than the test runs, so the stall can't end in a time-out and be mistaken for the
    // cancel.
    QueueDownloaderCtl::sharedQueueDownloaderCtl().setTimeoutMs(30000);
    ResourceListDownloadItemView* item = tile(QStringLiteral("/stall.zip"), sha256(pack));
    click(item);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !server.log.isEmpty(); }));
    // The log shows that the request arrived; the extra moment lets the first half come in, so
    // there is a partial download to clean up.
    QTest::qWait(100);
    QueueDownloaderCtl::sharedQueueDownloaderCtl().cancelCurrentDownloadItem(item);
    // The tile is idle as soon as the call returns, while the operation itself may take a little
    // longer to leave the queue. It is checked again at the end, after late reports have had time
    // to arrive.
    EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
    ASSERT_TRUE(testsupport::waitUntil(queueIsEmpty, 3000));
    QTest::qWait(50);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_EQ(item->emStatus(), ResourceListDownloadItemView::Idle);
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_EQ(librarytest::listingWithDigests(destination), before);
}

TEST_F(DownloadTest, QuittingCancelsTheDownloadsAndRemovesTheirFiles)
{
    const QByteArray pack = goodPack();
    PackServer::Script stall{200, pack};
    stall.stallAfter = pack.size() / 2;
    server.script(QStringLiteral("/stall.zip"), stall);
    QueueDownloaderCtl::sharedQueueDownloaderCtl().setTimeoutMs(30000);
    click(tile(QStringLiteral("/stall.zip"), sha256(pack)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !server.log.isEmpty(); }));
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    // Returns when the downloads have ended: the queue is checked right after it, without polling.
    // TearDown calls it again, so a second call on a stopped queue has to be harmless.
    QueueDownloaderCtl::sharedQueueDownloaderCtl().shutDown();
    // Far less than the 30 second time-out, so the stalled download was cancelled and not waited
    // for.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(queueIsEmpty());
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_EQ(librarytest::listingWithDigests(destination), before);
}

// --- Progress -------------------------------------------------------------------------------

TEST(DownloadProgressTest, OnlyTheFirstTenthOfAWholePercentReachesTheTile)
{
    // The percent is divided by 100 and passed on if it is less than a tenth above a whole number:
    // 1.08 gives 0.0108. The end is held just short of full, 100 giving 0.9999.
    const std::pair<double, double> passed[] = {{0.05, 0.0005}, {1.0, 0.01}, {1.08, 0.0108}, {100.0, 0.9999}};
    for (const auto& [percent, shown] : passed) {
        const auto progress = DownloadOperation::tileProgress(percent);
        ASSERT_TRUE(progress.has_value()) << percent;
        EXPECT_NEAR(*progress, shown, 1e-6) << percent;
    }
    // 1.1 is already a full tenth above 1 and 57.5 is half a percent above 57, so neither gives a
    // value.
    for (const double percent : {1.1, 57.5})
        EXPECT_FALSE(DownloadOperation::tileProgress(percent).has_value()) << percent;
}

TEST(DownloadTileTest, HalfwayFillsHalfTheBarBelowItsLine)
{
    librarytest::loadSkins();
    ResourceListDownloadItemView item(QRect(0, 0, 80, 86));
    // Setting a progress is enough to move the tile from Idle to Downloading; no download runs in
    // this test.
    item.setDownloadingProgress(0.5);
    EXPECT_EQ(item.emStatus(), ResourceListDownloadItemView::Downloading);
    const QImage picture = item.grab().toImage();
    const QColor accent(0x3B, 0x8E, 0xEA);
    // Asks for the exact colour, so the points tested are chosen inside the bar or clearly outside
    // it, away from blended edges.
    const auto isAccent = [&](int x, int y) { return QColor(picture.pixel(x, y)) == accent; };
    // The bar (28 x 26) hangs from 17 points below the top, 26 in: 13 points filled.
    EXPECT_TRUE(isAccent(27, 18));
    // The bar spans x 26 to 54, and its filled half y 17 to 30, so (27, 18) and (52, 29) are near
    // two opposite corners. The points below at y 31 and above at y 16 are just outside.
    EXPECT_TRUE(isAccent(52, 29));
    EXPECT_FALSE(isAccent(40, 31));
    EXPECT_FALSE(isAccent(40, 16));

    item.cancelDownloadingWithError();
    EXPECT_EQ(item.emStatus(), ResourceListDownloadItemView::Idle);
    // This point was inside the filled part at halfway, so it shows that cancelling also cleared
    // the drawing and not just the status.
    EXPECT_FALSE(QColor(item.grab().toImage().pixel(40, 20)) == accent);
}

// --- Installer ------------------------------------------------------------------------------

TEST(FileWriteTest, AFullDiskIsToldApartFromOtherFailures)
{
    const QByteArray data(qsizetype{64} * 1024, 'd');
    bool diskFull = false;
    QFile full(QStringLiteral("/dev/full"));  // every write: no space left on the device
    // Unbuffered, so the failure comes back from the write itself; with a buffer it could stay
    // hidden until a later flush.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_FALSE(FileWrite::writeAll(full, data.constData(), data.size(), &diskFull));
    EXPECT_TRUE(diskFull);

    const QString path = testsupport::makeScratchFolder(QStringLiteral("file-write")) + QStringLiteral("/read-only");
    ASSERT_TRUE(testsupport::writeFile(path, "x"));
    QFile readOnly(path);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    // The flag is still true from the write before, so this also checks that writeAll() sets it
    // back to false for a failure of another kind.
    EXPECT_FALSE(FileWrite::writeAll(readOnly, data.constData(), data.size(), &diskFull));
    EXPECT_FALSE(diskFull);

    QFile fine(path);
    ASSERT_TRUE(fine.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // The same path, now opened for writing: the earlier failure was due to the way the file was
    // opened, not to the data or the folder.
    EXPECT_TRUE(FileWrite::writeAll(fine, data.constData(), data.size(), &diskFull));
    EXPECT_FALSE(diskFull);
}

TEST(PackInstallerTest, AFullDiskLeavesTheDestinationAsItWasAndIsToldApart)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("installer-full"));
    const QString zip = folder + QStringLiteral("/pack.zip");
    ASSERT_TRUE(testsupport::writeFile(
        zip, librarytest::makeZip({{QStringLiteral("big.bin"), QByteArray(qsizetype{400} * 1024, 'b')}})));
    const QString destination = folder + QStringLiteral("/Merge");
    ASSERT_TRUE(testsupport::writeFile(destination + QStringLiteral("/old.txt"), "old"));
    const QStringList before = librarytest::listingWithDigests(destination);
    QString error;
    bool diskFull = false;
    // Starts as true so that the check after the block can pass only if install() really returned
    // false.
    bool installed = true;
    {
        const testsupport::FileSizeLimit limit(rlim_t{100} * 1024);
        // The installer is called directly, without queue or server, so the full disk is met while
        // unpacking and not while downloading.
        installed = PackInstaller().install(zip, destination, &error, nullptr, &diskFull);
    }
    EXPECT_FALSE(installed);
    EXPECT_TRUE(diskFull) << error.toStdString();
    EXPECT_EQ(librarytest::listingWithDigests(destination), before);

    // A pack refused for another reason is not a full disk.
    EXPECT_FALSE(PackInstaller(1000).install(zip, destination, &error, nullptr, &diskFull));
    // The flag was true from the first attempt, so the installer has to reset it when the cause is
    // the cap.
    EXPECT_FALSE(diskFull);
}

// The pack has small files that would fit under the cap, yet none of them may be installed if the
// pack as a whole does not fit.
TEST(PackInstallerTest, APackPastTheCapIsRefusedWhole)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("installer-cap"));
    const QString zip = folder + QStringLiteral("/pack.zip");
    ASSERT_TRUE(testsupport::writeFile(zip, goodPack()));
    const QString destination = folder + QStringLiteral("/Merge");
    ASSERT_TRUE(testsupport::writeFile(destination + QStringLiteral("/old.txt"), "old"));
    const QStringList before = librarytest::listingWithDigests(destination);
    QString error;
    // The cap is 1000 bytes and the picture alone has 3000. The destination must stay as it was,
    // and the reason must come back as text.
    EXPECT_FALSE(PackInstaller(1000).install(zip, destination, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(librarytest::listingWithDigests(destination), before);
    // Lists the parent folder with its hidden entries, so a folder used for unpacking and left
    // there would be seen.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("Merge"), QStringLiteral("pack.zip")}));

    // A destination that does not exist yet is made, and not left behind on failure.
    const QString fresh = folder + QStringLiteral("/Fresh/Merge");
    EXPECT_FALSE(PackInstaller(1000).install(zip, fresh, &error));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // The same pack and the same destination with the default cap: the refusals above were due to
    // the cap, and a failed attempt does not stand in the way of a later one.
    EXPECT_TRUE(PackInstaller().install(zip, fresh, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(fresh + QStringLiteral("/old.txt")), "new contents");
}

}  // namespace
