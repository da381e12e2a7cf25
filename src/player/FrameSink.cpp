// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FrameSink.h"

#include "platform/MainThread.h"
#include "player/PlayerSurface.h"

namespace playback {

// Carries pictures from producing threads to a callback on the main thread through one pending
// slot and a flag, both under a mutex: present() fills the slot and queues deliver(), which
// empties it.
FrameSink::FrameSink(PlayerSurface* surface)
    : FrameSink(surface, [surface](const QImage& picture) { surface->showPicture(picture); })
{
}

FrameSink::FrameSink(QObject* receiver, std::function<void(const QImage&)> show)
    : _receiver(receiver), _show(std::move(show))
{
}

void FrameSink::setPictureSize(const QSize& size)
{
    std::lock_guard guard(_mutex);
    _pictureSize = size;
}

QSize FrameSink::pictureSize() const
{
    std::lock_guard guard(_mutex);
    return _pictureSize;
}

void FrameSink::present(const QImage& picture)
{
    {
        std::lock_guard guard(_mutex);
        _pending = picture;
        // The delivery already queued will take this picture.
        if (std::exchange(_scheduled, true))
            return;
    }
    platform::runOnMainThread([sink = shared_from_this()] { sink->deliver(); }, false);
}

void FrameSink::deliver()
{
    QImage picture;
    {
        std::lock_guard guard(_mutex);
        picture = std::exchange(_pending, QImage());
        // Cleared under the same lock that empties the slot, so a picture put in afterwards queues
        // its own delivery.
        _scheduled = false;
    }
    if (_receiver)
        _show(picture);
}

}  // namespace playback
