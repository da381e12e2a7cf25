// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SkinnableButton.h"
#include "model/skins/SliceAssistant.h"
#include "model/skins/SliceDrawing.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Checks how stretchable pictures are drawn and how the slice store finds them by set and name.
// Pictures come from SVG sets written to scratch folders (makeSet) or are painted in memory
// (regions); they are drawn onto a transparent canvas, and expectProbes compares single pixels
// with the colour expected there. The manager tests use a local SlicesManager, while the
// SliceAssistant and SkinnableButton tests add to the shared SlicesManager::defaultManager(), so
// each of those makes its set under a name of its own.
void writeFile(const QString& path, const QByteArray& text)
{
    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed
    // write the calling test is marked failed but runs on.
    ASSERT_TRUE(testsupport::writeFile(path, text));
}

// A configuration "<set>.xml" with a 10 x 6 point red box "box" and, in a sub folder, a
// 5-point-wide vertical bar "bar" stretched vertically.
QString makeSet(const QString& set)
{
    const QString folder = testsupport::makeScratchFolder(set);
    writeFile(
        folder + "/art/box.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6"><rect width="10" height="6" fill="#ff0000"/></svg>)");
    // Three bands over 5 points: red rows 0-1, one green row 2, blue rows 3-4. Stretched
    // vertically, the ends stay red and blue and the single green row fills the space between.
    writeFile(folder + "/art/bar.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="5" height="5">)"
              R"(<rect width="5" height="2" fill="#ff0000"/><rect y="2" width="5" height="1" fill="#00ff00"/>)"
              R"(<rect y="3" width="5" height="2" fill="#0000ff"/></svg>)");
    // The base name of this file is the set name used in lookups, and "art" is relative to the
    // file's own folder. "box" names no stretch direction, which lets the lookup test pin the
    // default.
    writeFile(folder + "/" + set + ".xml", R"(<slices folder="art"><slice name="box" file="box.svg"/>)"
                                           R"(<slice name="bar" file="bar.svg" stretch="vertical"/></slices>)");
    return folder + "/" + set + ".xml";
}

// A picture of 3 x 3 regions (corners of `cap` pixels, a one-pixel middle), each region its own
// colour, at `ratio` device pixels per point.
QPixmap regions(int cap, qreal ratio, bool rows, bool columns)
{
    // A cap of 2 gives 2 + 1 + 2 = 5 points; an axis switched off is one point thick instead.
    const int points = 2 * cap + 1;
    QImage image(QSize(columns ? points : 1, rows ? points : 1) * ratio, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Turns a device pixel back into its point: at ratio 2, pixel 5 is point 2, the middle
            // for a cap of 2. An axis switched off stays at `cap`, so its region index is always
            // 1; that is why the three-part tests expect region(x, 1) or region(1, y).
            const int px = columns ? int(x / ratio) : cap, py = rows ? int(y / ratio) : cap;
            const int column = px < cap ? 0 : (px == cap ? 1 : 2);
            const int row = py < cap ? 0 : (py == cap ? 1 : 2);
            image.setPixel(x, y, qRgb(40 + 100 * column, 40 + 100 * row, 200));
        }
    }
    // Without the ratio, the 10 x 10 pixel picture made for ratio 2 would count as 10 x 10 points
    // rather than 5 x 5, and its corners would be twice too large.
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

// Must keep the formula used in regions(). Red carries the column and green the row, each 40, 140
// or 240, so region(2, 1) is (240, 140, 200) and no two regions share a colour.
QRgb region(int column, int row)
{
    return qRgb(40 + 100 * column, 40 + 100 * row, 200);
}

// A new QImage holds uninitialised pixels, so the fill is what makes alpha 0 mean "nothing drawn".
// The ratio stays 1: canvas pixels are points.
QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

struct Probe {
    int x, y;
    std::optional<QRgb> colour;  // nullopt: nothing drawn
};

// Colours are compared exactly, so this suits opaque drawing only; the half-transparent case below
// checks its channels itself. EXPECT lets one run report every wrong probe with its position.
void expectProbes(const QImage& image, std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes) {
        const QRgb pixel = image.pixel(p.x, p.y);
        if (p.colour)
            EXPECT_EQ(pixel, *p.colour) << "at " << p.x << "," << p.y;
        else
            EXPECT_EQ(qAlpha(pixel), 0) << "at " << p.x << "," << p.y;
    }
}

// Keeps what the skin functions hand to a button. The pixmaps start null, so a null one after a
// call means that no picture, or a null one, arrived.
class FakeButton : public SkinnableButton {
public:
    void setImage(const QPixmap& image) override { normal = image; }
    void setAlternateImage(const QPixmap& image) override { alternate = image; }
    void setHoverImage(const QPixmap& image) override { hover = image; }
    void setTitleStyle(const QColor& colour, const QFont& font) override { titleColour = colour, titleFont = font; }
    // The font is dropped here, so titleFont tells only what setTitleStyle received.
    void setAlternateTitleStyle(const QColor& colour, const QFont&) override { alternateColour = colour; }
    QPixmap normal, alternate, hover;
    QColor titleColour, alternateColour;
    QFont titleFont;
};

}  // namespace

// The parameter is the device pixel ratio of the picture. The canvas stays at ratio 1, so the same
// probes must hold for every value.
class NinePartTest : public ::testing::TestWithParam<qreal> {};

TEST_P(NinePartTest, CornersKeptCentreOnlyWhereVisible)
{
    const QPixmap picture = regions(2, GetParam(), true, true);  // 5 x 5 points, corners 2
    QImage full = canvas(20, 20);
    {
        // The painter lives in a block of its own so that painting has ended before the probes
        // read the image.
        QPainter painter(&full);
        drawImage9PartInVisibleRectOfViewBounds(painter, picture, QRectF(0, 0, 20, 20), QRectF(0, 0, 20, 20));
    }
    // With corners of 2 in a 20 x 20 area, the columns are 0-1, 2-17 and 18-19, and the rows
    // alike. The probes at x = 1, 2, 17 and 18 sit on both sides of the two column seams.
    expectProbes(full, {{0, 0, region(0, 0)},
                        {1, 1, region(0, 0)},
                        {2, 0, region(1, 0)},
                        {17, 1, region(1, 0)},
                        {18, 0, region(2, 0)},
                        {0, 10, region(0, 1)},
                        {10, 10, region(1, 1)},
                        {19, 10, region(2, 1)},
                        {10, 19, region(1, 2)},
                        {19, 19, region(2, 2)}});

    QImage strip = canvas(20, 20);
    {
        QPainter painter(&strip);
        // The visible rectangle ends at x = 6.5 and y = 5.7, yet pixel (6, 6) must be drawn: the
        // clip is widened to whole pixels, never narrowed. Pixel (2, 2) belongs to the centre but
        // lies before the clip, so it stays empty, while (12, 0) shows the top border drawn far
        // outside it.
        drawImage9PartInVisibleRectOfViewBounds(painter, picture, QRectF(3.6, 3.2, 2.9, 2.5), QRectF(0, 0, 20, 20));
    }
    // Clip (3, 3, 4, 4): the centre is drawn over x, y in [3, 7) only; borders whole.
    expectProbes(strip, {{3, 3, region(1, 1)},
                         {6, 6, region(1, 1)},
                         {1, 1, region(0, 0)},
                         {2, 2, std::nullopt},
                         {7, 7, std::nullopt},
                         {12, 12, std::nullopt},
                         {12, 0, region(1, 0)},
                         {19, 19, region(2, 2)}});
}

// Ratio 1 makes a picture of 5 x 5 pixels and ratio 2 one of 10 x 10; both must leave the same
// result on the canvas.
INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, NinePartTest, ::testing::Values(1.0, 2.0));

TEST(SliceDrawing, ThreePartsHorizontalAndVertical)
{
    QImage across = canvas(20, 8);
    {
        QPainter painter(&across);
        // The source is one pixel high and has to fill all 8 rows, which the probes in row 7
        // confirm.
        drawImage3PartInVisibleRectOfViewBounds(painter, regions(2, 1, false, true), QRectF(0, 0, 20, 8),
                                                QRectF(0, 0, 20, 8));
    }
    expectProbes(across, {{0, 0, region(0, 1)},
                          {1, 7, region(0, 1)},
                          {2, 4, region(1, 1)},
                          {17, 4, region(1, 1)},
                          {18, 4, region(2, 1)},
                          {19, 7, region(2, 1)}});

    // The visible rectangle is 3.5 wide and 1 high. Only its width limits the drawing: (1, 7) is
    // filled although it lies below the rectangle, the middle part covers x = 2 to 4, and x = 5
    // stays empty.
    QImage exposed = canvas(20, 8);
    {
        QPainter painter(&exposed);
        // Clip along x: [0, 5); the right cap lies outside it and is skipped.
        drawImage3PartInVisibleRectOfViewBounds(painter, regions(2, 1, false, true), QRectF(0, 0, 3.5, 1),
                                                QRectF(0, 0, 20, 8));
    }
    expectProbes(exposed, {{1, 7, region(0, 1)}, {4, 6, region(1, 1)}, {5, 4, std::nullopt}, {19, 4, std::nullopt}});

    QImage down = canvas(8, 20);
    {
        QPainter painter(&down);
        // The last argument, false, selects the vertical direction; the calls above leave it at
        // its horizontal default. The picture now varies by row only, so each expected region has
        // column 1.
        drawImage3PartInVisibleRectOfViewBounds(painter, regions(2, 1, true, false), QRectF(0, 0, 8, 20),
                                                QRectF(0, 0, 8, 20), false);
    }
    expectProbes(down, {{0, 1, region(1, 0)},
                        {7, 2, region(1, 1)},
                        {4, 17, region(1, 1)},
                        {4, 18, region(1, 2)},
                        {7, 19, region(1, 2)}});
}

TEST(SlicesManager, LooksUpSlicesInPointsAtAnyRatio)
{
    // A manager of its own, so that the list of missing slices checked at the end starts empty.
    SlicesManager manager;
    const QString config = makeSet("SlicesA");
    ASSERT_TRUE(manager.addConfigFile(config));
    ASSERT_TRUE(manager.addConfigFile(config)) << "a second add is harmless";
    ASSERT_TRUE(manager.addConfigFiles({config}));

    // Ratio 1.5 is the case between whole factors: the 10 x 6 point box becomes 15 x 9 pixels and
    // must still measure 10 x 6 points.
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QPixmap box = manager.sliceNamed("box", "SlicesA", ratio);
        ASSERT_FALSE(box.isNull());
        EXPECT_EQ(box.deviceIndependentSize(), QSizeF(10, 6)) << ratio;
        EXPECT_EQ(box.size(), QSize(qRound(10 * ratio), qRound(6 * ratio)));
        EXPECT_EQ(box.toImage().pixelColor(box.width() / 2, box.height() / 2), QColor(Qt::red));
    }
    // The names come back sorted; the configuration lists "box" before "bar".
    EXPECT_EQ(manager.sliceNames("SlicesA"), QStringList({"bar", "box"}));
    EXPECT_EQ(manager.stretchDirection("bar", "SlicesA"), Qt::Vertical);
    EXPECT_EQ(manager.stretchDirection("box", "SlicesA"), Qt::Horizontal);
    EXPECT_TRUE(manager.sliceNamed("nothing", "SlicesA").isNull());
    EXPECT_TRUE(manager.sliceNamed("box", "mainform").isNull()) << "another set";
    // Each failed lookup is remembered as "set/name". The box found at three ratios above must not
    // appear.
    EXPECT_EQ(manager.missingSlices(), QStringList({"SlicesA/nothing", "mainform/box"}));
}

TEST(SlicesManager, BadConfigurations)
{
    SlicesManager manager;
    const QString folder = testsupport::makeScratchFolder("slices-bad");
    // Not well-formed: the inner slice element is never closed.
    writeFile(folder + "/Broken.xml", "<slices><slice name=\"a\" file=\"a.svg\"></slices>");
    // Well-formed XML, but with a root element other than "slices".
    writeFile(folder + "/Wrong.xml", "<pictures/>");
    writeFile(folder + "/Odd.xml", "<slices><slice name=\"a\" file=\"a.svg\" stretch=\"diagonal\"/></slices>");
    // Exists so that Odd.xml can fail only for its unknown stretch value, and so that Partial.xml
    // has one slice that loads. Without a folder attribute, slice files are looked up beside the
    // configuration.
    writeFile(folder + "/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    writeFile(folder + "/Partial.xml",
              "<slices><slice name=\"a\" file=\"a.svg\"/><slice name=\"b\" file=\"gone.svg\"/></slices>");
    EXPECT_FALSE(manager.addConfigFile(folder + "/Broken.xml"));
    EXPECT_FALSE(manager.addConfigFile(folder + "/Wrong.xml"));
    EXPECT_FALSE(manager.addConfigFile(folder + "/Odd.xml"));
    EXPECT_FALSE(manager.addConfigFile(folder + "/Missing.xml"));
    // A refused configuration leaves no names behind.
    EXPECT_TRUE(manager.sliceNames("Broken").isEmpty());
    // One missing picture makes the whole call return false, and adding the file again must say so
    // again rather than report it as already loaded. The slice whose picture exists stays usable.
    EXPECT_FALSE(manager.addConfigFile(folder + "/Partial.xml"));
    EXPECT_FALSE(manager.addConfigFile(folder + "/Partial.xml"));
    EXPECT_FALSE(manager.sliceNamed("a", "Partial").isNull());
    EXPECT_TRUE(manager.sliceNamed("b", "Partial").isNull());
}

TEST(SlicesManager, ShippedSetsLoadAndEverySliceRenders)
{
    SlicesManager manager;
    ASSERT_TRUE(manager.addBundleConfigFiles(platform::Bundle::mainBundle()));
    // Names asked for one by one, since the loop below checks only the names a set itself lists
    // and would not notice one that was dropped.
    for (const char* name :
         {"timeline_background", "Drag_In_Timeline_Normal", "timeline-dragmove", "timeline-disabletrim",
          "timeline-vclip-focus", "timeline-trans-normal", "timeline-vernier-bk", "timeline_headbk",
          "timeline_position", "player_controlbar_background", "mainwnd-toolbar", "player_PauseBtn_normal"})
        EXPECT_TRUE(manager.sliceNames("mainform").contains(name)) << name;
    // Each listed slice is rendered at ratio 2, so a configuration naming a picture that cannot be
    // drawn fails here with its set and name.
    for (const char* set : {"mainform", "MultiImage", "exportWnd", "EditImage"}) {
        for (const QString& name : manager.sliceNames(set))
            EXPECT_FALSE(manager.sliceNamed(name, set, 2).isNull()) << set << " " << name.toStdString();
    }
}

TEST(SliceAssistant, DrawsFromTheSharedStoreInTheSlicesDirection)
{
    ASSERT_TRUE(SlicesManager::defaultManager().addConfigFile(makeSet("SlicesB")));
    QImage image = canvas(6, 20);
    {
        QPainter painter(&image);
        // No direction is passed: it comes from stretch="vertical" in the set. Drawn horizontally,
        // the bar would not put red, green and blue at rows 0, 10 and 19.
        SliceAssistant::draw3PartImage(painter, QRectF(0, 0, 6, 20), "bar", "SlicesB");
        // An unknown slice must draw nothing; the colours of the bar beneath it are checked
        // afterwards.
        SliceAssistant::draw3PartImage(painter, QRectF(0, 0, 6, 20), "unknown", "SlicesB");
    }
    expectProbes(image, {{3, 0, qRgb(255, 0, 0)}, {3, 10, qRgb(0, 255, 0)}, {3, 19, qRgb(0, 0, 255)}});

    QImage flipped = canvas(6, 20);
    {
        QPainter painter(&flipped);
        // The last two arguments are the opacity and the flip. Flipped, the blue end of the bar
        // comes to the top.
        SliceAssistant::draw9PartImage(painter, QRectF(0, 0, 6, 20), "bar", "SlicesB",
                                       QPainter::CompositionMode_SourceOver, 0.5, true);
    }
    EXPECT_EQ(flipped.pixelColor(3, 0).blue(), 255);
    // Alpha is kept in 8 bits, where one half becomes 127 or 128 of 255, hence the tolerance.
    EXPECT_NEAR(flipped.pixelColor(3, 0).alphaF(), 0.5, 0.01);
}

TEST(SkinnableButton, ImagesAndTitleStyles)
{
    ASSERT_TRUE(SlicesManager::defaultManager().addConfigFile(makeSet("SlicesC")));
    FakeButton button;
    // The slice names are built from the base name and a state suffix, so "box" asks for
    // "box_normal", which the set lacks.
    initButtonImage(button, "box", "SlicesC");
    EXPECT_TRUE(button.normal.isNull()) << "no box_normal slice";

    setBtnTitleColor(button, Qt::white);
    setBtnAlternateTitleColor(button, Qt::gray);
    EXPECT_EQ(button.titleColour, QColor(Qt::white));
    EXPECT_EQ(button.alternateColour, QColor(Qt::gray));
    // The call without a size uses 12 points; setBtnTitleColorWithSize replaces it with its own.
    EXPECT_EQ(button.titleFont.pointSizeF(), 12);
    setBtnTitleColorWithSize(button, Qt::red, 13);
    EXPECT_EQ(button.titleFont.pointSizeF(), 13);

    SlicesManager::defaultManager().addConfigFile(platform::Bundle::mainBundle().pathForResource("mainform", "xml"));
    // Here "player_PauseBtn" leads to "player_PauseBtn_normal" and its sibling states. The size is
    // compared in points, so it does not depend on the ratio the pictures were rendered at.
    initButtonImage(button, "player_PauseBtn", "mainform");
    EXPECT_EQ(button.normal.deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_FALSE(button.alternate.isNull());
    EXPECT_FALSE(button.hover.isNull());
}
