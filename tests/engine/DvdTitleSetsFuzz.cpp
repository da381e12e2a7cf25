// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the information files of a DVD folder, as an import reads them: the
// input is the manager file (VIDEO_TS.IFO) when it starts with the manager's signature, else
// the information file of title set 1 (VTS_01_0.IFO), in a VIDEO_TS folder that holds title
// set 1's first title file. The title sets are read or refused, never a crash (libdvdread's
// own included): a title set found is title set 1, and only with its own information file. See
// src/engine/README.md for how to run it.

#include "engine/media/DvdTitleSets.h"
#include "support/FuzzChecks.h"

#include <QDir>
#include <QTemporaryDir>

using fuzzsupport::check;
using fuzzsupport::writeFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir root;
    QDir folder(root.filePath(QStringLiteral("VIDEO_TS")));
    static const bool made = QDir().mkpath(folder.path());
    check(made);
    writeFile(folder.filePath(QStringLiteral("VTS_01_1.VOB")), QByteArray(2048, '\0'));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool manager = input.startsWith("DVDVIDEO-VMG");
    folder.remove(QStringLiteral("VIDEO_TS.IFO"));
    folder.remove(QStringLiteral("VTS_01_0.IFO"));
    writeFile(folder.filePath(manager ? QStringLiteral("VIDEO_TS.IFO") : QStringLiteral("VTS_01_0.IFO")), input);

    const QList<engine::DvdTitleSets::TitleSet> sets = engine::DvdTitleSets::validTitleSets(folder.path());
    check(sets.size() <= 1);
    if (!sets.isEmpty())
        check(!manager && sets.front().number == 1
              && sets.front().firstVob == folder.filePath(QStringLiteral("VTS_01_1.VOB")));
    return 0;
}
