// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CaseNames.h"

#include <QByteArray>

namespace testsupport {

// Writes a double with up to 17 significant digits, enough to keep different values apart, and
// spells out or drops its signs: 1e+20 gives 1e20.
std::string nameOfNumber(double value)
{
    std::string text = QByteArray::number(value, 'g', 17).toStdString();
    std::string name;
    for (const char c : text) {
        if (c == '-')
            name += "Minus";
        else if (c == '.')
            name += '_';
        else if (c == '+')
            continue;
        else
            name += c;
    }
    return name;
}

}  // namespace testsupport
