// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"

#include <functional>

namespace engine {

class MediaFileResource;

// Makes the thumbnails of media file resources that were made without one (a project's media,
// described as the project opens, their pictures made after), on threads of their own that use
// the processors only while nothing else wants them. Each made thumbnail is handed to its
// resource; then the function set with whenMade is called on that thread.
class MediaThumbnails {
public:
    // Makes `resource`'s thumbnail from its file, later.
    static void makeLater(const ComPtr<MediaFileResource>& resource);
    // Called after each thumbnail made, on the thread that made it; null: nothing is called.
    static void whenMade(std::function<void()> made);
    // Waits until every thumbnail asked for so far is made (tests).
    static void waitForAll();
};

}  // namespace engine
