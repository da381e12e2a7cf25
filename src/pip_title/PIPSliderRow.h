// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TQCustomSliderCell;

// One value row of the picture-in-picture inspector's Green Screen page: a label, a skinned
// slider of whole numbers and a field that shows the slider's value ("%d"). Dragging the
// slider, or typing a number in the field and pressing Enter, changes the value and reports
// it with valueChangedByUser; setValue only shows a value. Main thread only.
class PIPSliderRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 22;

    PIPSliderRow(const QString& title, int minimum, int maximum, QWidget* parent = nullptr);

    int value() const;
    // Clamped to the range; reports nothing.
    void setValue(int value);
    // The slider and field take input (the label stays as it is).
    void setControlsEnabled(bool enabled);
    void setTextColor(const QColor& colour);

    QLabel* label() const { return _label; }
    TQCustomSliderCell* slider() const { return _slider; }
    QLineEdit* field() const { return _field; }

signals:
    void valueChangedByUser(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void typed();

    QLabel* _label;
    TQCustomSliderCell* _slider;
    QLineEdit* _field;
};
