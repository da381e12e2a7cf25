// SPDX-License-Identifier: GPL-3.0-or-later
// Media files made resources: probing generated media, thumbnails, streams, bad files and DVD
// titles.

#include "MediaFixtures.h"

#include "engine/media/Bitmap.h"
#include "engine/com/ComPtr.h"
#include "engine/media/FourCC.h"
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/IIFOInfo.h"
#include "engine/interfaces/IImageFileResource.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/IMediaInfoList.h"
#include "engine/interfaces/IMediaProgramInfo.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IProtectionInfo.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/library/MediaFileManager.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"
#include "support/TestEnvironment.h"

#include <ostream>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QVariantMap>

#include <chrono>
#include <cstdlib>
#include <future>
#include <tuple>

#include <sys/stat.h>

using namespace enginetest;

namespace {

// Hands the path to the manager as wide characters and gives back whatever resource the manager
// put in the pointer. With a result pointer the caller also gets the manager's answer, so a test
// can check the error code together with the empty pointer; nothing is asserted here.
ComPtr<INLEResource> create(INLEResourceMgr* manager, const QString& path, int32_t* result = nullptr)
{
    ComPtr<INLEResource> resource;
    const int32_t answer = manager->CreateResource(getWCharString(path).c_str(), resource.put());
    if (result)
        *result = answer;
    return resource;
}

// Builds the resource through a manager made with false, as opposed to the overlay one made with
// true. A file that could not be generated has an empty path: that is recorded as a failure but
// does not stop the test, so a caller that needs the resource checks it itself. The manager is a
// temporary, so the resource is used after the only reference held here is gone.
ComPtr<INLEResource> mediaResource(Media which)
{
    const QString path = mediaFile(which);
    EXPECT_FALSE(path.isEmpty());
    return create(makeCom<engine::MediaFileManager>(false).get(), path);
}

// The format must hold exactly two int conversions. "%d*%d " with 640 and 360 gives "640*360 ",
// trailing blank included, and the expected values are written in that form.
QString text(const char* format, int a, int b)
{
    return QString::asprintf(format, a, b);
}

// The media properties the way the model's inspector gathers them: every program and stream
// walked, the last one winning for each key.
QVariantMap properties(IMediaInfo* info)
{
    QVariantMap map;
    map[QStringLiteral("duration")] = info->GetDuration();
    map[QStringLiteral("bitrate")] = info->GetBitrate();
    map[QStringLiteral("filetype")] = engine::FourCC::toText(info->GetFileType());
    ComPtr<IMediaInfoList> programs;
    info->GetPrograms(programs.put());
    int32_t programCount = 0;
    programs->GetCount(&programCount);
    for (int32_t p = 0; p < programCount; ++p) {
        ComPtr<IUnknown> item;
        programs->GetItem(p, item.put());
        const auto program = item.as<IMediaProgramInfo>();
        for (const bool video : {true, false}) {
            ComPtr<IMediaInfoList> streams;
            video ? program->GetVideoStreams(streams.put()) : program->GetAudioStreams(streams.put());
            int32_t count = 0;
            streams->GetCount(&count);
            for (int32_t s = 0; s < count; ++s) {
                ComPtr<IUnknown> entry;
                streams->GetItem(s, entry.put());
                const auto stream = entry.as<IStreamInfo>();
                const QString prefix = video ? QStringLiteral("video") : QStringLiteral("audio");
                // The prefix keeps the two kinds of stream apart, as videotype and audiotype,
                // while resolution, framerate, samplerate and channels are stored without one.
                map[prefix + QStringLiteral("type")] = engine::FourCC::toText(stream->GetType());
                map[prefix + QStringLiteral("duration")] = stream->GetDuration();
                map[prefix + QStringLiteral("bitrate")] = stream->GetBitrate();
                // Both formats are asked of every stream, whichever list it came from. A null
                // format adds no keys, and the absent lists of the probe cases count on that.
                if (const NLEVideoFormat* format = stream->GetVideoFormat()) {
                    map[QStringLiteral("resolution")] = text("%d*%d ", format->width, format->height);
                    map[QStringLiteral("framerate")] = format->frameRate;
                    // A zero on either side leaves the ratio out of the map instead of storing
                    // something like "0*0 ".
                    if (format->aspectX != 0 && format->aspectY != 0)
                        map[QStringLiteral("ratio")] = text("%d*%d ", format->aspectX, format->aspectY);
                }
                if (const NLEAudioFormat* format = stream->GetAudioFormat()) {
                    map[QStringLiteral("samplerate")] = format->sampleRate;
                    map[QStringLiteral("channels")] = format->channels;
                }
            }
        }
    }
    return map;
}

// A generated file's name in a test's name (without making the file).
std::string nameOf(Media media)
{
    // GoogleTest makes these strings part of the test names, so they must differ from each other
    // and hold only letters, digits or underscores.
    switch (media) {
    case Media::Movie: return "Movie";
    case Media::SongWithCover: return "SongWithCover";
    case Media::Picture: return "Picture";
    case Media::StillGif: return "StillGif";
    case Media::Tone: return "Tone";
    case Media::DvdTitle: return "DvdTitle";
    case Media::ScrambledTitle: return "ScrambledTitle";
    case Media::Truncated: return "Truncated";
    case Media::EncryptedMovie: return "EncryptedMovie";
    case Media::NarratedMpeg: return "NarratedMpeg";
    }
    // Reached only by a value that has no case above. Without a default label the compiler can
    // warn when a new Media value is not named here.
    return "Unknown";
}

// One generated file with the kind and the properties its probe must report. The keys are those
// that properties() makes; a key in neither list is not checked, so a case names only what it
// wants to pin down.
struct ProbeCase {
    Media media;
    int32_t kind;
    QVariantMap expected;  // doubles compared within 0.1
    // Keys that must not turn up at all: the song's cover picture, for instance, must not be
    // reported as a video stream.
    QStringList absent;

    // GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ProbeCase& c, std::ostream* out) { *out << nameOf(c.media); }
};

class MediaProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(MediaProbe, ReportsWhatTheFileHolds)
{
    const ProbeCase& probe = GetParam();
    const ComPtr<INLEResource> resource = mediaResource(probe.media);
    ASSERT_TRUE(resource);
    int32_t kind = -1;
    resource->GetKind(&kind);
    EXPECT_EQ(kind, probe.kind);
    ComPtr<IMediaInfo> info;
    ASSERT_EQ(resource->GetMediaInfo(info.put()), NLE_OK);
    const QVariantMap found = properties(info.get());
    for (auto it = probe.expected.begin(); it != probe.expected.end(); ++it) {
        // A missing key ends the test here. The map is const, so reading such a key would yield an
        // invalid value that converts to 0 or an empty text, and the comparison below would report
        // a misleading difference.
        ASSERT_TRUE(found.contains(it.key())) << it.key().toStdString();
        // The type written in the case picks the comparison: 2.0 is a double and accepts about 1.9
        // to 2.1, while 48000 is an int and must match as text, whatever integer type the probe
        // stored.
        if (it.value().typeId() == QMetaType::Double)
            EXPECT_NEAR(found[it.key()].toDouble(), it.value().toDouble(), 0.1) << it.key().toStdString();
        else
            EXPECT_EQ(found[it.key()].toString(), it.value().toString()) << it.key().toStdString();
    }
    for (const QString& key : probe.absent)
        EXPECT_FALSE(found.contains(key)) << key.toStdString();
    // Still pictures are exempt, as no bitrate is demanded of them; sound and video must report
    // one above zero.
    if (probe.kind != NLE_RESOURCE_IMAGE) {
        EXPECT_GT(found[QStringLiteral("bitrate")].toInt(), 0);
    }
}

// The expected numbers follow from the arguments the fixtures give to ffmpeg. The tone has 44100
// samples a second in 2 channels of 16 bits, which makes 1411200 bits a second, and 640 by 360
// reduces to 16 by 9. The 5.0 seconds of the PNG and the GIF are different: those files hold a
// single frame, so the length comes from the engine. Codes with fewer than four letters are filled
// up with a blank, as in "MP3 ".
INSTANTIATE_TEST_SUITE_P(
    GeneratedMedia, MediaProbe,
    ::testing::Values(
        ProbeCase{Media::Movie,
                  NLE_RESOURCE_VIDEO,
                  {{"filetype", "isom"},
                   {"duration", 2.0},
                   {"videotype", "avc1"},
                   {"videoduration", 2.0},
                   {"resolution", "640*360 "},
                   {"ratio", "16*9 "},
                   {"framerate", 25.0},
                   {"audiotype", "mp4a"},
                   {"audioduration", 2.0},
                   {"samplerate", 48000},
                   {"channels", 2}},
                  {}},
        ProbeCase{Media::SongWithCover,
                  NLE_RESOURCE_AUDIO,
                  {{"filetype", "MP3 "},
                   {"duration", 2.0},
                   {"audiotype", ".mp3"},
                   {"audiobitrate", 128000},
                   {"samplerate", 44100},
                   {"channels", 2}},
                  {"videotype", "resolution"}},
        ProbeCase{Media::Picture,
                  NLE_RESOURCE_IMAGE,
                  {{"filetype", "PNG "}, {"duration", 5.0}, {"videotype", "png "}, {"resolution", "1920*1080 "}},
                  {"audiotype"}},
        ProbeCase{Media::StillGif,
                  NLE_RESOURCE_IMAGE,
                  {{"filetype", "GIF "}, {"duration", 5.0}, {"videotype", "gif "}, {"resolution", "200*100 "}},
                  {"audiotype"}},
        ProbeCase{Media::Tone,
                  NLE_RESOURCE_AUDIO,
                  {{"filetype", "WAVE"},
                   {"duration", 1.5},
                   {"audiotype", "lpcm"},
                   {"audiobitrate", 1411200},
                   {"samplerate", 44100},
                   {"channels", 2}},
                  {"videotype"}},
        ProbeCase{Media::DvdTitle,
                  NLE_RESOURCE_VIDEO,
                  {{"filetype", "MPEG"},
                   {"videotype", "mp2v"},
                   {"resolution", "720*576 "},
                   {"framerate", 25.0},
                   {"audiotype", "ac-3"},
                   {"samplerate", 48000}},
                  {}},
        // A program stream's sound that runs on for seconds after its pictures is its own.
        ProbeCase{Media::NarratedMpeg,
                  NLE_RESOURCE_VIDEO,
                  {{"duration", 3.0}, {"videoduration", 1.0}, {"audioduration", 3.0}},
                  {}}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return nameOf(info.param.media); });

TEST(MediaFileResource, ThumbnailsAreBottomUpBitmapsOfTheRealPicture)
{
    struct Case {
        Media media;
        QSize size;
        QColor centre;  // invalid: only "not one flat colour"
    };
    // The thumbnails keep the proportions of their source: 640 by 360 and 1920 by 1080 both come
    // down to 160 by 90, and the square 300 by 300 cover to 120 by 120.
    for (const Case& c : {Case{Media::Movie, {160, 90}, {}}, Case{Media::SongWithCover, {120, 120}, Qt::red},
                          Case{Media::Picture, {160, 90}, {}}}) {
        const ComPtr<INLEResource> resource = mediaResource(c.media);
        ASSERT_TRUE(resource);
        ComPtr<IThumbnail> thumbnail;
        ASSERT_EQ(resource->GetThumbnail(thumbnail.put()), NLE_OK);
        const BitmapInfoHeader* header = nullptr;
        const uint8_t* bits = nullptr;
        ASSERT_EQ(thumbnail->GetBitmap(&header, &bits), NLE_OK);
        EXPECT_EQ(header->size, 40u);
        EXPECT_EQ(header->bitCount, 32);
        // In a bitmap header a positive height means that the rows are stored bottom-up. A
        // top-down bitmap would carry -90 and fail here.
        EXPECT_EQ(QSize(header->width, header->height), c.size);
        // Four bytes a pixel leave no row padding to count, so 160 by 90 takes 57600 bytes.
        EXPECT_EQ(header->sizeImage, uint32_t(c.size.width() * c.size.height() * 4));
        const QImage image = engine::Bitmap::toImage(header, bits, header->sizeImage);
        ASSERT_FALSE(image.isNull());
        if (c.centre.isValid()) {
            // The cover is plain red, so its centre is known in advance. The differences of the
            // three channels are added up and may reach 8, which leaves room for small shifts:
            // 252, 2, 1 against 255, 0, 0 gives 6 and passes.
            const QColor centre = image.pixelColor(image.rect().center());
            EXPECT_LE(std::abs(centre.red() - c.centre.red()) + std::abs(centre.green() - c.centre.green())
                          + std::abs(centre.blue() - c.centre.blue()),
                      8);
        } else {
            // The test pattern has no one colour to expect, but a blank bitmap would have the same
            // pixel in both places.
            EXPECT_NE(image.pixel(5, 5), image.pixel(image.rect().center()));
        }
    }
    // A wave file has no picture to show, so the call must fail and also leave the pointer empty.
    const ComPtr<INLEResource> tone = mediaResource(Media::Tone);
    ComPtr<IThumbnail> none;
    EXPECT_EQ(tone->GetThumbnail(none.put()), NLE_FAIL);
    EXPECT_FALSE(none);
}

TEST(MediaFileResource, StreamsFollowWhatTheFileHolds)
{
    struct Case {
        Media media;
        double video;  // seconds; negative: no such stream
        double audio;
        int width;
    };
    // MP3 sound is stored in whole frames of 1152 samples, about 26 ms each at 44100 Hz, and
    // encoders add padding, so the song's stream may run slightly past its two seconds. With the
    // tolerance of 0.05, 2.04 accepts about 1.99 to 2.09.
    for (const Case& c : {Case{Media::Movie, 2.0, 2.0, 640}, Case{Media::SongWithCover, -1, 2.04, 0},
                          Case{Media::Picture, 5.0, -1, 1920}, Case{Media::Tone, -1, 1.5, 0}}) {
        const ComPtr<INLEResource> resource = mediaResource(c.media);
        ComPtr<IMediaStream> video, audio;
        ASSERT_EQ(resource->GetStreams(video.put(), audio.put()), NLE_OK);
        for (const auto& [stream, seconds] : {std::pair{video, c.video}, std::pair{audio, c.audio}}) {
            // Checks both directions: a stream the file lacks must stay empty even though
            // GetStreams answers NLE_OK, and one it has must be there.
            ASSERT_EQ(bool(stream), seconds >= 0);
            if (!stream)
                continue;
            ComPtr<IStreamInfo> info;
            ASSERT_EQ(stream->GetStreamInfo(info.put()), NLE_OK);
            EXPECT_NEAR(info->GetDuration(), seconds, 0.05);
            // The pair holds a copy of the pointer, so comparing it with video tells which of the
            // two streams this is. Only the video stream is asked for a video format, as the
            // result is used without a null check.
            if (stream == video) {
                EXPECT_EQ(info->GetVideoFormat()->width, c.width);
            }
        }
    }
}

// The size comes through an interface that is queried from the resource. A picture must offer it,
// while for a movie the query must give an empty pointer.
TEST(MediaFileResource, PicturesAnswerTheirSize)
{
    const ComPtr<INLEResource> picture = mediaResource(Media::Picture);
    const auto image = picture.as<IImageFileResource>();
    ASSERT_TRUE(image);
    int32_t width = 0, height = 0;
    EXPECT_EQ(image->GetImageSize(&width, &height), NLE_OK);
    EXPECT_EQ(QSize(width, height), QSize(1920, 1080));
    EXPECT_FALSE(mediaResource(Media::Movie).as<IImageFileResource>());
}

// mediaFile remembers the path from its first call, so the path and the resource name the same
// file. A resource made from a plain file has an empty identifier.
TEST(MediaFileResource, NamesAreFileNamesAndPathsAbsolute)
{
    const QString path = mediaFile(Media::Movie);
    const ComPtr<INLEResource> resource = mediaResource(Media::Movie);
    EXPECT_EQ(engine::resourceText(resource.get(), &INLEResource::GetName), QStringLiteral("movie.mp4"));
    EXPECT_EQ(engine::resourceText(resource.get(), &INLEResource::GetFilePath), path);
    EXPECT_EQ(engine::resourceText(resource.get(), &INLEResource::GetIdentifier), QString());
}

// Two answers are told apart. NLE_FILE_ERROR stands for a path that yields no data: missing, a
// folder, empty or unreadable. NLE_FORMAT_ERROR stands for data that was read but is not usable
// media. In both cases no resource may come back.
TEST(MediaFileResource, BadFilesAreRefusedWithAnError)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("bad-media"));
    QByteArray noise(qsizetype{64} * 1024, '\0');
    // The fixed seed gives the same 65536 bytes on every run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (char& byte : noise)
        byte = static_cast<char>(random.bounded(256));
    testsupport::writeFile(folder + QStringLiteral("/empty.mp4"), {});
    testsupport::writeFile(folder + QStringLiteral("/noise.mp4"), noise);
    testsupport::writeFile(folder + QStringLiteral("/notes.txt"), "Remember the milk.\n");
    const struct {
        QString path;
        int32_t result;
    } cases[] = {
        {folder + QStringLiteral("/missing.mp4"), NLE_FILE_ERROR},
        {folder, NLE_FILE_ERROR},
        {folder + QStringLiteral("/empty.mp4"), NLE_FILE_ERROR},
        {folder + QStringLiteral("/noise.mp4"), NLE_FORMAT_ERROR},
        {folder + QStringLiteral("/notes.txt"), NLE_FORMAT_ERROR},
        {mediaFile(Media::Truncated), NLE_FORMAT_ERROR},
    };
    const auto manager = makeCom<engine::MediaFileManager>(false);
    // A file without read permission (unless the tests run as the superuser, who reads it).
    const QString locked = folder + QStringLiteral("/locked.mp4");
    QFile::copy(mediaFile(Media::Movie), locked);
    // Only the owner's write permission is left, so the file exists with good content and reading
    // it is the one thing denied.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (!QFileInfo(locked).isReadable()) {
        int32_t result = NLE_OK;
        EXPECT_FALSE(create(manager.get(), locked, &result));
        EXPECT_EQ(result, NLE_FILE_ERROR);
    }
    // One manager takes all the bad files in turn, so a refusal must leave it able to judge the
    // next one.
    for (const auto& c : cases) {
        int32_t result = NLE_OK;
        EXPECT_FALSE(create(manager.get(), c.path, &result)) << c.path.toStdString();
        EXPECT_EQ(result, c.result) << c.path.toStdString();
    }
}

// Files that name other files (an HLS playlist, a concatenation list) are refused before
// FFmpeg reads what they name: here a pipe nobody writes to, which it would wait on for ever.
TEST(MediaFileResource, ListsOfOtherFilesAreRefusedBeforeWhatTheyNameIsRead)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("listing-media"));
    const QString pipe = folder + QStringLiteral("/segment.ts");
    // Opening a pipe for reading blocks until someone opens it for writing, so any attempt to read
    // the segment shows up as a hang. Mode 0600 lets the owner read it, which rules out missing
    // permission as the cause of a refusal.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Both lists are named .mp4, so the extension does not give them away. The playlist names the
    // pipe by its full path, the concatenation list by a relative name.
    testsupport::writeFile(folder + QStringLiteral("/playlist.mp4"),
                           "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + pipe.toUtf8() + "\n#EXT-X-ENDLIST\n");
    testsupport::writeFile(folder + QStringLiteral("/list.mp4"), "ffconcat version 1.0\nfile segment.ts\n");
    const auto manager = makeCom<engine::MediaFileManager>(false);
    for (const QString& name : {QStringLiteral("playlist.mp4"), QStringLiteral("list.mp4")}) {
        // The work runs on its own thread so that a hang can be noticed from here. The async
        // policy is needed: a deferred task would never report a timeout and would run inside
        // get() instead. The captured references stay valid because get() is called before the
        // loop moves on.
        std::future<int32_t> refused = std::async(std::launch::async, [&] {
            int32_t result = NLE_OK;
            create(manager.get(), folder + QLatin1Char('/') + name, &result);
            return result;
        });
        if (refused.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
            ADD_FAILURE() << name.toStdString() << " was read: FFmpeg waits on the pipe it names";
            // Closing the file at the end of this block gives the reader an end of file. Without a
            // writer, get() below would wait for the thread for ever, and so would the future's
            // destructor.
            QFile writer(pipe);  // lets the reader go
            writer.open(QIODevice::WriteOnly);
        }
        EXPECT_EQ(refused.get(), NLE_FORMAT_ERROR) << name.toStdString();
    }
}

TEST(MediaFileResource, DvdTitlesTellWhetherTheyAreScrambled)
{
    // The scrambled title is a copy of the plain one with only the scrambling bits set, so within
    // the content nothing else can account for the different answer.
    for (const auto& [media, protectedTitle] : {std::pair{Media::DvdTitle, 0}, std::pair{Media::ScrambledTitle, 1}}) {
        const ComPtr<INLEResource> title = mediaResource(media);
        ASSERT_TRUE(title);
        ComPtr<IMediaInfo> info;
        title->GetMediaInfo(info.put());
        const auto ifo = info.as<IIFOInfo>();
        ASSERT_TRUE(ifo);
        EXPECT_EQ(ifo->IsCopyProtected(), protectedTitle);
    }
    ComPtr<IMediaInfo> movie;
    // The resource is a temporary that is released at the end of this statement, so the info must
    // stay usable without it.
    mediaResource(Media::Movie)->GetMediaInfo(movie.put());
    EXPECT_FALSE(movie.as<IIFOInfo>());
}

TEST(MediaFileResource, LockedFilesSayTheyAreProtected)
{
    // Every kind of file must offer this interface, pictures included, unlike IIFOInfo, which a
    // movie lacks. Scrambled DVD packs and an encrypted MP4 both answer 1.
    for (const auto& [media, locked] :
         {std::pair{Media::Movie, 0}, std::pair{Media::Picture, 0}, std::pair{Media::DvdTitle, 0},
          std::pair{Media::ScrambledTitle, 1}, std::pair{Media::EncryptedMovie, 1}}) {
        const ComPtr<INLEResource> file = mediaResource(media);
        ASSERT_TRUE(file);
        ComPtr<IMediaInfo> info;
        file->GetMediaInfo(info.put());
        const auto protection = info.as<IProtectionInfo>();
        ASSERT_TRUE(protection);
        EXPECT_EQ(protection->IsProtected(), locked) << mediaFile(media).toStdString();
    }
    // An encrypted movie is still probed whole: its length and its streams are known.
    ComPtr<IMediaInfo> encrypted;
    mediaResource(Media::EncryptedMovie)->GetMediaInfo(encrypted.put());
    EXPECT_NEAR(encrypted->GetDuration(), 1.0, 0.1);
}

// FFmpeg's image reader can take a name like photo%d.png as a pattern and look for photo0.png,
// photo1.png and so on; %03d would stand for 007. Files that really bear such names must open as
// themselves. In a pattern %% stands for a single percent sign, so expanding the last name would
// also lead to another file.
TEST(MediaFileResource, NamesThatLookLikeNumberedSequencesAreOneFile)
{
    const QString folder = testsupport::makeScratchFolder("sequence-names");
    const auto manager = makeCom<engine::MediaFileManager>(false);
    for (const auto& [media, name, kind] : {std::tuple{Media::Movie, "clip%d.mp4", int32_t(NLE_RESOURCE_VIDEO)},
                                            std::tuple{Media::Picture, "photo%d.png", int32_t(NLE_RESOURCE_IMAGE)},
                                            std::tuple{Media::Picture, "100%03d x.png", int32_t(NLE_RESOURCE_IMAGE)},
                                            std::tuple{Media::Tone, "%s%%.wav", int32_t(NLE_RESOURCE_AUDIO)}}) {
        // The name is joined on as plain text and not through a format, so its percent signs reach
        // the disk unchanged.
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(mediaFile(media), path));
        int32_t result = NLE_FAIL;
        const ComPtr<INLEResource> file = create(manager.get(), path, &result);
        ASSERT_EQ(result, NLE_OK) << name;
        int32_t found = -1;
        file->GetKind(&found);
        EXPECT_EQ(found, kind) << name;
        // The path must come back as it was given, with no trace of any escaping done on the way
        // to FFmpeg.
        EXPECT_EQ(engine::resourceText(file.get(), &INLEResource::GetFilePath), path);
        // The thumbnail needs the picture itself, so that step too has to take the name literally.
        // Sound is left out because a wave file has no thumbnail.
        if (kind != NLE_RESOURCE_AUDIO) {
            ComPtr<IThumbnail> thumbnail;
            EXPECT_EQ(file->GetThumbnail(thumbnail.put()), NLE_OK) << name;
        }
    }
}

// A manager made with true reports its flag as 1 and gives the same files other kinds: a picture
// becomes a picture-in-picture image object and a movie a picture-in-picture object.
TEST(MediaFileResource, OverlayManagerMakesPictureInPictureObjects)
{
    const auto overlays = makeCom<engine::MediaFileManager>(true);
    int32_t flag = 0;
    overlays->GetPIPFlag(&flag);
    EXPECT_EQ(flag, 1);
    for (const auto& [media, kind] : {std::pair{Media::Picture, int32_t(NLE_RESOURCE_PIP_IMAGE_OBJECT)},
                                      std::pair{Media::Movie, int32_t(NLE_RESOURCE_PIP_OBJECT)}}) {
        const ComPtr<INLEResource> object = create(overlays.get(), mediaFile(media));
        ASSERT_TRUE(object);
        int32_t found = -1;
        object->GetKind(&found);
        EXPECT_EQ(found, kind);
    }
    // Overlay objects are named without the extension, "picture" for picture.png, whereas ordinary
    // resources keep it. The temporary pointer lives until the end of the whole expression, so the
    // raw pointer stays valid during the call.
    EXPECT_EQ(engine::resourceText(create(overlays.get(), mediaFile(Media::Picture)).get(), &INLEResource::GetName),
              QStringLiteral("picture"));
    int32_t result = NLE_OK;
    // Sound has nothing to lay over a picture, so this manager refuses a file that the ordinary
    // one accepts.
    EXPECT_FALSE(create(overlays.get(), mediaFile(Media::Tone), &result));
    EXPECT_EQ(result, NLE_FORMAT_ERROR);
}

}  // namespace
