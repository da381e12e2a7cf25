// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace testsupport {

// Switches LC_NUMERIC (and Qt's default locale) to German, with its decimal comma, for a
// scope. The locale is built into a folder below the private home, so the machine needs only
// the locale sources (localedef). `active` is false when it could not be built.
class GermanNumbers {
public:
    GermanNumbers();
    ~GermanNumbers();
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

    bool active = false;
};

}  // namespace testsupport
