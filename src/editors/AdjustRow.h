// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class ImageButton;
class InspectorSlider;
class QLabel;

// One row of the media inspector: a title, a slider between a − and a + button (or one
// decorating picture before it) and a read-out of the slider's value. The row only shows:
// its owner connects the slider and the buttons and writes the read-out. Hiding the row
// takes it out of its layout.
class AdjustRow : public QWidget {
    Q_OBJECT
public:
    // How the read-out shows the slider's value: "%d", "%0.1f" or "%0.1fs".
    enum class ReadOut { Integer, OneDecimal, Seconds };
    // The pictures beside the slider: the slices `decrease` and `increase` of the set `set`,
    // or, with an empty `increase`, the one decoration `decrease`.
    struct Pictures {
        QString decrease;
        QString increase;
        QString set;
    };

    AdjustRow(const QString& title, InspectorSlider* slider, ReadOut readOut, const Pictures& pictures,
              QWidget* parent = nullptr);

    QLabel* label() const { return _label; }
    InspectorSlider* slider() const { return _slider; }
    // The − button, or the decoration of a row without buttons.
    ImageButton* decreaseButton() const { return _decrease; }
    // The + button; null for a row with a decoration.
    ImageButton* increaseButton() const { return _increase; }
    QLabel* readOut() const { return _readOut; }

    // Writes the slider's value into the read-out.
    void showValue();
    static QString formatted(double value, ReadOut readOut);

    static constexpr int kHeight = 28;
    static constexpr int kTitleWidth = 84;

private:
    QLabel* _label;
    InspectorSlider* _slider;
    ImageButton* _decrease;
    ImageButton* _increase = nullptr;
    QLabel* _readOut;
    ReadOut _format;
};
