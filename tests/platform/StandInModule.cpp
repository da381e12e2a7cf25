// SPDX-License-Identifier: GPL-3.0-or-later
// A module for the program-module tests to load: one function that says it was reached.

extern "C" __attribute__((visibility("default"))) int standInAnswer()
{
    return 42;
}
