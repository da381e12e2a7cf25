// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/library/ResourceDescriptor.h"

#include <QImage>

#include <memory>
#include <mutex>
#include <string>

class IMediaStream;
class IThumbnail;

namespace engine {

// What every resource of the built-in library shares (LibraryResource forwards to it): the
// descriptor, the name (which the user may change), the thumbnail read from the item's
// picture on first use, and a preview stream of the item's length.
class LibraryItem {
public:
    explicit LibraryItem(std::shared_ptr<const ResourceDescriptor> descriptor);

    const std::shared_ptr<const ResourceDescriptor>& descriptor() const { return _descriptor; }

    int32_t setName(const wchar_t* name);
    int32_t getName(const wchar_t** name);
    int32_t getThumbnail(IThumbnail** thumbnail);
    int32_t getStreams(INLEResource* self, IMediaStream** video, IMediaStream** audio) const;
    int32_t getFilePath(const wchar_t** path) const;
    int32_t getIdentifier(const wchar_t** identifier) const;

private:
    const std::shared_ptr<const ResourceDescriptor> _descriptor;
    const std::wstring _mainFile;
    const std::wstring _identifier;
    std::mutex _mutex;  // guards the name and the thumbnail
    std::wstring _name;
    QImage _thumbnail;
    bool _thumbnailRead = false;
};

}  // namespace engine
