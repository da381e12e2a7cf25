// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The timeline controller over a project with clips on every track: at three zooms, while the
// timeline plays, and empty. Writes one PNG per scene into `folder`; false when one could not
// be written.
bool saveControllerScenes(const QString& folder);
