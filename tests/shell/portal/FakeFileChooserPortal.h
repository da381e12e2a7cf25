// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The test's side of the stand-in for the desktop portal's file chooser (FakePortalService,
// a process of its own on the private session bus, which PortalMain starts): the requests it
// recorded and the user's answer to the last one.
class FakeFileChooserPortal {
public:
    struct Request {
        QString method;  // "OpenFile" or "SaveFile"
        QString title;
        // The file types offered, each "Name (pattern pattern)".
        QStringList filters;
        bool multiple = false;
        QString currentName;
        QString currentFolder;
        QString acceptLabel;
    };

    static QList<Request> requests();
    // The user chose `paths` in the last request / cancelled it.
    static void choose(const QStringList& paths);
    static void cancel();
};
