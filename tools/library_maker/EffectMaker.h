// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LibraryWriter;

// Effects: MLT filters with parameter descriptions ("EffectPlug", the fancier ones in
// "EffectPlug/Merge"). Each thumbnail is the sample picture run through the effect by melt.
void makeEffects(LibraryWriter& writer);
