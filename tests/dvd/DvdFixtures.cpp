// SPDX-License-Identifier: GPL-3.0-or-later
#include "DvdFixtures.h"

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

namespace dvdtest {

// Makes small DVDs with command-line tools and reads discs back with libdvdread. The makers build
// on each other, clip, then folder, then image, and a failed step stops those after it. All of
// them run tools through this function, which returns an empty text only for a failure and a
// single space for a silent success, so callers need only test isEmpty(). Reading back takes any
// disc path and turns the coded playback time into a frame count.
QString runTool(const QString& program, const QStringList& arguments)
{
    // dvdauthor needs to know the TV standard, and the control file written by makeDvdFolder does
    // not name one, so the environment supplies it.
    const testsupport::ProcessResult result =
        testsupport::runOrFail(program, arguments, {QStringLiteral("VIDEO_FORMAT=NTSC")});
    if (!result.succeeded())
        return {};
    return result.output.isEmpty() ? QStringLiteral(" ") : result.output;
}

bool makeDvdClip(const QString& path, DFVideoFormatType format, DFVideoAspectType aspect)
{
    // Any format other than NTSC is made as PAL.
    const bool ntsc = format == DFVideoFormatNTSC;
    // The test picture is generated at the size and rate of the chosen standard, so FFmpeg has
    // nothing to scale or retime.
    const QString picture = QStringLiteral("testsrc2=size=%1:rate=%2:duration=2")
                                .arg(ntsc ? QStringLiteral("720x480") : QStringLiteral("720x576"),
                                     ntsc ? QStringLiteral("30000/1001") : QStringLiteral("25"));
    // The sound options follow -target because that preset picks a codec and bit rate itself, and
    // the later option wins. With -nostdin FFmpeg does not wait for keys, and -y lets it replace
    // an existing file.
    return !runTool(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-nostdin"),
                     QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     picture,
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=48000:duration=2"),
                     QStringLiteral("-target"),
                     ntsc ? QStringLiteral("ntsc-dvd") : QStringLiteral("pal-dvd"),
                     QStringLiteral("-aspect"),
                     aspect == DFVideoAspect16x9 ? QStringLiteral("16:9") : QStringLiteral("4:3"),
                     QStringLiteral("-c:a"),
                     QStringLiteral("ac3"),
                     QStringLiteral("-b:a"),
                     QStringLiteral("192k"),
                     path})
                .isEmpty();
}

bool makeDvdFolder(const QString& folder)
{
    // The clip and the control file lie beside the folder, not in it: for /x/Untitled they are
    // /x/Untitled.mpg and /x/Untitled.xml. The steps below are chained with &&, so dvdauthor runs
    // only once both exist.
    const QString clip = folder + QStringLiteral(".mpg");
    const QString control = folder + QStringLiteral(".xml");
    return makeDvdClip(clip, DFVideoFormatNTSC, DFVideoAspect4x3)
           && testsupport::writeFile(control,
                                     QStringLiteral("<dvdauthor><vmgm/><titleset><titles><pgc><vob file=\"%1\"/>"
                                                    "</pgc></titles></titleset></dvdauthor>")
                                         .arg(clip)
                                         .toUtf8())
           && !runTool(QStringLiteral("dvdauthor"), {QStringLiteral("-o"), folder, QStringLiteral("-x"), control})
                   .isEmpty();
}

QString dvdImage()
{
    // The static initialiser runs once, on the first call. A failure is kept too: later calls
    // return the same empty path without trying again.
    static const QString image = [] {
        const QString scratch = testsupport::makeScratchFolder(QStringLiteral("dvd-image"));
        const QString folder = scratch + QStringLiteral("/Untitled");
        const QString path = scratch + QStringLiteral("/Untitled.iso");
        if (!makeDvdFolder(folder))
            return QString();
        const bool made = !runTool(QStringLiteral("genisoimage"),
                                   {QStringLiteral("-quiet"), QStringLiteral("-dvd-video"), QStringLiteral("-volid"),
                                    QStringLiteral("Untitled"), QStringLiteral("-o"), path, folder})
                               .isEmpty()
                          && QFileInfo(path).size() > 0;
        return made ? path : QString();
    }();
    return image;
}

namespace {

// Each half of the byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int fromBcd(uint8_t value)
{
    return (value >> 4) * 10 + (value & 0x0F);
}

// The frames of a playback time: its frame rate code (the two high bits of its frame byte) is
// 1 for 25 frames a second and 3 for 30.
int framesOf(const dvd_time_t& time)
{
    const int rate = (time.frame_u >> 6) == 1 ? 25 : 30;
    const int seconds = (fromBcd(time.hour) * 60 + fromBcd(time.minute)) * 60 + fromBcd(time.second);
    // The mask drops the rate code, which would otherwise be read as part of the tens digit. For 1
    // minute, second byte 0x02 and frame byte 0xD2, the code is 3, so the rate is 30, and the
    // rest, 0x12, is 12 frames: 62 * 30 + 12 = 1872.
    return seconds * rate + fromBcd(time.frame_u & 0x3F);
}

// The playback time of the first program chain of a title set that ifoOpen read, in frames;
// -1 without one.
int firstChainFrames(const ifo_handle_t* ifo)
{
    // The order matters: each test guards the pointer or array entry that the next one reads.
    if (!ifo->vts_pgcit || ifo->vts_pgcit->nr_of_pgci_srp == 0 || !ifo->vts_pgcit->pgci_srp[0].pgc)
        return -1;
    return framesOf(ifo->vts_pgcit->pgci_srp[0].pgc->playback_time);
}

}  // namespace

std::optional<DiscAttributes> readBackDisc(const QString& disc)
{
    // An empty callback swallows libdvdread's messages, so they do not clutter the test output.
    const dvd_logger_cb quiet{[](void*, dvd_logger_level_t, const char*, va_list) {}};
    dvd_reader_t* reader = DVDOpen2(nullptr, &quiet, QFile::encodeName(disc).constData());
    if (!reader)
        return std::nullopt;
    // Number 0 opens the manager file, and 1 the information file of title set 1.
    ifo_handle_t* manager = ifoOpen(reader, 0);
    ifo_handle_t* titleSet = ifoOpen(reader, 1);
    std::optional<DiscAttributes> read;
    // Either handle may be null, and so may the table needed from it, so both are tested before
    // anything is read. If one is missing, the result stays empty.
    if (manager && manager->tt_srpt && titleSet && titleSet->vtsi_mat) {
        const vtsi_mat_t& title = *titleSet->vtsi_mat;
        read = DiscAttributes{manager->tt_srpt->nr_of_srpts,
                              title.vts_video_attr.video_format,
                              title.vts_video_attr.display_aspect_ratio,
                              title.nr_of_vts_audio_streams,
                              title.vts_audio_attr[0].audio_format,
                              title.vts_audio_attr[0].sample_frequency,
                              firstChainFrames(titleSet)};
    }
    // Each handle is closed on its own, as one may have opened without the other, and both before
    // the reader they came from. The result holds plain copies, so it outlives them.
    if (titleSet)
        ifoClose(titleSet);
    if (manager)
        ifoClose(manager);
    DVDClose(reader);
    return read;
}

}  // namespace dvdtest
