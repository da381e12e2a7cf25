// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/FileImport.h"

#include "model/project/CommonTimeline.h"
#include "model/project/CommonTimelineDelegate.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/import/ImportPlacement.h"
#include "model/import/ImportStatistics.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <exception>
#include <utility>

struct FileImport::Job {
    explicit Job(Request made) : request(std::move(made)), placement(request.track, request.position) {}

    const Request request;
    std::atomic<bool> cancelled{false};
    std::atomic<int> addedToMediaList{0};
    // Main thread only:
    int missed = 0;          // files that could not be used
    bool discarded = false;  // the project was replaced: nothing more reaches it
    bool abandoned = false;  // stopped at shut-down: nothing more is placed or reported
    ImportPlacement placement;
};

namespace {

// Files of a media-list import, and files imported onto these tracks, join the media list.
bool joinsMediaList(const FileImport::Request& request)
{
    const TrackType type = request.track.kind;
    return !request.toTrack || type == TrackType::Video || type == TrackType::PIP || type == TrackType::Record
           || type == TrackType::Music;
}

}  // namespace

FileImport& FileImport::shared()
{
    static FileImport import;
    return import;
}

void FileImport::start(Request request)
{
    if (_running)
        _waiting.push_back(std::move(request));
    else
        begin(std::move(request));
}

void FileImport::cancel()
{
    if (_running)
        _running->cancelled = true;
}

void FileImport::stopForProjectChange()
{
    std::deque<Request> dropped = std::exchange(_waiting, {});
    if (_running) {
        _running->cancelled = true;
        _running->discarded = true;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [dropped = std::move(dropped)] {
            for (const Request& request : dropped) {
                if (request.delegate)
                    request.delegate->timelineAddingFilesComplete();
            }
        },
        Qt::QueuedConnection);
}

void FileImport::stopAndWait()
{
    _waiting.clear();
    if (!_running)
        return;
    _running->cancelled = true;
    _running->abandoned = true;
    if (_worker)
        _worker->wait();
    _running.reset();
}

void FileImport::begin(Request request)
{
    _running = std::make_shared<Job>(std::move(request));
    CommonTimeline::defaultCommonTimeline().setMissFiles({});
    _worker = QThread::create([job = _running] { importFiles(job); });
    QObject::connect(_worker, &QThread::finished, _worker, &QObject::deleteLater);
    _worker->start();
}

void FileImport::importFiles(const std::shared_ptr<Job>& job)
{
    const Request& request = job->request;
    try {
        for (int i = 0; i < request.files.size() && !job->cancelled; ++i) {
            const QString path = request.files.at(i);
            if (request.delegate)
                request.delegate->timelineAddingFilesChangeProcess({i, int(request.files.size()), path});
            QString why;
            const std::shared_ptr<CommonResource> resource =
                CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(path, &job->cancelled, &why);
            if (!resource && job->cancelled)
                break;
            if (!resource) {
                platform::runOnMainThread([job, path, why] { miss(*job, path, why); }, false);
                ImportStatistics::collectFaildFileData(path);
                continue;
            }
            if (joinsMediaList(request)
                && CommonTimeline::defaultCommonTimeline().addCommonResourceToFileResourceManager(resource))
                ++job->addedToMediaList;
            if (request.toTrack)
                platform::runOnMainThread([job, resource, path] { shared().place(*job, resource, path); }, false);
        }
        CommonTimeline::defaultCommonTimeline().saveAVFileResources();
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("import stopped by an error: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        WriteLog(QStringLiteral("import stopped by an unknown error"));
    }
    platform::runOnMainThread([job] { shared().finish(job); }, false);
}

void FileImport::miss(Job& job, const QString& path, const QString& why)
{
    ++job.missed;
    if (!job.discarded && !job.abandoned)
        CommonTimeline::defaultCommonTimeline().appendMissFile(path, why);
}

void FileImport::place(Job& job, const std::shared_ptr<CommonResource>& resource, const QString& path)
{
    if (job.abandoned || job.discarded)
        return;
    // A sound file dropped on the record track becomes a recorded voice that overwrites what
    // lies under it there.
    const bool recordMerge = resource->type() == ResourceType::Audio && job.request.track.kind == TrackType::Record;
    if (recordMerge)
        resource->setType(ResourceType::Voice);
    bool placed = false;
    try {
        const std::lock_guard guard(CommonTimeline::timelineInfoLock());
        placed = job.placement.place(resource, recordMerge);
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("%1 could not be placed: %2").arg(path, QString::fromLocal8Bit(error.what())));
    }
    if (!placed)
        miss(job, path, QStringLiteral("the timeline cannot take it on this track"));
}

void FileImport::finish(const std::shared_ptr<Job>& job)
{
    if (job->abandoned)
        return;
    for (const QVariantMap& record : CommonTimeline::defaultCommonTimeline().takeAutoCollectMediaFilesData())
        ImportStatistics::collectMediaInfo(record.value(ResourceObjectKey).value<std::shared_ptr<CommonResource>>(),
                                           record.value(FilePathKey).toString());
    ImportStatistics::collectSuccessCount(job->addedToMediaList, job->missed);
    _running.reset();
    if (job->request.delegate)
        job->request.delegate->timelineAddingFilesComplete();
    // The delegate may have started the next import itself.
    if (!_running && !_waiting.empty()) {
        Request next = std::move(_waiting.front());
        _waiting.pop_front();
        begin(std::move(next));
    }
}
