// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/MediaDescription.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

extern "C" {
struct AVCodecParameters;
struct AVFormatContext;
struct AVStream;
}

namespace engine {

// A media file opened with FFmpeg: what it holds (probed once when it is opened) and a
// picture of it for a thumbnail. Only local files are read; playlists, concatenations and
// text shown as video are refused. The first title file of a DVD title set stands for the
// whole title set, its title files read as one (localMediaUrl).
class MediaFile {
public:
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    // The opened file, or null with `result` NLE_FILE_ERROR (missing, a folder, unreadable,
    // empty) or NLE_FORMAT_ERROR (no picture or sound this editor can decode) and `error`
    // saying why.
    static std::unique_ptr<MediaFile> open(const QString& path, int32_t* result, QString* error);

    // What FFmpeg (and MLT's avformat producer) is to open for the local media file `path`:
    // "file:<absolute path>", or, for the first title file of a DVD title set with further
    // parts (DvdTitleSets::titleFiles), "concat:file:<part 1>|file:<part 2>|..." so that the
    // title plays whole, its parts read as one stream. Made from the files on the disk, never
    // from a name a project or a list gives, so no other protocol is ever named. Empty when
    // the parts cannot be joined: FFmpeg separates them by '|', which their paths may not hold.
    static QByteArray inputUrl(const QString& path);

    const MediaDescription& description() const { return _description; }
    // How long the container says it lasts, in microseconds; -1 when it says nothing.
    int64_t containerDuration() const;
    // The indexes among the file's streams of the picture and the sound it plays (the first
    // described of each; the cover art when a sound file has no other picture), -1 for none.
    int pictureStream() const { return _pictureStream; }
    int soundStream() const { return _soundStream; }
    // Whether a seek lands on the key frame at or before the time asked: ISO media files (MP4,
    // MOV and their kin) index every picture; a seek in an MPEG stream may land after it.
    bool seeksExactly() const;

    // The picture that stands for the file, scaled to fit `box` with its shape kept (and
    // turned as the file asks): a frame near the start of a video (a tenth in, at most one
    // second), the cover art of a sound file, the still picture itself. Null when there is
    // none or it cannot be decoded.
    QImage thumbnail(const QSize& box);

private:
    MediaFile(AVFormatContext* context, const QString& path);

    bool describe();
    void describePicture(AVStream* stream, StreamDescription& description);
    static void describeSound(const AVCodecParameters& codec, StreamDescription& description);
    double streamDuration(int index) const;
    // A program stream (a DVD title, an MPEG file) lasts as long as its pictures, in whole
    // frames, or, for the first title file of a DVD title set, as long as its information file
    // says: its sound, which the muxer lets run on to the end of the sound frame holding the
    // last picture's time (an AC-3 frame lasts 32 ms), is cut there.
    void lastAsLongAsThePictures();
    // Whether the tracks of a movie are encrypted: key information in its header or
    // encryption marks on its first packets. Reading starts over afterwards.
    bool hasEncryptedTracks();

    AVFormatContext* _context;
    const QString _path;
    MediaDescription _description;
    int _pictureStream = -1;  // the stream the thumbnail comes from
    int _soundStream = -1;
};

}  // namespace engine
