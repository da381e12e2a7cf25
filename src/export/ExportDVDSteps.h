// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportRequest.h"

#include <QString>

class ExportPipeline;

// The DVD steps of an export (VIDEO_TS folder, copies, ISO image, burning), which the DVD
// folder implements and the shell plugs into the Share window with setDVDSteps.
class ExportDVDSteps {
public:
    virtual ~ExportDVDSteps() = default;

    // The export's private work folder, where the conversion's file goes, made when first
    // asked for; removeTemporaryFolder deletes it with all it holds.
    virtual QString temporaryFolder() const = 0;
    virtual void removeTemporaryFolder() = 0;
    // Takes over once a DVD export's conversion has ended, with the export's request; true
    // when the steps run (they end the export through `pipeline`), false to end it now.
    virtual bool start(ExportPipeline& pipeline, const ExportRequest& request) = 0;
};
