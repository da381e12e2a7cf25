// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/EncodeParam.h"
#include "export/ExportRequest.h"
#include "export/MediaParameter.h"

#include <optional>
#include <utility>

// The routines that fill an encoding block; none needs a window.

// Clears the whole block and writes the defaults: Xvid 720 x 480 at 30000/1001 fps and
// 5 Mbit/s (at most 6), AAC 48 kHz stereo at 320 kbit/s, in "MOV ". Nothing for null.
void InitEncParam(EncodeParam* param);

// The rule of a conversion's start: the kept record's codes, size, rate, channels and bit
// rates over the block, then the parameter check. Nothing at all when no record was kept.
void setEncParam(EncodeParam* param, const std::optional<MediaParameter>& record);

// A complete block made from the record (cleared, the record's values, fixed values for the
// rest, resize style 0), after the parameter check.
EncodeParam convertMediaParameterToEncodeParam(const MediaParameter& record);

// The DVD block from the DVD choices of the export request: MPEG-2 in
// "mpg2", 720 x 576 at 25 fps (PAL) or 720 x 480 at 30000/1001 (NTSC), the aspect, and by
// quality 4, 6 or 8 Mbit/s of video at a constant rate (at most 1.2 times that) with AC-3
// stereo sound at 48 kHz and 192, 320 or 448 kbit/s. AC-3, not MPEG audio: the DVD-Video
// standard allows MPEG audio on 625-line (PAL) discs only, and players may refuse it
// elsewhere. Extensions and tags are left as the caller had them; no check follows. A null
// block is logged and left alone.
void flushDVDEncodeParam(EncodeParam* param, const ExportRequest::DVD& request);

// Runs the parameter checker (CLSID_CCheckEncParams through CoCreateInstance) over the block:
// its result, or NLE_NOT_FOUND when no checker could be made (the block stays as it was).
int32_t checkEncodeParam(EncodeParam* param);

// The shape the block's pictures show at (width, height in lowest terms): DVD blocks show at
// their aspect (their pixels are not square), every other block at its own size.
std::pair<int, int> displayAspect(const EncodeParam& param);
