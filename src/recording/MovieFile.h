// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/FFmpegSupport.h"
#include "recording/RecordingError.h"

#include <QSize>
#include <QString>

#include <optional>

struct AVAudioFifo;

namespace recording {

// What a recording holds: pictures of the camera's size and rate, sound, or both.
struct MovieFormat {
    bool pictures = false;
    QSize pictureSize;
    AVRational frameRate = {25, 1};
    bool sound = false;
};

// One QuickTime movie file through libavformat: H.264 pictures (libx264) of at most
// 1280x720 and AAC sound at 48 kHz stereo. Pictures are written at given frame numbers;
// sound is appended sample by sample and encoded in whole AAC frames. One thread at a time.
class MovieFile {
public:
    static constexpr int kSoundRate = 48000;

    // The pictures' size for a camera's: HD 720 at most, the aspect kept, never enlarged,
    // even sides.
    static QSize pictureSizeFor(const QSize& cameraSize);

    MovieFile();
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Makes the encoders, opens the file and writes its header; the error otherwise.
    std::optional<RecordingError::Code> open(const QString& path, const MovieFormat& format);

    QSize pictureSize() const { return _pictureSize; }
    // A picture in YUV 4:2:0 of pictureSize(), shown from frame `number` (counted in frames
    // of the format's rate) on. False when writing failed.
    bool writePicture(AVFrame& picture, int64_t number);
    // Samples of a sound frame: `count` of them from sample `offset` on.
    struct SampleSpan {
        int offset;
        int count;
    };
    // Appends the `span` of 48 kHz stereo float planar `sound`; false when writing failed.
    bool appendSound(const AVFrame& sound, SampleSpan span);
    bool appendSilence(int64_t count);
    // Samples appended so far.
    int64_t soundSamples() const { return _soundSamples; }

    // Encodes what is left, writes the trailer and closes the file; true when the movie is
    // complete. After a failed write it still tries, so that what was written may play.
    bool close();

private:
    bool addPictureStream(const MovieFormat& format);
    bool addSoundStream();
    bool encodeSound(bool flush);
    bool encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame);

    AVFormatContext* _output = nullptr;
    engine::FFmpegCodecContext _pictureCodec;
    engine::FFmpegCodecContext _soundCodec;
    AVStream* _pictureStream = nullptr;
    AVStream* _soundStream = nullptr;
    AVAudioFifo* _fifo = nullptr;
    engine::FFmpegFrame _soundFrame;
    engine::FFmpegPacket _packet;
    QSize _pictureSize;
    int64_t _soundSamples = 0;
    int64_t _soundEncoded = 0;
    bool _headerWritten = false;
    bool _failed = false;
};

}  // namespace recording
