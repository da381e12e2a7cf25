// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ExportSizePage;

// What the DVD page asks of the Share window: a new size estimate (quality or TV standard
// changed) and a new look at whether the start button may be enabled.
class DiscPageDelegate {
public:
    virtual ~DiscPageDelegate() = default;

    virtual void freshEstimatedSizeOfDiscPage(ExportSizePage& page) = 0;
    virtual void freshCanStartExport() = 0;
};
