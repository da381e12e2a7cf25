// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/MediaConverterControl.h"

#include "engine/com/WideString.h"
#include "engine/interfaces/IStreamInfo.h"
#include "export/ConversionNotices.h"
#include "export/EncodeParamFill.h"
#include "export/ExportComponents.h"
#include "platform/NotificationQueue.h"
#include "player/ComponentFactory.h"
#include "player/IAudioInput.h"
#include "player/IVideoInput.h"
#include "player/IVideoResizer.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

// Delivered while the main thread is idle, modal windows included.
const QStringList kRunLoopModes{QStringLiteral("NSDefaultRunLoopMode"), QStringLiteral("NSModalPanelRunLoopMode"),
                                QStringLiteral("NSEventTrackingRunLoopMode")};

// Goes through the main thread's queue because the converter reports from its own thread. The
// caller picks the coalescing: progress may collapse into one pending notification, while an end
// or a failure is queued on its own.
void post(const platform::Notification& notification, unsigned coalesce)
{
    platform::NotificationQueue::enqueueNotificationOnMainThread(
        notification, platform::NotificationQueue::PostWhenIdle, coalesce, kRunLoopModes);
}

// Reads three consecutive words, so the caller passes a pointer to the first of them; {0, 5, 42}
// gives "00:05:42".
QString timeText(const int32_t* words)
{
    return QStringList{MediaConverterControl::converterIntTo60String(words[0]),
                       MediaConverterControl::converterIntTo60String(words[1]),
                       MediaConverterControl::converterIntTo60String(words[2])}
        .join(QLatin1Char(':'));
}

// The stream's length in seconds from its description; nothing when it gives none.
std::optional<double> streamLength(IMediaStream* stream)
{
    ComPtr<IStreamInfo> info;
    // A null stream, a failed call and a success without an object all count as no description. A
    // length of zero is still returned as a value, and startWith turns it down later.
    if (!stream || stream->GetStreamInfo(info.put()) != NLE_OK || !info)
        return std::nullopt;
    return info->GetDuration();
}

// How the resizer lays the picture into the block's frame. An export keeps the whole picture:
// in a frame of another shape than the project's it gets black bars, as the preview shows it,
// whatever the block's style (a file export's default, 1, would fill the frame and cut the
// picture's sides off); only a block that asks for it stretches the picture instead.
int32_t resizeModeOf(const EncodeParam& param)
{
    return param.video.nResizeStyle == IVideoResizer::Stretch ? IVideoResizer::Stretch : IVideoResizer::Fit;
}

}  // namespace

MediaConverterControl::MediaConverterControl()
{
    // Comes before the creations below, which ask for the components by class ID.
    registerExportComponents();
    // The order in which a stream runs through each chain.
    _videoChain.add(_videoChain.copy, CLSID_CVideoCopy);
    // Both compositors are of one class and differ only in their place: compositor2 runs ahead of
    // crop, rotation and resizer, compositor1 after the effect. Moving an add call changes what
    // the later components receive.
    _videoChain.add(_videoChain.compositor2, CLSID_CVideoCompositor);
    _videoChain.add(_videoChain.crop, CLSID_CVideoCrop);
    _videoChain.add(_videoChain.rotation, CLSID_CVideoRotation);
    _videoChain.add(_videoChain.resizer, CLSID_CVideoResizer);
    _videoChain.add(_videoChain.effect, CLSID_CVideoEffect);
    _videoChain.add(_videoChain.compositor1, CLSID_CVideoCompositor);
    _videoChain.add(_videoChain.slider, CLSID_CVideoSlider);
    // The text object is the chain's too, but no stream passes through it.
    void* text = nullptr;
    if (CoCreateInstance(CLSID_CPCSText, IID_IPCText, &text) == NLE_OK && text) {
        // The created object arrives with a reference already counted, so it is adopted rather
        // than counted again. _text keeps that reference, and the chain is given the bare pointer.
        _text = ComPtr<IPCText>::adopt(static_cast<IPCText*>(text));
        _videoChain.text = _text.get();
    }
    _audioChain.add(_audioChain.process, CLSID_CAudioProcess);
    _audioChain.add(_audioChain.slider, CLSID_CAudioSlider);
    _audioChain.add(_audioChain.fade, CLSID_CAudioFade);
    _audioChain.add(_audioChain.volume, CLSID_CVolumeSetting);
    void* made = nullptr;
    // If the creation fails, _converter stays null. The control methods then do nothing, and
    // startWith reports a failure.
    if (CoCreateInstance(CLSID_CMediaConverter, IID_IMediaConverter, &made) == NLE_OK && made) {
        _converter = ComPtr<IMediaConverter>::adopt(static_cast<IMediaConverter*>(made));
        _converter->SetCallBack(&MediaConverterControl::OnEncodeCallBack, this);
    }
}

MediaConverterControl::~MediaConverterControl()
{
    if (_converter) {
        // The converter holds this object's bare address as its context, so the callback is
        // withdrawn before Stop, which could otherwise bring a message to an object being
        // destroyed.
        _converter->SetCallBack(nullptr, nullptr);
        _converter->Stop();
    }
}

void MediaConverterControl::setConverParameterSet(const MediaParameter* parameter)
{
    // Keeps a copy, so the caller's object need not outlive the call; null clears the stored one.
    _mediaParameter = parameter ? std::optional<MediaParameter>(*parameter) : std::nullopt;
}

void MediaConverterControl::setConverterStream(ExportStreams streams)
{
    _videoStream = streams.video;
    _audioStream = streams.audio;
}

void MediaConverterControl::setEncParam(EncodeParam* param) const
{
    ::setEncParam(param, _mediaParameter);
}

void MediaConverterControl::effectStream(EncodeParam param)
{
    // The chains are members used again by each start, so what the last conversion left is cleared
    // before this block's values are set and the streams are led through.
    _videoChain.setAllNULL();
    _audioChain.detachInputs();
    if (_videoChain.slider)
        _videoChain.slider->SetFrameRate(param.video.dFrameRate);
    if (_videoChain.resizer) {
        // In square pixels: the converter's consumer squeezes a DVD block's wide picture
        // into its frame.
        const auto [aspectWidth, aspectHeight] = displayAspect(param);
        const int height = param.video.nHeight;
        // The width follows from the height and the display aspect, not from nWidth: 480 lines at
        // 16:9 give 480 * 16 / 9, about 853. Multiplying first keeps whole-number aspects from
        // being rounded to 1. An aspect height of zero would divide by zero, so nWidth is used
        // then.
        _videoChain.resizer->SetOutputSize(aspectHeight > 0 ? height * aspectWidth / aspectHeight : param.video.nWidth,
                                           height);
        _videoChain.resizer->SetResizeMode(resizeModeOf(param));
    }
    if (_audioChain.process) {
        _audioChain.process->SetSampleRate(param.audio.nSampleRate);
        _audioChain.process->SetChannels(param.audio.nChannels);
    }
    _effectVideoStream = _videoStream ? _videoChain.getStream(_videoStream) : nullptr;
    _effectAudioStream = _audioStream ? _audioChain.getStream(_audioStream) : nullptr;
}

bool MediaConverterControl::start(const QString& path, int32_t tag)
{
    // Stored before startWith, since a failure there is already posted with this tag.
    _converterTag = tag;
    EncodeParam param{};
    InitEncParam(&param);
    setEncParam(&param);
    return startWith(path, param);
}

bool MediaConverterControl::start(const QString& path, EncodeParam param)
{
    // Leaves _converterTag alone, so the notifications carry the tag of the last start that was
    // given one.
    return startWith(path, param);
}

bool MediaConverterControl::startWith(const QString& path, const EncodeParam& param)
{
    // Measured on the source stream, before the chain is set up. True from this method means only
    // that the conversion began; its outcome comes through OnEncodeCallBack.
    const std::optional<double> pictures = streamLength(_videoStream);
    if (!_converter || !pictures) {
        qWarning() << "Conversion not started: no converter or no video stream";
        postFailure();
        return false;
    }
    effectStream(param);
    if (_effectVideoStream)
        _effectVideoStream->SetPosition(0);
    if (_effectAudioStream)
        _effectAudioStream->SetPosition(0);
    const ComPtr<IVideoInput> videoInput = _converter.as<IVideoInput>();
    const ComPtr<IAudioInput> audioInput = _converter.as<IAudioInput>();
    ComPtr<IConverterSettings> settings;
    _converter->GetSettings(settings.put());
    // The video input and the settings are required, the audio input is not. SetInput passes with
    // any non-negative result, while the later checked calls must return exactly NLE_OK.
    bool ready = videoInput && settings && videoInput->SetInput(_effectVideoStream.get()) >= 0;
    if (ready) {
        // Called even with a null stream, because the converter is reused and may still hold the
        // last conversion's audio input.
        if (audioInput)
            audioInput->SetInput(_effectAudioStream.get());
        ready = _converter->SetOutputFile(getWCharString(path).c_str()) == NLE_OK;
    }
    if (ready) {
        settings->SetContainer(param.dwFourCC);
        // The descriptors point into param, which stays alive until this method returns.
        const StreamParamDescriptor video{param.video.dwFourCC, int32_t(sizeof(VideoParam)), &param.video};
        const StreamParamDescriptor audio{param.audio.dwFourCC, int32_t(sizeof(AudioParam)), &param.audio};
        settings->SetStreamParam(kConvertStreamVideo, &video);
        settings->SetStreamParam(kConvertStreamAudio, &audio);
    }
    // These references are needed only until the converter has been given its inputs, so they are
    // dropped whether or not that succeeded.
    _effectVideoStream = nullptr;
    _effectAudioStream = nullptr;
    // The whole timeline, to its last frame; its sound may go on after its last picture (a
    // song longer than the film), and plays to its end over black.
    const double seconds = std::max(*pictures, streamLength(_audioStream).value_or(0.0));
    // With 60 seconds of pictures and a 75 second song, both range and total are 75; without sound
    // they are 60. The chain of && stops at the first refusal, so Start is reached only with
    // everything set.
    ready = ready && seconds > 0.0 && _converter->SetTimeRange(0.0, seconds) == NLE_OK
            && _converter->SetTotalLength(seconds) == NLE_OK && _converter->Start() == NLE_OK;
    if (!ready) {
        qWarning() << "Conversion to" << path << "could not start";
        postFailure();
    }
    return ready;
}

void MediaConverterControl::Pause()
{
    if (_converter)
        _converter->Pause();
}

void MediaConverterControl::Resume()
{
    if (_converter)
        _converter->Resume();
}

void MediaConverterControl::Stop()
{
    if (_converter)
        _converter->Stop();
}

void MediaConverterControl::StopAndWait()
{
    if (!_converter)
        return;
    _converter->Stop();
    _converter->WaitForEnd();
}

QString MediaConverterControl::converterIntTo60String(int32_t value)
{
    // Takes the remainder by 60 and pads it to two digits: 5 gives "05", 75 gives "15".
    const QString text = QString::number(value % 60);
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

void MediaConverterControl::postFailure() const
{
    // The false says that the disk was not full, as in the callback's plain failure.
    post(notice::ConvertDidFailed.notification({}, {getconverterTag(), false}),
         platform::NotificationQueue::NoCoalescing);
}

int32_t MediaConverterControl::OnEncodeCallBack(void* context, int32_t kind, int32_t, const int32_t* record)
{
    const auto* control = static_cast<const MediaConverterControl*>(context);
    // The context is null once the destructor has withdrawn it.
    if (!control)
        return 1;
    const int32_t tag = control->getconverterTag();
    if (kind == kConvertMessageEnd) {
        post(notice::ConvertDidEnd.notification({}, {tag, false}), platform::NotificationQueue::NoCoalescing);
    } else if (kind == kConvertMessageFailed || kind == kConvertMessageDiskFull) {
        // A full disk shares the failure notification and is told apart by its flag.
        post(notice::ConvertDidFailed.notification({}, {tag, kind == kConvertMessageDiskFull}),
             platform::NotificationQueue::NoCoalescing);
    } else if (record) {
        // Any other kind that brings a record is taken as progress, and one without a record is
        // dropped. Coalescing on the name keeps a busy main thread from facing a backlog of old
        // percentages.
        post(notice::ConvertProgress.notification({}, {record[ConvertProgressRecord::kPercent], tag,
                                                       timeText(record + ConvertProgressRecord::kElapsed),
                                                       timeText(record + ConvertProgressRecord::kRemaining)}),
             platform::NotificationQueue::CoalescingOnName);
    }
    return 1;
}
