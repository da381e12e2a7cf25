// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingWindow.h"

#include "dialogs/InfoAlertController.h"
#include "model/core/GlobalData.h"
#include "model/core/StringHelpers.h"
#include "platform/Bundle.h"
#include "recording/MediaRecord.h"
#include "recording/RecordingWindowDelegate.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/ResourceBackgroundViewEX.h"
#include "toolkit/SettingColors.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace recording {
namespace {

using platform::localized;

// Carries a recording from the request to its finish report, turning the engine's reports into the
// state of the button and time label and into calls of the subclass's hooks. _awaitingFinish is
// set by a request and cleared by the finish report; _closing is set once and stays set. Together
// they decide whether Record can be pressed. The finish report ends by emitting recordingFinished,
// which also releases the wait in finishAndClose.
const QString kNoTime = QStringLiteral("00:00:00");

}  // namespace

RecordingWindow::RecordingWindow(CaptureDeviceProvider* provider, bool onlyAudio, QWidget* parent)
    : QDialog(parent), _engine(std::make_unique<MediaRecord>(provider)),
      _background(new ResourceBackgroundViewEX(this)), _recordButton(new ImageButton(this)),
      _timeField(new QLabel(kNoTime, this)), _okButton(new MyCustomButton(this))
{
    setModal(true);
    _engine->setIsOnlyAudio(onlyAudio);
    _engine->setDelegate(this);
    _background->lower();
    _recordButton->setCheckable(true);
    _recordButton->setFocusPolicy(Qt::TabFocus);
    _recordButton->setToolTip(localized("Start"));
    _okButton->setSliceName(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage"));
    _okButton->setAlternateImageName(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage"));
    connect(_okButton, &QAbstractButton::clicked, this, &RecordingWindow::finishAndClose);
}

RecordingWindow::~RecordingWindow()
{
    // The engine is destroyed after this body, when the subclass is already gone; without a
    // delegate it cannot report into a half-destroyed window.
    _engine->setDelegate(nullptr);
}

void RecordingWindow::applyLook(const QString& title, const QList<QWidget*>& texts)
{
    setWindowTitle(title);
    // Replaces all window flags, which hides a window already on show, so this belongs before
    // showing it.
    if (g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    _background->setGeometry(rect());
    if (g_dicAppSetting.contains(QStringLiteral("EditBackgroundColor")))
        _background->setDrawColor(settingColor(QStringLiteral("EditBackgroundColor"), {}));
    if (!g_dicAppSetting.contains(QStringLiteral("EditViewTextColor")))
        return;
    const QColor grey = settingColor(QStringLiteral("EditViewTextColor"), Qt::white);
    for (QWidget* text : texts) {
        if (auto* menu = qobject_cast<CustomPopUpButton*>(text))
            menu->setTextColor(grey);
        QPalette colours = text->palette();
        // Labels draw with WindowText and controls with Text or ButtonText, so all three roles are
        // set.
        colours.setColor(QPalette::WindowText, grey);
        colours.setColor(QPalette::Text, grey);
        colours.setColor(QPalette::ButtonText, grey);
        text->setPalette(colours);
    }
}

void RecordingWindow::recordingDevicesDidChanged()
{
    // The subclass updates the engine's devices first, as canStartRecording asks the engine for
    // them.
    resetRecordingDevices();
    refreshRecordButton();
}

void RecordingWindow::refreshRecordButton()
{
    // While a finish report is due the button keeps its state: enabled to stop a running
    // recording, disabled once the stop was asked for.
    if (!_awaitingFinish)
        _recordButton->setEnabled(!_closing && canStartRecording());
}

bool RecordingWindow::canStartRecording() const
{
    return _engine->hasChosenDevice();
}

void RecordingWindow::startEngineRecording()
{
    // Set before the call, so that a finish report delivered from within it clears the flag for
    // good.
    _awaitingFinish = true;
    _engine->setRecording(true);
}

void RecordingWindow::stopEngineRecording()
{
    // Disabled only when a finish report will come to enable it again.
    if (_awaitingFinish)
        _recordButton->setEnabled(false);
    _engine->setRecording(false);
}

void RecordingWindow::finishAndClose()
{
    // The wait below runs the event loop, so Done, Escape or the close button can call this again.
    if (_closing)
        return;
    _closing = true;
    stopCounting();
    _recordButton->setEnabled(false);
    _engine->setRecording(false);
    // Tested after the stop request, since the report may already have come during that call.
    if (_awaitingFinish) {
        QEventLoop waiting;
        connect(this, &RecordingWindow::recordingFinished, &waiting, &QEventLoop::quit);
        // Ends the wait if no report comes. The loop is the timer's context, so a timeout after
        // the loop is gone does nothing.
        QTimer::singleShot(kFinishWaitMs, &waiting, &QEventLoop::quit);
        waiting.exec();
    }
    _engine->closeRecording();
    accept();
}

void RecordingWindow::closeEvent(QCloseEvent* event)
{
    // The event itself does not close the window; accept() does, once the recording is dealt with.
    event->ignore();
    finishAndClose();
}

void RecordingWindow::startRecordingVideoToOutputFile(const QUrl& file)
{
    _currentFile = file.toLocalFile();
    _recordButton->setToolTip(localized("Stop"));
    recordingStarted(_currentFile);
}

void RecordingWindow::recordingVideoProgress(double seconds)
{
    if (seconds < 0)
        return;
    // Rounded down to whole seconds passed: 61.9 shows as 61 seconds.
    _timeField->setText(timeFormat(qint64(std::floor(seconds))));
    recordingProgressed(seconds, _currentFile);
}

void RecordingWindow::finishRecordingVideoForError(const std::optional<RecordingError>& error)
{
    // Cleared before refreshRecordButton, which does nothing while it is set.
    _awaitingFinish = false;
    // Takes the path out of the window, so a second report cannot hand the same file on again.
    const QString file = std::exchange(_currentFile, QString());
    _recordButton->setToolTip(localized("Start"));
    _timeField->setText(kNoTime);
    _recordButton->setChecked(false);
    refreshRecordButton();
    recordingEnded();
    if (error) {
        WriteLog(QStringLiteral("%1: %2").arg(errorLogLine(), error->localizedDescription));
        // Once Done was pressed the window is going: the error is only logged.
        if (!_closing)
            InfoAlertController::runAlertSheet(
                {.message = error->localizedDescription, .defaultButton = localized("OK")}, this);
    }
    // The path is empty when the recording failed before its start report. With an error, a full
    // disk for example, the file goes on only if it was finished properly.
    if ((!error || error->recordingSuccessfullyFinished) && !file.isEmpty() && _delegate)
        handOn(file);
    // Emitted last, so that finishAndClose goes on only after the file was handed on.
    emit recordingFinished();
}

}  // namespace recording
