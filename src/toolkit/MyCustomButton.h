// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

// A button drawn entirely from a nine-part skin slice, with its title centred over it. It
// fires on the press, not the release (a double click fires once), and shows its alternate
// slice while pressed, or, as a switch, exactly while it is on. Disabled, it is drawn at half
// opacity. Without a normal slice it draws nothing, not even its title.
class MyCustomButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit MyCustomButton(QWidget* parent = nullptr);

    // The title (in white again).
    void setTitle(const QString& title);
    QString title() const { return text(); }
    void setTextColor(const QColor& colour);
    QColor textColor() const { return _textColour; }
    // The normal slice and its set ("mainform", "EditImage", ...).
    void setSliceName(const QString& sliceName, const QString& imageName);
    // The slice shown while pressed, or while on for a switch.
    void setAlternateImageName(const QString& sliceName, const QString& imageName);
    // An on/off switch (checkable: each press turns it over).
    void setIsSwitch(bool isSwitch);
    bool isSwitch() const { return _isSwitch; }
    bool isMouseDown() const { return _isMouseDown; }
    // Whether the alternate slice is shown now.
    bool showsAlternate() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString _sliceName, _imageName;
    QString _alternateSliceName, _alternateImageName;
    bool _isMouseDown = false;
    bool _isSwitch = false;
    QColor _textColour = Qt::white;
};
