// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace engine::DvdTitleSets {

// One title set of a DVD folder that can be played: its number (1 to 99) and the path of
// its first title file (VTS_nn_1.VOB, spelt as on the disk).
struct TitleSet {
    int number = 0;
    QString firstVob;
    friend bool operator==(const TitleSet&, const TitleSet&) = default;
};

// The sound title sets of a VIDEO_TS folder, in number order, read with libdvdread (which
// checks the information files and falls back on their backups, VIDEO_TS.BUP and
// VTS_nn_0.BUP). The manager file, when it is readable and names only title sets it counts,
// gives the title sets its titles play; without it (missing or damaged) every title set
// counts. A title set is sound when its information file is readable, holds a program chain
// of at least one cell, and its first title file is there and not empty. Names are matched
// without regard to case; a title set's files must be plain files of the folder (no links),
// each there once. Information files are vetted before libdvdread reads them, and it reads
// only the bytes vetted, copied into a private folder of the process's ("<application name>-
// DVDCheck-<process id>-XXXXXX" in the temporary folder, locked while the process lives and
// removed at its exit). `problems` (may be null) gets a line for each file that is there but
// could not be used, saying why.
QList<TitleSet> validTitleSets(const QString& folder, QStringList* problems = nullptr);

// The title-set number of an information file name "VTS_nn_0.IFO" (any case), else 0.
int titleSetOfIfoName(const QString& fileName);

// How long the title set whose first title file `path` is (VTS_nn_1.VOB in a folder named
// VIDEO_TS, any case) plays, in seconds: the playback times of the cells of its program chains,
// each cell once, as its information file gives them (in frames of its TV standard), read as
// validTitleSets reads it (vetted bytes of a plain file, from a private copy). Nothing for any
// other file, or when the information file is unsound or gives no time.
std::optional<double> titleSetSeconds(const QString& path);

// The title files of the title set whose first title file `path` is (VTS_nn_1.VOB in a
// folder named VIDEO_TS, any case), in order: VTS_nn_1.VOB, VTS_nn_2.VOB, ... up to the first
// part that is missing, empty or not a plain file of the folder (a link, a folder, a name
// there twice in other letter case) (at most 9, as on a disc). Just `path` for any other file.
QStringList titleFiles(const QString& path);

// At start-up: removes the private folders of validTitleSets that killed processes left in the
// temporary folder, those platform::LockedFolder::removeLeftovers proves no process uses;
// anything else of such a name stays.
void removeStaleStagingFolders();

}  // namespace engine::DvdTitleSets
