// Pictures of the preview pane at work, for a person to look at (not a test): a generated clip
// on a timeline paused, then playing, a sound-only stream with its cover, and full screen with
// the control bar (paused).
//
//   preview_pane_look [FOLDER]    writes FOLDER/preview-pane-paused.png, -playing.png,
//                                 -sound.png and -fullscreen.png (FOLDER defaults to
//                                 $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER preview_pane_look

#include "RenderFixtures.h"

#include "engine/interfaces/IMediaStream.h"
#include "engine/render/StreamSource.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// A moving test picture with a tone, 6 s.
QString generatedClip()
{
    return rendertest::ffmpegFile(QStringLiteral("look-testsrc.mkv"),
                                  {"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=6", "-f", "lavfi", "-i",
                                   "sine=frequency=440:sample_rate=48000:duration=6", "-ac", "2", "-c:v", "ffv1", "-c:a",
                                   "pcm_s16le", "-shortest"});
}

QVariantMap streams(IMediaStream* video, IMediaStream* audio)
{
    QVariantMap map{{kStreamTypeKey, 1}};
    if (video)
        map.insert(kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video)));
    map.insert(kAudioStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(audio)));
    return map;
}

void load(PlayerViewController& pane, const QVariantMap& resource, double seek, bool play)
{
    bool loaded = false;
    const auto connection = QObject::connect(&pane, &PlayerViewController::resourceLoaded, [&] { loaded = true; });
    pane.setPlayerResource(resource, 0, -1, seek, play);
    testsupport::waitUntil([&] { return loaded; });
    QObject::disconnect(connection);
}

bool photograph(const QString& folder, const char* name)
{
    QTest::qWait(300);
    const QString file = QDir(folder).filePath(QLatin1String(name));
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s\n", qPrintable(file));
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/preview-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("SCREENSHOT_DIR", ".");
    QDir().mkpath(folder);
    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    render::StreamSource::attach();

    rendertest::Timeline timeline;
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, generatedClip())->SetSourceEnd(6000);
    timeline.addFile(timeline.linkedSound.get(), NLE_CLIP_AUDIO, generatedClip())->SetSourceEnd(6000);
    ComPtr<IMediaStream> video, audio;
    timeline.program->GetVideoStream(video.put());
    timeline.program->GetAudioStream(audio.put());

    PlayerViewController pane;
    pane.setWindowTitle(QStringLiteral("Preview"));
    pane.resize(720, 460);
    pane.move(80, 60);
    pane.show();

    load(pane, streams(video.get(), audio.get()), 2.0, false);
    QTest::qWait(1000);
    bool written = photograph(folder, "preview-pane-paused.png");

    pane.play(nullptr);
    QTest::qWait(1500);
    written = photograph(folder, "preview-pane-playing.png") && written;

    load(pane, streams(nullptr, audio.get()), 1.0, false);
    written = photograph(folder, "preview-pane-sound.png") && written;

    // Paused: a loaded machine may not keep up with playing at the screen's size.
    load(pane, streams(video.get(), audio.get()), 3.0, false);
    pane.fullscreen(nullptr);
    QTest::qWait(2000);
    written = photograph(folder, "preview-pane-fullscreen.png") && written;
    pane.exitscreen(nullptr);
    return written ? 0 : 1;
}
