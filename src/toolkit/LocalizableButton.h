// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ImageButton.h"

// A button whose title, alternate title and tool tip are given in English and shown in the
// user's language: each text is its own key in the bundle's strings table, so a text the
// table lacks shows as given. Texts with a style of their own (setAttributedTitle) are never
// translated. A translation wider than the button grows it (never shrinks it) and logs one
// line, so a layout's button keeps its designed size when the translation fits.
class LocalizableButton : public ImageButton {
    Q_OBJECT
public:
    explicit LocalizableButton(QWidget* parent = nullptr);
    // The title translated, with no size adjustment (the button keeps the size its window
    // gives it).
    explicit LocalizableButton(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title) override;
    void setAlternateTitle(const QString& title) override;
    // Translates and sets the tool tip (hides QWidget::setToolTip, which does not translate).
    void setToolTip(const QString& toolTip);
    // The title as given, in its own colour and font, then the size adjustment.
    void setAttributedTitle(const QString& title, const QColor& colour, const QFont& font);
    void setAttributedAlternateTitle(const QString& title, const QColor& colour, const QFont& font);

    // Grows the button to its fitted size when that is wider than its present frame (with a
    // log line naming the title); otherwise keeps the frame.
    void autoAdjustSizeToFitTitle();
};
