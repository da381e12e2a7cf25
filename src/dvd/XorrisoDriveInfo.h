// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DiscDrive.h"

#include <QString>
#include <QStringList>

// What xorriso reports of a drive and its disc, asked with
// "-outdev <drive> -toc -tell_media_space -list_speeds".
struct XorrisoDriveInfo {
    DiscMediaStatus status;
    int maximumWriteSpeed = 0;  // multiples of DVD 1x; 0 when the drive does not say

    // The arguments that ask for it (after the program's name).
    static QStringList arguments(const QString& devicePath);
    // Reads xorriso's report (standard output and error together).
    static XorrisoDriveInfo parse(const QString& report);
};
