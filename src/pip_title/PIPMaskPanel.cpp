// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPMaskPanel.h"

#include "editors/InspectorSlider.h"
#include "platform/Bundle.h"
#include "toolkit/EditBackgroundView.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace {

// Sliders move in steps of a thousandth of the picture; fields show whole percents.
constexpr int kStepsPerUnit = 1000;
constexpr QSize kPanelSize(300, 150);
constexpr int kTitleWidth = 52;
constexpr int kFieldWidth = 44;

// Rounds to the nearest whole percent, halves away from zero: 0.125 gives 12.5 and shows as 13%.
QString percent(double value)
{
    return QString::number(std::lround(value * 100)) + QLatin1Char('%');
}

}  // namespace

PIPMaskPanel::PIPMaskPanel(QWidget* inspector)
    : QWidget(inspector, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(platform::LocalizedString(QStringLiteral("Mask")));
    setFixedSize(kPanelSize);
    auto* background = new EditBackgroundView(this);
    // Setting the geometry once is enough because the panel's size is fixed.
    background->setGeometry(rect());

    // Installed before the first addRow, which fetches the grid through layout().
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(8);
    addRow(0, QStringLiteral("X:"), _maskXSlider, _maskXPercentTxtField);
    addRow(1, QStringLiteral("Y:"), _maskYSlider, _maskYPercentTxtField);
    addRow(2, QStringLiteral("Width:"), _maskWidthSlider, _maskWidthPercentTxtField);
    addRow(3, QStringLiteral("Height:"), _maskHeightSlider, _maskHeightPercentTxtField);
    // Has to follow all four rows, since it reads and writes every slider and field.
    updateLimits();
}

// The slider and the field come in as references to the member pointers, so the row's widgets are
// stored in the members the caller names.
void PIPMaskPanel::addRow(int row, const QString& title, InspectorSlider*& slider, QLabel*& field)
{
    auto* label = new QLabel(platform::LocalizedString(title), this);
    label->setFixedWidth(kTitleWidth);
    slider = new InspectorSlider({0, 1}, kStepsPerUnit, this);
    field = new QLabel(this);
    field->setFixedWidth(kFieldWidth);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* text : {label, field})
        text->setStyleSheet(QStringLiteral("color: white"));
    // The cast holds because the constructor installs a QGridLayout before it adds rows.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(field, row, 2);
    connect(slider, &InspectorSlider::valueChangedByUser, this, [this] {
        // The limits come before the signal, so a listener that calls placement() reads edges
        // already pulled inside the picture.
        updateLimits();
        emit placementChangedByUser();
    });
}

void PIPMaskPanel::updateLimits()
{
    // With a width of 0.4 the left edge may go up to 0.6, so an edge at 0.7 comes back to 0.6.
    _maskXSlider->setRange(0, 1 - _maskWidthSlider->doubleValue());
    _maskYSlider->setRange(0, 1 - _maskHeightSlider->doubleValue());
    // Runs after the ranges, which may just have moved X or Y.
    updateFields();
}

void PIPMaskPanel::updateFields()
{
    const std::pair<InspectorSlider*, QLabel*> rows[] = {{_maskXSlider, _maskXPercentTxtField},
                                                         {_maskYSlider, _maskYPercentTxtField},
                                                         {_maskWidthSlider, _maskWidthPercentTxtField},
                                                         {_maskHeightSlider, _maskHeightPercentTxtField}};
    // The text comes from the sliders and not from a record, so it shows the values placement()
    // will return.
    for (const auto& [slider, field] : rows)
        field->setText(percent(slider->doubleValue()));
}

void PIPMaskPanel::setPlacement(const NLEMaskRecord& record)
{
    // Sizes go first because the edges' ranges depend on them; with the previous mask's width
    // still in place, a valid X could be cut off.
    _maskWidthSlider->setDoubleValue(record.width);
    _maskHeightSlider->setDoubleValue(record.height);
    // The ranges first, so that the edges are kept inside the picture.
    updateLimits();
    // A centre of 0.5 with a width of 0.4 puts the left edge at 0.3.
    _maskXSlider->setDoubleValue(record.centerX - record.width / 2);
    _maskYSlider->setDoubleValue(record.centerY - record.height / 2);
    // Needed again, as updateLimits filled the fields while X and Y still had their old values.
    updateFields();
}

NLEMaskRecord PIPMaskPanel::placement(NLEMaskRecord record) const
{
    const double width = _maskWidthSlider->doubleValue(), height = _maskHeightSlider->doubleValue();
    // The reverse of setPlacement: an edge of 0.3 and a width of 0.4 give the centre 0.5. The
    // record is a copy, so its other contents return unchanged.
    record.centerX = float(_maskXSlider->doubleValue() + width / 2);
    record.centerY = float(_maskYSlider->doubleValue() + height / 2);
    record.width = float(width);
    record.height = float(height);
    return record;
}

void PIPMaskPanel::showCentred()
{
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (screen) {
        // Centred in the available geometry, which leaves out task bars and docks.
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // Brings the panel forward even when it was already visible behind another window.
    raise();
}
