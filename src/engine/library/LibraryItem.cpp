// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/LibraryItem.h"

#include "engine/program/MediaStream.h"
#include "engine/media/Thumbnail.h"
#include "engine/com/WideString.h"

#include <QDebug>

namespace engine {

// The strings are read from _descriptor, not from the parameter, which has been moved from by
// then. This needs _descriptor to stay declared before them in the class, since members are
// initialised in declaration order.
LibraryItem::LibraryItem(std::shared_ptr<const ResourceDescriptor> descriptor)
    : _descriptor(std::move(descriptor)), _mainFile(getWCharString(_descriptor->mainFile)),
      _identifier(getWCharString(_descriptor->identifier)), _name(getWCharString(_descriptor->name))
{
}

int32_t LibraryItem::setName(const wchar_t* name)
{
    if (!name)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _name = name;
    return NLE_OK;
}

int32_t LibraryItem::getName(const wchar_t** name)
{
    if (!name)
        return NLE_INVALID_ARG;
    // The pointer handed out refers to _name's own buffer, and the lock ends with this call. It
    // must not be used after a later setName, which may replace the buffer.
    std::lock_guard guard(_mutex);
    *name = _name.c_str();
    return NLE_OK;
}

int32_t LibraryItem::getThumbnail(IThumbnail** thumbnail)
{
    if (!thumbnail)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    if (!_thumbnailRead && !_descriptor->thumbnail.isEmpty()) {
        // Set before loading so that a picture that cannot be read is tried and logged once only;
        // later calls go straight to the failure below.
        _thumbnailRead = true;
        if (!_thumbnail.load(_descriptor->thumbnail))
            qWarning().noquote() << "library thumbnail cannot be read:" << _descriptor->thumbnail;
    }
    if (_thumbnail.isNull()) {
        *thumbnail = nullptr;
        return NLE_FAIL;
    }
    return handOut(makeCom<Thumbnail>(_thumbnail), thumbnail);
}

// The item is not a resource itself, so the owning resource passes itself as `self` for the stream
// to be made from. There is no audio stream: that pointer is set to null and the call still
// succeeds.
int32_t LibraryItem::getStreams(INLEResource* self, IMediaStream** video, IMediaStream** audio) const
{
    if (!video || !audio)
        return NLE_INVALID_ARG;
    *video = MediaStream::forResource(ComPtr<INLEResource>(self), StreamKind::Video, _descriptor->duration).detach();
    *audio = nullptr;
    return NLE_OK;
}

int32_t LibraryItem::getFilePath(const wchar_t** path) const
{
    if (!path)
        return NLE_INVALID_ARG;
    *path = _mainFile.c_str();
    return NLE_OK;
}

int32_t LibraryItem::getIdentifier(const wchar_t** identifier) const
{
    if (!identifier)
        return NLE_INVALID_ARG;
    *identifier = _identifier.c_str();
    return NLE_OK;
}

}  // namespace engine
