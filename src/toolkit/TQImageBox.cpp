// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TQImageBox.h"

#include "toolkit/BundleImage.h"

#include <QImage>
#include <QPainter>

namespace {

// The rectangles of the nine pieces over `frame`, in the order of TQImageBox::pieces(): the
// corners at their own size, the edges and the centre filling the space between them.
std::array<QRectF, 9> pieceRects(const std::array<QPixmap, 9>& pieces, const QRectF& frame)
{
    // The corner pictures alone set the layout; the edge and centre pictures are stretched
    // whatever their size. With 8 point square corners, a 100 by 40 frame leaves a centre of 84 by
    // 24. A missing corner counts as 0 by 0.
    const QSizeF topLeft = pieces[0].deviceIndependentSize(), topRight = pieces[2].deviceIndependentSize();
    const QSizeF bottomLeft = pieces[6].deviceIndependentSize(), bottomRight = pieces[8].deviceIndependentSize();
    const qreal left = frame.left(), top = frame.top(), right = frame.right(), bottom = frame.bottom();
    return {
        QRectF(left, top, topLeft.width(), topLeft.height()),
        QRectF(QPointF(left + topLeft.width(), top), QPointF(right - topRight.width(), top + topLeft.height())),
        QRectF(right - topRight.width(), top, topRight.width(), topRight.height()),
        QRectF(QPointF(left, top + topLeft.height()), QPointF(left + topLeft.width(), bottom - bottomLeft.height())),
        QRectF(QPointF(left + topLeft.width(), top + topLeft.height()),
               QPointF(right - topRight.width(), bottom - bottomLeft.height())),
        QRectF(QPointF(right - topRight.width(), top + topRight.height()),
               QPointF(right, bottom - bottomRight.height())),
        QRectF(left, bottom - bottomLeft.height(), bottomLeft.width(), bottomLeft.height()),
        QRectF(QPointF(left + bottomLeft.width(), bottom - bottomLeft.height()),
               QPointF(right - bottomRight.width(), bottom)),
        QRectF(right - bottomRight.width(), bottom - bottomRight.height(), bottomRight.width(), bottomRight.height()),
    };
}

}  // namespace

TQImageBox::TQImageBox(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Loads the shared pictures now, so that the first paint need not.
    pieces();
}

const std::array<QPixmap, 9>& TQImageBox::pieces()
{
    // Runs once, on the first call, so a picture missing then stays missing for every box. Pixmaps
    // need the GUI application, so it must exist before that call.
    static const std::array<QPixmap, 9> shared = [] {
        std::array<QPixmap, 9> loaded;
        const char* names[9] = {"BoxTopLeftCorner",    "BoxTopEdgeFill",    "BoxTopRightCorner",
                                "BoxLeftEdgeFill",     "BoxCenterFill",     "BoxRightEdgeFill",
                                "BoxBottomLeftCorner", "BoxBottomEdgeFill", "BoxBottomRightCorner"};
        for (int i = 0; i < 9; ++i)
            loaded[i] = BundleImage::imageNamed(QLatin1String(names[i]));
        return loaded;
    }();
    return shared;
}

void TQImageBox::paintEvent(QPaintEvent*)
{
    const std::array<QPixmap, 9>& shared = pieces();
    const qreal ratio = devicePixelRatioF();
    // The layer is sized in device pixels: a 100 by 40 box at ratio 2 gets 200 by 80, while
    // drawing stays in points.
    QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and "source out" depends on what is already there.
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        // Each piece is kept only as far as the layer beneath is transparent. Painted straight
        // onto an opaque background it would vanish and erase that background, hence the separate
        // layer.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOut);
        const std::array<QRectF, 9> places = pieceRects(shared, rect());
        for (int i = 0; i < 9; ++i) {
            // A frame too small for its corners gives negative sizes between them: 12 wide with
            // corners of 8 leaves -4.
            if (!shared[i].isNull() && places[i].width() > 0 && places[i].height() > 0)
                painter.drawPixmap(places[i], shared[i], QRectF(shared[i].rect()));
        }
    }
    QPainter(this).drawImage(QPointF(0, 0), layer);
}
