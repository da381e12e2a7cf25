// SPDX-License-Identifier: GPL-3.0-or-later
// The program: its start-up library runs it (runEditorProgram).

#include "EditorProgram.h"

int main(int argc, char** argv)
{
    return runEditorProgram(argc, argv);
}
