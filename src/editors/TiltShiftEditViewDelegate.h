// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IVideoClipProcessor.h"

class TiltShiftEditView;

// What a TiltShiftEditView tells its owner. The default does nothing.
class TiltShiftEditViewDelegate {
public:
    virtual ~TiltShiftEditViewDelegate() = default;

    // The mouse was released after a press on the band: the band as it now is.
    virtual void tiltShiftEditViewTiltShiftInfoChanged(TiltShiftEditView* view, const tagTiltShiftStruct& info) {}
};
