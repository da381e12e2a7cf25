// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// A view that stretches one picture over its bounds in one of three ways (the draw type):
//   0  nine equal pieces (thirds of the picture): the middle row stretches vertically, the
//      right column (not the middle one) horizontally;
//   1  three parts down: the rows below and above the middle row keep their height, the
//      middle row stretches;
//   2  three parts across at the picture's own height, at the bottom of the view: the columns
//      left and right of the middle column keep their width, the middle column stretches.
// Any other draw type, or no picture, draws nothing.
class TQStateExtensionView : public QWidget {
    Q_OBJECT
public:
    explicit TQStateExtensionView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return _image; }
    void setDrawType(int drawType);
    int drawType() const { return _drawType; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the part `source` of the picture into `target`, both given from the bottom left.
    void drawPart(QPainter& painter, const QRectF& source, const QRectF& target) const;
    void drawNineEqualPieces(QPainter& painter) const;
    void drawThreePartsDown(QPainter& painter) const;
    void drawThreePartsAcross(QPainter& painter) const;

    QPixmap _image;
    int _drawType = 0;
};
