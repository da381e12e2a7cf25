// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class LibraryWriter;

// Transitions: a dissolve and wipes over luma maps of our own ("Transitions", the fancier
// ones in "Transitions/Merge").
void makeTransitions(LibraryWriter& writer);
