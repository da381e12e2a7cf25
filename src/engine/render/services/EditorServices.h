// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

namespace mltservices {

// Registers the editor's own MLT services with `repository`: in-process through
// render::MltRuntime, and in a separate melt process through the module's mlt_register.
void registerEditorServices(mlt_repository repository);

}  // namespace mltservices
