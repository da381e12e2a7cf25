// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantMap>

namespace testsupport {

// `map` with `changes` applied: each valid value sets its key, an invalid QVariant() removes it.
QVariantMap with(QVariantMap map, const QVariantMap& changes);

}  // namespace testsupport
