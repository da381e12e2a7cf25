// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the clip editors' windows for a person to look at (not a test): the media
// inspector on a video clip (its video and sound tabs), on a music clip and on a photo (its
// Photo and Motion tabs), and the transition chooser above a transition.
//
//   clip_editors_look [FOLDER]    writes FOLDER/inspector-*.png and transition-chooser.png
//                            (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/editor-screenshots.sh FOLDER
#include "TimelineFixture.h"

#include "editors/MedieEditWndCtrl.h"
#include "editors/TransitionEditViewCtrl.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/TQPopoverWindow.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

testsupport::LookCamera g_camera;

// A fresh project with stand-in media, as the tests have it.
struct Stage : TimelineFixture {
    void TestBody() override {}
    using TimelineFixture::place;
    using TimelineFixture::SetUp;
};

void save(QWidget& window, const char* name)
{
    g_camera.photograph(QString::fromLatin1(name), 400, window.frameGeometry());
}

// The inspector on `clip`, shown at the screen's top left.
MedieEditWndCtrl* inspectorOn(QWidget& mainWindow, const std::shared_ptr<CommonClip>& clip)
{
    CommonTimeline::defaultCommonTimeline().setClipFocus(clip, true, true);
    auto* window = new MedieEditWndCtrl(&mainWindow);
    window->move(40, 40);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "clip_editors_look: the inspector was not shown\n");
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    InitGlobalData();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    Stage stage;
    stage.SetUp();
    LibraryFixture::startResourceLibrary();
    QWidget mainWindow;

    auto video = std::static_pointer_cast<VideoClip>(Stage::place(ClipType::Video, 4000));
    video->setBrightness(20);
    video->setHue(-35);
    video->audioClip()->setFadeIn(1500);
    MedieEditWndCtrl* window = inspectorOn(mainWindow, video);
    save(*window, "inspector-video");
    window->btnAudio()->click();
    save(*window, "inspector-video-sound");
    delete window;

    auto music = std::static_pointer_cast<AudioClip>(Stage::place(ClipType::Music, 6000));
    music->setFadeOut(2000);
    window = inspectorOn(mainWindow, music);
    save(*window, "inspector-audio");
    delete window;

    auto photo = std::static_pointer_cast<VideoClip>(Stage::place(ClipType::Image, 5000, 4000));
    photo->setSaturation(-60);
    window = inspectorOn(mainWindow, photo);
    save(*window, "inspector-photo");
    window->btnMotion()->click();
    save(*window, "inspector-photo-motion");
    delete window;

    // The chooser above a 1 s transition at the foot of the screen, as over the timeline.
    mainWindow.setGeometry(0, 0, 1200, 900);
    mainWindow.show();
    auto next = std::static_pointer_cast<VideoClip>(Stage::place(ClipType::Video, 4000, 9000));
    const CommonResourceList transitions =
        CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Transition);
    if (transitions.size() > 2) {
        video->setTransitionResource(transitions[2]);
        video->setTransitionDuration(1000);
    }
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    CommonTimeline::defaultCommonTimeline().setClipFocus(video, true, true);
    auto* chooser = new TransitionEditViewCtrl(&mainWindow);
    if (chooser->initTransitionRes()) {
        chooser->openDurationWindow(QRect(mainWindow.mapToGlobal(QPoint(400, 700)), QSize(24, 60)));
        if (!QTest::qWaitForWindowExposed(chooser->popoverWindow()))
            std::fprintf(stderr, "clip_editors_look: the transition chooser was not shown\n");
        save(*chooser->popoverWindow(), "transition-chooser");
    } else {
        std::fprintf(stderr, "clip_editors_look: the transition chooser refused the clip\n");
    }
    delete chooser->popoverWindow();
    return g_camera.exitCode();
}
