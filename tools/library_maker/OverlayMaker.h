// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LibraryWriter;

// Picture-in-picture objects ("OtherAVFiles/stills/<category>"): transparent PNG pictures in
// the categories the library filters by ("Decoration", "Face", "Festival", "Frame"). They
// are plain media files, without descriptors.
void makeOverlays(LibraryWriter& writer);
