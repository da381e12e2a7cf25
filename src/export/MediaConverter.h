// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"
#include "export/EncodeParam.h"
#include "export/IMediaConverter.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The converter (CLSID_CMediaConverter) on MLT's avformat consumer. A start renders a graph of its
// own of the input streams (their effect chains' graph, playback::EffectGraph) in a profile of the
// block's size, shape and exact frame rate: the graph's own 25 fps producer when the rate is 25,
// else that graph laid out again in a profile of the output rate (through MLT XML with clock
// times). Muxer, encoders and their settings come from the codec table. The encoder runs on MLT's
// threads (real_time = -threads, nothing dropped); the converter's thread watches it, reports
// progress, gives up an encoder that stalls, and checks the finished file (its streams and length)
// before it reports the end; otherwise the file is deleted and the failure reported.
class MediaConverter final : public engine::ComBase<IMediaConverter, IConverterSettings> {
public:
    MediaConverter();
    ~MediaConverter() override;

    int32_t SetCallBack(ConvertCallback callback, void* context) override;
    int32_t SetOutputFile(const wchar_t* path) override;
    int32_t GetSettings(IConverterSettings** settings) override;
    int32_t SetTimeRange(double start, double end) override;
    int32_t SetTotalLength(double seconds) override;
    int32_t Start() override;
    int32_t Pause() override;
    int32_t Resume() override;
    int32_t Stop() override;
    int32_t WaitForEnd() override;

    int32_t SetContainer(FourCC container) override;
    int32_t SetStreamParam(int32_t kind, const StreamParamDescriptor* descriptor) override;

    // The render's shared state, between the caller, the converter's thread and MLT's.
    struct Run;

protected:
    void* queryTearOff(const GUID& iid) override;

private:
    class Input;

    void setInput(bool video, IMediaStream* stream);
    // Joins the last conversion's thread (after it ended or was stopped), or lets it go when
    // its encoder stalled.
    void retireThread();

    std::mutex _mutex;
    ComPtr<IMediaStream> _video;
    ComPtr<IMediaStream> _audio;
    QString _path;
    EncodeParam _param{};
    bool _hasVideoParam = false;
    double _rangeStart = 0.0;
    double _rangeEnd = -1.0;
    double _totalLength = 0.0;
    ConvertCallback _callback = nullptr;
    void* _context = nullptr;

    std::shared_ptr<Run> _run;
    std::thread _thread;
};
