#pragma once

#include <QVariantMap>

namespace testsupport {

// `map` with `changes` applied: each valid value sets its key, an invalid QVariant() removes it.
QVariantMap with(QVariantMap map, const QVariantMap& changes);

}  // namespace testsupport
