// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/SystemHelpers.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// The export's small rules, kept apart from its windows so that each can be checked alone:
// task and export types, how one progress bar is shared among an export's tasks, the
// upload services' limits, the progress texts, the shutdown countdown's length, the upload
// file name and the share links.

// The export's tasks (the values are their four-character codes, first character in the
// highest byte, as the log shows them).
enum class ExportTask : quint32 {
    None = fourCharCode("none"),
    Preparing = fourCharCode("prep"),
    Converting = fourCharCode("conv"),
    Uploading = fourCharCode("upld"),
    Verifying = fourCharCode("vefy"),
    MakeTSFolder = fourCharCode("tsfd"),
    CopyTSFolder = fourCharCode("cts "),
    CopyDVDMedia = fourCharCode("cmed"),
    MakeISO = fourCharCode("iso "),
    CopyISO = fourCharCode("ciso"),
    BurnDVD = fourCharCode("burn"),
};

// Export types (the Share window's pages), with the same kind of codes.
enum class ExportType : quint32 {
    None = fourCharCode("none"),
    Formats = fourCharCode("fomt"),
    Devices = fourCharCode("dev "),
    YouTube = fourCharCode("yout"),
    Facebook = fourCharCode("facb"),
    DVD = fourCharCode("dvd "),
};

// What a task lets the progress window's Pause and Cancel buttons do; no value leaves a
// button as it is.
struct TaskButtons {
    std::optional<bool> canPause;
    std::optional<bool> canCancel;
};
TaskButtons taskButtons(ExportTask task, ExportType exportType);

// The shares (percent of the bar) of an export's tasks and how many tasks the progress text
// counts.
struct TaskShares {
    int taskCount = 0;
    double convert = 0;
    double upload = 0;
    double makeTSFolder = 0;
    double copyTSFolder = 0;
    double copyDVDMedia = 0;
    double makeISO = 0;
    double copyISO = 0;
    double burnDVD = 0;
};
// Formats and devices: one task; YouTube and Facebook: conversion and upload, half each.
TaskShares taskSharesFor(ExportType exportType);
// A DVD export with the chosen outputs: DVD folder, .dvdmedia package, ISO image, disc.
TaskShares dvdTaskShares(bool folder, bool media, bool iso, bool burn);

// Whether a video of `seconds` is refused by the upload services' limits: YouTube takes less
// than 901 whole seconds, Facebook at most 600 whole seconds and 100 MB.
bool isTooLongForYouTube(double seconds);
bool isOverFacebookLimit(double seconds, double megabytes);

// Where the bar stands `percent` of the way through a task that starts at `start` and covers
// `share` of the bar.
double taskProgress(double start, double share, double percent);

// The whole percent a bar of `value` shows: rounded half up, at most 100.
int progressPercent(double value);
// "%d%%" of it.
QString progressPercentText(double value);

// The shutdown countdown's seconds from the "ShutDownCountDownTime" setting: a number from 1
// to 149 as it is, anything else (missing, not a number, 0, negative, 150 and more) 30.
int shutDownCountDownLength(const QVariant& setting);

// `text` followed by "(index/count)" when the export counts two tasks or more.
QString taskDescription(const QString& text, int index, int count);

// A file name for an upload's title: path separators and control characters become "_",
// leading dots and blanks go, the name is cut to 200 UTF-8 bytes, and an empty result is
// "My Video". The name never leaves the upload folder.
QString safeUploadFileName(const QString& title);

// The share page of a link: tag 0 Facebook's sharer, 1 the tweet page, with every query
// value percent-encoded; an empty text for other tags.
QString shareLink(int tag, const QString& watchURL, const QString& message);

// Usage-count buckets of a video's length and of an estimated size.
QString outputTimeRange(double seconds);
QString outputSizeRange(double megabytes);
