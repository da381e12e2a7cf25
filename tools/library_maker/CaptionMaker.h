// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LibraryWriter;

// Captions ("Captions"): title templates, caption styles, text animations, and intros and
// credits for each project shape, whose backgrounds are short videos drawn here and encoded
// by ffmpeg.
void makeCaptions(LibraryWriter& writer);
