// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProjectOpener.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalKeys.h"
#include "model/project/ProjectFile.h"
#include "shell/DocumentSaver.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>

void openProjectOnWorker(CommonTimeline& timeline, const QString& path, QObject* context,
                         std::function<void(const QString& error, bool replaced, const FileIdentity& file)> done)
{
    const QString resolved = getPathStoreBookmark(path, DefaultBookMarkKeyValue);
    auto error = std::make_shared<QString>();
    auto file = std::make_shared<FileIdentity>();
    QThread* worker = QThread::create([&timeline, resolved, error, file] {
        const FileIdentity before = DocumentSaver::identityOf(resolved);
        *error = ProjectFile(timeline).read(resolved);
        // A file put in its place while it was read is not known to be the one read.
        *file = DocumentSaver::identityOf(resolved) == before ? before : FileIdentity{};
    });
    // The thread object lives on the main thread: its finished signal arrives there queued.
    QObject::connect(
        worker, &QThread::finished, worker,
        [worker, &timeline, resolved, error, file, guard = QPointer<QObject>(context), done = std::move(done)] {
            const bool replaced = error->isEmpty();  // the engine holds the new project already
            if (replaced)
                *error = ProjectFile(timeline).takeOver(resolved);
            if (guard)
                done(*error, replaced, *file);
            worker->deleteLater();
        });
    worker->start();
}
