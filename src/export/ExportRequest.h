// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportTaskRules.h"

#include <QPointer>
#include <QString>

class DiscDrive;

// One export's request: what the page asked for (the DVD page's choices or the upload page's
// fields), the tasks' shares of the progress bar and where the bar stands, and the paths of
// what the steps made. The pipeline builds it afresh for every export; the DVD and upload
// steps read it and move the task index, the bar's start and the paths on.
struct ExportRequest {
    // The DVD page's choices.
    struct DVD {
        bool aspect4x3 = false;  // else 16:9
        bool pal = false;        // else NTSC
        int quality = 0;         // 2 best, 1 better, any other value good
        // The outputs chosen: DVD folder, .dvdmedia package, ISO image, a burnt disc.
        bool saveAsFolder = false;
        bool saveAsMedia = false;
        bool saveAsISO = false;
        bool burn = false;
        // Where the chosen outputs go (empty for an output not chosen).
        QString folderPath;
        QString mediaPath;
        QString isoPath;
        // The burn's drive (gone when it was unplugged) and speed (multiples of DVD 1x; -1 the
        // fastest); set only when a burn is chosen.
        QPointer<DiscDrive> device;
        int burnSpeed = 0;
        QString name;  // the disc's
    };

    // The upload page's fields (YouTube uses all, Facebook the title and description).
    struct Upload {
        QString account;
        QString title;
        QString description;
        QString tags;
        QString category;
        bool makePrivate = false;
        bool sendTwitterMessage = false;
        bool sendFacebookMessage = false;
    };

    DVD dvd;
    Upload upload;
    // The tasks' shares of the bar and how many tasks the progress text counts.
    TaskShares shares;
    // Tasks begun so far (1 once the conversion has begun).
    int currentTaskIndex = 0;
    // Where on the bar (0 to 100) the current task starts.
    double taskStartProgress = 0;
    // What the steps made: the converted file, the VIDEO_TS folder and the ISO image.
    QString convertedFilePath;
    QString tsFolderPath;
    QString isoPath;
};
