// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

// The repaired copies of DVD title files in the repair folder (DvdMedia::getTmpVOBRepairPath)
// and where each came from, recorded in "Repairs.json" there: a source that did not change
// (same path, size and time) is repaired once and its copy used again, and at start-up the
// copies that neither the media list nor a recent project refers to are removed. Thread-safe.
class RepairedCopies {
public:
    // The copy repaired from `source` as the file is now, or empty.
    static QString copyOf(const QString& source);
    // Records that `copy` was repaired from `source` as the file is now.
    static void remember(const QString& source, const QString& copy);
    // Removes every file of the repair folder (and its record) that `used` does not name.
    static void removeUnused(const QSet<QString>& used);
    // At start-up, before any import: removeUnused with the files of the media list and of the
    // recent projects. When one of them cannot be read, nothing is removed.
    static void removeUnusedAtStartUp();
};
