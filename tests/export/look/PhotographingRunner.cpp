// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotographingRunner.h"

#include "RenderFixtures.h"

#include "dialogs/InfoAlertController.h"
#include "engine/render/StreamSource.h"
#include "export/ExportSharingWindow.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "support/LookCamera.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <utility>

// Lets a look program go through modal dialogs unattended, and builds the timeline such a program
// exports. The runner installs itself when constructed and uninstalls when destroyed, so it must
// stay alive while dialogs are to be photographed.
PhotographingRunner::PhotographingRunner(testsupport::LookCamera& camera, int delayMs, bool preferSecondButton)
    : _camera(camera), _delayMs(delayMs), _preferSecondButton(preferSecondButton)
{
    install(this);
}

PhotographingRunner::~PhotographingRunner()
{
    install(nullptr);
}

int PhotographingRunner::runModal(QDialog& dialog)
{
    const QString name = names.isEmpty() ? QStringLiteral("dialog") : names.takeFirst();
    // The timer is set before exec() because that call blocks; the lambda then runs in the
    // dialog's own event loop. With the dialog as context, the shot is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(_delayMs, &dialog, [this, &dialog, name] {
        _camera.photograph(name);
        if (auto* alert = qobject_cast<InfoAlertController*>(&dialog)) {
            const bool second = _preferSecondButton && !alert->btnSecond()->isHidden();
            (second ? alert->btnSecond() : alert->btnFirst())->click();
        } else if (auto* sharing = qobject_cast<ExportSharingWindow*>(&dialog)) {
            // Any other kind of dialog is photographed but not clicked, so exec() goes on until
            // something else closes it.
            sharing->youtubeFinishedWndOkBtn()->click();
        }
    });
    return dialog.exec();
}

void buildLookTimeline(const QString& colour)
{
    render::StreamSource::attach();
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    // Starting a new project first keeps clips from an earlier one out of the pictures.
    timeline.initService();
    const QString file = rendertest::mediaFile(colour, 440, 2000);
    const auto main = timeline.CommonTrackByType({TrackType::Video, 0});
    for (const auto& [track, kind] :
         {std::pair{main->trackPointerValue(), NLE_CLIP_VIDEO}, std::pair{main->audioITrack(), NLE_CLIP_AUDIO}}) {
        ComPtr<IClip> clip;
        timeline.service()->CreateClip(NLEClipDescriptor{kind, rendertest::fileResource(file, 2000).get()}, clip.put());
        track->AddClip(clip.get(), 0);
    }
}
