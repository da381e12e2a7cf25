// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/FacebookControl.h"

#include "platform/Bundle.h"
#include "sharing/FacebookControlDelegate.h"

#include <QLoggingCategory>

namespace sharing {

namespace {

// Runs one upload at a time on an uploader object and carries its reports from the uploader's
// thread to this object's thread. uploadCallBack filters the reports and passes them to report,
// which queues either a progress delivery or one of the closing calls. Every upload has a number,
// taken when a report comes in and compared again on delivery, so that late reports of a stopped
// or replaced upload are dropped. Progress is merged into one pending value, while closing reports
// are queued one by one.
Q_LOGGING_CATEGORY(lcFacebook, "editor.sharing.facebook")

}  // namespace

FacebookControl::Endpoints FacebookControl::Endpoints::fromSettings()
{
    const QString upload = platform::Bundle::mainBundle()
                               .objectForInfoDictionaryKey(QStringLiteral("FacebookUploadUrl"))
                               .toString()
                               .trimmed();
    return {QUrl(upload)};
}

FacebookControl::FacebookControl(Endpoints endpoints, QObject* parent)
    : QObject(parent), _endpoints(std::move(endpoints))
{
    // Without an uploader the object stays usable: upLoadVideo returns -1, resourceID is empty and
    // the other calls skip the uploader.
    if (FBCreateUploader(&_uploaderObj) != 0 || !_uploaderObj) {
        qCWarning(lcFacebook) << "no uploader";
        _uploaderObj = nullptr;
        return;
    }
    _uploaderObj->setCallBack(this, &FacebookControl::uploadCallBack);
    _uploaderObj->setUploadUrl(_endpoints.upload.toString().toStdString());
}

FacebookControl::~FacebookControl()
{
    // The flag is raised before the uploader is destroyed, so reports made during its shutdown are
    // dropped in uploadCallBack.
    _bStopSendUploadProcess = true;
    if (_uploaderObj)
        FBDestroyUploader(_uploaderObj);
}

void FacebookControl::setRetryDelayMs(int delay)
{
    if (_uploaderObj)
        _uploaderObj->setRetryDelayMs(delay);
}

int FacebookControl::upLoadVideo(const QString& path)
{
    if (!_uploaderObj)
        return -1;
    // The old upload is stopped before the number is raised: a report it made afterwards would
    // carry the new number and pass for the new upload's. The stop flag is cleared only after both
    // steps.
    _uploaderObj->stop();
    ++_generation;
    _bStopSendUploadProcess = false;
    _strPath = path;
    _uploaderObj->setAccessToken(_strAccessToken.toStdString());
    _uploaderObj->setFile(_strPath.toStdString(), _strDescription.toStdString(), _title.toStdString(), 1);
    return _uploaderObj->start();
}

void FacebookControl::stopUpload()
{
    _bStopSendUploadProcess = true;
    if (_uploaderObj)
        _uploaderObj->stop();
}

QString FacebookControl::resourceID() const
{
    const char* id = _uploaderObj ? _uploaderObj->resourceId() : nullptr;
    return id ? QString::fromUtf8(id) : QString();
}

void FacebookControl::upLoadProcess(int percent)
{
    if (_delegate)
        _delegate->upLoadFacebookProcess(percent);
}

void FacebookControl::uploadSuccess()
{
    if (!_delegate)
        return;
    if (resourceID().isEmpty())
        _delegate->uploadFacebookFailed();
    else
        _delegate->uploadFacebookSuccess();
}

void FacebookControl::uploadFailed()
{
    if (_delegate)
        _delegate->uploadFacebookFailed();
}

void FacebookControl::accessTokenExpired()
{
    if (_delegate)
        _delegate->uploadFacebookAccessTokenExpired();
}

int FacebookControl::percentOf(double done, double total)
{
    // The fraction is cut off, not rounded: 199 of 200 gives 99.
    return total > 0 ? int(done / total * 100.0) : -1;
}

void FacebookControl::uploadCallBack(void* context, CallBackArgs* args)
{
    auto* control = static_cast<FacebookControl*>(context);
    if (!control || !args || args->kind != UploadReportKind || control->_bStopSendUploadProcess)
        return;
    control->report(args);
}

bool FacebookControl::isCurrent(quint32 generation) const
{
    return !_bStopSendUploadProcess && generation == _generation;
}

void FacebookControl::report(CallBackArgs* args)
{
    const quint32 generation = _generation;
    void (FacebookControl::*end)() = nullptr;
    switch (args->status) {
    case UploadProgress: {
        const int percent = percentOf(args->done, args->total);
        if (percent < 0)
            return;
        // Number and percent share one atomic value, so a reader never pairs the percent of one
        // upload with the number of another. Upload 3 at 42 percent is stored as 3 in the upper 32
        // bits and 42 in the lower.
        _pendingProgress = quint64(generation) << 32 | quint32(percent);
        // Only the report that finds the flag clear queues a delivery; later ones just overwrite
        // the value that delivery will read.
        if (!_progressQueued.exchange(true))
            QMetaObject::invokeMethod(this, &FacebookControl::deliverProgress, Qt::QueuedConnection);
        return;
    }
    case UploadFinished: end = &FacebookControl::uploadSuccess; break;
    case UploadTokenRefused: end = &FacebookControl::accessTokenExpired; break;
    default: end = &FacebookControl::uploadFailed; break;
    }
    // The number was captured on the uploader's thread and is checked again on delivery, since the
    // upload may have been stopped or replaced while the call was queued.
    QMetaObject::invokeMethod(
        this,
        [this, generation, end] {
            if (isCurrent(generation))
                (this->*end)();
        },
        Qt::QueuedConnection);
}

void FacebookControl::deliverProgress()
{
    // The flag is cleared before the value is read. A report arriving in between then queues
    // another delivery; in the opposite order the newest progress could be left undelivered.
    _progressQueued = false;
    const quint64 pending = _pendingProgress;
    if (isCurrent(quint32(pending >> 32)))
        upLoadProcess(int(pending & 0xffffffffu));
}

}  // namespace sharing
