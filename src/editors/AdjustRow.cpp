// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/AdjustRow.h"

#include "editors/InspectorSlider.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/ImageButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Lays out a caption, one or two picture buttons, a slider and a read-out in a row, and turns the
// slider's value into text. It connects no signals, so the owner has to call showValue() after a
// change of the slider, or the read-out keeps the old number.
constexpr int kReadOutWidth = 52;
constexpr int kButtonSize = 18;

ImageButton* pictureButton(const QString& slice, const QString& set, QWidget* parent)
{
    auto* button = new ImageButton(parent);
    button->setImage(SlicesManager::defaultManager().sliceNamed(slice, set));
    button->setFixedSize(kButtonSize, kButtonSize);
    // Without focus of its own, a click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

AdjustRow::AdjustRow(const QString& title, InspectorSlider* slider, ReadOut readOut, const Pictures& pictures,
                     QWidget* parent)
    : QWidget(parent), _label(new QLabel(platform::LocalizedString(title), this)), _slider(slider),
      _decrease(pictureButton(pictures.decrease, pictures.set, this)), _readOut(new QLabel(this)), _format(readOut)
{
    setFixedHeight(kHeight);
    // The slider is made by the caller; from here the row is its parent and deletes it.
    _slider->setParent(this);
    _label->setFixedWidth(kTitleWidth);
    _readOut->setFixedWidth(kReadOutWidth);
    _readOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(_label);
    layout->addWidget(_decrease);
    layout->addWidget(_slider, 1);
    // An empty name for the second picture makes the first one a decoration, and the row keeps a
    // gap of a button's width before the read-out instead.
    if (!pictures.increase.isEmpty()) {
        _increase = pictureButton(pictures.increase, pictures.set, this);
        layout->addWidget(_increase);
    } else {
        // A decoration only shows; it takes no clicks.
        _decrease->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addSpacing(kButtonSize);
    }
    layout->addWidget(_readOut);
    // Named for assistive tools: the slider by its caption, which is its label; the buttons
    // after what they change.
    _label->setBuddy(_slider);
    // The colon goes before the caption is put into the names: "Contrast:" gives "Less Contrast".
    const QString changed = _label->text().remove(QLatin1Char(':')).trimmed();
    _decrease->setAccessibleName(platform::LocalizedString(QStringLiteral("Less %1")).arg(changed));
    if (_increase)
        _increase->setAccessibleName(platform::LocalizedString(QStringLiteral("More %1")).arg(changed));
    showValue();
}

void AdjustRow::showValue()
{
    _readOut->setText(formatted(_slider->doubleValue(), _format));
}

QString AdjustRow::formatted(double value, ReadOut readOut)
{
    switch (readOut) {
    // The cast cuts towards zero and does not round: 2.9 shows as 2.
    case ReadOut::Integer: return QString::asprintf("%d", int(value));
    case ReadOut::OneDecimal: return QString::asprintf("%0.1f", value);
    case ReadOut::Seconds: return QString::asprintf("%0.1fs", value);
    }
    return {};
}
