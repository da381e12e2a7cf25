#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>

#include <memory>
#include <mutex>

namespace playback {

class PlayerSurface;

// Hands the pictures a player shows to one surface on the main thread. The player's threads
// put each new picture in; at most one delivery waits in the main thread's queue and it takes
// the newest picture, so a surface that falls behind skips pictures instead of piling them up.
class FrameSink : public std::enable_shared_from_this<FrameSink> {
public:
    // Main thread.
    explicit FrameSink(PlayerSurface* surface);
    void setPictureSize(const QSize& size);

    // Any thread.
    void present(const QImage& picture);
    // The size the surface wants pictures at, in device pixels; empty when it has no size.
    QSize pictureSize() const;

private:
    void deliver();

    mutable std::mutex _mutex;
    QImage _pending;
    bool _scheduled = false;
    QSize _pictureSize;
    const QPointer<PlayerSurface> _surface;  // read on the main thread only
};

}  // namespace playback
