// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the DVD builders that need no tool: rectangles, output parsers, volume names
// and the control files.

#include "dvd/DVDCommonFun.h"
#include "dvd/DvdControlFiles.h"
#include "dvd/DvdauthorProgress.h"
#include "dvd/IsoProgressParser.h"
#include "dvd/MakeISOControl.h"

#include <gtest/gtest.h>

namespace {

// Feeds fixed values to the DVD helpers and compares their answers, without starting a program or
// touching a drive. The two progress parsers take tool output in pieces of any length and keep
// state between calls, so their tests cut lines in the middle. The other helpers turn their
// arguments directly into a result: a rectangle, a shortened name, an XML text or a picture. The
// control file tests share one layout from twoTitles and change the parts they are about.
TEST(DVDCommonFun, TurnsABottomUpRectangleIntoPictureLines)
{
    // The vertical axis is flipped before the fraction is dropped. In the third case the top is
    // 100 - (20.7 + 5.5) = 73.8, so 73, and the bottom is 100 - 20.7 = 79.3, so 79; truncating
    // first would give a top of 74.
    const struct {
        QRectF rect;
        int height;
        tagRECT expected;
    } cases[] = {
        {QRectF(0, 0, 30, 30), 480, {0, 450, 30, 480}},
        {QRectF(0, 0, 30, 30), 576, {0, 546, 30, 576}},
        {QRectF(10.9, 20.7, 5.5, 5.5), 100, {10, 73, 16, 79}},  // each side truncated
        {QRectF(-3.5, 0, 2, 2), 10, {-3, 8, -1, 10}},           // towards zero, not down
    };
    for (const auto& c : cases)
        EXPECT_EQ(DVDCommonFun::nsRectToRECT(c.rect, c.height), c.expected) << c.rect.x() << "," << c.rect.y();
}

// A figure comes out when its line ends, with a newline or a carriage return, and must be above 0
// and at most 100. The number has to open the line, apart from spaces, so "Total: 23.26% done"
// gives nothing.
TEST(IsoProgressParser, ReadsProgressLineByLine)
{
    const struct {
        const char* name;
        QList<QByteArray> chunks;
        QList<double> expected;
    } cases[] = {
        {"one line", {" 23.26% done, estimate finish Sun Dec 13 00:08:51 2026\n"}, {23.26}},
        {"no leading space", {"50% done, estimate finish\n"}, {50}},
        {"a hundred", {"100.00% done, estimate finish x\n"}, {100}},
        {"zero is no progress", {" 0.00% done, estimate finish x\n"}, {}},
        {"over a hundred", {"150.00% done, estimate finish x\n"}, {}},
        {"two lines in one chunk",
         {" 10.5% done, estimate finish a\n 20.75% done, estimate finish b\n"},
         {10.5, 20.75}},
        {"a line split across chunks", {" 4", "2.10% done, est", "imate finish c\n"}, {42.1}},
        {"an unfinished line waits", {" 42.10% done, estimate finish"}, {}},
        {"text before the number", {"Total: 23.26% done, estimate finish\n"}, {}},
        {"garbage", {"\x01\xff\xfe%%% done\n\n\r", "I: -input-charset not specified\n"}, {}},
        {"carriage returns end lines", {" 30.00% done, estimate finish\r 60.00% done, estimate finish\r"}, {30, 60}},
    };
    for (const auto& c : cases) {
        // A parser holds the unfinished line between calls, so each case needs a new one.
        IsoProgressParser parser;
        QList<double> figures;
        for (const QByteArray& chunk : c.chunks)
            figures += parser.feed(chunk);
        EXPECT_EQ(figures, c.expected) << c.name;
    }
}

// Writing counts for 0 to 90 and the fixing pass for 90 to 99, so the parser's figure stays below
// 100 even when the tool says 100%. With 20 MB of input, 5 MB gives 5 / 20 * 90 = 22.5, cut to 22.
// The line broken off at "1" changes nothing until "0MB" and the carriage return complete it as 10
// MB, which gives 45.
TEST(DvdauthorProgress, MeasuresStatusLinesAgainstTheInputSize)
{
    DvdauthorProgress progress(qint64{20} * 1024 * 1024);
    EXPECT_EQ(progress.feed("INFO: default video format is NTSC\nSTAT: Processing title1.mpg...\n"), 0);
    EXPECT_EQ(progress.feed("STAT: VOBU 16 at 5MB, 1 PGCs\rSTAT: VOBU 32 at 1"), 22);  // 5 of 20 MB of 90
    EXPECT_EQ(progress.feed("0MB, 1 PGCs\r"), 45);
    EXPECT_EQ(progress.feed("STAT: VOBU 34 at 20MB, 1 PGCs\r\n"), 90);
    EXPECT_EQ(progress.feed("STAT: fixing VOBU at 10MB (17/34, 47%)\r"), 94);
    EXPECT_EQ(progress.feed("STAT: VOBU 2 at 1MB, 1 PGCs\r"), 94);  // never goes back
    EXPECT_EQ(progress.feed("STAT: fixing VOBU at 90MB (34/34, 100%)\r"), 99);
    EXPECT_EQ(progress.feed("STAT: fixed 34 VOBUs\n"), 99);

    DvdauthorProgress tiny(1000);  // under a megabyte counts as one
    EXPECT_EQ(tiny.feed("STAT: VOBU 2 at 0MB, 1 PGCs\r"), 0);
    EXPECT_EQ(tiny.feed("STAT: VOBU 4 at 1MB, 1 PGCs\r"), 90);
}

// The limit counts bytes of UTF-8, and the cut falls between whole characters. "A" and sixteen
// two-byte letters make 33 bytes; dropping one letter leaves 31, not 32. The last long name has
// four-byte characters, each a surrogate pair in a QString, which must not be split either: nine
// take 36 bytes and eight fit exactly.
TEST(MakeISOControl, CutsVolumeNamesToThirtyTwoBytesOfUtf8)
{
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral("My Disc"), QStringLiteral("My Disc")},
        {QStringLiteral("-volid \"x\"/y"), QStringLiteral("-volid \"x\"/y")},
        {QString(32, QLatin1Char('A')), QString(32, QLatin1Char('A'))},
        {QString(33, QLatin1Char('A')), QString(32, QLatin1Char('A'))},
        {QString(16, QChar(0xE9)), QString(16, QChar(0xE9))},  // 32 bytes
        {QStringLiteral("A") + QString(16, QChar(0xE9)), QStringLiteral("A") + QString(15, QChar(0xE9))},
        {QString(11, QChar(0x6F22)), QString(10, QChar(0x6F22))},  // 3 bytes each
        {QStringLiteral("\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC"),
         QStringLiteral("\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        const QString cut = MakeISOControl::isoVolumeName(c.name);
        EXPECT_EQ(cut, c.expected) << c.name.toStdString();
        EXPECT_LE(cut.toUtf8().size(), MakeISOControl::kMaxVolumeNameBytes);
    }
}

// Both buttons share one frame, 30 by 30 at the bottom left of a 480-line picture, which is enough
// for tests that do not look at where buttons lie.
DvdControlFiles::Layout twoTitles(bool hasMenu, bool emptyMenu)
{
    const tagRECT frame{0, 450, 30, 480};
    return {DFVideoFormatNTSC, DFVideoAspect16x9, 2, hasMenu, emptyMenu, {frame, frame}};
}

// What plays first depends on both flags: with a menu that is not empty the disc opens on the
// menu, and with an empty one or none it goes straight to title 1. The menu's video stays 4:3
// although the titles are 16:9.
TEST(DvdControlFiles, AuthorFilePlaysTheTitlesInOrderFromTheStart)
{
    const QString withMenu = QString::fromUtf8(DvdControlFiles::authorXml(twoTitles(true, true)));
    EXPECT_TRUE(withMenu.contains(QStringLiteral("<fpc>jump title 1;</fpc>"))) << withMenu.toStdString();
    EXPECT_TRUE(withMenu.contains(QStringLiteral("<button name=\"b1\">jump title 1;</button>")));
    EXPECT_TRUE(withMenu.contains(QStringLiteral("<button name=\"b2\">jump title 2;</button>")));
    EXPECT_TRUE(withMenu.contains(QStringLiteral("<vob file=\"menu.mpg\" pause=\"inf\"/>")));
    EXPECT_TRUE(withMenu.contains(QStringLiteral("<video format=\"ntsc\" aspect=\"4:3\"/>")));  // the menu
    EXPECT_TRUE(withMenu.contains(QStringLiteral("<video format=\"ntsc\" aspect=\"16:9\" widescreen=\"nopanscan\"/>")));
    // The line break and the indentation are part of the match, as they tie the jump to title 1;
    // changing the layout of the generated XML breaks this check.
    EXPECT_TRUE(
        withMenu.contains(QStringLiteral("<vob file=\"title1.mpg\"/>\n                <post>jump title 2;</post>")));
    EXPECT_EQ(withMenu.count(QStringLiteral("<post>")), 1);  // the last title ends the disc

    const QString menuFirst = QString::fromUtf8(DvdControlFiles::authorXml(twoTitles(true, false)));
    EXPECT_TRUE(menuFirst.contains(QStringLiteral("<fpc>jump titleset 1 menu;</fpc>")));

    const QString noMenu = QString::fromUtf8(DvdControlFiles::authorXml(twoTitles(false, true)));
    EXPECT_FALSE(noMenu.contains(QStringLiteral("<menus>")));
    EXPECT_TRUE(noMenu.contains(QStringLiteral("<fpc>jump title 1;</fpc>")));
}

TEST(DvdControlFiles, MenuButtonsAreOutlinedWhereTheFramesAre)
{
    DvdControlFiles::Layout layout = twoTitles(true, true);
    layout.format = DFVideoFormatPAL;
    layout.buttons = {{0, 546, 30, 576}};
    const QString spumux = QString::fromUtf8(DvdControlFiles::spumuxXml(layout));
    EXPECT_TRUE(spumux.contains(QStringLiteral("<subpictures format=\"PAL\">")));
    EXPECT_TRUE(spumux.contains(QStringLiteral("<button name=\"b1\" x0=\"0\" y0=\"546\" x1=\"30\" y1=\"576\"/>")));

    // The right and bottom edges are exclusive: for a frame ending at 30 and 576 the last outlined
    // pixel is (29, 575), and column 30 is already transparent.
    const QImage picture = DvdControlFiles::buttonPicture(layout, Qt::red);
    EXPECT_EQ(picture.size(), QSize(720, 576));
    EXPECT_EQ(picture.pixelColor(0, 546), QColor(Qt::red));  // the outline's corners
    EXPECT_EQ(picture.pixelColor(29, 575), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(15, 560).alpha(), 0);  // inside
    EXPECT_EQ(picture.pixelColor(30, 560).alpha(), 0);  // beside
    EXPECT_EQ(picture.pixelColor(15, 545).alpha(), 0);  // above
}

}  // namespace
