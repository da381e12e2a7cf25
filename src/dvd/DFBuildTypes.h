// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values the VIDEO_TS builder (DFBuilderHelp) is configured with and reports.

// The television standard of the disc.
enum DFVideoFormatType {
    DFVideoFormatNTSC = 1,  // 720 x 480, 29.97 fps
    DFVideoFormatPAL = 2,   // 720 x 576, 25 fps
};

// The picture shape of the titles.
enum DFVideoAspectType {
    DFVideoAspect4x3 = 2,
    DFVideoAspect16x9 = 3,
};

// Where a build stands: 6 finished, 1, 2 and 5 failed, anything else still running.
enum DFBuildResult {
    DFBuildRunning = 0,
    DFBuildFailed = 1,        // a tool failed, or the folder it left has no VIDEO_TS.IFO
    DFBuildInputMissing = 2,  // a title or the menu clip does not exist
    DFBuildStopped = 5,
    DFBuildFinished = 6,
};

// What a build has done so far: the menu stage and the authoring stage, each 0 to 100.
struct DFBuildProgress {
    int spumux = 0;
    int author = 0;
    DFBuildResult result = DFBuildRunning;
};
