// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Adds the export's components (the parameter checker, CLSID_CCheckEncParams) to the classes
// that CoCreateInstance makes. Safe to call any number of times, on any thread; the export
// routines that make a component call it themselves.
void registerExportComponents();
