// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/TrackGroup.h"

#include <QSize>

#include <map>
#include <string>

namespace engine {

// Everything a program holds: what a project file saves and a load replaces.
struct ProgramContent {
    ComPtr<TrackGroup> videoGroup;
    ComPtr<TrackGroup> audioGroup;
    std::map<std::wstring, int32_t> properties;
    int32_t renderMode = 1;      // as the project file says: 1, the only mode there is
    QSize renderSize{544, 306};  // the preview's reference size until the model sets one
};

}  // namespace engine
