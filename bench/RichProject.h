// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The project users make, built through the project model as the editor's windows build it
// (the built-in library's titles, effects, transitions, motions and text animations; imported
// media), for the benchmarks that open, draw and edit it.

#include <QString>

namespace bench {

// Starts what the model needs for such a project, once per process: the global data, the
// built-in library copied into the support folder and the resource library loaded. Call it
// with a private home (usePrivateHome) and a Qt application. False when the library does not
// start.
bool startRichLibrary();

// Replaces the project by one of `clips` clips (a multiple of 1,000), as users make them. Per
// 1,000: 500 on the main track (400 video clips with their sound, each with its own volume
// and fades, and 100 pictures, each with a library motion; a library transition after every
// fourth clip), 100 library effects, 100 library titles, each with a text animation, 200
// picture-in-picture clips on two tracks, each with a library motion, and 50 sounds and 50
// songs, each with its own volume and fades. Overlays, effects, titles and sounds are spread
// along the main track's length. The media are files of their own, as imported: per 1,000
// clips 100 videos (10 s, 1280 x 720), 20 pictures and 10 sound files.
void fillRichProject(int clips);

// fillRichProject(clips) saved as a document in the benchmarks' scratch folder (made once per
// size and run, or found there when a kept scratch folder has it); its path.
QString richProjectDocument(int clips);

}  // namespace bench
