// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/ResourceDescriptor.h"

#include <cmath>

namespace engine {

// Appends the parameter-driven properties to a copy of the fixed ones, in parameter and target
// order; a missing or non-finite value falls back to the default.
EffectRender::Properties EffectRender::propertiesFor(const std::vector<double>& values) const
{
    Properties result = properties;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const EffectParameter& parameter = parameters[i];
        const double value = i < values.size() && std::isfinite(values[i]) ? values[i] : parameter.value;
        const double span = parameter.maximum - parameter.minimum;
        // An empty range gives 0, avoiding a division by zero.
        const double fraction = span > 0 ? (value - parameter.minimum) / span : 0.0;
        for (const EffectTarget& target : parameter.targets) {
            // Value 25 in 0 to 100 mapped onto 1 to 3 gives 1.5, or 2 when rounded. Nothing is
            // clamped: 150 gives 4.
            double sent = target.mapped ? target.atMinimum + fraction * (target.atMaximum - target.atMinimum) : value;
            if (target.integer)
                sent = std::round(sent);
            // QString::number always writes the C locale's digits and point.
            result.emplace_back(target.property, QString::number(sent, 'g', 10));
        }
    }
    return result;
}

}  // namespace engine
