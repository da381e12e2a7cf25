// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

class IMediaInfo;

// What an import does with files taken from a DVD or a DVD recorder before the engine reads
// them: a title file (VOB) outside its VIDEO_TS folder and a recorder's VRO file are repaired
// into a copy first, a title set's information file (VTS_nn_0.IFO) stands for the title set's
// first title file when the title set is sound (the engine reads a first title file with the
// title set's other title files, as one title), backup files (BUP) are refused, and a
// copy-protected title is recognised by its media information. Safe on any thread.
class DvdMedia {
public:
    // The file the engine is to read for `path`: `path` itself, the repaired copy, or the title
    // file of an information file; empty (with `error` saying why) when the file is refused or
    // its repair failed. `stop` (may be null) ends a repair early.
    static QString importablePath(const QString& path, const std::atomic<bool>* stop, QString* error);

    // A title file in a VIDEO_TS folder: extension "vob" and a folder named "VIDEO_TS" (any case).
    static bool vobFileISDVDFile(const QString& path);
    // The media information says the title is copy-protected (false for null).
    static bool isDVDCssFile(IMediaInfo* info);
    // `path` is the information file VTS_nn_0.IFO of a sound title set of its folder.
    static bool isIFOFileOK(const QString& path);
    // Where repaired copies are kept: "VOBRepair" in the support folder.
    static QString getTmpVOBRepairPath();
    // Repairs the file into a copy of its own name in the repair folder (numbered when that
    // name is taken, so two sources of one name never overwrite each other) within a time
    // that grows with the file's size; the copy's path, or empty with `error` saying why. A
    // source repaired before and unchanged since gets its copy back (RepairedCopies).
    static QString doRepairVOBPath(const QString& path, const std::atomic<bool>* stop, QString* error);

private:
    // The first title file of the sound title set whose information file `path` is, or empty;
    // `problems` (may be null) gets what is damaged in its folder.
    static QString firstVobOfIfo(const QString& path, QStringList* problems = nullptr);
};
