// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/PlayWindow.h"
#include "model/core/StreamKind.h"
#include "platform/NotificationCenter.h"
#include "player/CustomSliderBarDelegate.h"
#include "player/PlayerBackgroundViewDelegate.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRectF>
#include <QSet>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class CustomPlayerProgressTimeField;
class FullScreenControlView;
class ImageButton;
class MyMusicImageView;
class MyPlayer;
class PlayerBackgroundView;
class PlayerBkgImageView;
class PlayerProgressView;
class PlayerViewControllerDelegate;
class QScrollArea;

// The main window's preview pane: a MyPlayer drawn in a PlayerBackgroundView inside a scroll
// area (a cover in its place for sound without pictures), the transport bar (previous frame,
// play or pause, next frame, a slider between the position and the length, snapshot, full
// screen) and, in full screen, a control bar with the same controls that hides 5 s after the
// pointer last moved unless the pointer rests on it.
//
// Whoever wants something shown hands it a stream dictionary with a play window
// (setPlayerResource); a request is loaded on the next turn of the event loop, unless requests
// keep coming: one made within 0.3 s of the last load restarts a 0.3 s wait, and the last
// request is loaded when the wait ends, so a burst (scrubbing, moving through the library)
// costs one load at its start and one at its end. Every change of the shown position is announced with
// PlayerPosDidChangedNotification. Main thread only. The pane's player view is made with the
// pane, so a pane made before any other player has the process's first view (id 1).
class PlayerViewController : public QWidget, public CustomSliderBarDelegate, public PlayerBackgroundViewDelegate {
    Q_OBJECT

public:
    // How long after a load further requests are merged.
    static constexpr int kLoadDelayMs = 300;
    // The full-screen bar: how long it stays after the last move, and its distance from the
    // bottom of the screen.
    static constexpr int kFullScreenBarMs = 5000;
    static constexpr int kFullScreenBarBottom = 50;

    explicit PlayerViewController(QWidget* parent = nullptr);
    ~PlayerViewController() override;

    MyPlayer* player() const { return _player.get(); }
    PlayerBackgroundView* playerView() const { return _playerView; }
    // The scroll view around the player view (its scroll bars are never shown).
    QScrollArea* playerScrollView() const { return _playerScrollView; }
    // The transport bar under the picture (the windows beside the pane keep clear of it).
    QWidget* transportBar() const { return _transportBar; }
    // Not owned; may be null.
    PlayerViewControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(PlayerViewControllerDelegate* delegate) { _delegate = delegate; }
    bool allowFullScreen() const { return _allowFullScreen; }
    void setAllowFullScreen(bool allow);

    // --- Loading -----------------------------------------------------------------------
    // Loads `resource` (a stream dictionary) to play as `window` says: on the next turn of the
    // event loop, or, for streams other than those shown, kLoadDelayMs after this request when
    // it comes within kLoadDelayMs of the last load or while a delayed one waits. A later
    // request replaces a waiting one. A dictionary without streams is ignored.
    void setPlayerResource(const QVariantMap& resource, const PlayWindow& window);
    // The same without the wait, for a request that nothing else follows (a project just
    // opened): the player builds its graph and makes the picture on its own thread at once,
    // while the main thread goes on (making the timeline's views).
    void loadPlayerResourceNow(const QVariantMap& resource, const PlayWindow& window);
    void cancelPlayerResource();
    bool hasPendingResource() const { return _loadTimer.isActive(); }
    // The dictionary loaded now (empty before the first load).
    QVariantMap playResource() const { return _playResource; }
    // True when both dictionaries hold the same picture and the same sound streams (or lack
    // them alike); two asks for the same program's timeline give the same streams.
    static bool isSamePlayResource(const QVariantMap& a, const QVariantMap& b);
    // The longer of the picture's and the sound's length in seconds (0 for a missing stream).
    static double getLengthFromStreams(const QVariantMap& resource);
    // kStreamTypeKey of the loaded streams; Resource when none.
    StreamKind currentPlayResourceType() const;
    static QVariantMap getPlayResourceFromTimeline();

    // --- Position (seconds) -------------------------------------------------------------
    void seek(double time, bool autoPlay);
    double length() const;
    // The knob's position while the user drags a slider, else the player's (the pane's
    // `pos`; QWidget::pos is the widget's place).
    double position() const;
    double lostTime() const { return position(); }
    QString lostTimeString() const;
    QString allTimeString() const;
    void updatePlayerPosAndLength();

    // --- Buttons ------------------------------------------------------------------------
    void updateBtnState();
    void updateBtnEnable();
    void updateBtnImage();
    void updateBtnToolTip();
    // Which transport buttons are enabled for a length and a position (seconds).
    struct Enabling {
        bool play, next, back, fullScreen, snapshot;
    };
    static Enabling enablingFor(double length, double progress, bool hasVideo, bool allowFullScreen);

    // YES: the player's sound is detached; NO: the loaded streams are given back when it was.
    void disableAudioStream(bool disable);

    // --- The picture's place ------------------------------------------------------------
    // The picture's rectangle for the project's shape (0 16:9, 1 4:3, else the whole area),
    // as large as fits in `area` and centred.
    static QRectF fitPicture(const QRectF& area, int projectType);
    void changePlayerViewFrame(const QSize& size);
    void updatePlayViewFrame();
    QRectF playerFrameRect() const { return _playerRect; }
    void updateMPlayerView(double x, double y);

    // --- Actions (the buttons, the keys of the player view) ------------------------------
    void play(QObject* sender) override;
    // Plays from `seconds` with that time due at `momentUs` on the monotonic clock (a
    // recording's capture clock), in step with that clock (MyPlayer::playInStep).
    void playInStep(double seconds, int64_t momentUs);
    void back(QObject* sender) override;
    void next(QObject* sender) override;
    void exitscreen(QObject* sender) override;
    // Writes the frame shown at its full size to the next free "picture_NNNNN.png" of the
    // snapshot folder, then lists and announces it (SnapshotDidFinishedNotification); an alert
    // when it cannot be written. The pane goes on while the picture is made.
    void snapshot(QObject* sender);
    void fullscreen(QObject* sender);
    void stop(QObject* sender);
    void pause();

    // --- The full-screen bar -------------------------------------------------------------
    void showFullScreenControllerView() override;
    void hideFullScreenControllerView();
    bool isFullScreenControllerViewShown() const;
    QWidget* fullscreenControllerView() const;

signals:
    // A delayed load ended; `replacedStreams` when the player got new streams.
    void resourceLoaded(bool replacedStreams);

protected:
    // The slider delegate (both sliders).
    void customSliderBarChangePosValue(CustomSliderBar* slider, qint64 pos) override;
    void customSliderBarDragStateChanged(CustomSliderBar* slider, bool began, qint64 pos) override;
    void customSliderBarChangePosValueWhenPlay(CustomSliderBar* slider, qint64 pos) override;
    std::optional<double> progressViewLength() const override { return length(); }
    // The player view delegate.
    void playerFullScreenChange() override;
    void backgroundViewEnterFullScreenMode() override;
    void backgroundViewExitFullScreenMode() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void nameForAssistiveTools();
    QWidget* transportRow(QWidget* bar, ImageButton* back, ImageButton* play, ImageButton* next, QWidget* lost,
                          PlayerProgressView* slider, QWidget* all, ImageButton* snapshot, ImageButton* screen);
    void setPlayerResourceDelay();
    // What every start does around `start`, which starts the player.
    void startPlayer(const std::function<void()>& start);
    void addPlayerProgressObserver();
    void removePlayerProgressObserver();
    void playerProgressChanged(double progress);
    void playerLengthChanged(double length);
    void showFirstFrameAndStop();
    bool hasVideo() const;
    void sliderBarDidEndDrag();
    void updateFullScreenControllerView();
    void postPosition(qint64 milliseconds);
    void snapshotWritten(const QString& path, bool written);

    std::unique_ptr<MyPlayer> _player;
    ImageButton* _btnForPlay;
    ImageButton* _btnForBack;
    ImageButton* _btnForNext;
    ImageButton* _btnForSnapshot;
    ImageButton* _btnForFullscreen;
    QWidget* _transportBar = nullptr;
    CustomPlayerProgressTimeField* _lblForLostTime;
    CustomPlayerProgressTimeField* _lblForLeftTime;
    PlayerProgressView* _progressBar;
    QScrollArea* _playerScrollView;
    QWidget* _documentView;
    PlayerBackgroundView* _playerView;
    FullScreenControlView* _fullscreenControllerView;
    MyMusicImageView* _myMusicImageView;
    PlayerBkgImageView* _backgroundImageView;
    ImageButton* fullPreFrameBtn_;
    ImageButton* fullNextFrameBtn_;
    ImageButton* fullSnapshotBtn_;
    ImageButton* fullScreenBtn_;
    ImageButton* fullPlayBtn_;
    CustomPlayerProgressTimeField* fullLostTimeTxt_;
    CustomPlayerProgressTimeField* fullAllTimeTxt_;
    PlayerProgressView* _fullProgressBar;

    QVariantMap _playResource;
    bool _isMouseDraged = false;
    bool _isPauseSeek = false;
    double _dDragPosition = 0;
    PlayerViewControllerDelegate* _delegate = nullptr;
    QRectF _playerRect;
    QVariantMap _prePlayResourceDic;
    bool _allowFullScreen = true;

    QTimer _loadTimer;
    QElapsedTimer _sinceLastLoad;     // not valid before the first load
    QSet<QString> _pendingSnapshots;  // the snapshots being written
    // The full-screen bar's hide time and its check every second.
    QDeadlineTimer _timeForFullscreenControllerView;
    QTimer _fullScreenBarTimer;
    // After a drag: the player is waited for every 25 ms, at most 41 times.
    QTimer _dragEndTimer;
    int _dragEndChecks = 0;
    // The player's reports while they are followed.
    QMetaObject::Connection _progressConnection;
    QMetaObject::Connection _lengthConnection;
    platform::NotificationCenter::ObserverId _stopObserver = 0;
};
