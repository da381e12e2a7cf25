// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaceDetector.h"

#include "CascadeFaceDetector.h"

#include <mutex>

namespace mltservices {
namespace {

std::mutex installedMutex;
std::shared_ptr<FaceDetector> installed;

}  // namespace

std::shared_ptr<FaceDetector> FaceDetector::current()
{
    // Held while the cascade loads too, so threads making the first call together share one
    // detector.
    std::lock_guard guard(installedMutex);
    if (!installed)
        installed = std::make_shared<CascadeFaceDetector>();
    return installed;
}

void FaceDetector::install(std::shared_ptr<FaceDetector> detector)
{
    std::lock_guard guard(installedMutex);
    // Trackers holding the previous detector keep it alive through their own shared_ptr.
    installed = std::move(detector);
}

}  // namespace mltservices
