// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureInput.h"
#include "recording/MovieFile.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct SwsContext;

namespace playback {
class FrameSink;
}

namespace recording {

class MovieFileWriter;

// The running capture: at most one video input (a camera or a camcorder) and one sound input,
// each read by its own thread while the session runs. The newest picture goes to the preview,
// and every picture and all sound go to the recordings attached.
class CaptureSession : public CaptureInputSink {
public:
    enum class Kind { Video, Audio };

    // `inputEnded` is called on an input's reading thread when its device stops delivering,
    // with why.
    using InputEnded = std::function<void(const CaptureDevice& device, const QString& reason)>;
    explicit CaptureSession(InputEnded inputEnded);
    ~CaptureSession() override;
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // Main thread. Replaces the input of that kind (null: none); the old one is stopped and
    // closed first. A new input starts reading at once while the session runs.
    void setInput(Kind kind, std::unique_ptr<CaptureInput> input);
    const CaptureInput* input(Kind kind) const;

    void startRunning();
    // Stops every input's reading thread; they start again with startRunning().
    void stopRunning();
    bool isRunning() const { return _running; }

    // Any thread. Where the newest picture goes (null: nowhere).
    void setPreview(std::shared_ptr<playback::FrameSink> preview);
    // Pictures and sound go to every recording added (the one running and those still
    // draining what the devices held at their stop). Once removeRecording returns, nothing
    // more reaches that recording.
    void addRecording(std::shared_ptr<MovieFileWriter> recording);
    void removeRecording(const MovieFileWriter* recording);

    // What a recording started now would hold.
    MovieFormat movieFormat() const;

private:
    void capturedPicture(const CaptureInput& input, const AVFrame& picture, int64_t clockUs) override;
    void capturedSound(const CaptureInput& input, const AVFrame& sound, int64_t clockUs) override;
    void captureEnded(const CaptureInput& input, int error) override;
    void showPreview(const AVFrame& picture);
    std::unique_ptr<CaptureInput>& slot(Kind kind) { return kind == Kind::Video ? _video : _audio; }

    const InputEnded _inputEnded;
    std::unique_ptr<CaptureInput> _video;
    std::unique_ptr<CaptureInput> _audio;
    bool _running = false;

    std::mutex _previewMutex;
    std::shared_ptr<playback::FrameSink> _preview;
    SwsContext* _previewScaler = nullptr;

    std::mutex _recordingMutex;
    std::vector<std::shared_ptr<MovieFileWriter>> _recordings;
};

}  // namespace recording
