// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DFBuildTypes.h"
#include "dvd/DvdauthorProgress.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class DFMenuPage;

// Builds a DVD-Video folder (VIDEO_TS and AUDIO_TS) from MPEG-2 program streams: spumux lays
// the menu's buttons over its clip, dvdauthor writes the disc's navigation and title files.
// Both run as child processes with argument lists, one after the other, while the thread
// that owns the builder goes on with its event loop; progress and the end reach the
// callback on that thread. The folder is written beside the output folder under a hidden
// name and renamed into place only when it is complete, so a failed or stopped build leaves
// nothing behind.
class DFBuilderHelp : public QObject {
    Q_OBJECT
public:
    using ProgressCallback = void (*)(void* context);

    DFBuilderHelp();
    // Ends a running tool and removes what the build left, without a report.
    ~DFBuilderHelp() override;

    void SetVideoFormatType(DFVideoFormatType format) { _format = format; }
    void SetVideoAspectType(DFVideoAspectType aspect) { _aspect = aspect; }
    // The page's frames are the titles, in order; with a menu clip the page is also the
    // title set's menu. It is read when the build starts.
    void AddMenuPage(const DFMenuPage* page) { _page = page; }
    // An empty menu is never shown first: the disc starts with the first title, and the menu
    // (one button per title) comes up only when the viewer asks for it.
    void SetEmptyMenu(bool empty) { _emptyMenu = empty; }
    void SetProgressCallbackPtr(ProgressCallback callback, void* context);

    // Starts building into `outputFolder` (which must not exist, or be empty), with scratch
    // files in a private folder made inside `workFolder`; returns at once. Every report,
    // a failure to start included, reaches the callback after this has returned.
    void Build(const QString& outputFolder, const QString& workFolder);
    // Ends a running build: the tool is killed, its output removed, and the result becomes
    // DFBuildStopped (reported). Nothing happens when no build runs.
    void Stop();

    DFBuildProgress GetProgress() const { return _progress; }
    bool isRunning() const { return _progress.result == DFBuildRunning && _scratch != nullptr; }

private:
    bool prepare(const QString& outputFolder, const QString& workFolder);
    bool prepareMenu();
    void startMenu();
    void startAuthoring();
    void runTool(const QString& name, const QStringList& arguments);
    void toolFinished();
    void menuFinished();
    void authoringFinished();
    bool moveIntoPlace();
    void readErrorOutput();
    void fail(const QString& why);
    void failLater(DFBuildResult result, const QString& why);
    void finish(DFBuildResult result);
    void abandon();
    void report();
    QString scratchPath(const QString& name) const;
    qint64 inputBytes() const;

    DFVideoFormatType _format = DFVideoFormatPAL;
    DFVideoAspectType _aspect = DFVideoAspect4x3;
    const DFMenuPage* _page = nullptr;
    bool _emptyMenu = false;
    ProgressCallback _callback = nullptr;
    void* _context = nullptr;

    DFBuildProgress _progress;
    QString _outputFolder;
    std::unique_ptr<QTemporaryDir> _scratch;  // control files, the menu, links to the titles
    std::unique_ptr<QTemporaryDir> _staging;  // the folder being written, beside the output
    std::unique_ptr<QProcess> _process;
    QString _toolName;
    QByteArray _toolLog;  // the end of the running tool's error output
    std::optional<DvdauthorProgress> _authorProgress;
};
