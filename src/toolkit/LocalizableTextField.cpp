// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/LocalizableTextField.h"

#include "platform/Bundle.h"

#include <QtDebug>

// Sets the text format before each text, so plain and rich values can follow one another on the
// same field, then grows the field if the text does not fit.
LocalizableTextField::LocalizableTextField(QWidget* parent) : QLabel(parent) {}

LocalizableTextField::LocalizableTextField(const QString& text, QWidget* parent) : QLabel(parent)
{
    setStringValue(text);
}

void LocalizableTextField::setStringValue(const QString& text)
{
    // An earlier rich text would otherwise leave its format behind, and this text would be read as
    // markup.
    setTextFormat(Qt::PlainText);
    setText(platform::LocalizedString(text));
    autoAdjustSizeToFitStringValue();
}

void LocalizableTextField::setAttributedStringValue(const QString& richText)
{
    setTextFormat(Qt::RichText);
    setText(richText);
    autoAdjustSizeToFitStringValue();
}

void LocalizableTextField::autoAdjustSizeToFitStringValue()
{
    const QSize natural = sizeHint();
    if (natural.width() <= width() && natural.height() <= height())
        return;
    // Each dimension grows separately: a 100 by 20 field with a text of 140 by 16 becomes 140 by
    // 20.
    const QSize grown = natural.expandedTo(size());
    resize(grown);
    setMinimumSize(grown);
    qInfo().noquote()
        << QStringLiteral("------One TextField controller change frame, button title is:%1------").arg(text());
}
