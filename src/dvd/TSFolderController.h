// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DFBuildTypes.h"
#include "export/EncodeParam.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class DFBuilderHelp;
class DFMenuPage;

// Turns the converted MPEG-2 file of a DVD export into a VIDEO_TS folder: chooses the
// standard from the encoder's parameters and the titles' shape, gives the builder one empty
// menu page with a frame per title, and posts the builder's progress as
// "ExportDVDCreateTSFolderProgressNotification" on the main thread, with "Spumux" (menu
// stage), "progress" (authoring, percent) and "Result" (a DFBuildResult: 6 done; 1 a tool
// failed; 2 an input is missing; 5 stopped; 0 still running).
//
// The controller belongs to the thread it was made on, which must run an event loop (the
// main thread); the build runs in child processes and never blocks it.
class TSFolderController : public QObject {
    Q_OBJECT
public:
    explicit TSFolderController(QObject* parent = nullptr);
    // A running build is ended without a report, and what it wrote is removed.
    ~TSFolderController() override;

    // The DVD work folder of the current export, made private (owner only) in the system's
    // temporary folder on first use, named for this process and locked while it is in use
    // (platform::LockedFolder). removeTmpFolder deletes it with everything in it; the next call
    // makes a new one. Empty when it cannot be made. Safe on any thread.
    static QString tmpFolder();
    static void removeTmpFolder();
    // At start-up: deletes the DVD work folders that earlier runs left in the temporary folder
    // and that platform::LockedFolder::removeLeftovers proves no process uses. Anything else of
    // such a name (another letter case, no process number, a link, which is not followed, a
    // file, a folder of another user, a mount point, a folder in use) stays.
    static void removeStaleTmpFolders();

    void setVideoPaths(const QStringList& paths) { arrVideoPaths_ = paths; }
    QStringList videoPaths() const { return arrVideoPaths_; }
    void setParamEncode(const EncodeParam& param) { paramEncode_ = param; }
    EncodeParam paramEncode() const { return paramEncode_; }
    // 2: an empty menu over the blank clip; any other value: no menu.
    void setEumMenuType(int type) { eumMenuType_ = type; }
    int eumMenuType() const { return eumMenuType_; }
    // 0: the titles are 16:9; any other value: 4:3.
    void setEumRatio(int ratio) { eumRatio_ = ratio; }
    int eumRatio() const { return eumRatio_; }
    void setEmptyMenuPath(const QString& path) { strEmptyMenuPath_ = path; }
    QString emptyMenuPath() const { return strEmptyMenuPath_; }
    // Kept for the export window; never called.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }
    QObject* delegate() const { return delegate_; }

    // Starts building the VIDEO_TS folder in `outputFolder` (missing or empty) and returns at
    // once; the outcome arrives as notifications, the last one with a final "Result". A
    // build still running is ended first, without a report. From another thread the call is
    // handed to the controller's thread.
    void createTSfold(const QString& outputFolder);
    // Ends a running build: its tool is killed, its output removed, "Result" 5 is posted.
    void stop();

private:
    static void makeTS(void* context);

    int menuPagesCount_ = 0;
    int eumRatio_ = 0;
    int eumMenuType_ = 0;
    EncodeParam paramEncode_{};
    QPointer<QObject> delegate_;
    std::unique_ptr<DFBuilderHelp> builderHelp_;
    std::unique_ptr<DFMenuPage> menuPage_;
    QString strEmptyMenuPath_;
    QStringList arrVideoPaths_;
};
