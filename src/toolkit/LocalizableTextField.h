// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A text field whose text is given in English and shown in the user's language (the text is
// its own key in the bundle's strings table; a missing text shows as given). Rich text
// (setAttributedStringValue) is shown as given. A text larger than the field grows it, with a
// log line; the field never shrinks.
class LocalizableTextField : public QLabel {
    Q_OBJECT
public:
    explicit LocalizableTextField(QWidget* parent = nullptr);
    explicit LocalizableTextField(const QString& text, QWidget* parent = nullptr);

    void setStringValue(const QString& text);
    QString stringValue() const { return text(); }
    void setAttributedStringValue(const QString& richText);

    // Grows the field to the text's natural size when that is wider or taller than the
    // field; otherwise changes nothing.
    void autoAdjustSizeToFitStringValue();
};
