// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

class CustomSliderBar;

// What a CustomSliderBar tells its owner (positions in milliseconds). Every operation has a
// default body: notices do nothing, the question answers nothing.
class CustomSliderBarDelegate {
public:
    virtual ~CustomSliderBarDelegate() = default;

    // The user moved the knob (each drag movement) or clicked the track (once).
    virtual void customSliderBarChangePosValue(CustomSliderBar* slider, qint64 pos) {}
    // A drag began (`began`, at the first movement) or ended (the release after a drag).
    virtual void customSliderBarDragStateChanged(CustomSliderBar* slider, bool began, qint64 pos) {}
    // The slider's position was changed to a new value, by anyone (typically playback).
    virtual void customSliderBarChangePosValueWhenPlay(CustomSliderBar* slider, qint64 pos) {}

    // The length in seconds a PlayerProgressView follows; nothing leaves its length alone.
    virtual std::optional<double> progressViewLength() const { return std::nullopt; }
};
