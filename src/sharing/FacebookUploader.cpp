// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/FacebookUploader.h"

namespace sharing {

// Runs each upload as a session object on one worker thread, which the constructor starts and the
// destructor ends. The setters only store values; start() copies them into a job, so a later
// change affects the next upload alone. Caller and session share one mutex-guarded record, through
// which stop() cancels and resourceId() reads the video id.
FacebookUploader::FacebookUploader()
{
    _thread.setObjectName(QStringLiteral("FacebookUploader"));
    _thread.start();
}

FacebookUploader::~FacebookUploader()
{
    stop();
    _thread.quit();
    _thread.wait();
}

void FacebookUploader::setFile(const std::string& path, const std::string& description, const std::string& title,
                               int flags)
{
    (void)flags;
    _path = path;
    _description = description;
    _title = title;
}

void FacebookUploader::setCallBack(void* context, UploadCallBack callback)
{
    _context = context;
    _callback = callback;
}

int FacebookUploader::start()
{
    stop();
    _shared = std::make_shared<FacebookUploadSession::Shared>();
    _shared->context = _context;
    _shared->callback = _callback;
    FacebookUploadSession::Job job{QUrl(QString::fromStdString(_uploadUrl)), QByteArray::fromStdString(_accessToken),
                                   QString::fromStdString(_path), QString::fromStdString(_title),
                                   QString::fromStdString(_description)};
    job.retryDelayMs = _retryDelayMs;
    _session = new FacebookUploadSession(std::move(job), _shared);
    _session->moveToThread(&_thread);
    // The call is queued so that begin() runs in the worker's event loop; a direct call would run
    // it on the caller's thread.
    QMetaObject::invokeMethod(_session, &FacebookUploadSession::begin, Qt::QueuedConnection);
    return 0;
}

void FacebookUploader::stop()
{
    if (!_session)
        return;
    {
        const std::lock_guard<std::mutex> lock(_shared->mutex);
        _shared->cancelled = true;
    }
    // The session belongs to the worker thread, so its deletion is left to that thread.
    _session->deleteLater();
    _session = nullptr;
}

const char* FacebookUploader::resourceId()
{
    if (!_shared)
        return nullptr;
    {
        const std::lock_guard<std::mutex> lock(_shared->mutex);
        // The copy keeps the returned pointer valid after the lock is released.
        _resourceId = _shared->videoId;
    }
    return _resourceId.empty() ? nullptr : _resourceId.c_str();
}

}  // namespace sharing

int FBCreateUploader(sharing::IUploader** uploader)
{
    if (!uploader)
        return -1;
    *uploader = new sharing::FacebookUploader;
    return 0;
}

void FBDestroyUploader(sharing::IUploader* uploader)
{
    delete uploader;
}
