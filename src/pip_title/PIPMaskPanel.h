// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMaskResource.h"

#include <QWidget>

class InspectorSlider;
class QLabel;

// The picture-in-picture inspector's floating mask panel: a tool window over the inspector
// (it answers while the inspector runs modally) with the mask's left edge X, top edge Y,
// width and height as fractions of the picture, each a slider with its value in percent.
// X never exceeds 1 − width, nor Y 1 − height: a wider mask lowers X's maximum and pulls X
// back inside it. Only the user's changes are reported (placementChangedByUser).
class PIPMaskPanel : public QWidget {
    Q_OBJECT

public:
    explicit PIPMaskPanel(QWidget* inspector);

    // Shows a mask record: width and height as they are, X and Y its edges (centre − size / 2).
    void setPlacement(const NLEMaskRecord& record);
    // `record` with the panel's placement: centre = edge + size / 2, and the size.
    NLEMaskRecord placement(NLEMaskRecord record) const;
    // Centres the panel on the inspector's screen and brings it to the front.
    void showCentred();

    InspectorSlider* xSlider() const { return _maskXSlider; }
    InspectorSlider* ySlider() const { return _maskYSlider; }
    InspectorSlider* widthSlider() const { return _maskWidthSlider; }
    InspectorSlider* heightSlider() const { return _maskHeightSlider; }
    QLabel* xField() const { return _maskXPercentTxtField; }
    QLabel* yField() const { return _maskYPercentTxtField; }
    QLabel* widthField() const { return _maskWidthPercentTxtField; }
    QLabel* heightField() const { return _maskHeightPercentTxtField; }

signals:
    void placementChangedByUser();

private:
    void addRow(int row, const QString& title, InspectorSlider*& slider, QLabel*& field);
    // A new size narrows the range of the edge beside it; the fields follow their sliders.
    void updateLimits();
    void updateFields();

    InspectorSlider* _maskXSlider = nullptr;
    InspectorSlider* _maskYSlider = nullptr;
    InspectorSlider* _maskWidthSlider = nullptr;
    InspectorSlider* _maskHeightSlider = nullptr;
    QLabel* _maskXPercentTxtField = nullptr;
    QLabel* _maskYPercentTxtField = nullptr;
    QLabel* _maskWidthPercentTxtField = nullptr;
    QLabel* _maskHeightPercentTxtField = nullptr;
};
