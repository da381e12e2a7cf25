// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"
#include "export/EncodeParam.h"
#include "export/ExportStreams.h"
#include "export/IMediaConverter.h"
#include "export/MediaParameter.h"
#include "model/core/GlobalKeys.h"
#include "player/CAudioEffectStream.h"
#include "player/CVideoEffectStream.h"

#include <QString>

#include <optional>

class QObject;

// The export's door to the converter (CLSID_CMediaConverter): builds the effect chains between
// the timeline's streams and the converter, hands it the output path and the encoding block,
// starts, pauses, resumes and stops it, and turns its reports (on the converter's thread) into
// notifications on the main thread: progress coalesced by name, the end or the failure once
// each. Every method runs on the main thread and returns at once.
class MediaConverterControl {
public:
    MediaConverterControl();
    ~MediaConverterControl();
    MediaConverterControl(const MediaConverterControl&) = delete;
    MediaConverterControl& operator=(const MediaConverterControl&) = delete;

    QObject* delegate() const { return _delegate; }
    void setDelegate(QObject* delegate) { _delegate = delegate; }
    int32_t getconverterTag() const { return _converterTag; }

    // The record start(path, tag) encodes with (a copy is kept).
    void setConverParameterSet(const MediaParameter* parameter);
    // The inputs, not referenced: the caller keeps them alive until the start.
    void setConverterStream(ExportStreams streams);
    // Fills the block from the kept record and checks it; nothing without a record.
    void setEncParam(EncodeParam* param) const;
    // Sets the chains up for the block and runs the inputs through them.
    void effectStream(EncodeParam param);

    // Starts a conversion of the kept record over the defaults, tagged `tag`. False when it
    // could not begin; the failure notification is posted then too.
    bool start(const QString& path, int32_t tag);
    // Starts a conversion with exactly `param`; the tag stays as it was.
    bool start(const QString& path, EncodeParam param);
    void Pause();
    void Resume();
    // Stops the conversion; its partial file is deleted off the main thread and no end follows.
    void Stop();
    // Stops the conversion and returns once it has ended and its partial file is gone. Safe
    // on a thread of its own while the main thread waits for nothing from the converter.
    void StopAndWait();

    // The value's remainder after division by 60 (sign as in C), two digits at least: 7 → "07",
    // 75 → "15", -5 → "-5".
    static QString converterIntTo60String(int32_t value);

    // The converter's callback (its thread): `context` is the control.
    static int32_t OnEncodeCallBack(void* context, int32_t kind, int32_t unused, const int32_t* record);

private:
    bool startWith(const QString& path, const EncodeParam& param);
    void postFailure() const;

    QObject* _delegate = nullptr;
    CVideoEffectStream _videoChain;
    CAudioEffectStream _audioChain;
    ComPtr<IPCText> _text;  // the video chain's text object, outside its list
    IMediaStream* _videoStream = nullptr;
    IMediaStream* _audioStream = nullptr;
    ComPtr<IMediaStream> _effectVideoStream;
    ComPtr<IMediaStream> _effectAudioStream;
    ComPtr<IMediaConverter> _converter;
    std::optional<MediaParameter> _mediaParameter;
    std::atomic<int32_t> _converterTag{0};
};
