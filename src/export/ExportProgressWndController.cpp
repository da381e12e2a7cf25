// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportProgressWndController.h"

#include "dialogs/IMHostInfo.h"
#include "dialogs/InfoAlertController.h"
#include "export/ExportModalRunner.h"
#include "export/ExportProgressDelegate.h"
#include "export/ExportSharingWindow.h"
#include "export/ExportTaskRules.h"
#include "export/ShutDownCountDown.h"
#include "export/SoundPlayer.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/SystemHelpers.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/LauncherProgress.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QtDebug>

#include <algorithm>

namespace {

// The constructor places the buttons, the description and the bottom strip from these two sizes,
// but the progress bar and its percent label use plain numbers (76 + 316, then 398 + 46 = 444 =
// 460 - 16), so a new width needs those changed by hand.
constexpr int kWidth = 460;
constexpr int kHeight = 150;
// The strip along the bottom that holds the after-task choice.
constexpr int kBottomBorder = 30;

using platform::localized;

}  // namespace

// The child widgets, the countdown and the sharing window have this window as parent, so Qt
// deletes them with it. This window is itself a child of the main window and goes when that goes.
// The custom hints leave a title and a close box.
ExportProgressWndController::ExportProgressWndController(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      _mainWindow(mainWindow), _taskIconImgView(new QLabel(this)), _lblTaskDescription(new QLabel(this)),
      _progProgress(new QProgressBar(this)), _lblProgressDescription(new QLabel(this)),
      _btnPaused(new QPushButton(this)), _btnCancel(new QPushButton(localized("Cancel", "Cancel"), this)),
      _lblFinishedTip(new QLabel(localized("ExportWhenFinished", "After Finished:"), this)),
      _popFinishedActionName(new QComboBox(this)), _shutDownCountDown(new ShutDownCountDown(this)),
      _sharingWindow(new ExportSharingWindow(this))
{
    setWindowTitle(localized("Progress", "Progress"));
    setFixedSize(kWidth, kHeight);
    setTaskIcon(IMHostInfo::icon().pixmap(48, 48));
    _taskIconImgView->setGeometry(16, 16, 48, 48);
    _taskIconImgView->setScaledContents(true);
    _lblTaskDescription->setGeometry(76, 14, kWidth - 92, 20);
    _progProgress->setGeometry(76, 42, 316, 14);
    // Tenths of a percent, so the bar moves more smoothly than in whole percents; setProgress
    // multiplies by 10 to match.
    _progProgress->setRange(0, 1000);
    _progProgress->setTextVisible(false);
    _lblProgressDescription->setGeometry(398, 39, 46, 20);
    _lblProgressDescription->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _btnPaused->setGeometry(kWidth - 16 - 2 * 96 - 8, 76, 96, 28);
    _btnCancel->setGeometry(kWidth - 16 - 96, 76, 96, 28);
    _lblFinishedTip->setGeometry(16, kHeight - kBottomBorder + 5, 110, 20);
    _popFinishedActionName->setGeometry(126, kHeight - kBottomBorder + 3, 170, 24);
    nameByCaption(_popFinishedActionName, _lblFinishedTip);
    // The order is part of the logic: the chosen index is compared with DoNothing, Sleep and
    // ShutDown, so a new or moved item must keep in step with them.
    _popFinishedActionName->addItems({localized("ExportFinishedDoNothing", "Do Nothing"),
                                      localized("ExportFinishedSleep", "Sleep"),
                                      localized("ExportFinishedShutDown", "Shut Down")});
    connect(_btnCancel, &QPushButton::clicked, this, &ExportProgressWndController::cancel);
    connect(_btnPaused, &QPushButton::clicked, this, &ExportProgressWndController::pause);
    _sharingWindow->setModal(true);
    // The pause button was made without text and gets its first label here.
    setTaskPaused(false);
    setProgress(0);
}

ExportProgressWndController::~ExportProgressWndController()
{
    _delegate = nullptr;
}

// Clears what one export leaves for the next, as the window can be shown again. The after-task
// choice goes back to Do Nothing, so a Shut Down picked for one export does not carry over to
// another.
void ExportProgressWndController::initUI()
{
    _showTaskResultAlert = true;
    _informationAlert.reset();
    _taskCanceled = false;
    _openPathsAfterFinished.clear();
    _taskAndResult.clear();
    _popFinishedActionName->setCurrentIndex(DoNothing);
    // Read again each time, so a changed setting counts from the next call on.
    _shutDownCountDown->setLength(
        shutDownCountDownLength(g_dicAppSetting.value(QStringLiteral("ShutDownCountDownTime"))));
}

int ExportProgressWndController::countDownLength() const
{
    return _shutDownCountDown->length();
}

// The assertion is about null strings; an empty but non-null text passes and clears the label.
void ExportProgressWndController::setTaskDescription(const QString& text)
{
    Q_ASSERT_X(!text.isNull(), "setTaskDescription", "progress wnd controller task description is nil");
    _lblTaskDescription->setText(text);
}

QString ExportProgressWndController::taskDescription() const
{
    return _lblTaskDescription->text();
}

void ExportProgressWndController::setProgress(double percent)
{
    _progress = percent;
    _progProgress->setValue(int(std::clamp(percent, 0.0, 100.0) * 10));
    if (_useDefaultProgressDescription)
        _lblProgressDescription->setText(progressPercentText(percent));
    // Progress that arrives while the window is hidden leaves the launcher alone, so a late report
    // cannot bring back what closeProgressWindow cleared.
    if (isVisible() && drawsProgressOnDock())
        changeDockIcon();
}

// Ignored while the default description is on, since setProgress then writes the percent into the
// same label.
void ExportProgressWndController::setProgressDescription(const QString& text)
{
    if (_useDefaultProgressDescription)
        return;
    Q_ASSERT_X(!text.isNull(), "setProgressDescription", "progress wnd controller progress description is nil");
    _lblProgressDescription->setText(text);
}

QString ExportProgressWndController::progressDescription() const
{
    return _lblProgressDescription->text();
}

void ExportProgressWndController::setTaskIcon(const QPixmap& icon)
{
    _taskIconImgView->setPixmap(icon);
}

// The button's enabled state is the only record of this; closeEvent reads it through canCancel, so
// disabling Cancel disables the close box too.
void ExportProgressWndController::setCanCancel(bool can)
{
    _btnCancel->setEnabled(can);
}

bool ExportProgressWndController::canCancel() const
{
    return _btnCancel->isEnabled();
}

void ExportProgressWndController::setCanPause(bool can)
{
    _btnPaused->setEnabled(can);
}

bool ExportProgressWndController::canPause() const
{
    return _btnPaused->isEnabled();
}

// Records the state and relabels the button, but pauses nothing itself. The label names what the
// next click does: a paused task shows "Resume".
void ExportProgressWndController::setTaskPaused(bool paused)
{
    _taskPaused = paused;
    qInfo().noquote() << QStringLiteral("paused;%1").arg(int(paused));
    _btnPaused->setText(paused ? localized("TaskPaused", "Resume") : localized("TaskRunning", "Pause"));
}

void ExportProgressWndController::showProgressWindow()
{
    // A repeated call must not move a window the user has already dragged elsewhere.
    if (isVisible())
        return;
    if (_mainWindow) {
        const QRect main = _mainWindow->frameGeometry();
        // Centres on the main window: with a frame of 1000 x 800 at 0,0 the centre is 499,399 and
        // the window goes to 269,324.
        move(main.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    show();
    raise();
    activateWindow();
    // Progress set before the window was shown skipped the launcher, so the stored value is drawn
    // now.
    if (drawsProgressOnDock())
        changeDockIcon();
}

void ExportProgressWndController::closeProgressWindow()
{
    if (!isVisible())
        return;
    // Hidden rather than closed, because close() would go through closeEvent, which refuses and
    // asks to cancel instead.
    hide();
    if (drawsProgressOnDock())
        platform::LauncherProgress::current().clear();
}

void ExportProgressWndController::addFinishedTaskFilePath(const QString& path)
{
    Q_ASSERT_X(!path.isNull(), "addFinishedTaskFilePath", "finished task file path is nil");
    _openPathsAfterFinished.append(path);
}

// One entry per name, in the order first added: a task added as failed and later as successful
// keeps its place and counts as successful.
void ExportProgressWndController::addTask(const QString& name, bool result)
{
    Q_ASSERT_X(!name.isNull(), "addTask", "progress add task is nil");
    for (auto& entry : _taskAndResult) {
        if (entry.first == name) {
            entry.second = result;
            return;
        }
    }
    _taskAndResult.append({name, result});
}

// A cancelled export gets no sound, folder, result alert or power action.
void ExportProgressWndController::allTaskDidFinished()
{
    if (_taskCanceled)
        return;
    switch (_popFinishedActionName->currentIndex()) {
    case ShutDown: shutDown(); break;
    case Sleep: sleep(); break;
    default: doNothing(); break;
    }
}

void ExportProgressWndController::doSleepOperation()
{
    if (_popFinishedActionName->currentIndex() != Sleep)
        return;
    if (const int error = SendAppleEventToSystemProcess(SystemEventSleep))
        qWarning().noquote() << QStringLiteral("The system refused to sleep: %1").arg(error);
    // Reset even when the system refused, so a later allTaskDidFinished does not ask for sleep a
    // second time.
    _popFinishedActionName->setCurrentIndex(DoNothing);
}

bool ExportProgressWndController::isShutDownWhenFinishTask() const
{
    return _popFinishedActionName->currentIndex() == ShutDown;
}

void ExportProgressWndController::doNothing()
{
    qInfo() << "User select doNothing";
    warning();
    openFolder();
    showResultInformation();
}

// The result comes last because its dialog waits for the user; shown earlier, it would hold up the
// sleep. It is then there when the computer wakes.
void ExportProgressWndController::sleep()
{
    qInfo() << "User select sleep";
    warning();
    openFolder();
    if (const int error = SendAppleEventToSystemProcess(SystemEventSleep))
        qWarning().noquote() << QStringLiteral("The system refused to sleep: %1").arg(error);
    showResultInformation();
}

// Unlike the other two choices, this plays no sound, opens no folder and shows no result. A
// countdown that returns false ends it with nothing changed.
void ExportProgressWndController::shutDown()
{
    qInfo() << "User select shutDown";
    if (!_shutDownCountDown->run())
        return;
    // Set only now, so a cancelled countdown leaves the save prompt of a later quit in place.
    g_dicPreferences.insert(ForceQuitApplicatinKey, true);
    if (const int error = SendAppleEventToSystemProcess(SystemEventShutDown)) {
        qWarning().noquote() << QStringLiteral("The system refused to shut down: %1").arg(error);
        // The program goes on running after a refusal, so the flag must not stay set for a later
        // quit.
        g_dicPreferences.insert(ForceQuitApplicatinKey, false);
    }
}

void ExportProgressWndController::warning()
{
    qInfo() << "User select warning";
    // A preference that was never stored counts as on; only a stored false silences the sound.
    const QVariant voice = g_dicPreferences.value(PreTipsVoiceKey);
    if (voice.isValid() && !voice.toBool())
        return;
    const QString sound =
        platform::Bundle::mainBundle().pathForResource(QStringLiteral("Finished"), QStringLiteral("wav"));
    if (sound.isEmpty()) {
        qInfo() << "No end-of-export sound in the bundle";
        return;
    }
    SoundPlayer::current().play(sound);
}

// Here a missing preference counts as off. Each folder is revealed once, through its first file:
// /a/1.mp4, /a/2.mp4 and /b/3.mp4 reveal 1.mp4 and 3.mp4.
void ExportProgressWndController::openFolder()
{
    if (!g_dicPreferences.value(PreOpenOutputFolderKey).toBool())
        return;
    QSet<QString> folders;
    for (const QString& path : std::as_const(_openPathsAfterFinished)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (folders.contains(folder))
            continue;
        folders.insert(folder);
        platform::DesktopServices::current().revealFile(path);
    }
}

// Shows one dialog at most, in this order of preference: the upload's sharing window, the prepared
// alert, then the summary of the task results.
void ExportProgressWndController::showResultInformation()
{
    if (_youtubeUpload) {
        _sharingWindow->setContent(_youtubeFinishedDic);
        ExportModalRunner::current().runModal(*_sharingWindow);
        // initUI does not reset this flag, so it is cleared here; otherwise the next export would
        // show the sharing window again.
        _youtubeUpload = false;
        return;
    }
    if (_informationAlert) {
        runAlert(*_informationAlert);
        return;
    }
    if (_taskAndResult.isEmpty() || !_showTaskResultAlert)
        return;
    QString text;
    bool failed = false;
    for (const auto& [name, result] : std::as_const(_taskAndResult)) {
        text += name + (result ? localized("TaskSuccessful", "successful.") : localized("TaskFailed", "failed."))
                + QStringLiteral("\r\n");
        failed = failed || !result;
    }
    // The line-by-line list is kept only when a task failed, and then names the successful ones
    // too; otherwise one sentence replaces it.
    if (!failed)
        text = localized("CreationIsSuccessful", "Creation is successful!");
    runAlert({text, QString(), failed});
}

void ExportProgressWndController::runAlert(const ExportResultAlert& alert)
{
    InfoAlertController dialog(this);
    const QString support = alert.supportLink
                                ? localized("For more information, please click here to contact our support team.",
                                            "For more information, please click here to contact our support team.")
                                : QString();
    dialog.setAlertPanelMessage({.message = alert.message,
                                 .informative = alert.informativeText,
                                 .defaultButton = localized("OK", "Ok"),
                                 .supportLink = support});
    ExportModalRunner::current().runModal(dialog);
}

// Changes nothing in the window itself: the delegate asks the user and decides, so the window
// stays open if the answer is no.
void ExportProgressWndController::cancel()
{
    if (_delegate)
        _delegate->cancelTask(this);
}

void ExportProgressWndController::pause()
{
    if (_delegate)
        _delegate->pauseTask(this);
}

void ExportProgressWndController::closeEvent(QCloseEvent* event)
{
    // The close box is Cancel: the window goes only when the export ends.
    event->ignore();
    if (canCancel())
        cancel();
}

// The strip starts at y = 150 - 30 = 120, and the after-task label and list, as child widgets, are
// drawn on top of it.
void ExportProgressWndController::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QRect border(0, height() - kBottomBorder, width(), kBottomBorder);
    painter.fillRect(border, palette().color(QPalette::Window).darker(112));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(border.topLeft(), border.topRight());
}

bool ExportProgressWndController::drawsProgressOnDock()
{
    return g_dicAppSetting.value(QStringLiteral("DrawProgressOnDock")).toBool();
}

void ExportProgressWndController::changeDockIcon()
{
    // The launcher takes a fraction, so 45 percent is passed as 0.45; the stored value is
    // unclamped and has to be limited here again.
    platform::LauncherProgress::current().setProgress(std::clamp(_progress, 0.0, 100.0) / 100);
}
