// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantMap>

namespace Mlt {
class Properties;
}

namespace render::PipProperties {

// Gives a picture-in-picture clip's "editor_pip_clip" filter what the clip's settings say
// (engine::PipSettings): its motion, and its chroma key, mask, border and shadow when they
// are switched on. Numbers are written in the C locale.
void set(Mlt::Properties& look, const QVariantMap& clipSettings);

}  // namespace render::PipProperties
