// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportSizeCheck.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IStreamInfo.h"
#include "export/EncodeParamFill.h"
#include "export/ExportSizePage.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// Estimates how large an export will be and compares that with the free space where it will be
// written. For encoded files the estimate is bit rate times stream length; for a DVD it is a ratio
// from the settings times the length. missingSpace picks the paths and the size by export kind,
// has preprocessPath merge the paths that share a file system, and then makes one text line per
// file system that is too full. isHasEnoughSpace turns those lines into an alert. The stream
// pointers are held without a reference, so they must stay valid as long as estimates are asked
// for.
constexpr int64_t kSilentAudioBitrate = 96'000;
constexpr double kBytesPerMegabyte = 1'000'000.0;

// A null stream, a failed call and a missing info object all give no value, which callers can tell
// apart from a stream whose length is 0.
std::optional<double> lengthOf(IMediaStream* stream)
{
    ComPtr<IStreamInfo> info;
    if (!stream || stream->GetStreamInfo(info.put()) != NLE_OK || !info)
        return std::nullopt;
    return info->GetDuration();
}

// A variable rate leans towards its peak: 128,000 with a highest of 192,000 counts as 51,200 +
// 115,200 = 166,400 bit/s. The operands are widened to 64 bits before multiplying, since a large
// 32-bit rate times 6 could overflow.
int64_t bitrateOf(int32_t rate, int32_t isVBR, int32_t maxRate)
{
    return isVBR ? int64_t(rate) * 4 / 10 + int64_t(maxRate) * 6 / 10 : rate;
}

QString megabytes(double value)
{
    return QString::asprintf("%.1f MB", value);
}

}  // namespace

ExportSizeCheck::ExportSizeCheck(ExportStreams streams)
    : _video(streams.video), _audio(streams.audio), _volumeOf(&getVolumeNameForPath)
{
}

// Example: 2,000,000 bit/s of video and 128,000 of audio make 266,000 bytes per second, so 60
// seconds come to 15.96 MB. If neither stream tells its length, seconds stays 0 and so does the
// estimate.
double ExportSizeCheck::estimatedSizeOfStream(IMediaStream* video, IMediaStream* audio, const EncodeParam& param)
{
    double seconds = 0.0;
    int64_t audioRate = bitrateOf(param.audio.nBitrate, param.audio.bIsVBR, param.audio.nMaxBitrate);
    if (const std::optional<double> length = lengthOf(video)) {
        if (param.audio.nBitrate == 0)
            audioRate = kSilentAudioBitrate;
        seconds = *length;
    }
    if (const std::optional<double> length = lengthOf(audio))
        seconds = std::max(seconds, *length);
    int64_t videoRate = bitrateOf(param.video.nBitrate, param.video.bIsVBR, param.video.nMaxBitrate);
    // The disable flags come last so that they override the rates worked out above, the silent
    // audio rate included.
    if (param.bVideoDisable)
        videoRate = 0;
    if (param.bAudioDisable)
        audioRate = 0;
    const int64_t bytesPerSecond = (videoRate + audioRate) / 8;  // whole bytes
    return double(bytesPerSecond) * seconds / kBytesPerMegabyte;
}

double ExportSizeCheck::estimatedSizeForEncodeParameter(const EncodeParam& param) const
{
    return estimatedSizeOfStream(_video, _audio, param);
}

// Goes through the same conversion to an encode block, so a page's record and a block with equal
// values give the same estimate.
double ExportSizeCheck::estimatedSizeForMediaParameter(const MediaParameter& record) const
{
    return estimatedSizeForEncodeParameter(convertMediaParameterToEncodeParam(record));
}

double ExportSizeCheck::lengthOfStreams(IMediaStream* video, IMediaStream* audio)
{
    return std::max(lengthOf(video).value_or(0.0), lengthOf(audio).value_or(0.0));
}

double ExportSizeCheck::timelineSeconds() const
{
    return lengthOfStreams(_video, _audio);
}

// `quality` indexes the list, 0 being Good and 2 Best. A value outside it counts as 1 MB per
// second, while a quality absent from the settings reads as ratio 0, and an estimate of 0 makes
// missingSpace report nothing.
double ExportSizeCheck::dvdEstimatedSize(int quality) const
{
    static const QStringList kQualities{QStringLiteral("Good"), QStringLiteral("Better"), QStringLiteral("Best")};
    const QVariantMap ratios = g_dicAppSetting.value(QStringLiteral("DVDBurningEstimatedSizeRatio")).toMap();
    const double ratio =
        quality >= 0 && quality < kQualities.size() ? ratios.value(kQualities[quality]).toDouble() : 1.0;
    return ratio * timelineSeconds();
}

void ExportSizeCheck::freshEstimatedSizeOfPage(ExportSizePage& page, Kind kind) const
{
    switch (kind) {
    case Kind::Formats:
    case Kind::Devices: page.setEstimatedSize(estimatedSizeForMediaParameter(page.getEncodeParam())); break;
    case Kind::DVD: page.setEstimatedSize(dvdEstimatedSize(page.getDVDParam().quality)); break;
    // Upload pages are left untouched; missingSpace works out their size itself.
    case Kind::YouTube:
    case Kind::Facebook: break;
    }
}

// With the work folder's 2 copies and then a DVD folder and an ISO image on the same file system,
// `demands` ends with the single entry work folder = 4. Both maps use that first path as their
// key, so they must be passed together and start out empty for each check.
void ExportSizeCheck::preprocessPath(const QString& path, Volumes& volumes, Demands& demands, int copies) const
{
    // An output that was not chosen has an empty path, which lets missingSpace pass every DVD path
    // without testing it first.
    if (path.isEmpty() || copies < 0)
        return;
    qInfo().noquote()
        << QStringLiteral("diskpath:%1, space:%2 bytes").arg(path).arg(freeSpaceForPath(path).value_or(0));
    // One entry per file system: the first path recorded on it takes the later ones' copies.
    const QString volume = _volumeOf(path);
    for (auto it = volumes.cbegin(); it != volumes.cend(); ++it) {
        if (it.value() == volume) {
            demands[it.key()] += copies;
            return;
        }
    }
    volumes.insert(path, volume);
    demands.insert(path, copies);
}

// Besides answering, this creates the default folder and stores it in the preferences when the
// stored one is unset or no longer a directory, so a mere space check can change both.
QString ExportSizeCheck::uploadFolder() const
{
    QString stored = g_dicPreferences.value(PreYoutubeUploadFolderKey).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    QString folder = MoviesProductFolder() + QStringLiteral("/Upload");
    QDir().mkpath(folder);
    g_dicPreferences.insert(PreYoutubeUploadFolderKey, folder);
    qInfo().noquote() << QStringLiteral("save youtube mp4 file to:%1").arg(folder);
    return folder;
}

QStringList ExportSizeCheck::missingSpace(Kind kind, ExportSizePage& page, const QString& dvdWorkFolder) const
{
    Volumes volumes;
    Demands demands;
    double size = 0.0;
    switch (kind) {
    case Kind::Formats:
    case Kind::Devices:
        preprocessPath(page.getOutputFullPath(), volumes, demands, 1);
        size = page.estimatedSize();
        break;
    case Kind::DVD: {
        preprocessPath(dvdWorkFolder, volumes, demands, 2);  // the MPEG file and the folder made of it
        const ExportRequest::DVD request = page.getDVDParam();
        for (const QString& path : {request.folderPath, request.mediaPath, request.isoPath})
            preprocessPath(path, volumes, demands, 1);
        size = page.estimatedSize();
        break;
    }
    case Kind::YouTube:
    case Kind::Facebook:
        preprocessPath(uploadFolder(), volumes, demands, 1);
        // Computed here because freshEstimatedSizeOfPage gives upload pages no estimate to read
        // back.
        size = estimatedSizeForMediaParameter(page.getEncodeParam());
        break;
    }
    QStringList lines;
    // Without a known size there is nothing to compare, so the export is not held up.
    if (size <= 0.0)
        return lines;
    for (auto it = demands.cbegin(); it != demands.cend(); ++it) {
        const double need = it.value() * size;
        // Free space that cannot be determined counts as 0 and is therefore reported as lacking.
        // With an estimate of 700 MB and 3 copies the need is 2,100 MB; exactly that much free is
        // enough.
        const double free = freeSpaceForPath(it.key()).value_or(0) / kBytesPerMegabyte;
        qInfo().noquote() << QStringLiteral("volume:%1, need space:%2MB, free space is:%3MB")
                                 .arg(volumes.value(it.key()))
                                 .arg(need)
                                 .arg(free);
        if (free < need)
            lines << platform::LocalizedString(QStringLiteral("NoEnoughSpaceOnVolume"),
                                               QStringLiteral("Need %1 space on %2, but only %3 is free!"))
                         .arg(megabytes(need), volumes.value(it.key()), megabytes(free));
    }
    return lines;
}

// Returns true without showing anything when no line came back. Otherwise the kind only chooses
// the title, and the lines for the separate file systems are joined into one alert.
bool ExportSizeCheck::isHasEnoughSpace(Kind kind, ExportSizePage& page, const QString& dvdWorkFolder) const
{
    const QStringList lines = missingSpace(kind, page, dvdWorkFolder);
    if (lines.isEmpty())
        return true;
    QString title;
    switch (kind) {
    case Kind::Formats:
    case Kind::Devices:
        title = platform::LocalizedString(QStringLiteral("ConvertHasNotEnoughSpace"),
                                          QStringLiteral("Not enough space, can not start converting."));
        break;
    case Kind::YouTube:
    case Kind::Facebook:
        title = platform::LocalizedString(QStringLiteral("UploadHasNotEnoughSpace"),
                                          QStringLiteral("Not enough space, can not start uploading."));
        break;
    case Kind::DVD:
        title = platform::LocalizedString(QStringLiteral("CreateDVDHasNotEnoughSpace"),
                                          QStringLiteral("Not enough space in the hard disk, can not start burning."));
        break;
    }
    platform::DialogService::current().showAlert(
        {.message = title,
         .informative = lines.join(QLatin1Char('\n')),
         .button = platform::LocalizedString(QStringLiteral("OK"), QStringLiteral("OK"))});
    return false;
}
