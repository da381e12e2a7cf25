// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>

class EditTimeRevealedBackgroundView;
class ImageButton;
class QLineEdit;

// A length typed as hours, minutes, seconds and frames (25 frames a second, 40 ms each), each
// field "%02d", on an EditTimeRevealedBackgroundView, with an up and a down button beside it.
// The fields take digits only and no more than fit them; the steps act on the field being
// edited among hours, minutes and seconds, else on the frames, and every change is carried
// between the fields (updateTimeValueState). The owner applies the length when an edit ends.
class DurationFields : public QWidget {
    Q_OBJECT
public:
    enum Field { Hours, Minutes, Seconds, Frames, FieldCount };
    static constexpr int64_t kFrameMs = 40;

    explicit DurationFields(QWidget* parent = nullptr);

    // Shows `milliseconds` (a negative length shows as zero).
    void setTimeValue(int64_t milliseconds);
    // The typed length in milliseconds.
    int64_t timeValue() const;
    // Carries and borrows between neighbouring fields, in seven steps: frames above 24,
    // seconds above 59, minutes above 59 carry up; negative hours become 0; a negative
    // minute, second or frame borrows from the field above when it holds one, else becomes 0.
    void updateTimeValueState();
    // Adds `step` to the field being edited (hours, minutes or seconds), else to the frames.
    void step(int step);

    QLineEdit* field(Field which) const { return _fields[which]; }
    int value(Field which) const;
    ImageButton* upButton() const { return _up; }
    ImageButton* downButton() const { return _down; }
    EditTimeRevealedBackgroundView* backgroundView() const { return _background; }
    void setTextColor(const QColor& colour);

signals:
    // The user finished editing a field (Return, or the focus left it).
    void editingEnded();
    // Return in a field.
    void returnPressed();

private:
    void setValue(Field which, int value);
    // The field being edited among hours, minutes and seconds; frames otherwise.
    Field currentFocusTextField() const;

    EditTimeRevealedBackgroundView* _background;
    std::array<QLineEdit*, FieldCount> _fields{};
    ImageButton* _up;
    ImageButton* _down;
};
