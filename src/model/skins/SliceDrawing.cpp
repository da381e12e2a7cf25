// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SliceDrawing.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace {

// Start and length of the three pieces along one axis: cap, stretched middle, cap.
struct Split {
    std::array<qreal, 3> start;
    std::array<qreal, 3> length;
};

// Length 100 with caps of 4 gives starts 0, 4, 96 and lengths 4, 92, 4. When the caps do not fit,
// the middle turns negative: length 6 gives 4, -2, 4. The callers then skip the middle, and the
// two caps overlap at full size.
Split splitAxis(qreal origin, qreal length, qreal cap)
{
    return {{origin, origin + cap, origin + length - cap}, {cap, length - 2 * cap, cap}};
}

// Leaves a middle to stretch: a picture 9 points long has caps of 4 and a middle of 1, one of 10
// has caps of 4 and a middle of 2.
qreal capFor(qreal pictureLength)
{
    return std::trunc((pictureLength - 1) * 0.5);
}

// Draws the part `target` of the piece `piece`, whose picture is `source` (in points).
void drawPiece(QPainter& painter, const QPixmap& image, const QRectF& piece, const QRectF& source, const QRectF& target)
{
    const qreal sx = source.width() / piece.width();
    const qreal sy = source.height() / piece.height();
    // Finds the share of the picture that belongs to `target`, so a cut piece looks as it would
    // inside the whole. A piece at x 4, 80 wide, from a source at x 4, 2 wide, has sx 0.025; a
    // target at x 44, 40 wide, then takes the source from x 5, 1 wide.
    const QRectF part(source.x() + (target.x() - piece.x()) * sx, source.y() + (target.y() - piece.y()) * sy,
                      target.width() * sx, target.height() * sy);
    // The source rectangle of drawPixmap counts the pixmap's pixels, not points, so x 5 becomes 10
    // at ratio 2. The target stays in the painter's coordinates.
    const qreal ratio = image.devicePixelRatio();
    painter.drawPixmap(target, image,
                       QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
}

// False for negative lengths too, which is how a middle squeezed out by its caps is dropped.
bool isDrawable(const QRectF& rect)
{
    return rect.width() > 0 && rect.height() > 0;
}

// The visible rectangle truncated to whole points, grown by 2 points.
QRectF clipRect(const QRectF& visible)
{
    return QRectF(std::trunc(visible.x()), std::trunc(visible.y()), std::trunc(visible.width()) + 2,
                  std::trunc(visible.height()) + 2);
}

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the exposed part and the frame of one view
void drawImage9PartInVisibleRectOfViewBounds(QPainter& painter, const QPixmap& image, const QRectF& visible,
                                             const QRectF& frame)
{
    if (image.isNull())
        return;
    // Sizes are taken in points, so the caps are equally large on screen at any pixel ratio.
    const QSizeF size = image.deviceIndependentSize();
    const qreal capWidth = capFor(size.width());
    const qreal capHeight = capFor(size.height());
    const Split sourceColumns = splitAxis(0, size.width(), capWidth);
    const Split sourceRows = splitAxis(0, size.height(), capHeight);
    // The frame is split with the picture's own cap sizes, which keeps the corners unscaled while
    // edges stretch along one axis and the centre along both.
    const Split columns = splitAxis(frame.x(), frame.width(), capWidth);
    const Split rows = splitAxis(frame.y(), frame.height(), capHeight);
    const QRectF clip = clipRect(visible);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF piece(columns.start[column], rows.start[row], columns.length[column], rows.length[row]);
            const QRectF source(sourceColumns.start[column], sourceRows.start[row], sourceColumns.length[column],
                                sourceRows.length[row]);
            if (!isDrawable(piece) || !isDrawable(source))
                continue;
            const bool centre = row == 1 && column == 1;
            // Only the centre is cut to the visible part; corners and edges are drawn whole. If
            // the centre lies outside it, the intersection is empty and nothing is drawn for it.
            const QRectF target = centre ? piece.intersected(clip) : piece;
            if (isDrawable(target))
                drawPiece(painter, image, piece, source, target);
        }
    }
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the exposed part and the frame of one view
void drawImage3PartInVisibleRectOfViewBounds(QPainter& painter, const QPixmap& image, const QRectF& visible,
                                             const QRectF& frame, bool horizontal)
{
    if (image.isNull())
        return;
    const QSizeF size = image.deviceIndependentSize();
    const QRectF visibleClip = clipRect(visible);
    // Along the stretch the clip follows the visible rectangle; across, it covers the frame.
    QRectF clip = frame;
    if (horizontal) {
        // setX moves the left edge and keeps the right one, so the width must be set afterwards: a
        // clip from 0 to 100 becomes 10 to 100, then with width 22 it runs from 10 to 32. The
        // vertical branch depends on the same order.
        clip.setX(visibleClip.x());
        clip.setWidth(visibleClip.width());
    } else {
        clip.setY(visibleClip.y());
        clip.setHeight(visibleClip.height());
    }
    // The cap comes from the stretched axis alone; across it the picture's full extent is scaled
    // to the frame.
    const qreal along = horizontal ? size.width() : size.height();
    const qreal cap = capFor(along);
    const Split sourceSplit = splitAxis(0, along, cap);
    const Split frameSplit =
        horizontal ? splitAxis(frame.x(), frame.width(), cap) : splitAxis(frame.y(), frame.height(), cap);

    for (int i = 0; i < 3; ++i) {
        const QRectF piece = horizontal ? QRectF(frameSplit.start[i], frame.y(), frameSplit.length[i], frame.height())
                                        : QRectF(frame.x(), frameSplit.start[i], frame.width(), frameSplit.length[i]);
        const QRectF source = horizontal ? QRectF(sourceSplit.start[i], 0, sourceSplit.length[i], size.height())
                                         : QRectF(0, sourceSplit.start[i], size.width(), sourceSplit.length[i]);
        if (!isDrawable(piece) || !isDrawable(source))
            continue;
        // Unlike in the nine-part drawing, caps outside the clip are skipped as well.
        const QRectF visiblePart = piece.intersected(clip);
        if (!isDrawable(visiblePart))
            continue;
        // A cap that is partly visible is still drawn whole; only the middle, which may be long,
        // is limited to its visible part.
        drawPiece(painter, image, piece, source, i == 1 ? visiblePart : piece);
    }
}
