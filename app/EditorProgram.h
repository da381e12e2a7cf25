// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's life, from its command line to its exit status (EditorProgram.cpp). It lives in
// the start-up library (libdravonix-startup.so), which the program links and the editor's module
// takes the code it shares with the program from.
int runEditorProgram(int argc, char** argv);
