// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineImport.h"

#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTimelineDelegate.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TimelineViewControllerDelegate.h"

// Hears the model's import of one request. The import keeps its delegate until the end, which
// may come after the controller went: the observer then does nothing and goes itself.
class TimelineImport::Observer : public CommonTimelineDelegate {
public:
    // Works out the notice sender here, so the worker's progress calls need neither the owner nor
    // the controller.
    Observer(TimelineImport& owner, Request request)
        : _owner(&owner), _sender(platform::notificationObject(&owner._controller)), _request(std::move(request))
    {
    }

    // On the import's worker: only the request's own, unchanging data is read here.
    void timelineAddingFilesChangeProcess(const ImportProgress& progress) override
    {
        if (!_request.isRecording) {
            notice::ImportingFile.postOnMainThread(_sender, progress, false);
        }
    }

    void timelineAddingFilesComplete() override
    {
        // The model must not keep a pointer to this object past the delete below; the comparison
        // leaves a delegate that someone else has set in place.
        if (CommonTimeline::defaultCommonTimeline().delegate() == this)
            CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
        // importEnded() receives a reference to this object's own request, so the observer has to
        // outlive the call and is deleted last.
        if (_owner)
            _owner->importEnded(_request);
        delete this;
    }

    void forgetOwner() { _owner = nullptr; }

private:
    QPointer<TimelineImport> _owner;
    const QVariant _sender;
    const Request _request;
};

TimelineImport::TimelineImport(TimelineViewController& controller) : _controller(controller) {}

// An import still running places its clips; its undo group is closed here and the views may
// rebuild again.
TimelineImport::~TimelineImport()
{
    // Without a running import, importEnded() has already released the undo group, the hold and
    // the sheet.
    if (!_running)
        return;
    // The observer is not deleted here, since the model still calls it; it deletes itself when the
    // import ends.
    _running->forgetOwner();
    _undoGroup.reset();
    _reloadHold.reset();
    delete _sheet;
}

void TimelineImport::addFiles(const QStringList& files, TrackRef track, qint64 time, bool isRecording)
{
    Request request{files, track, time, isRecording};
    if (_running)
        _waiting.push_back(std::move(request));
    else
        start(request);
}

void TimelineImport::start(const Request& request)
{
    if (!request.isRecording) {
        // A hold from the request before is kept: emplace() on it would first destroy it and open
        // the gate between two imports.
        if (!_reloadHold)
            _reloadHold.emplace();
        // The sheet has to exist before the start notice is posted, as it is fed by it.
        showProgressSheet();
        platform::NotificationCenter::defaultCenter().postNotificationName(ImportFileDidStartNotification,
                                                                           platform::notificationObject(&_controller));
    }
    _undoGroup.emplace();
    _controller.pausePreview();
    // Set before the import begins, so that requests arriving from now on wait in the queue.
    _running = new Observer(*this, request);
    CommonTimeline::defaultCommonTimeline().setDelegate(_running);
    CommonTimeline::defaultCommonTimeline().addFilesToTrack(request.files, request.track, request.time);
}

void TimelineImport::showProgressSheet()
{
    if (_sheet)
        return;
    _sheet = new ImportProgressWndController(platform::notificationObject(&_controller), &_controller);
    _sheet->setModalForWindow(_controller.window());
    _sheet->setCancelLoadTarget([this] { cancelAddingFilesToTrack(); });
}

void TimelineImport::cancelAddingFilesToTrack()
{
    // Emptied first, so that importEnded() of the cancelled import finds nothing more to start.
    // _running stays set until that end is reported.
    _waiting.clear();
    if (_running)
        CommonTimeline::defaultCommonTimeline().cancelAddingFilesToTrack();
}

void TimelineImport::importEnded(const Request& request)
{
    _running = nullptr;
    if (request.isRecording)
        _controller.voiceOver().recordingImported();
    else
        filesImported();
    if (TimelineViewControllerDelegate* delegate = _controller.delegate())
        delegate->addingFileToTimelineFinished();
    // Closed only now, so undo actions registered by the calls above still belong to this import's
    // step.
    _undoGroup.reset();
    if (!_waiting.empty()) {
        // Moved out of the queue because pop_front() would leave a reference to its front
        // dangling; the observer then keeps its own copy.
        const Request next = std::move(_waiting.front());
        _waiting.pop_front();
        start(next);
    } else {
        // After a recording that ran alone both are empty, and these two lines do nothing.
        _reloadHold.reset();
        delete _sheet;
    }
    _controller.focusTimelineView();
}

void TimelineImport::filesImported()
{
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    notice::ImportFileDidEnd.post(platform::notificationObject(&_controller),
                                  {timeline.missFiles(), timeline.missFileReasons()});
    // Runs while the reload hold is still in place; importEnded() releases it afterwards.
    _controller.seekToEditedClip(_controller.needReloadTimelineEx());
}
