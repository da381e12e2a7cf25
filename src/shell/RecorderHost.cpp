// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RecorderHost.h"

#include "export/ConvertedFilesList.h"
#include "library/MediaResourceViewDateSource.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "shell/LibraryHost.h"
#include "shell/MainWindow.h"
#include "shell/PIPOverlayHost.h"
#include "shell/PreviewHost.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineViewController.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

namespace {

// `window` centred on `over`.
void centreOn(QWidget& window, const QWidget& over)
{
    // Frame geometry counts the title bar and borders. A main window at x 100, 1000 wide, puts a
    // 400 wide dialog at 100 + 300 = 400; a dialog wider than the main window gets a negative
    // offset and sticks out equally on both sides.
    const QRect main = over.frameGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(main.x() + int((main.width() - size.width()) * 0.5),
                main.y() + int((main.height() - size.height()) * 0.5));
}

}  // namespace

RecorderHost::RecorderHost(const Parts& parts)
    : _editors(parts.editors), _window(&parts.window), _playerViewCtl(&parts.player),
      _timelineViewCtrl(&parts.timeline), _preview(parts.preview), _library(parts.library),
      _pipOverlay(parts.pipOverlay)
{
}

RecorderHost::~RecorderHost()
{
    // The model would otherwise keep a pointer to a destroyed host. A delegate that someone else
    // has set since is left in place.
    if (CommonTimeline::defaultCommonTimeline().delegate() == this)
        CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
}

bool RecorderHost::runRecorder(EditorWindows::Kind kind)
{
    EditorWindows::Request request;
    request.recorderHost = this;
    request.mainWindow = _window;
    request.preview = _playerViewCtl;
    // The cast gives null for a null window as well as for one that is not a QDialog.
    auto* dialog = qobject_cast<QDialog*>(_editors.open(kind, request));
    if (!dialog)
        return false;
    centreOn(*dialog, *_window);
    dialog->raise();
    // Blocks in its own event loop until the dialog closes, so the release, and whatever the
    // caller does after this method, comes after the recording session.
    dialog->exec();
    _editors.release(kind);
    return true;
}

void RecorderHost::openVideoRecorder()
{
    static_cast<TimelineViewDelegate*>(_timelineViewCtrl)->resetAllFocusClipViews();
    _playerViewCtl->pause();
    _playerViewCtl->updateBtnState();
    runRecorder(EditorWindows::VideoRecorder);
}

// Busy from the first step to the last: the waits below run the event loop, and a second
// command meanwhile would otherwise pass the "no recorder window" test and open another.
void RecorderHost::clickAudioRecord()
{
    // Tested before anything is paused or muted, so a refused command leaves the player and the
    // timeline as they were.
    if (_audioRecordBusy || _editors.window(EditorWindows::AudioRecorder)
        || !_editors.hasMaker(EditorWindows::AudioRecorder))
        return;
    _audioRecordBusy = true;
    _playerViewCtl->pause();
    _playerViewCtl->updateBtnState();
    _preview.showTimeline();
    // The sound and the play notifications are switched back after runRecorder() whatever it
    // returns, so a recorder that did not open does not leave the timeline muted. An early return
    // added between here and there would.
    CommonTimeline::defaultCommonTimeline().enableSound(false);
    _timelineViewCtrl->playerSync().disableAcceptPlayProcessNotification(true);
    waitPlayerChangeMediaStreams();
    runRecorder(EditorWindows::AudioRecorder);
    CommonTimeline::defaultCommonTimeline().enableSound(true);
    _timelineViewCtrl->playerSync().disableAcceptPlayProcessNotification(false);
    _audioRecordBusy = false;
}

void RecorderHost::waitPlayerChangeMediaStreams()
{
    // Two waits of 500 ms, about one second in all. The length is fixed: nothing here checks that
    // the streams are loaded. Events go on being handled meanwhile, which a plain sleep would
    // prevent.
    for (int turn = 0; turn < 2; ++turn) {
        QEventLoop loop;
        QTimer::singleShot(kWaitPlayerStreamsMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void RecorderHost::finishRecordingVideoToOutputFile(const QString& path)
{
    ConvertedFilesList(g_dicPreferences.value(RecordedVideoPlistFilePathKey).toString()).add(path);
    _library.mediaResourceDataSource()->setRecordResourceFile(path);
    // Set before the import starts, so that its end is reported to timelineAddingFilesComplete()
    // even if it comes during the call.
    CommonTimeline::defaultCommonTimeline().setDelegate(this);
    CommonTimeline::defaultCommonTimeline().addFilesToFileResourceManager({path});
}

void RecorderHost::timelineAddingFilesComplete()
{
    // The host is the delegate for one import only; the next recording sets it again.
    if (CommonTimeline::defaultCommonTimeline().delegate() == this)
        CommonTimeline::defaultCommonTimeline().setDelegate(nullptr);
    // Queued, so the library is told after the model's call has returned. The lambda holds the
    // library and not this host, and is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        _window, [&library = _library] { library.recordFileAdddComplete(); }, Qt::QueuedConnection);
}

void RecorderHost::startAudioRecordingToOutputFile(const QString&, int64_t startClockUs)
{
    _timelineViewCtrl->startAudioRecord(startClockUs);
    // Stays off for the length of the recording; finishRecordingAudioToOutputFile() turns it on
    // again.
    _playerViewCtl->player()->setAutoSeekTo0(false);
    _pipOverlay.checkIsNeedToAddPIP();
}

void RecorderHost::recordingAudioProgress(qint64 milliseconds, const QString&)
{
    // The timeline takes seconds: 1500 ms becomes 1.5. Dividing by a whole 1000 would lose the
    // fraction.
    _timelineViewCtrl->audioRecordProcessChanging(milliseconds / 1000.0);
}

void RecorderHost::finishRecordingAudioToOutputFile(const QString& path)
{
    _library.mediaResourceDataSource()->setRecordResourceFile({});
    _timelineViewCtrl->audioRecordFinished(path);
    _playerViewCtl->player()->setAutoSeekTo0(true);
}
