// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LibraryWriter;

// Masks ("Masks"): grey pictures (white shows the picture-in-picture clip, black hides it),
// each named after its picture file. The first, "Rectangle", hides nothing.
void makeMasks(LibraryWriter& writer);
