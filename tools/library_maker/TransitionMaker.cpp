// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransitionMaker.h"

#include "Artwork.h"
#include "LibraryWriter.h"

#include <QJsonObject>
#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Order = std::function<double(double, double)>;

// Width to height matches kAspect. Multiplying x offsets by that ratio measures them in picture
// heights, which keeps circles round.
constexpr QSize kLumaSize{320, 180};
constexpr double kAspect = 16.0 / 9.0;
// The pixel dissolve's grid of randomly ordered blocks.
constexpr std::size_t kBlockColumns = 40, kBlockRows = 24;

// Also wraps negative values upwards: -0.25 becomes 0.75, so angles from atan2 turn into a share
// of a full turn.
double fraction(double value)
{
    return value - std::floor(value);
}

// Distance from the centre measured against `shape` (drawn in the square -0.5..0.5): pixels
// are reached as the shape grows from the centre, so the wipe opens in that shape.
Order growing(const QPainterPath& shape)
{
    // One entry per quarter of a degree.
    constexpr int kAngles = 1440;
    std::vector<double> reach(kAngles);
    for (int i = 0; i < kAngles; ++i) {
        const double angle = 2 * M_PI * i / kAngles;
        // Halves the interval between a point taken as inside and one taken as outside; 30 steps
        // narrow 2 to about 2e-9. This finds one edge per direction, so the shape should contain
        // the centre and be crossed once by each ray.
        double inside = 0, outside = 2;
        for (int step = 0; step < 30; ++step) {
            const double middle = (inside + outside) / 2;
            (shape.contains(QPointF(std::cos(angle) * middle, std::sin(angle) * middle)) ? inside : outside) = middle;
        }
        // The lower limit prevents a division by zero where a ray finds no inside.
        reach[std::size_t(i)] = std::max(inside, 1e-3);
    }
    // The table is captured by value because it must outlive this call. The result is 1 on the
    // outline: with a reach of 0.5, a pixel 0.25 from the centre gives 0.5.
    return [reach](double x, double y) {
        const double dx = (x - 0.5) * kAspect, dy = y - 0.5;
        const double angle = fraction(std::atan2(dy, dx) / (2 * M_PI));
        // Rounding can make the fraction exactly 1, and the remainder then wraps the index to 0.
        return std::hypot(dx, dy) / reach[std::size_t(angle * kAngles) % kAngles];
    };
}

struct Wipe {
    const char* identifier;
    // Also the last part of the item's folder, so it must be unique within its group.
    const char* name;
    bool fancy;  // in the "Fashion" category
    double softness;
    Order order;  // null for the dissolve
};

// Low values come first in a wipe. The ranges differ between rows: Barn Door ends at 0.5, while
// Diagonal reaches about 2.78.
std::vector<Wipe> wipes()
{
    const QRectF unit(-0.5, -0.5, 1, 1);
    // The fixed seed keeps the block order the same on every run.
    QRandomGenerator random(20240611);
    std::vector<double> blocks(kBlockColumns * kBlockRows);
    for (double& block : blocks)
        block = random.generateDouble();
    return {
        {"dissolve", "Dissolve", false, 0, nullptr},
        {"wipe-left", "Wipe Left", false, 0.05, [](double x, double) { return 1 - x; }},
        {"wipe-right", "Wipe Right", false, 0.05, [](double x, double) { return x; }},
        {"wipe-up", "Wipe Up", false, 0.05, [](double, double y) { return 1 - y; }},
        {"wipe-down", "Wipe Down", false, 0.05, [](double, double y) { return y; }},
        {"diagonal", "Diagonal", false, 0.08, [](double x, double y) { return x * kAspect + y; }},
        {"barn-door", "Barn Door", false, 0.05, [](double x, double) { return std::abs(x - 0.5); }},
        {"iris-circle", "Iris Circle", false, 0.06,
         [](double x, double y) { return std::hypot((x - 0.5) * kAspect, y - 0.5); }},
        {"iris-box", "Iris Box", false, 0.05,
         [](double x, double y) { return std::max(std::abs(x - 0.5), std::abs(y - 0.5)); }},
        {"clock", "Clock", false, 0.03,
         [](double x, double y) { return fraction(std::atan2(x - 0.5, 0.5 - y) / (2 * M_PI)); }},
        {"blinds", "Blinds", false, 0.04, [](double, double y) { return fraction(y * 8); }},
        {"checkerboard", "Checkerboard", false, 0.03,
         [](double x, double y) {
             // Even cells take the values below 0.5 and odd cells the rest, each running left to
             // right. In the top row, x 0.3 gives 0.2 and x 0.15 gives 0.6.
             const int column = int(x * 8), row = int(y * 5);
             return ((column + row) % 2) * 0.5 + fraction(x * 8) * 0.5;
         }},
        {"heart", "Heart", true, 0.06, growing(Artwork::heart(unit))},
        {"star", "Star", true, 0.06, growing(Artwork::star(unit, 5, 0.45))},
        {"diamond", "Diamond", true, 0.05, growing(Artwork::polygon(unit, 4))},
        {"spiral", "Spiral", true, 0.05,
         [](double x, double y) {
             const double dx = (x - 0.5) * kAspect, dy = y - 0.5;
             // Distance adds 3 per picture height and the angle up to 1 per turn. At distance 0.5
             // the value is 1.5 to the right and 1.75 straight below.
             return std::hypot(dx, dy) * 3 + fraction(std::atan2(dy, dx) / (2 * M_PI));
         }},
        {"pixels", "Pixel Dissolve", true, 0.02,
         [blocks](double x, double y) {
             // Needs x and y below 1, or the index leaves the table. The point (0.5, 0.5) picks
             // row 12, column 20, so entry 500.
             return blocks[std::size_t(y * kBlockRows) * kBlockColumns + std::size_t(x * kBlockColumns)];
         }},
        {"waves", "Waves", true, 0.06, [](double x, double y) { return x + 0.06 * std::sin(y * 6 * M_PI); }},
    };
}

}  // namespace

// Turns each row into a folder with a descriptor and, for wipes, a luma map. The two sample
// pictures are made once and serve every row's halfway picture.
void makeTransitions(LibraryWriter& writer)
{
    const QImage from = Artwork::meadow(Artwork::kThumbnail);
    const QImage to = Artwork::evening(Artwork::kThumbnail);
    int order = 0;
    for (const Wipe& wipe : wipes()) {
        const QString name = QString::fromLatin1(wipe.name);
        const QString folder = writer.itemFolder(QStringLiteral("Transitions/")
                                                 + (wipe.fancy ? QStringLiteral("Merge/") : QString()) + name);
        QJsonObject render{{QStringLiteral("type"), wipe.order ? QStringLiteral("wipe") : QStringLiteral("dissolve")},
                           {QStringLiteral("softness"), wipe.softness}};
        // Stays null for the dissolve, and is passed to halfway() in that state.
        QImage luma;
        if (wipe.order) {
            luma = Artwork::lumaMap(kLumaSize, wipe.order);
            writer.savePgm(luma, folder + QStringLiteral("/luma.pgm"));
            render.insert(QStringLiteral("luma"), QStringLiteral("luma.pgm"));
        }
        // The order grows before it is used, so the first row gets 10 and the second 20, following
        // the table.
        QJsonObject descriptor = LibraryWriter::item(
            QStringLiteral("transition"), QStringLiteral("transition.") + QLatin1String(wipe.identifier), name,
            wipe.fancy ? QStringLiteral("Fashion") : QStringLiteral("Common"), order += 10);
        // The object is inserted by value, so the luma entry must already be in it.
        descriptor.insert(QStringLiteral("transition"), render);
        // Softness is taken from the descriptor handed to the callback, not from the table row.
        // The captures are references to locals, some of which last only for this pass of the
        // loop.
        writer.writeItem(folder, descriptor, [&](const engine::ResourceDescriptor& read) {
            return Artwork::halfway(from, to, luma, read.transition.softness);
        });
    }
}
