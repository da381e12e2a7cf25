// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaFixtures.h"

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

namespace enginetest {
namespace {

// Puts the shared options ahead of the caller's arguments, which must end with the output path.
// -nostdin keeps ffmpeg from waiting for input, and -y overwrites an existing file where it would
// otherwise ask.
bool ffmpeg(const QStringList& arguments)
{
    return testsupport::runOrFail(QStringLiteral("ffmpeg"),
                                  QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                              QStringLiteral("-y")}
                                      + arguments)
        .succeeded();
}

// Cuts at blanks and knows no quoting, so an argument that may contain a blank, such as a path,
// has to be appended separately.
QStringList split(const char* arguments)
{
    return QString::fromLatin1(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Sets the scrambling control of the PES packet at the start of every pack, as an encrypted
// DVD title has it.
bool scramble(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = input.readAll();
    // Works in packs of 2048 bytes and leaves a shorter tail untouched: 5000 bytes have packs at 0
    // and 2048 only.
    for (qsizetype sector = 0; sector + 2048 <= data.size(); sector += 2048) {
        // A pack header is 14 bytes long, and the low three bits of its last byte count the
        // stuffing bytes that follow. A last byte of 0xF8 puts the packet at offset 14, 0xFB at
        // 17. The offset is at most 21, so the reads below stay within the pack even before its
        // signature is checked.
        const qsizetype pes = sector + 14 + (static_cast<uint8_t>(data.at(sector + 13)) & 7);
        const auto stream = static_cast<uint8_t>(data.at(pes + 3));
        // Only audio and video packets (0xC0 to 0xEF) and private stream 1 (0xBD), which carries
        // AC-3 on a DVD, are marked. Others, such as padding (0xBE), have no flags byte in this
        // place. Setting 0x10 turns 0x80 into 0x90.
        if (data.mid(sector, 4) == QByteArray("\x00\x00\x01\xBA", 4)
            && data.mid(pes, 3) == QByteArray("\x00\x00\x01", 3)
            && ((stream >= 0xC0 && stream <= 0xEF) || stream == 0xBD))
            data[pes + 6] = static_cast<char>(data.at(pes + 6) | 0x10);
    }
    return testsupport::writeFile(target, data);
}

// Writes one kind of media to path, with folder taking files needed on the way. The tests expect
// the sizes, rates and durations given here, so both must change together.
bool make(Media which, const QString& folder, const QString& path)
{
    switch (which) {
    case Media::Movie:
        return ffmpeg(split("-f lavfi -i testsrc2=size=640x360:rate=25:duration=2 -f lavfi "
                            "-i sine=frequency=440:sample_rate=48000:duration=2 -ac 2 -c:v libx264 -pix_fmt yuv420p "
                            "-c:a aac -b:a 128k -movflags +faststart")
                      << path);
    // The cover must exist before the second run, which reads it as input 1. The attached_pic mark
    // makes it cover art instead of a video track.
    case Media::SongWithCover: {
        const QString cover = folder + QStringLiteral("/cover.png");
        return ffmpeg(split("-f lavfi -i color=red:size=300x300:duration=0.04 -frames:v 1") << cover)
               && ffmpeg(split("-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -i")
                         << cover
                         << split("-map 0:a -map 1:v -ac 2 -c:a libmp3lame -b:a 128k -c:v png "
                                  "-disposition:v attached_pic -id3v2_version 3")
                         << path);
    }
    // The test source has no end of its own here; the limit of one frame is what makes ffmpeg
    // stop.
    case Media::Picture: return ffmpeg(split("-f lavfi -i testsrc2=size=1920x1080 -frames:v 1") << path);
    case Media::StillGif: return ffmpeg(split("-f lavfi -i testsrc2=size=200x100 -frames:v 1") << path);
    case Media::Tone:
        return ffmpeg(split("-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5 -ac 2 -c:a pcm_s16le")
                      << path);
    case Media::DvdTitle:
        // The file name includes the VIDEO_TS folder, which ffmpeg does not create.
        QDir().mkpath(QFileInfo(path).path());
        return ffmpeg(split("-f lavfi -i testsrc2=size=720x576:rate=25:duration=1 -f lavfi -i sine=duration=1 "
                            "-target pal-dvd -shortest")
                      << path);
    // Goes back through mediaFile, which makes the plain title if needed. If that failed, the path
    // is empty, the open fails and this fails too.
    case Media::ScrambledTitle: return scramble(mediaFile(Media::DvdTitle), path);
    case Media::NarratedMpeg:
        // Without -shortest the sound runs on for two seconds after the last picture.
        return ffmpeg(split("-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -f lavfi -i sine=duration=3")
                      << path);
    case Media::EncryptedMovie:
        return ffmpeg(split("-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -f lavfi -i sine=duration=1 "
                            "-ac 2 -c:v libx264 -pix_fmt yuv420p -c:a aac -encryption_scheme cenc-aes-ctr "
                            "-encryption_key 76a6c65c5ea762046bd749a2e632ccbb "
                            "-encryption_kid a7e61c373e219033c21091fa607bf3b8")
                      << path);
    case Media::Truncated: {
        const QString whole = folder + QStringLiteral("/whole.mp4");
        // ffmpeg writes the index of an MP4 after the media data by default, so the first half
        // lacks it. Adding +faststart, as the movie has, would defeat this.
        if (!ffmpeg(split("-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264") << whole))
            return false;
        QFile input(whole);
        return input.open(QIODevice::ReadOnly) && testsupport::writeFile(path, input.read(input.size() / 2));
    }
    }
    return false;
}

}  // namespace

// Makes a file on first request and remembers its path, so each kind is generated at most once in
// a run. A failure is remembered as an empty path and not tried again. The maps have no lock, so
// calls belong on one thread.
QString mediaFile(Media which)
{
    static const QMap<Media, QString> names = {
        {Media::Movie, QStringLiteral("movie.mp4")},
        {Media::SongWithCover, QStringLiteral("song.mp3")},
        {Media::Picture, QStringLiteral("picture.png")},
        {Media::StillGif, QStringLiteral("still.gif")},
        {Media::Tone, QStringLiteral("tone.wav")},
        {Media::DvdTitle, QStringLiteral("VIDEO_TS/VTS_01_1.VOB")},
        {Media::ScrambledTitle, QStringLiteral("VIDEO_TS/VTS_02_1.VOB")},
        {Media::Truncated, QStringLiteral("truncated.mp4")},
        {Media::EncryptedMovie, QStringLiteral("encrypted.mp4")},
        {Media::NarratedMpeg, QStringLiteral("narrated.mpg")},
    };
    static QMap<Media, QString> made;
    if (!made.contains(which)) {
        const QString folder = testsupport::makeScratchFolder(QStringLiteral("media"));
        const QString path = folder + QLatin1Char('/') + names.value(which);
        // For the scrambled title, make calls mediaFile again and adds another entry; that is
        // finished before this insert starts.
        made.insert(which, make(which, folder, path) ? path : QString());
    }
    return made.value(which);
}

// Searches the PATH. When nothing is found, dvdFolder returns an empty path without running
// anything.
bool hasDvdAuthor()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dvdauthor")).isEmpty();
}

// Wraps the generated title in a disc structure. The order matters: -t adds the title set, then -T
// writes the table of contents for what is there. A failure gives an empty path and is not
// remembered, so the next call tries again.
QString dvdFolder()
{
    static QString made;
    if (!made.isEmpty() || !hasDvdAuthor())
        return made;
    const QString title = mediaFile(Media::DvdTitle);
    const QString disc = testsupport::makeScratchFolder(QStringLiteral("dvd"));
    const QStringList pal = {QStringLiteral("VIDEO_FORMAT=PAL")};
    if (!title.isEmpty()
        && testsupport::runOrFail(QStringLiteral("dvdauthor"),
                                  {QStringLiteral("-o"), disc, QStringLiteral("-t"), title}, pal)
               .succeeded()
        && testsupport::runOrFail(QStringLiteral("dvdauthor"), {QStringLiteral("-o"), disc, QStringLiteral("-T")}, pal)
               .succeeded())
        made = disc + QStringLiteral("/VIDEO_TS");
    return made;
}

// Builds a disc whose one title is spread over three files. Red, green and blue last two seconds
// each, so the colour tells the position: second 3 is green.
QString splitTitleSet()
{
    static QString made;
    if (!made.isEmpty())
        return made;
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("title-set"));
    const QString title = scratch + QStringLiteral("/title.mpg");
    const QStringList colours = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
    QStringList arguments;
    for (const QString& colour : colours)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("color=%1:size=720x576:rate=25:duration=2").arg(colour);
    // The colours are inputs 0 to 2 and the tone is input 3, so the order of the inputs matters.
    // The tone's 6 seconds match the three colours together.
    arguments << split(
        "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=6 -filter_complex [0][1][2]concat=n=3[v] "
        "-map [v] -map 3 -target pal-dvd -c:a ac3 -b:a 192k")
              << title;
    const QStringList pal = {QStringLiteral("VIDEO_FORMAT=PAL")};
    const QString disc = scratch + QStringLiteral("/disc");
    // dvdauthor adds to a disc folder that already exists, so a leftover would give the new title
    // another number than the VTS_01 cut below.
    QDir(disc).removeRecursively();
    if (!ffmpeg(arguments)
        || !testsupport::runOrFail(QStringLiteral("dvdauthor"),
                                   {QStringLiteral("-o"), disc, QStringLiteral("-t"), title}, pal)
                .succeeded()
        || !testsupport::runOrFail(QStringLiteral("dvdauthor"), {QStringLiteral("-o"), disc, QStringLiteral("-T")}, pal)
                .succeeded())
        return {};
    // The title file cut into three at whole sectors, the last taking what is left.
    const QString folder = disc + QStringLiteral("/VIDEO_TS");
    QFile whole(folder + QStringLiteral("/VTS_01_1.VOB"));
    if (!whole.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = whole.readAll();
    // Closed first because the loop's first pass overwrites this same file.
    whole.close();
    // Rounds down to whole sectors: 10 sectors give parts of 3, or 6144 bytes, and the files hold
    // 3, 3 and 4.
    const qsizetype part = data.size() / 2048 / 3 * 2048;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("/VTS_01_%1.VOB").arg(i + 1);
        if (!testsupport::writeFile(folder + name, i < 2 ? data.mid(i * part, part) : data.mid(2 * part)))
            return {};
    }
    made = folder;
    return made;
}

}  // namespace enginetest
