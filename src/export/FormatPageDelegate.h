// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class FormatPageViewController;

// What a Formats or Devices page asks of the export window.
class FormatPageDelegate {
public:
    virtual ~FormatPageDelegate() = default;

    // The page shows a new set of values: compute its estimated size (setEstimatedSize).
    virtual void freshEstimatedSizeOfPage(FormatPageViewController& page) = 0;
    // The "Config" button: open the advanced encoding settings for the page.
    virtual void showAdvancedSetting() = 0;
};
