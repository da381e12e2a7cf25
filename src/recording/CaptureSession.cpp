// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CaptureSession.h"

#include "player/FrameSink.h"
#include "recording/MovieFileWriter.h"

#include <QImage>

extern "C" {
#include <libswscale/swscale.h>
}

namespace recording {

// Fans out what at most two inputs deliver on their own reading threads: pictures go scaled to the
// preview and then at full size to the recordings, while sound goes to the recordings alone. One
// mutex guards the preview with its scaler and the other the list of recordings, and no method
// holds both at once. The input slots and the running flag have no lock, so they belong to the
// thread that controls the session.
CaptureSession::CaptureSession(InputEnded inputEnded) : _inputEnded(std::move(inputEnded)) {}

CaptureSession::~CaptureSession()
{
    // The reading threads must have ended before the scaler is freed, because showPreview uses it
    // on them.
    stopRunning();
    _video.reset();
    _audio.reset();
    sws_freeContext(_previewScaler);
}

void CaptureSession::setInput(Kind kind, std::unique_ptr<CaptureInput> input)
{
    std::unique_ptr<CaptureInput>& current = slot(kind);
    // Closing the old input before blanking the preview keeps a late picture of its reading thread
    // from replacing the black.
    current.reset();
    if (kind == Kind::Video) {
        // No camera: the preview goes black.
        std::lock_guard guard(_previewMutex);
        if (_preview)
            _preview->present(QImage());
    }
    current = std::move(input);
    if (current && _running)
        current->start(this);
}

const CaptureInput* CaptureSession::input(Kind kind) const
{
    return kind == Kind::Video ? _video.get() : _audio.get();
}

void CaptureSession::startRunning()
{
    _running = true;
    for (CaptureInput* input : {_video.get(), _audio.get()}) {
        if (input)
            input->start(this);
    }
}

void CaptureSession::stopRunning()
{
    _running = false;
    for (CaptureInput* input : {_video.get(), _audio.get()}) {
        if (input)
            input->stop();
    }
}

void CaptureSession::setPreview(std::shared_ptr<playback::FrameSink> preview)
{
    std::lock_guard guard(_previewMutex);
    _preview = std::move(preview);
}

void CaptureSession::addRecording(std::shared_ptr<MovieFileWriter> recording)
{
    std::lock_guard guard(_recordingMutex);
    _recordings.push_back(std::move(recording));
}

void CaptureSession::removeRecording(const MovieFileWriter* recording)
{
    // The reading threads hold this mutex while they push, so taking it waits for a push under
    // way; that is why nothing reaches the recording after the return.
    std::lock_guard guard(_recordingMutex);
    std::erase_if(_recordings, [recording](const auto& attached) { return attached.get() == recording; });
}

MovieFormat CaptureSession::movieFormat() const
{
    MovieFormat format;
    if (_video && _video->hasPictures()) {
        format.pictures = true;
        format.pictureSize = _video->pictureSize();
        format.frameRate = _video->frameRate();
    }
    // A camcorder in the video slot can supply the sound without an audio input.
    format.sound = (_audio && _audio->hasSound()) || (_video && _video->hasSound());
    return format;
}

void CaptureSession::capturedPicture(const CaptureInput&, const AVFrame& picture, int64_t clockUs)
{
    showPreview(picture);
    std::lock_guard guard(_recordingMutex);
    for (const auto& recording : _recordings)
        recording->pushPicture(picture, clockUs);
}

void CaptureSession::capturedSound(const CaptureInput&, const AVFrame& sound, int64_t clockUs)
{
    std::lock_guard guard(_recordingMutex);
    for (const auto& recording : _recordings)
        recording->pushSound(sound, clockUs);
}

void CaptureSession::captureEnded(const CaptureInput& input, int error)
{
    _inputEnded(input.device(), input.endReason(error));
}

void CaptureSession::showPreview(const AVFrame& picture)
{
    std::lock_guard guard(_previewMutex);
    if (!_preview || picture.width <= 0 || picture.height <= 0)
        return;
    // Fits the picture inside the preview: 1920x1080 into 800x800 gives 800x450. The result is
    // empty while the preview has no size, and nothing is drawn.
    const QSize size = QSize(picture.width, picture.height).scaled(_preview->pictureSize(), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return;
    QImage image(size, QImage::Format_RGB32);
    // Reuses the scaler while sizes and pixel format stay the same; otherwise it frees the old one
    // and returns another, so the result must replace the pointer.
    _previewScaler =
        sws_getCachedContext(_previewScaler, picture.width, picture.height, AVPixelFormat(picture.format), size.width(),
                             size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // RGB32 is packed into a single plane, so the scaler writes straight into the image's memory.
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (_previewScaler
        && sws_scale(_previewScaler, picture.data, picture.linesize, 0, picture.height, planes, strides) > 0)
        _preview->present(image);
}

}  // namespace recording
