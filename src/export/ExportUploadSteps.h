// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportTaskRules.h"

#include <QString>

class ExportPipeline;

// The upload steps of a YouTube or Facebook export, which the sharing folder implements and
// the shell plugs into the Share window with setUploadSteps.
class ExportUploadSteps {
public:
    virtual ~ExportUploadSteps() = default;

    // Takes over once an upload export's conversion has ended, with the converted file; true
    // when the steps run (they end the export through `pipeline`), false to end it now.
    virtual bool start(ExportPipeline& pipeline, ExportType exportType, const QString& path) = 0;
    // The progress window's Pause and Resume during the upload.
    virtual void pause(bool paused) = 0;
    // A confirmed cancel: the upload stops and reports nothing more.
    virtual void stop() = 0;
};
