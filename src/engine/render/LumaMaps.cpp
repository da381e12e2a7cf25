// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/LumaMaps.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>

namespace render {
namespace {

// Draws greyscale wipe maps from small formulas and hands out the path of the resulting file in
// the cache folder. A direction name picks a formula from a fixed table, the formula is sampled at
// every pixel into an image in memory, and that image is then saved as a whole. Paths of saved
// maps are remembered for the life of the process, so later requests skip the drawing; a failed
// save is not remembered and is tried again at the next request.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The map's value at (x, y), both 0 to 1, as 0 (revealed first) to 1 (revealed last).
using Shape = std::function<double(double x, double y)>;

const std::map<QString, Shape>& shapes()
{
    static const std::map<QString, Shape> table = {
        {QStringLiteral("left"), [](double x, double) { return x; }},
        {QStringLiteral("right"), [](double x, double) { return 1.0 - x; }},
        {QStringLiteral("top"), [](double, double y) { return y; }},
        {QStringLiteral("bottom"), [](double, double y) { return 1.0 - y; }},
        {QStringLiteral("centre"),
         [](double x, double y) { return std::max(std::abs(x - 0.5), std::abs(y - 0.5)) * 2.0; }},
        {QStringLiteral("clock"),
         [](double x, double y) {
             // The argument order measures the angle clockwise from twelve: (1, 0.5) gives 0.25.
             // The left half comes out negative, so (0, 0.5) gives -0.25, which becomes 0.75.
             const double turn = std::atan2(x - 0.5, 0.5 - y) / (2.0 * std::numbers::pi);
             return turn < 0 ? turn + 1.0 : turn;
         }},
    };
    return table;
}

QByteArray pgm(const Shape& shape)
{
    QByteArray data = QByteArrayLiteral("P5\n") + QByteArray::number(kWidth) + ' ' + QByteArray::number(kHeight)
                      + QByteArrayLiteral("\n65535\n");
    data.reserve(data.size() + qsizetype{kWidth} * kHeight * 2);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double value = std::clamp(shape((x + 0.5) / kWidth, (y + 0.5) / kHeight), 0.0, 1.0);
            const auto level = static_cast<uint16_t>(std::lround(value * 65535.0));
            // PGM stores samples above 255 as two bytes, high byte first.
            data.append(static_cast<char>(level >> 8));
            data.append(static_cast<char>(level & 0xff));
        }
    }
    return data;
}

}  // namespace

QString LumaMaps::path(const QString& direction)
{
    const auto shape = shapes().find(direction);
    if (shape == shapes().end())
        return QString();
    static std::mutex mutex;
    static std::map<QString, QString> written;
    // Held through drawing and saving, so threads asking for the same direction at once write it
    // only once.
    std::lock_guard guard(mutex);
    if (const auto known = written.find(direction); known != written.end())
        return known->second;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/luma");
    QString file = folder + QStringLiteral("/wipe-") + direction + QStringLiteral(".pgm");
    QSaveFile out(file);
    const QByteArray map = pgm(shape->second);
    // The folder must exist before the file is opened in it. Only commit() puts the map under its
    // final name, so a failed write leaves no partial map there.
    if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || out.write(map) != map.size() || !out.commit()) {
        qWarning().noquote() << "Cannot write the wipe map" << file << ":" << out.errorString();
        return QString();
    }
    written[direction] = file;
    return file;
}

}  // namespace render
