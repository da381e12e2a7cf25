// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// A view that stretches a skin slice over its bounds: draw type 0 in nine parts, 1 and 2 in
// three parts (in the slice's own direction). Any other draw type, or no slice name, draws
// nothing.
class ResourceBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit ResourceBackgroundView(QWidget* parent = nullptr);

    void setSliceName(const QString& sliceName);
    QString sliceName() const { return _sliceName; }
    // The slice set the slice belongs to ("mainform", "EditImage", ...).
    void setImageName(const QString& imageName);
    QString imageName() const { return _imageName; }
    void setDrawType(int drawType);
    int drawType() const { return _drawType; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _sliceName;
    QString _imageName;
    int _drawType = 0;
};
