// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the effect inspector for a person to look at (not a test): effects of 0, 3 and
// 12 parameters (whole numbers, fractions and switches; the last scrolled to its end).
//
//   effect_inspector_look [FOLDER]   writes FOLDER/effect-0.png, effect-3.png, effect-12.png
//                                    and effect-12-scrolled.png
//
// Run it on a display: scripts/screenshots.sh FOLDER effect_inspector_look

#include "editors/EffectViewWndCtrl.h"
#include "editors/FilterEditView.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/library/ResourceDescriptor.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An effect clip of `count` parameters, taking turns: whole number, fraction, switch.
std::shared_ptr<EffectClip> effectClip(int count)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    // The count goes into the identifier, as in effect.look12, so the effects of one run stay
    // apart although they share a name.
    descriptor->identifier = QStringLiteral("effect.look%1").arg(count);
    descriptor->name = QStringLiteral("Look");
    descriptor->effect.filter = QStringLiteral("avfilter.eq");
    const QStringList names{"Amount", "Softness", "Invert", "Radius", "Strength", "Mirror"};
    // The six names and the three kinds go round together, so a name that returns keeps its kind:
    // parameters 2 and 8 are both "Invert" and both switches.
    for (int i = 0; i < count; ++i) {
        engine::EffectParameter parameter;
        parameter.name = names[i % names.size()];
        parameter.kind = i % 3 == 0   ? NLE_EFFECT_PARAM_INTEGER
                         : i % 3 == 1 ? NLE_EFFECT_PARAM_FRACTION
                                      : NLE_EFFECT_PARAM_SWITCH;
        parameter.maximum = parameter.kind == NLE_EFFECT_PARAM_INTEGER ? 100 : 1;
        // Whole numbers start a little apart so that their rows can be told from one another: with
        // 12 parameters, indexes 0, 3, 6 and 9 get 30, 33, 36 and 39, well under the maximum of
        // 100. Fractions sit halfway and switches are on.
        parameter.value = parameter.kind == NLE_EFFECT_PARAM_INTEGER    ? 30 + i
                          : parameter.kind == NLE_EFFECT_PARAM_FRACTION ? 0.5
                                                                        : 1;
        descriptor->effect.parameters.push_back(parameter);
    }
    const ComPtr<INLEResource> effect = engine::makeLibraryResource(descriptor);
    ComPtr<IClip> engineClip;
    // The clip is made by the timeline's service, so main() has to call initService() before the
    // first effect clip is built.
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({NLE_CLIP_EFFECT, effect.get()}, engineClip.put());
    engineClip->SetSourceEnd(2000);
    auto clip = EffectClip::clipWithPointer(engineClip.get());
    clip->setClipType(ClipType::Effect);
    return clip;
}

}  // namespace

int main(int argc, char** argv)
{
    // Declared first, so it is destroyed last: the temporary folder outlives the application and
    // the windows. The private home is also set before QApplication and the settings start up.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/effect-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    CommonTimeline::defaultCommonTimeline().initService();
    g_CommonUndoManager = new TQCustomUndoManager;

    testsupport::LookCamera camera;
    for (int count : {0, 3, 12}) {
        // Each pass has its own clip and window, and the window is gone before the next one opens
        // in the same place.
        EffectViewWndCtrl window(effectClip(count));
        window.move(60, 40);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // The photographed area is the window's frame with 20 pixels more on every side, so a 300
        // by 200 frame gives 340 by 240.
        camera.photograph(QStringLiteral("effect-%1").arg(count), 400,
                          window.frameGeometry().adjusted(-20, -20, 20, 20));
        if (count == 12) {
            // The bar's maximum depends on the laid-out content and the viewport, so it is read
            // only after the window has been shown. Setting the bar to it brings the last rows
            // into view.
            window.scrollArea()->verticalScrollBar()->setValue(window.scrollArea()->verticalScrollBar()->maximum());
            camera.photograph(QStringLiteral("effect-12-scrolled"), 400,
                              window.frameGeometry().adjusted(-20, -20, 20, 20));
        }
        window.close();
    }
    return camera.exitCode();
}
