// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// The digits-only entry rule of the editors' numeric fields: a text is acceptable exactly
// when stringIsNumber() says so, anything else is refused as it is typed (no correction is
// offered). The value stays the field's text; callers check its range.
class TQNumberFormatter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;

    // True for the empty text and for one whole number: optional leading white space, an
    // optional sign, then decimal digits to the end of the text (any number of them).
    static bool stringIsNumber(const QString& text);
};
