// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace benchmark {
class State;
}

// The 100 media files of the import benchmarks: 25 copies each of a 3 s 1280x720 H.264/AAC
// movie, a 3 s MP3 with a 500x500 cover picture, a 1920x1080 PNG and a 3 s WAV, in that order
// over and over (file i is of kind i % 4). Made once with ffmpeg in a temporary folder; empty
// when ffmpeg cannot make them.
const QStringList& benchMediaFiles();

// Adds the counter "s_per_file": the time one of the `files` files of an iteration took.
void countPerFile(benchmark::State& state, int files);
