// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/StretchableImage.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Insets `first` and `second` on one axis made non-negative and no longer together than
// `length`.
std::pair<qreal, qreal> fitInsets(qreal first, qreal second, qreal length)
{
    // The second inset is served first, so the first gives way when both cannot fit: 8 and 6 in a
    // length of 10 become 4 and 6.
    second = std::clamp(second, 0.0, length);
    first = std::clamp(first, 0.0, length - second);
    return {first, second};
}

// The nine pieces of `rect` cut by `insets`: top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right.
std::array<QRectF, 9> cut(const QRectF& rect, const QMarginsF& insets)
{
    // Neighbouring pieces share these cut lines and so meet without gap or overlap. The insets
    // must already be fitted, or the lines could cross.
    const qreal xs[4] = {rect.left(), rect.left() + insets.left(), rect.right() - insets.right(), rect.right()};
    const qreal ys[4] = {rect.top(), rect.top() + insets.top(), rect.bottom() - insets.bottom(), rect.bottom()};
    std::array<QRectF, 9> pieces;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            pieces[row * 3 + column] = QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
    }
    return pieces;
}

}  // namespace

QPixmap stretchableImageWithSize(const QPixmap& image, const QSizeF& size, const QMarginsF& insets)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const QSizeF source = image.deviceIndependentSize();
    // Fitting to the smaller of picture and target lets the same insets cut both: a 20 point wide
    // picture drawn 8 wide with insets of 5 gets 3 and 5.
    const auto [left, right] = fitInsets(insets.left(), insets.right(), std::min(source.width(), size.width()));
    const auto [top, bottom] = fitInsets(insets.top(), insets.bottom(), std::min(source.height(), size.height()));
    const QMarginsF fitted(left, top, right, bottom);

    const qreal ratio = image.devicePixelRatio();
    // Rounded up so that a fractional size is not cut short: 10.5 points at ratio 1 take 11
    // pixels.
    QPixmap result(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const std::array<QRectF, 9> from = cut(QRectF(QPointF(0, 0), source), fitted);
    const std::array<QRectF, 9> to = cut(QRectF(QPointF(0, 0), size), fitted);
    for (int i = 0; i < 9; ++i) {
        if (from[i].isEmpty() || to[i].isEmpty())
            continue;
        // Targets are in points but sources in the picture's pixels, hence the ratio on the source
        // alone.
        painter.drawPixmap(
            to[i], image,
            QRectF(from[i].x() * ratio, from[i].y() * ratio, from[i].width() * ratio, from[i].height() * ratio));
    }
    return result;
}
