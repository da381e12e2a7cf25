// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/ChromaKey.h"
#include "engine/interfaces/IMotion.h"

#include <framework/mlt.h>

#include <QColor>
#include <QImage>
#include <QRectF>

#include <mutex>
#include <optional>
#include <vector>

namespace mltservices {

// What an "editor_pip" transition draws besides the picture, read once from its properties or
// from those of a clip's "editor_pip_clip" filter (see PipTransition.h) and kept with them: the
// motion, chroma key, mask, border and shadow. Pictures that depend only on the overlay's size (the placed mask and the
// border around it) are made once per size and reused while the size stays, which is every
// frame of an overlay that does not change size.
class PipLook {
public:
    explicit PipLook(mlt_properties properties);
    // The look of `service` (an "editor_pip" transition or an "editor_pip_clip" filter),
    // made at its first frame.
    static const PipLook& of(mlt_service service);

    const std::vector<NLEMotionSegment>& motion() const { return _motion; }  // empty: none
    const std::optional<engine::ChromaKey>& key() const { return _key; }
    bool hasMask() const { return !_mask.isNull(); }
    // Border width and shadow offset as fractions of the frame height (0: none).
    double borderWidth() const { return _borderWidth; }
    double shadowDistance() const { return _shadowDistance; }
    const QColor& shadowColor() const { return _shadowColor; }
    // Nothing to do but place the picture.
    bool isPlain() const { return !_key && !hasMask() && _borderWidth <= 0 && _shadowDistance <= 0; }

    // The mask placed in a picture of `size`: opaque where the overlay shows.
    QImage shape(QSize size) const;
    // The gradient border for a picture of `size`, `width` pixels wide all round: a picture
    // `width` larger on every side, transparent where the overlay lies.
    QImage border(QSize size, int width) const;

private:
    // What was made for the last size asked for.
    struct Sized {
        QSize size;
        QImage shape;
        int borderWidth = 0;
        QImage border;
    };
    // The placed mask for `size` (null without a mask), made when the size changed; call with
    // the cache locked.
    const QImage& cachedShape(QSize size) const;
    QImage rectangleBorder(QSize size, int width) const;
    QImage maskBorder(const QImage& shape, int width) const;
    // Paints the gradient over the opaque parts of `border`, top left to bottom right.
    void colorBorder(QImage& border) const;

    std::vector<NLEMotionSegment> _motion;
    std::optional<engine::ChromaKey> _key;
    QImage _mask;      // premultiplied white whose alpha is the mask picture's grey
    QRectF _maskRect;  // fractions of the overlay's picture
    double _borderWidth = 0;
    QColor _borderStart;
    QColor _borderEnd;
    double _shadowDistance = 0;
    QColor _shadowColor;

    mutable std::mutex _mutex;  // guards the cache: frames may be drawn on several threads
    mutable Sized _cache;
};

}  // namespace mltservices
