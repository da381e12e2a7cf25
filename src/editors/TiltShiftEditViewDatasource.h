// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IVideoClipProcessor.h"

class TiltShiftEditView;

// What a TiltShiftEditView asks its owner. The defaults answer: tilt-shift off.
class TiltShiftEditViewDatasource {
public:
    virtual ~TiltShiftEditViewDatasource() = default;

    virtual bool tiltShiftEditViewTiltEnable(TiltShiftEditView* view) const { return false; }
    // The band: centre x and y (from the top) in percent, width in percent of the picture's
    // width, angle in degrees (0 a horizontal band, 90 an upright one).
    virtual tagTiltShiftStruct tiltShiftEditViewTiltInfo(TiltShiftEditView* view) const { return {}; }
};
