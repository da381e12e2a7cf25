// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <mutex>

namespace playback {

class PlayerSurface;

// Hands the pictures a player (or a capture session) shows to one widget on the main thread.
// The producing threads put each new picture in; at most one delivery waits in the main
// thread's queue and it takes the newest picture, so a widget that falls behind skips pictures
// instead of piling them up.
class FrameSink : public std::enable_shared_from_this<FrameSink> {
public:
    // Main thread.
    explicit FrameSink(PlayerSurface* surface);
    // Calls `show` with each delivered picture while `receiver` lives.
    FrameSink(QObject* receiver, std::function<void(const QImage&)> show);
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
    const QPointer<QObject> _receiver;  // read on the main thread only
    const std::function<void(const QImage&)> _show;
};

}  // namespace playback
