// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LibraryWriter;

// Motions ("Path"): key-point paths for photos (pan and zoom) and picture-in-picture clips.
// The first, "Still", is the template of a picture-in-picture clip that stands still.
void makeMotions(LibraryWriter& writer);
