// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/MediaDescription.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace engine {

class MediaFile;

// What opening a media file found (MediaFile::open), kept for the rest of the process while the
// file keeps its size and time of change, so that each file is probed once however many look
// at it: the project's read, the media list, an import and the renderer's check of the files
// of a graph. Thread-safe.
class MediaProbes {
public:
    struct Probe {
        int32_t result = 0;  // NLE_OK, or as MediaFile::open refused the file
        QString error;       // why it was refused
        MediaDescription description;
        int64_t containerDuration = -1;  // microseconds, -1 when the container says nothing
        int pictureStream = -1;          // the streams MediaFile chose, -1 for none
        int soundStream = -1;
        bool exactSeeks = false;  // MediaFile::seeksExactly
    };

    // The probe of the file at `path`: the one kept, or made now and kept. A path that names no
    // file is refused and not kept (it may come later).
    static Probe of(const QString& path);
    // Keeps what `file` found when it was opened at `path` (by one who opened it for more than
    // the probe).
    static void keep(const QString& path, const MediaFile& file);
    // Probes the files at `paths` that were not probed yet, several at a time.
    static void probeAll(QStringList paths);
};

}  // namespace engine
