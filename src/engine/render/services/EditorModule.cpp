// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's services as an MLT module (libmlteditor.so), for a melt process that renders
// a graph the editor wrote. Qt drawing needs a Qt application for fonts, so a process that has
// none gets an offscreen QGuiApplication first.

#include "EditorServices.h"

#include <QGuiApplication>

namespace {

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 3;
    static char name[] = "melt";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void mlt_register(mlt_repository repository)
{
    ensureGuiApplication();
    mltservices::registerEditorServices(repository);
}
