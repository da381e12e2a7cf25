// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/MltRuntime.h"

#include "engine/render/services/EditorServices.h"

#include <mlt++/Mlt.h>

#include <QByteArray>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace render {
namespace {

// Modules kept out of the process: the Qt 5 ones (two Qt versions cannot share a process)
// and the LADSPA host, which only prints warnings. The GL (movit) and GTK (gdk) modules hold
// no Qt and stay: gdk's pixbuf producer reads PNG and JPEG pictures now that qimage is out.
constexpr const char* kDeniedModules = "libmltqt:libmltglaxnimate:libmltjackrack";

// How many of its media readers MLT keeps with their files and decoders open, across every
// graph of the process. Its default of 4 is fewer than one frame of a timeline asks of at
// once (pictures and sound apart, both sides of a dissolve, the overlay and sound tracks), so
// the least recently used reader was closed and opened again on every frame, and MLT's reader
// leaves its decoders' contexts behind each time it closes (about 1 KB each).
constexpr int kOpenMediaReaders = 32;

// MLT reads the denied modules from the environment when it starts, on whichever thread first
// asks for a graph. Writing the environment there raced every other thread's getenv (glibc
// moves the environment's array when a variable is added), so it is written as the engine is
// loaded, before its threads start. A second copy of the engine loaded later finds it written.
bool denyModules()
{
    QByteArray denied = qgetenv("MLT_REPOSITORY_DENY");
    if (denied.contains(kDeniedModules))
        return true;
    denied = denied.isEmpty() ? QByteArray(kDeniedModules) : denied + ':' + kDeniedModules;
    return setenv("MLT_REPOSITORY_DENY", denied.constData(), 1) == 0;
}

[[maybe_unused]] const bool kModulesDenied = denyModules();

void start()
{
    mlt_repository repository = mlt_factory_init(nullptr);
    std::setlocale(LC_NUMERIC, "C");
    mlt_service_cache_set_size(nullptr, "producer_avformat", kOpenMediaReaders);
    mltservices::registerEditorServices(repository);
}

}  // namespace

void MltRuntime::initialise()
{
    static std::once_flag once;
    std::call_once(once, start);
    // MLT reads and writes numbers with the process locale; put it back to C when something
    // (a locale-aware library, a test) changed it since.
    if (std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") != 0)
        std::setlocale(LC_NUMERIC, "C");
}

std::unique_ptr<Mlt::Profile> MltRuntime::profile(ProjectShape shape)
{
    initialise();
    auto profile = std::make_unique<Mlt::Profile>();
    const QSize size = frameSize(shape);
    profile->set_width(size.width());
    profile->set_height(size.height());
    profile->set_frame_rate(25, 1);
    profile->set_sample_aspect(1, 1);
    profile->set_display_aspect(size.width(), size.height());
    profile->set_progressive(1);
    profile->set_colorspace(709);
    profile->set_explicit(1);
    return profile;
}

QSize MltRuntime::frameSize(ProjectShape shape)
{
    return shape == ProjectShape::Standard ? QSize(960, 720) : QSize(1280, 720);
}

ProjectShape MltRuntime::shapeOfProjectType(int32_t projectType)
{
    return projectType == 1 ? ProjectShape::Standard : ProjectShape::Wide;
}

}  // namespace render
