// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The DVD page's capacity bar: the empty track ("DVDCapacityBkg" of "exportWnd"), the used
// part of the disc ("DVDCapacityAbove", cut to the used fraction of its width) and the frame
// over both ("DVDCapacityMiddle"), each at its own size from the view's top left corner.
class DVDCapacityView : public QWidget {
    Q_OBJECT
public:
    explicit DVDCapacityView(QWidget* parent = nullptr);

    // The used fraction of the disc, kept within 0 and 1.
    void setTotalMediaVolumePerTotalDiscVolume(double fraction);
    double totalMediaVolumePerTotalDiscVolume() const { return _curQualityPercent; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _curQualityPercent = 0;
};
