// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>
#include <QString>
#include <QVariant>

class QWidget;
class MediaBrowserPlayer;

// Told by the media browser's preview player, always on the main thread.
class MediaBrowserPlayerDelegate {
public:
    virtual ~MediaBrowserPlayerDelegate() = default;
    virtual void playerDidChangedProgress(MediaBrowserPlayer* player) {}
    // The preview reached its end while playing.
    virtual void playerDidStop(MediaBrowserPlayer* player) {}
};

// The preview player the window lends the media browser. Times are in seconds.
class MediaBrowserPlayer {
public:
    virtual ~MediaBrowserPlayer() = default;

    // Starts playing (once the file is loaded, when a load is under way); true.
    virtual bool play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void forward() = 0;
    virtual bool isPlay() const = 0;
    // The widget the pictures are painted in; the browser places it.
    virtual QWidget* playerView() const = 0;
    // Loads the file to preview; an empty path stops and unloads.
    virtual void setPlayFile(const QString& path) = 0;
    // The loaded file's picture size; zero when unknown.
    virtual QSizeF aspectRatio() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual void seekRealPlayTime(double time) = 0;
    virtual void setDelegate(MediaBrowserPlayerDelegate* delegate) = 0;
    virtual void seekDidStart(QObject* sender) = 0;
    virtual void seekDidEnd(QObject* sender) = 0;
    virtual double realProgressTime() const = 0;
    virtual double length() const = 0;
    // Stops and paints the picture black.
    virtual void stopToBlack() = 0;

    // Kept for the browser, never read by the player.
    virtual QVariant mediaItem() const = 0;
    virtual void setMediaItem(const QVariant& item) = 0;
    virtual bool seeking() const = 0;
    virtual void setSeeking(bool seeking) = 0;
};
