// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportRequest.h"
#include "export/MediaParameter.h"

#include <QString>

// What the size estimate and the free-space check ask of an export page.
class ExportSizePage {
public:
    virtual ~ExportSizePage() = default;

    // The page's record (formats, devices, YouTube, Facebook).
    virtual MediaParameter getEncodeParam() const = 0;
    // The output file the page names (formats, devices).
    virtual QString getOutputFullPath() const = 0;
    virtual double estimatedSize() const = 0;
    virtual void setEstimatedSize(double megabytes) = 0;
    // The DVD page's choices (the quality and the output paths).
    virtual ExportRequest::DVD getDVDParam() const = 0;
};
