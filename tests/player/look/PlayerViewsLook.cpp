// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the player's views at work, for a person to look at (not a test): a window
// playing a generated clip in a PlayerBackgroundView over a PlayerProgressView, then the same
// view in full screen with its control bar.
//
//   player_views_look [FOLDER]    writes FOLDER/player-views-window.png and
//                                 FOLDER/player-views-fullscreen.png (FOLDER defaults to
//                                 $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER player_views_look

#include "LookTimeline.h"

#include "model/core/GlobalKeys.h"
#include "player/CustomPlayerProgressTimeField.h"
#include "player/CustomSliderBarDelegate.h"
#include "player/FullScreenControlView.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerBackgroundViewDelegate.h"
#include "player/PlayerProgressView.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A moving test picture with a tone, 6 s.
QString clock(double seconds)
{
    // Rounds to a whole frame first, at 25 a second, and then splits: 2.2 s is frame 55, shown as
    // 00:00:02:05. Cutting the seconds off first would turn 1.99999 s into 01:24 instead of 02:00.
    // Hours and minutes stay at zero, which is enough for a clip of six seconds.
    const int frames = int(std::lround(seconds * 25));
    return QStringLiteral("00:00:%1:%2")
        .arg(frames / 25, 2, 10, QLatin1Char('0'))
        .arg(frames % 25, 2, 10, QLatin1Char('0'));
}

// The window's owner: the player, its host view and slider, and the full-screen bar.
class Preview : public QWidget, public CustomSliderBarDelegate, public PlayerBackgroundViewDelegate {
public:
    Preview()
    {
        resize(640, 396);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0x2A, 0x2E, 0x35));
        setPalette(colours);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Adding a widget to the window's layout makes it a child of the window, which then
        // deletes it. That is why the members are created without a parent and never deleted by
        // hand.
        layout->addWidget(host, 1);
        layout->addWidget(slider);
        slider->setFixedHeight(36);
        // The window is the delegate of both sliders, so a change on either one seeks the same
        // player, and both get their length from it.
        slider->setDelegate(this);
        host->setDelegate(this);
        host->setNeedFullScreenMode(true);
        _view = player.createOriginPlayer(QRect(0, 0, 640, 360), host);

        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(12, 0, 12, 0);
        barLayout->addWidget(elapsed);
        barLayout->addWidget(barSlider, 1);
        barLayout->addWidget(total);
        bar->resize(520, 36);
        barSlider->setDelegate(this);
        // The bar belongs to no layout. It stays hidden until playerFullScreenChange() places and
        // shows it.
        bar->hide();

        QObject::connect(&player, &MyPlayer::progressChanged, this, [this](double progress) {
            // Seconds to milliseconds for both sliders. setPos() reports through
            // customSliderBarChangePosValueWhenPlay, which this class does not override, so
            // following the playback does not set off a seek.
            for (PlayerProgressView* view : {slider, barSlider})
                view->setPos(qint64(progress * 1000));
            elapsed->setText(clock(progress));
        });
        QObject::connect(&player, &MyPlayer::lengthChanged, this, [this](double length) {
            // The new length is not handed over: each view asks its delegate for it, through
            // progressViewLength() below.
            for (PlayerProgressView* view : {slider, barSlider})
                view->delegateLengthChanged();
            total->setText(clock(length));
        });
    }

    void load(IMediaStream* video, IMediaStream* audio)
    {
        player.setResource({{kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video))},
                            {kAudioStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(audio))},
                            {kStreamTypeKey, 1}});
    }

    std::optional<double> progressViewLength() const override { return player.length(); }
    // The slider counts in milliseconds and the player in seconds: 2500 becomes 2.5.
    void customSliderBarChangePosValue(CustomSliderBar*, qint64 pos) override { player.seek(pos / 1000.0); }
    void play(QObject*) override { player.isPlay() ? player.pause() : player.play(); }
    void playerFullScreenChange() override
    {
        // The picture is fitted to the host's new size first, then the bar is moved to its new
        // parent.
        player.setFrame(host->rect());
        // Qt hides a widget when its parent changes, so placing and showing the bar must come
        // after this. On a 1920 x 1080 host the 520 x 36 bar goes to x = (1920 - 520) / 2 = 700
        // and y = 1080 - 50 - 36 = 994.
        bar->setParent(host->isInFullScreenMode() ? static_cast<QWidget*>(host) : this);
        bar->move((host->width() - bar->width()) / 2, host->height() - 50 - bar->height());
        bar->setVisible(host->isInFullScreenMode());
        // Puts the bar above its sibling widgets, which could otherwise cover it.
        bar->raise();
    }

    MyPlayer player;
    PlayerBackgroundView* host = new PlayerBackgroundView;
    PlayerProgressView* slider = new PlayerProgressView;
    FullScreenControlView* bar = new FullScreenControlView(this);
    CustomPlayerProgressTimeField* elapsed = new CustomPlayerProgressTimeField;
    PlayerProgressView* barSlider = new PlayerProgressView;
    CustomPlayerProgressTimeField* total = new CustomPlayerProgressTimeField;

private:
    uint32_t _view = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/player-look-home-XXXXXX"));
    // Comes before the application object and everything that reads settings, so the run uses the
    // temporary home and not the user's. The folder is deleted when `home` goes out of scope,
    // after all objects declared below it.
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    // Declared before the preview, so the streams it owns outlive the player that was given them.
    LookTimeline timeline;

    Preview preview;
    preview.move(80, 60);
    preview.show();
    preview.load(timeline.video(), timeline.audio());
    preview.player.play();
    // Runs the event loop while waiting, so progress signals arrive and the slider moves. This
    // wait and the one in full screen add up to 3.7 s, which leaves part of the six seconds for
    // taking the pictures.
    QTest::qWait(2200);
    testsupport::LookCamera camera;
    camera.photograph(QStringLiteral("player-views-window"), 100);

    preview.host->playerEnterFullScreenMode();
    QTest::qWait(1500);
    camera.photograph(QStringLiteral("player-views-fullscreen"), 100);
    // Back to the window first, then the player is released while its host view still exists.
    preview.host->playerExitFullScreenMode();
    preview.player.releasePlayer();
    return camera.exitCode();
}
