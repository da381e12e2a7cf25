// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/NotificationPayloads.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The sheet that covers a window while files are imported: it comes up with
// ImportFileDidStartNotification, names each file with its place in the batch
// (notice::ImportingFile), offers Cancel, and with notice::ImportFileDidEnd goes away and
// lists the files that failed, each with why where known, in an information alert on the
// same window.
//
// Each owner (the timeline, the media library) makes its own sheet and posts the three
// notifications with itself as their object: a sheet follows only its owner's imports. The
// notifications may come from any thread; the sheet changes only on the main thread, in the
// order they were posted.
class ImportProgressWndController : public QDialog {
    Q_OBJECT
public:
    // `owner` is the object the owner posts its notifications with
    // (platform::notificationObject(owner)).
    explicit ImportProgressWndController(const QVariant& owner, QWidget* parent = nullptr);
    ~ImportProgressWndController() override;

    // What Cancel does (it stops the import); an empty action changes nothing.
    void setCancelLoadTarget(std::function<void()> action);
    // The window the sheet covers.
    void setModalForWindow(QWidget* window) { _modalForWindow = window; }
    QWidget* modalForWindow() const { return _modalForWindow; }

    // Shows the sheet on the window with the text "WillLoadFile", the bar running and Cancel
    // enabled.
    void showSheet();

    void mediaLoaderDidStartLoad();
    void mediaLoaderDidStartLoadFile(const ImportProgress& progress);
    void mediaLoaderDidEndLoad(const ImportEnded& end);

    // The alert's message for `failed` files: "Loading completed. %d %@ failed to load!" with
    // the count and "file" or "files".
    static QString loadFailedMessage(int failed);
    // A line for each failed entry (a path, or a map whose "name" is one and whose "reason"
    // may say why it failed), joined by "\r\n": the path's last component, followed by the
    // reason as a sentence ("clip.mp4 — It is empty.") when there is one.
    static QString loadFailedDetails(const QVariantList& failed);

    QPushButton* btnCancelLoad() const { return _btnCancelLoad; }
    QLabel* lblLoadingFile() const { return _lblLoadingFile; }
    QProgressBar* prgLoading() const { return _prgLoading; }

signals:
    // The progress text changed (emitted on the main thread).
    void loadingTextChanged(const QString& text);

private:
    // Runs `work` on the main thread, at once there, else queued while this sheet lives.
    void onMainThread(std::function<void()> work);
    void setLoadingText(const QString& text);
    void endLoad(const ImportEnded& end);

    QLabel* _lblLoadingFile;
    QProgressBar* _prgLoading;
    QPushButton* _btnCancelLoad;
    QPointer<QWidget> _modalForWindow;
    std::function<void()> _cancelAction;
};
