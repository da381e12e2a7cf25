// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportModalRunner.h"

#include <QStringList>

namespace testsupport {
class LookCamera;
}

// For the export look programs: runs every dialog for real, photographing it first under the
// next of `names` ("dialog" when none is left), then ends it: an alert with its second button
// when that shows and `preferSecondButton` is set, else its first; the sharing window with OK.
class PhotographingRunner : public ExportModalRunner {
public:
    PhotographingRunner(testsupport::LookCamera& camera, int delayMs, bool preferSecondButton);
    ~PhotographingRunner() override;

    int runModal(QDialog& dialog) override;

    QStringList names;

private:
    testsupport::LookCamera& _camera;
    int _delayMs;
    bool _preferSecondButton;
};

// A 2 s main-track clip with its sound, of a generated picture of `colour`, on a new project.
void buildLookTimeline(const QString& colour);
