// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalFunction.h"

#include "engine/media/Bitmap.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"

#include <QColorSpace>
#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTransform>

#include <algorithm>
#include <cstring>

namespace {

// Room left on the destination after a copy.
constexpr qint64 kCopyReserveBytes = qint64{100} * 1024 * 1024;

}  // namespace

QStringList GlobalFunction::allFilesInDirectory(const QString& folder, const QStringList& supportType)
{
    QStringList files;
    const QDir dir(folder);
    // An empty name is tested separately because QDir takes it as the working directory, which
    // exists and would be listed.
    if (folder.isEmpty() || !dir.exists())
        return files;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted)) {
        // suffix() is what follows the last dot, so "clip.MP4" is looked up as "mp4": the entries
        // of `supportType` must be lower case without a dot. Folders are listed too, and one named
        // "old.mp4" would match.
        if (supportType.contains(entry.suffix().toLower()))
            files.append(entry.absoluteFilePath());
    }
    return files;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the two ends of one move
void GlobalFunction::didViewAnimation(QObject* view, const QRect& startRect, const QRect& endRect)
{
    if (!view)
        return;
    // The view is the animation's parent, so destroying the view in mid-move also destroys the
    // animation; otherwise DeleteWhenStopped frees it. The call returns at once and the event loop
    // does the moving.
    auto* animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InQuad);
    animation->setStartValue(startRect);
    animation->setEndValue(endRect);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QImage GlobalFunction::LoadImage(const QString& path)
{
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage GlobalFunction::getAFlipImage(const QImage& image, int type)
{
    switch (type) {
    case 0: return image.mirrored(true, false);
    case 1: return image.mirrored(false, true);
    case 2: return image.mirrored(true, true);
    default: return image;
    }
}

QImage GlobalFunction::CreateNewCGImageWithCALayer(const QSize& size, const std::function<void(QPainter&)>& layer)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace::SRgb);
    // A new QImage has uninitialised pixels, so it is cleared before `layer` draws.
    image.fill(Qt::transparent);
    if (layer) {
        // The block ends the painter before the image is returned.
        QPainter painter(&image);
        layer(painter);
    }
    return image;
}

// The angle is negated because QTransform turns clockwise for positive angles, the y axis pointing
// down.
QImage GlobalFunction::rotateImageByDegrees(const QImage& image, qreal degrees)
{
    if (image.isNull())
        return {};
    // QImage::transformed places the result in the bounding box of the turned picture.
    return image.transformed(QTransform().rotate(-degrees), Qt::SmoothTransformation);
}

QImage GlobalFunction::rotateImageBy90x(const QImage& image, int quarterTurns)
{
    // The C++ remainder keeps the sign of its left side, hence the added 4: -1 stays -1, then
    // becomes 3, while 5 becomes 1.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || image.isNull())
        return image;
    return image.transformed(QTransform().rotate(90.0 * turns));
}

QImage GlobalFunction::cropImageFromImage(const QImage& image, const QRect& rect)
{
    // copy() would fill the area outside the image with blank pixels, so the rectangle is cut
    // first: 20 x 20 at (90, 70) of a 100 x 80 image gives 10 x 10.
    const QRect part = rect.intersected(image.rect());
    return part.isEmpty() ? QImage() : image.copy(part);
}

QImage GlobalFunction::scaleImageFromImage(const QImage& image, qreal factor)
{
    if (image.isNull() || factor < 0)
        return {};
    return image.scaled(qRound(image.width() * factor), qRound(image.height() * factor), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

QImage GlobalFunction::resizeImage(const QImage& image, const QSize& box)
{
    if (image.isNull())
        return {};
    // Past this test at least one side reaches the box, so the factor below is at most 1 and the
    // image is not enlarged: 1088 x 306 in a 544 x 306 box becomes 544 x 153.
    if (image.width() < box.width() && image.height() < box.height())
        return image;
    const QSizeF fitted = getFitInSize(image.size(), box);
    return image.scaled(qRound(fitted.width()), qRound(fitted.height()), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

QImage GlobalFunction::imageWithHeader(const QByteArray& header, const QByteArray& data)
{
    BitmapInfoHeader info;
    if (header.size() < qsizetype(sizeof info))
        return {};
    // The bytes are copied because the array's data need not be aligned for the structure.
    std::memcpy(&info, header.constData(), sizeof info);
    return engine::Bitmap::toImage(&info, reinterpret_cast<const uint8_t*>(data.constData()), data.size());
}

QImage GlobalFunction::imageWithHeader(const BitmapInfoHeader* header, const uint8_t* bits)
{
    if (!header || !bits)
        return {};
    // No length comes with `bits`, so the caller must make sure that sizeImage bytes are readable
    // there.
    return engine::Bitmap::toImage(header, bits, static_cast<qsizetype>(header->sizeImage));
}

QString GlobalFunction::hexColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // The numbers are decimal, in the form colorWithRGBString() reads; a component of 0.5 gives
    // 127.
    return QStringLiteral("%1,%2,%3")
        .arg(int(rgb.redF() * 255))
        .arg(int(rgb.greenF() * 255))
        .arg(int(rgb.blueF() * 255));
}

QColor GlobalFunction::colorWithInt(int packed)
{
    return QColor(packed & 255, (packed >> 8) & 255, (packed >> 16) & 255);
}

int GlobalFunction::getColorInt(const QColor& color)
{
    // From the colour's 16-bit components, so that the cut is exact (a float product can
    // land a hair below a whole number).
    const QRgba64 rgb = color.toRgb().rgba64();
    // An 8-bit value v is held as v * 257, and 65535 is 255 * 257, so the division returns v
    // exactly: 200 is held as 51400 and comes back as 200.
    const auto component = [](quint16 value) { return value * 255 / 65535; };
    return component(rgb.red()) | component(rgb.green()) << 8 | component(rgb.blue()) << 16;
}

QColor GlobalFunction::colorWithRGBString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return {};
    float components[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double value = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return {};
        // Out-of-range numbers are clamped, not refused: "300,-5,255" gives 1, 0 and 1.
        components[i] = float(qBound(0.0, value, 255.0) / 255.0);
    }
    return QColor::fromRgbF(components[0], components[1], components[2]);
}

bool GlobalFunction::convertImageToJPG(const QString& source, const QString& destPath)
{
    static const QStringList keptAsTheyAre = {QStringLiteral("JPG"), QStringLiteral("jpg"), QStringLiteral("PNG"),
                                              QStringLiteral("png")};
    // Other spellings, such as "jpeg" or "Jpg", are encoded again below. QFile::copy fails when
    // the destination exists, whereas save() overwrites it.
    if (keptAsTheyAre.contains(QFileInfo(source).suffix()))
        return QFile::copy(source, destPath);
    const QImage image(source);
    return !image.isNull() && image.save(destPath, "JPG", 100);
}

int GlobalFunction::copyFile(const QString& source, const QString& destination)
{
    const QFileInfo sourceInfo(source);
    const std::optional<qint64> available = freeSpaceForPath(QFileInfo(destination).path());
    if (!sourceInfo.isFile() || !available)
        return 0;
    // A 50 MiB file needs at least 150 MiB free.
    if (*available < sourceInfo.size() + kCopyReserveBytes) {
        WriteLog(QStringLiteral("copy file failed! not enough space"));
        return -1;
    }
    return QFile::copy(source, destination) ? 1 : 0;
}

QString GlobalFunction::deleteChar(const QString& text, const QString& deleted)
{
    if (deleted.isEmpty())
        return text;
    return QString(text).remove(deleted);
}

QSizeF getFitInSize(const QSizeF& size, const QSizeF& box)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    // The smaller ratio keeps both sides inside the box: 640 x 480 in 544 x 306 has ratios 0.85
    // and 0.6375, giving 408 x 306.
    const qreal factor = std::min(box.width() / size.width(), box.height() / size.height());
    return size * factor;
}
