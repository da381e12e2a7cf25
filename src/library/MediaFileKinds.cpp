// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/MediaFileKinds.h"

#include <QFileInfo>
#include <QStringList>

namespace MediaFileKinds {

// Classifies media files by extension alone, without reading their contents. The three lists are
// split at each test and compared with the path's lower-cased suffix, so an entry added here must
// be lower case to match.
const QString kVideoExtensions = QStringLiteral(
    "avi;flv;mpg;mp4;m4v;3gp;3g2;3gpp;mov;ts;tp;trp;m2ts;mts;mkv;dv;wmv;mod;asf;dat;f4v;vob;rm;rmvb;evo;dat;tod;"
    "divx;ogv;vro");
const QString kAudioExtensions =
    QStringLiteral("mp3;aac;ac3;m4a;wma;mka;wav;flac;ogg;ape;mp2;amr;aiff;caf;aif;au;ogg;ra;cue");
const QString kPictureExtensions = QStringLiteral("bmp;dib;jpg;jpeg;jpe;jfif;tif;tiff;gif;png");

QStringList extensionList(const QString& extensions)
{
    // Empty parts are dropped but spaces are kept: "mp3;;wav;" gives mp3 and wav, while "mp3; wav"
    // gives an entry with a leading space that matches no ordinary suffix.
    return extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool hasExtensionOf(const QString& path, const QStringList& extensions)
{
    const QFileInfo file(path);
    // Catches a folder with a file-like name, such as "clip.mp4".
    if (file.isDir())
        return false;
    // Only the part after the last dot counts: "Trip.Day1.MP4" gives "mp4".
    const QString extension = file.suffix().toLower();
    if (extension.isEmpty())
        return false;
    return extensions.contains(extension);
}

bool isVideoFile(const QString& path)
{
    return hasExtensionOf(path, extensionList(kVideoExtensions));
}

bool isAudioFile(const QString& path)
{
    return hasExtensionOf(path, extensionList(kAudioExtensions));
}

bool isPictureFile(const QString& path)
{
    return hasExtensionOf(path, extensionList(kPictureExtensions));
}

FileType fileType(const QString& path)
{
    if (isVideoFile(path))
        return Video;
    if (isAudioFile(path))
        return Audio;
    if (isPictureFile(path))
        return Picture;
    return Unknown;
}

}  // namespace MediaFileKinds
