// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/MediaBrowserPlayer.h"
#include "player/MyPlayer.h"

#include <QSizeF>
#include <QThreadPool>

#include <atomic>
#include <memory>

class CommonResource;

// The media browser's preview player: a MyPlayer that loads a file by its path. The file is
// probed on a worker and loaded on the main thread when ready, a newer file superseding one
// still being probed, so a slow or broken file never holds up the window. Its delegate hears
// of position changes and of the end of a play on the main thread.
//
// Posts MediaBrowserPlayerStateChangedNotification: true when a file is given, false when
// the player is emptied or the file cannot be played.
class IM_Player : public MyPlayer, public MediaBrowserPlayer {
    Q_OBJECT

public:
    explicit IM_Player(QObject* parent = nullptr);
    ~IM_Player() override;

    bool play() override;
    void pause() override { MyPlayer::pause(); }
    void resume() override { MyPlayer::resume(); }
    void stop() override;
    void forward() override { MyPlayer::forward(); }
    bool isPlay() const override { return MyPlayer::isPlay(); }
    QWidget* playerView() const override;
    void setPlayFile(const QString& path) override;
    QSizeF aspectRatio() const override { return _mediaSize; }
    void setVolume(int volume) override { MyPlayer::setVolume(volume); }
    void seekRealPlayTime(double time) override { seek(time); }
    void setDelegate(MediaBrowserPlayerDelegate* delegate) override { _delegate = delegate; }
    void seekDidStart(QObject* sender) override;
    void seekDidEnd(QObject* sender) override;
    double realProgressTime() const override { return progress(); }
    double length() const override { return MyPlayer::length(); }
    void stopToBlack() override;

    QVariant mediaItem() const override;
    void setMediaItem(const QVariant& item) override;
    bool seeking() const override { return _seeking; }
    void setSeeking(bool seeking) override { _seeking = seeking; }

    // Makes the player's picture in `holder`, filling it; false when it could not be made.
    bool makeView(QWidget* holder);
    // The file loaded or being loaded; empty when none.
    QString playFile() const { return _playFile; }
    // Whether a file is being probed.
    bool isLoading() const { return _loading; }

    // The picture size of a "resolution" text ("640*360 "); zero when it is not two numbers.
    static QSizeF sizeOfResolution(const QString& resolution);

    // Reached from the engine's thread: the delegate hears of it on the main thread.
    void setProgressTime(double time) override;

private:
    void loaded(quint64 request, const std::shared_ptr<CommonResource>& resource);
    void unload();
    void postState(bool loaded);

    MediaBrowserPlayerDelegate* _delegate = nullptr;
    uint32_t _viewId = 0;
    QThreadPool _probes;
    std::shared_ptr<std::atomic<bool>> _cancelProbe;
    quint64 _request = 0;
    bool _loading = false;
    bool _playWhenLoaded = false;
    QString _playFile;
    std::shared_ptr<CommonResource> _resource;
    QSizeF _mediaSize;
    mutable std::mutex _itemMutex;
    QVariant _mediaItem;
    std::atomic<bool> _seeking{false};
};
