// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DCTaskDelegate.h"
#include "dvd/DVDNotices.h"
#include "export/ExportDVDSteps.h"
#include "platform/Notification.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class BurnMoreDiscWndController;
class DiscDrive;
class DVDBurnController;
class ExportPipeline;
class MakeISOControl;
class QWidget;
class TSFolderController;

// The steps of a DVD export after its conversion: the VIDEO_TS folder (dvdauthor), its copies
// into the chosen folder and into a .dvdmedia package, the ISO image (genisoimage) and its
// copy, the burn (xorriso) with the prompts for a first and a further disc, and the end. Each
// step sets the export's task type and moves the bar by its share of the request. Every step
// runs on the main thread, driven by the tools' signals; only the copies run on a worker
// thread and hand their result back to the main thread.
class DVDExportSteps : public QObject, public ExportDVDSteps, public DCTaskDelegate {
    Q_OBJECT
public:
    // `window` is the Share window: the prompts stand in front of it.
    explicit DVDExportSteps(QWidget* window = nullptr);
    ~DVDExportSteps() override;

    // ExportDVDSteps.
    QString temporaryFolder() const override;
    void removeTemporaryFolder() override;
    bool start(ExportPipeline& pipeline, const ExportRequest& request) override;

    // The steps, in road order.
    void createTSFolder();
    void createTSFolderProgress(const DFBuildProgress& progress);
    void createTSFolderDidFailed();
    void createTSFolderDidFinished();
    void createISO();
    void taskDidProgress(DCTask* task, float percent) override;
    void taskDidFinish(DCTask* task, const std::optional<DCError>& error) override;
    void copyISO();
    void copyISOFinished();
    void burnISOToDisc();
    void burnDVDProgress(const BurnProgress& progress);
    void burnDVDDidFinished();
    void burnDVDDidFailed(const BurnFailure& failure);
    void burnMoreDisc();
    void cancelBurn();
    void dvdExportFinished();

    // Whether a DVD road is under way.
    bool isRunning() const { return _pipeline != nullptr; }
    BurnMoreDiscWndController& burnMoreDiscWndCtl() const { return *_burnMoreDiscWndCtl; }
    // The image tool and the burner to run in place of genisoimage and xorriso (tests).
    void setISOMakerPath(const QString& path) { _isoMakerPath = path; }
    void setBurnerPath(const QString& path) { _burnerPath = path; }

    // `text` made safe as a file name (no "/", not "." or ".."; empty: "Untitled").
    static QString outputName(const QString& text);
    // A folder to copy and the path its copy takes (which must not exist).
    struct FolderCopy {
        QString source;
        QString target;
    };
    // Copies the folder `copy.source` as `copy.target`; a failed copy removes what it made.
    // Safe on any thread.
    static bool copyFolder(const FolderCopy& copy);

private:
    // The running export's request (the pipeline's).
    ExportRequest& request() const;
    void addShareToStart(double share);
    void setProgressWithin(double share, double fraction);
    void beginTask(ExportTask task, const char* descriptionKey, const char* fallback);
    // Copies on a worker thread; `done` runs on the main thread with the outcome.
    void copyInBackground(std::function<bool()> copy, std::function<void(bool)> done);
    void copyTSFolder(const std::function<void()>& next);
    void copyDVDMedia(const std::function<void()>& next);
    void showBurnPrompt(bool first);

    QPointer<QWidget> _window;
    ExportPipeline* _pipeline = nullptr;
    std::unique_ptr<TSFolderController> _tsfolderCtl;
    std::unique_ptr<MakeISOControl> _isoCtl;
    std::unique_ptr<DVDBurnController> _dvdBurnCtl;
    std::unique_ptr<BurnMoreDiscWndController> _burnMoreDiscWndCtl;
    QString _isoMakerPath;
    QString _burnerPath;
    bool _buildingTSFolder = false;
    bool _burning = false;
    bool _bBurnDVDStarted = false;
    int _copiesRunning = 0;
};
