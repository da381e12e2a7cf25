// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct BitmapInfoHeader;
class QObject;
class QPainter;

// Image, colour and file helpers shared by the editor (static functions only). Images are
// QImage throughout; QPixmap::fromImage / toImage convert where a widget needs a pixmap.
class GlobalFunction {
public:
    // Full paths of the folder's entries (not recursive) whose lower-cased extension is in
    // `supportType`; empty when the folder cannot be listed.
    static QStringList allFilesInDirectory(const QString& folder, const QStringList& supportType);
    // Moves `view` (any object with a "geometry" property) from one frame to another in 0.3 s,
    // easing in.
    static void didViewAnimation(QObject* view, const QRect& startRect, const QRect& endRect);

    // A picture file as an image; null when it does not load.
    static QImage LoadImage(const QString& path);
    // 0 mirrors left-right, 1 flips top-bottom, 2 does both; any other type returns the
    // image unchanged.
    static QImage getAFlipImage(const QImage& image, int type);
    // A transparent sRGB image of `size` with `layer` drawn into it; null for an empty size.
    static QImage CreateNewCGImageWithCALayer(const QSize& size, const std::function<void(QPainter&)>& layer);
    // The image turned by `degrees` (counter-clockwise for positive angles) about its
    // centre, on a canvas as large as the turned rectangle's bounding box.
    static QImage rotateImageByDegrees(const QImage& image, qreal degrees);
    // 0 the same image, 1 a quarter turn clockwise, 2 a half turn, 3 a quarter turn
    // counter-clockwise (other values count modulo 4).
    static QImage rotateImageBy90x(const QImage& image, int quarterTurns);
    // The part inside `rect` (pixel coordinates, top left origin); null when they do not meet.
    static QImage cropImageFromImage(const QImage& image, const QRect& rect);
    // Null for a null image or a negative factor; else the image at its size times `factor`.
    static QImage scaleImageFromImage(const QImage& image, qreal factor);
    // The same image when it is smaller than `box` both ways, else scaled to fit inside it.
    static QImage resizeImage(const QImage& image, const QSize& box);
    // An image from a bitmap information header (the 40-byte little-endian BITMAPINFOHEADER
    // layout) and its pixels: 32 bits per pixel, bytes B, G, R, A (alpha not premultiplied),
    // rows bottom-up for a positive height, top-down for a negative one. Null when the header
    // or the data is missing, malformed or too short for the sizes the header gives.
    static QImage imageWithHeader(const QByteArray& header, const QByteArray& data);
    // The same for a bitmap the engine handed out (the header's sizeImage bytes of pixels).
    static QImage imageWithHeader(const BitmapInfoHeader* header, const uint8_t* bits);

    // "r,g,b" of the colour's components, each 0 to 255 (truncated).
    static QString hexColor(const QColor& color);
    // An opaque colour from "r,g,b" (each 0 to 255); invalid for malformed text.
    static QColor colorWithRGBString(const QString& text);
    // Packed colours, R + G*256 + B*65536 (the editors' colour wells and the engine's
    // records): the opaque colour of `packed`, and a colour packed (alpha dropped, each
    // component times 255 cut toward zero), so that packing an unpacked colour gives it back.
    static QColor colorWithInt(int packed);
    static int getColorInt(const QColor& color);

    // Copies a .jpg or .png picture unchanged; writes any other picture as a JPEG of the
    // best quality. True when the destination was written.
    static bool convertImageToJPG(const QString& source, const QString& destPath);
    // Copies a file when the destination's file system keeps 100 MiB free after it: 1 when
    // copied, 0 when the copy failed or the sizes could not be read, -1 (logged) when there
    // is not enough space.
    static int copyFile(const QString& source, const QString& destination);
    // `text` without any occurrence of `deleted`.
    static QString deleteChar(const QString& text, const QString& deleted);
};

// `size` scaled to fit `box` (up or down), keeping its aspect ratio.
QSizeF getFitInSize(const QSizeF& size, const QSizeF& box);
