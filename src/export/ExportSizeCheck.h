// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMediaStream.h"
#include "export/EncodeParam.h"
#include "export/ExportStreams.h"
#include "export/MediaParameter.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ExportSizePage;

// The output size estimate and the free-space check of the export window. Sizes are
// megabytes of 1,000,000 bytes. Demands are merged by file system (the mount point a path
// lies on), and free space is that of the nearest existing folder of a path.
class ExportSizeCheck {
public:
    enum class Kind { Formats, Devices, YouTube, Facebook, DVD };

    // The whole timeline's streams (not referenced; the caller keeps them).
    explicit ExportSizeCheck(ExportStreams streams);

    // The longer stream's length in seconds; 0 when neither tells.
    static double lengthOfStreams(IMediaStream* video, IMediaStream* audio);
    // Estimate from a block: the longer stream's length times the bit rates (a VBR part as 40%
    // of its rate and 60% of its highest; 96,000 bit/s of audio when the block has none).
    static double estimatedSizeOfStream(IMediaStream* video, IMediaStream* audio, const EncodeParam& param);
    double estimatedSizeForEncodeParameter(const EncodeParam& param) const;
    double estimatedSizeForMediaParameter(const MediaParameter& record) const;
    // The DVD estimate: the quality's megabytes per second ("DVDBurningEstimatedSizeRatio")
    // times the timeline's length.
    double dvdEstimatedSize(int quality) const;
    // Gives the page its estimate; YouTube and Facebook pages get none.
    void freshEstimatedSizeOfPage(ExportSizePage& page, Kind kind) const;

    // Records `copies` of the estimate at `path` (volume: its file system's mount point).
    using Demands = QMap<QString, int>;
    using Volumes = QMap<QString, QString>;
    void preprocessPath(const QString& path, Volumes& volumes, Demands& demands, int copies) const;

    // One "NoEnoughSpaceOnVolume" line per file system that lacks room for what the export
    // writes there; empty when every one has room or the estimate is 0.
    QStringList missingSpace(Kind kind, ExportSizePage& page, const QString& dvdWorkFolder = {}) const;
    // The check of the start button: false after an alert titled by the export kind.
    bool isHasEnoughSpace(Kind kind, ExportSizePage& page, const QString& dvdWorkFolder = {}) const;

    // For tests: where a path's file system is mounted (default getVolumeNameForPath).
    void setVolumeQuery(std::function<QString(const QString&)> query) { _volumeOf = std::move(query); }

private:
    double timelineSeconds() const;
    QString uploadFolder() const;

    IMediaStream* const _video;
    IMediaStream* const _audio;
    std::function<QString(const QString&)> _volumeOf;
};
