// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportResultAlert.h"
#include "export/ExportStepProgress.h"

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class ExportProgressDelegate;
class ExportSharingWindow;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ShutDownCountDown;

// The "Progress" window that stands in front of the main window while an export runs: the
// task's icon and text, the bar with its percentage, Pause/Resume and Cancel (the close box
// cancels too), and the "After Finished:" choice of doing nothing, sleeping or shutting down.
// It records the files made and the tasks' results, and at the end of an export runs the
// chosen after-task action: the end sound, the outputs shown in the file manager (each folder
// once) and the result (sharing window, result alert or task list), or the shutdown countdown.
// With the "DrawProgressOnDock" setting the progress also shows on the program's entry in the
// desktop's dock or task bar (LauncherProgress) while the window is up, and goes when it
// closes; the program's window icon stays its own. The DVD and upload steps reach it as their
// ExportStepProgress. Main thread only.
class ExportProgressWndController : public QWidget, public ExportStepProgress {
    Q_OBJECT
public:
    // The after-task choices, by their index in the pop-up.
    enum FinishedAction { DoNothing = 0, Sleep = 1, ShutDown = 2 };

    // `mainWindow` is the window it stands in front of (may be null).
    explicit ExportProgressWndController(QWidget* mainWindow = nullptr);
    ~ExportProgressWndController() override;

    ExportProgressDelegate* delegate() const { return _delegate; }
    void setDelegate(ExportProgressDelegate* delegate) { _delegate = delegate; }

    // Resets the window for a new export (nothing cancelled, no files, no results, no alert,
    // "do nothing" chosen, the countdown's length read again).
    void initUI();

    void setTaskDescription(const QString& text) override;
    QString taskDescription() const;
    // The bar's value in percent; the label shows it rounded ("%d%%", at most 100).
    void setProgress(double percent) override;
    double progress() const { return _progress; }
    // Ignored while the default (the percentage) is used, which is always.
    void setProgressDescription(const QString& text);
    QString progressDescription() const;
    bool useDefaultProgressDescription() const { return _useDefaultProgressDescription; }
    void setTaskIcon(const QPixmap& icon);

    void setCanCancel(bool can);
    bool canCancel() const;
    void setCanPause(bool can);
    bool canPause() const;
    // Titles the Pause button "TaskPaused" or "TaskRunning".
    void setTaskPaused(bool paused);
    bool taskPaused() const { return _taskPaused; }
    void setTaskCanceled(bool canceled) override { _taskCanceled = canceled; }
    bool taskCanceled() const override { return _taskCanceled; }

    // In front of the main window, key; and away again.
    void showProgressWindow() override;
    void closeProgressWindow() override;

    // A file the export made, in the order made.
    void addFinishedTaskFilePath(const QString& path) override;
    QStringList finishedTaskFilePaths() const { return _openPathsAfterFinished; }
    // Records or replaces a task's result; `name` is the start of a sentence
    // ("Creating ISO is ").
    void addTask(const QString& name, bool result) override;
    QList<QPair<QString, bool>> taskResults() const { return _taskAndResult; }

    void setInformationAlert(const std::optional<ExportResultAlert>& alert) override { _informationAlert = alert; }
    std::optional<ExportResultAlert> informationAlert() const { return _informationAlert; }
    void setShowTaskResultAlert(bool show) override { _showTaskResultAlert = show; }
    // The sharing window's content (ExportSharingWindow's keys) and whether it is to be shown.
    void setYoutubeFinishedDic(const QVariantMap& content) { _youtubeFinishedDic = content; }
    void setBYoutobeUpload(bool upload) { _youtubeUpload = upload; }
    // Both: the sharing window with `content` at the end.
    void setSharingResult(const QVariantMap& content) override
    {
        setYoutubeFinishedDic(content);
        setBYoutobeUpload(true);
    }

    // The end of an export: the chosen after-task action, unless it was cancelled.
    void allTaskDidFinished();
    // Sleeps now when sleep is chosen (before a window that follows the export), and chooses
    // "do nothing" so the end does not sleep again.
    void doSleepOperation() override;
    bool isShutDownWhenFinishTask() const override;

    // The countdown's length in seconds, from the "ShutDownCountDownTime" setting at initUI.
    int countDownLength() const;

    QLabel* lblTaskDescription() const { return _lblTaskDescription; }
    QProgressBar* progProgress() const { return _progProgress; }
    QLabel* lblProgressDescription() const { return _lblProgressDescription; }
    QPushButton* btnCancel() const { return _btnCancel; }
    QPushButton* btnPaused() const { return _btnPaused; }
    QLabel* lblFinishedTip() const { return _lblFinishedTip; }
    QComboBox* popFinishedActionName() const { return _popFinishedActionName; }
    ShutDownCountDown& shutDownCountDown() const { return *_shutDownCountDown; }
    ExportSharingWindow& sharingWindow() const { return *_sharingWindow; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cancel();
    void pause();
    static bool drawsProgressOnDock();
    // The progress onto the launcher entry.
    void changeDockIcon();
    void doNothing();
    void sleep();
    void shutDown();
    void warning();
    void openFolder();
    void showResultInformation();
    void runAlert(const ExportResultAlert& alert);

    ExportProgressDelegate* _delegate = nullptr;
    QWidget* _mainWindow;
    QLabel* _taskIconImgView;
    QLabel* _lblTaskDescription;
    QProgressBar* _progProgress;
    QLabel* _lblProgressDescription;
    QPushButton* _btnPaused;
    QPushButton* _btnCancel;
    QLabel* _lblFinishedTip;
    QComboBox* _popFinishedActionName;
    ShutDownCountDown* _shutDownCountDown;
    ExportSharingWindow* _sharingWindow;

    QStringList _openPathsAfterFinished;
    QList<QPair<QString, bool>> _taskAndResult;
    std::optional<ExportResultAlert> _informationAlert;
    QVariantMap _youtubeFinishedDic;
    double _progress = 0;
    bool _useDefaultProgressDescription = true;
    bool _taskPaused = false;
    bool _taskCanceled = false;
    bool _showTaskResultAlert = true;
    bool _youtubeUpload = false;
};
