// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// What the skinning helpers need of a button. The toolkit's skinned buttons implement it;
// a button without a hover or disabled picture keeps the empty defaults.
class SkinnableButton {
public:
    virtual ~SkinnableButton() = default;

    virtual void setImage(const QPixmap& image) = 0;
    // The picture shown in the button's "on" (pressed or alternate) state.
    virtual void setAlternateImage(const QPixmap& image) = 0;
    virtual void setHoverImage(const QPixmap&) {}
    virtual void setDisabledImage(const QPixmap&) {}

    // Colour and font of the whole title / of the whole alternate title.
    virtual void setTitleStyle(const QColor& colour, const QFont& font) = 0;
    virtual void setAlternateTitleStyle(const QColor&, const QFont&) {}
};

// The title in `colour` and the system font of 12 points.
void setBtnTitleColor(SkinnableButton& button, const QColor& colour);
// The same for the alternate title.
void setBtnAlternateTitleColor(SkinnableButton& button, const QColor& colour);
// The title in `colour` and the system font of `size` points.
void setBtnTitleColorWithSize(SkinnableButton& button, const QColor& colour, qreal size);
// The button's pictures from the slices `name` + "_normal", "_alter", "_hover" and
// "_disable" of the set `configuration` (a missing slice gives a null picture).
void initButtonImage(SkinnableButton& button, const QString& name, const QString& configuration);
