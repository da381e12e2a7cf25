// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/IM_MediaBrowserControllerDelegate.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class IM_MediaBrowserController;
class IM_Player;
class MediaBrowserWndController;
class QAction;
class QActionGroup;
class QToolBar;

// What the media browser window tells its owner (the main window); every operation has a
// default body, so an owner takes only what it wants.
class MediaBrowserWndDelegate {
public:
    virtual ~MediaBrowserWndDelegate() = default;
    // The user chose these files (never none) to add to the project.
    virtual void mediabrowserAddFilesButtonClicked(MediaBrowserWndController* window, const QStringList& files) {}
};

// The media browser window: a tool bar of three pages (Movies, Audios, Images) over the
// browser's view. It lends the browser one preview player (made on the first request), tells
// it which files are of which kind, and hands the files the user adds to its delegate. When a
// video recorder finishes it comes to the front with the recordings shown; closing it (its close
// box, or Escape) stops the preview. Made for the main window, it belongs to it.
class MediaBrowserWndController : public QMainWindow, public IM_MediaBrowserControllerDelegate, public MediaAdder {
    Q_OBJECT

public:
    // Makes the browser the window shows; null leaves the window empty.
    using BrowserMaker = std::function<std::unique_ptr<IM_MediaBrowserController>()>;

    // `makeBrowser` defaults to the editor's own browser.
    explicit MediaBrowserWndController(QWidget* parent = nullptr, const BrowserMaker& makeBrowser = {});
    ~MediaBrowserWndController() override;

    void setDelegate(MediaBrowserWndDelegate* delegate) { _delegate = delegate; }
    MediaBrowserWndDelegate* delegate() const { return _delegate; }

    // The browser, or null when none could be made.
    IM_MediaBrowserController* browser() const { return _browser.get(); }
    // The preview player, or null before the browser asked for it.
    IM_Player* previewPlayer() const { return _player.get(); }
    QToolBar* windowToolbar() const { return _windowToolbar; }
    QAction* moviesItem() const { return _toolbarMoviesItem; }
    QAction* audiosItem() const { return _toolbarAudiosItem; }
    QAction* imagesItem() const { return _toolbarImagesItem; }

    // The tool bar's page actions.
    void showMoviesPage();
    void showAudiosPage();
    void showImagesPage();
    // Stops the browser's preview (the main window's preview is about to play).
    void stopMediaBrowserPlayer();

    // IM_MediaBrowserControllerDelegate
    MediaBrowserPlayer* player() override;
    MediaAdder* mediaAdder() override { return this; }
    int fileType(const QString& path) override;
    bool isVideoFile(const QString& path) override;
    bool isAudioFile(const QString& path) override;
    bool isPictureFile(const QString& path) override;

    // MediaAdder: hands a non-empty list to the delegate; an empty one is only logged.
    bool addMedias(const QStringList& paths, QString* error) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initMediaBrowser(const BrowserMaker& makeBrowser);
    void buildToolbar();
    // A toolbar item: its object name, the slice of its icon, and the key of its label with
    // the label shown when the key has no translation.
    struct ToolbarItem {
        QString identifier;
        QString slice;
        QString labelKey;
        QString label;
    };
    QAction* addToolbarItem(const ToolbarItem& shown, void (MediaBrowserWndController::*show)());
    void videoRecorderDidFinished();

    MediaBrowserWndDelegate* _delegate = nullptr;
    // Declared before the browser, which lets go of the player when it goes.
    std::unique_ptr<QWidget> _playerSuperView;
    std::unique_ptr<IM_Player> _player;
    std::unique_ptr<IM_MediaBrowserController> _browser;
    QWidget* _customView = nullptr;
    QToolBar* _windowToolbar = nullptr;
    QActionGroup* _toolbarItems = nullptr;
    QAction* _toolbarMoviesItem = nullptr;
    QAction* _toolbarAudiosItem = nullptr;
    QAction* _toolbarImagesItem = nullptr;
};
