// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// A number as it may stand in a test's name: "-2.5" becomes "Minus2_5".
std::string nameOfNumber(double value);

// Names the cases of a parameterised test by the `name` of their table row.
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

}  // namespace testsupport
