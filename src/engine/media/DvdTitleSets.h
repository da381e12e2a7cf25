#pragma once

#include <QList>
#include <QString>

namespace engine::DvdTitleSets {

// One title set of a DVD folder that can be played: its number (1 to 99) and the path of
// its first title file (VTS_nn_1.VOB, spelt as on the disk).
struct TitleSet {
    int number = 0;
    QString firstVob;
    friend bool operator==(const TitleSet&, const TitleSet&) = default;
};

// The sound title sets of a VIDEO_TS folder, in number order. The information files are
// read (never trusted): the manager file VIDEO_TS.IFO, when it is present and sound, names
// the title sets its titles play; without it every VTS_nn_0.IFO counts. A title set is sound
// when its VTS_nn_0.IFO has the title-set signature, is as long as it says, and holds a
// program chain table with a chain of at least one cell, all inside the file, and its first
// title file is there and not empty. Anything out of bounds makes that file unsound; nothing
// is read past the end of a file. Names are matched without regard to case.
QList<TitleSet> validTitleSets(const QString& folder);

// The title-set number of an information file name "VTS_nn_0.IFO" (any case), else 0.
int titleSetOfIfoName(const QString& fileName);

}  // namespace engine::DvdTitleSets
