// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/DurationFields.h"

#include "editors/EditTimeRevealedBackgroundView.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQNumberFormatter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a row of four line edits with colons between them and a pair of step buttons, and
// converts between their text and a length in milliseconds. The text of the line edits is the only
// stored state: setTimeValue splits a length into it, timeValue sums it again, and step changes
// one number in it. Both setTimeValue and step end in updateTimeValueState, which brings the
// numbers back into range and rewrites all four fields, so code that sets a field directly has to
// call it afterwards.
const QString kEditImage = QStringLiteral("EditImage");
// Digits a field takes: hours up to 9999, the others two.
constexpr int kHourDigits = 4;
constexpr int kDigits = 2;
constexpr int kFieldWidth = 24;

ImageButton* stepButton(const QString& slice, QWidget* parent)
{
    SlicesManager& slices = SlicesManager::defaultManager();
    auto* button = new ImageButton(parent);
    button->setImage(slices.sliceNamed(slice + QStringLiteral("_normal"), kEditImage));
    button->setAlternateImage(slices.sliceNamed(slice + QStringLiteral("_down"), kEditImage));
    button->setFocusPolicy(Qt::NoFocus);  // the field being edited keeps the focus
    // Sized in device-independent pixels, so a high-density image doesn't enlarge the button; the
    // 14 by 11 floor keeps it clickable when the image is smaller or empty.
    button->setFixedSize(button->image().deviceIndependentSize().toSize().expandedTo(QSize(14, 11)));
    return button;
}

}  // namespace

// The child widgets and the formatter belong to Qt's parent tree, so no destructor is needed. One
// formatter serves all four fields, since setValidator doesn't take ownership.
DurationFields::DurationFields(QWidget* parent)
    : QWidget(parent), _background(new EditTimeRevealedBackgroundView(this)),
      _up(stepButton(QStringLiteral("editTimeReveal_btnUp"), this)),
      _down(stepButton(QStringLiteral("editTimeReveal_btnDown"), this))
{
    auto* formatter = new TQNumberFormatter(this);
    auto* fields = new QHBoxLayout(_background);
    fields->setContentsMargins(6, 2, 6, 2);
    fields->setSpacing(0);
    for (int which = 0; which < FieldCount; ++which) {
        if (which > 0)
            fields->addWidget(new QLabel(QStringLiteral(":"), _background));
        auto* field = new QLineEdit(_background);
        field->setValidator(formatter);
        field->setMaxLength(which == Hours ? kHourDigits : kDigits);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(which == Hours ? kFieldWidth + 8 : kFieldWidth);
        field->setStyleSheet(QStringLiteral("background: transparent;"));
        // Named for assistive tools, which read the fields one by one.
        static const char* const kNames[FieldCount] = {"Hours", "Minutes", "Seconds", "Frames"};
        field->setAccessibleName(platform::LocalizedString(QLatin1String(kNames[which])));
        // Signals are forwarded directly to signals; pressing Return on acceptable input raises
        // both returnPressed and editingEnded.
        connect(field, &QLineEdit::editingFinished, this, &DurationFields::editingEnded);
        connect(field, &QLineEdit::returnPressed, this, &DurationFields::returnPressed);
        fields->addWidget(field);
        _fields[which] = field;
    }

    auto* steps = new QVBoxLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    steps->addWidget(_up);
    steps->addWidget(_down);
    _up->setAccessibleName(platform::LocalizedString(QStringLiteral("Longer")));
    _down->setAccessibleName(platform::LocalizedString(QStringLiteral("Shorter")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(_background);
    layout->addLayout(steps);
    layout->addStretch();
    connect(_up, &QAbstractButton::clicked, this, [this] { step(1); });
    connect(_down, &QAbstractButton::clicked, this, [this] { step(-1); });
    // Has to come after the loop, because it writes through the _fields pointers filled there.
    setTimeValue(0);
}

// An empty field reads as 0, because toInt returns 0 for text that isn't a number.
int DurationFields::value(Field which) const
{
    return _fields[which]->text().toInt();
}

void DurationFields::setValue(Field which, int value)
{
    _fields[which]->setText(QString::asprintf("%02d", value));
}

// Takes the largest unit first and passes the remainder down. For example, 3,723,500 ms gives 1
// hour, 2 minutes, 3 seconds and 500 ms left, which is 12 frames; the last 20 ms are dropped, so
// timeValue then returns 3,723,480.
void DurationFields::setTimeValue(int64_t milliseconds)
{
    int64_t rest = std::max<int64_t>(milliseconds, 0);
    setValue(Hours, int(rest / 3'600'000));
    rest %= 3'600'000;
    setValue(Minutes, int(rest / 60'000));
    rest %= 60'000;
    setValue(Seconds, int(rest / 1000));
    rest %= 1000;
    setValue(Frames, int(rest / kFrameMs));
    updateTimeValueState();
}

int64_t DurationFields::timeValue() const
{
    // The 64-bit factors matter: 9999 hours is 35,996,400,000 ms, which would overflow an int.
    return value(Hours) * int64_t(3'600'000) + value(Minutes) * int64_t(60'000) + value(Seconds) * int64_t(1000)
           + value(Frames) * kFrameMs;
}

void DurationFields::updateTimeValueState()
{
    int hours = value(Hours), minutes = value(Minutes), seconds = value(Seconds), frames = value(Frames);
    // Carries run from frames upwards so that one can trigger the next: a frame added to
    // 00:59:59:24 makes 25 frames, then 60 seconds, then 60 minutes, and ends as 01:00:00:00.
    if (frames > 24) {
        frames = 0;
        ++seconds;
    }
    if (seconds > 59) {
        seconds = 0;
        ++minutes;
    }
    if (minutes > 59) {
        minutes = 0;
        ++hours;
    }
    // The hours field holds four digits at most.
    hours = std::clamp(hours, 0, 9999);
    // Borrows run from minutes down to frames, each looking only at the field directly above. One
    // frame taken from 00:00:02:00 leaves -1 frames, which becomes 24 with the seconds reduced to
    // 1.
    if (minutes < 0) {
        minutes = hours >= 1 ? 59 : 0;
        hours = hours >= 1 ? hours - 1 : hours;
    }
    if (seconds < 0) {
        seconds = minutes >= 1 ? 59 : 0;
        minutes = minutes >= 1 ? minutes - 1 : minutes;
    }
    if (frames < 0) {
        frames = seconds >= 1 ? 24 : 0;
        seconds = seconds >= 1 ? seconds - 1 : seconds;
    }
    setValue(Hours, hours);
    setValue(Minutes, minutes);
    setValue(Seconds, seconds);
    setValue(Frames, frames);
}

// Compares the application's focus widget with this object's own fields, so focus in another
// widget, or none at all, also selects frames.
DurationFields::Field DurationFields::currentFocusTextField() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (Field which : {Hours, Minutes, Seconds}) {
        if (focus == _fields[which])
            return which;
    }
    return Frames;
}

// The field may briefly hold an out-of-range number such as -1 or 60, which updateTimeValueState
// reads back and resolves. Setting text from code doesn't emit editingFinished, so a step raises
// no editingEnded by itself.
void DurationFields::step(int step)
{
    const Field which = currentFocusTextField();
    setValue(which, value(which) + step);
    updateTimeValueState();
}

void DurationFields::setTextColor(const QColor& colour)
{
    for (QLineEdit* field : _fields) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, colour);
        field->setPalette(colours);
    }
    // The colons have no member pointers, so they are found as the background's label children;
    // labels draw with the WindowText role where line edits use Text.
    for (QLabel* label : _background->findChildren<QLabel*>()) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, colour);
        label->setPalette(colours);
    }
}
