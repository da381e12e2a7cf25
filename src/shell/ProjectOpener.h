// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/FileIdentity.h"

#include <QString>

#include <functional>

class CommonTimeline;
class QObject;

// Opens a project document without blocking the main thread: the file is read on a worker
// thread (ProjectFile::read), then, on the main thread, the tracks are taken over and `done`
// is called with the reason of a failure or an empty text, whether the project was
// replaced, and the file that was read (as the system found it: DocumentSaver::identityOf),
// which a save in place may replace; none when a file was put in its place while it was read. A failed read changes
// nothing (`replaced` false); a file read whole that the model cannot hold leaves an empty project in place of the old
// one (`replaced` true). Call on the main thread; nothing may edit the project until `done` (the window shows its task
// sheet meanwhile). `done` is dropped when `context` is destroyed first (the take-over still happens).
void openProjectOnWorker(CommonTimeline& timeline, const QString& path, QObject* context,
                         std::function<void(const QString& error, bool replaced, const FileIdentity& file)> done);
