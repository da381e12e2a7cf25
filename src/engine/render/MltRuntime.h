// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <memory>

namespace Mlt {
class Profile;
}

namespace render {

// The two project shapes and their MLT profiles: 25 frames per second, square pixels,
// 1280 by 720 for 16:9 and 960 by 720 for 4:3 (the same height, so a project keeps its
// sharpness when its shape changes).
enum class ProjectShape { Wide, Standard };

class MltRuntime {
public:
    // Starts MLT once per process (later calls return at once): the Qt 5 modules and the
    // noisy LADSPA host are kept out, numbers go back to the C locale as MLT needs, enough
    // media readers stay open for every stream a frame plays, and the editor's own services
    // are registered. Every call puts LC_NUMERIC back to "C" if it was
    // changed since. Safe from any thread; the graphs call it before they build.
    static void initialise();

    // A new profile of `shape` (initialises MLT first).
    static std::unique_ptr<Mlt::Profile> profile(ProjectShape shape);
    static QSize frameSize(ProjectShape shape);
    // The shape the project property "ProjectType" stands for (1 is 4:3, anything else 16:9).
    static ProjectShape shapeOfProjectType(int32_t projectType);
};

}  // namespace render
