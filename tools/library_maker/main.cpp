// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the editor's built-in library (resources/library) from the drawings and tables in
// this folder. Run it from the source tree after changing an item:
//
//   build/tools/library_maker/library_maker resources/library
//
// It needs melt (effect thumbnails) and ffmpeg (intro backgrounds) on the path.

#include "CaptionMaker.h"
#include "EffectMaker.h"
#include "LibraryWriter.h"
#include "MaskMaker.h"
#include "MotionMaker.h"
#include "OverlayMaker.h"
#include "TransitionMaker.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 || !QDir(arguments.at(1)).exists()) {
        std::fprintf(stderr, "usage: library_maker <library folder>\n");
        return 2;
    }
    LibraryWriter writer(arguments.at(1));
    // Each maker replaces its own folders; hand-written files (README.md, the plist) stay.
    for (const char* folder : {"Transitions", "EffectPlug", "Path", "Masks", "Captions"})
        QDir(writer.root() + QLatin1Char('/') + QLatin1String(folder)).removeRecursively();
    makeTransitions(writer);
    makeEffects(writer);
    makeMotions(writer);
    makeMasks(writer);
    makeOverlays(writer);
    makeCaptions(writer);
    std::printf("library_maker: %d items written to %s\n", writer.itemCount(), qPrintable(writer.root()));
    return 0;
}
