// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/MediaBrowserPlayer.h"
#include "library/MediaBrowserSources.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <memory>

class IM_MediaBrowserControllerDelegate;
class ImageButton;
class MediaBrowserFileModel;
class MyCustomButton;
class QLabel;
class QListView;
class QListWidget;
class QModelIndex;
class QWidget;

// The media browser: on each of its three pages (movies, audios, images) the sources on the
// left (the user's folder of the kind and the editor's own lists of what it recorded, made or
// snapped) with a preview of the chosen file below them, and the chosen source's files of the
// page's kind on the right as thumbnails. Folders are searched and thumbnails made on a
// worker, so the window never waits for the disk. A click previews a file in the player its
// host lends it; a double click or "Add" hands the selection to the host's media adder, and
// files are dragged out as local file URLs.
class IM_MediaBrowserController : public QObject, public MediaBrowserPlayerDelegate {
    Q_OBJECT

public:
    explicit IM_MediaBrowserController(QObject* parent = nullptr);
    ~IM_MediaBrowserController() override;

    // Not owned; asked for the player, the media adder and the kinds of files.
    void setDelegate(IM_MediaBrowserControllerDelegate* delegate) { _delegate = delegate; }
    void setProductName(const QString& name);
    // Semicolon-separated lower-case extensions of the files each page lists.
    void setVideoExtension(const QString& extensions) { _videoExtensions = extensions; }
    void setAudioExtension(const QString& extensions) { _audioExtensions = extensions; }
    void setPictureExtension(const QString& extensions) { _pictureExtensions = extensions; }

    // The browser's view, owned by this controller until a host takes it into its window.
    QWidget* view() const { return _view; }
    // Shows the page (MediaBrowserSources::Page), its first source selected; another number
    // is ignored.
    void displayPage(int page);
    // Shows the page with the source row named `rowName` selected (the first when there is no
    // such row).
    void selectSpecifyPageAndRow(int page, const QString& rowName);
    // Stops any preview.
    void stopPlayer();

    int page() const { return _page; }
    QString selectedRow() const;
    // The selected files in list order.
    QStringList selectedFiles() const;
    // Whether the chosen source's files are still being searched for.
    bool isListing() const { return _listing; }

    // The parts, for the window's host and its tests.
    QListWidget* sourceList() const { return _sourceList; }
    QListView* fileView() const { return _fileView; }
    MediaBrowserFileModel* files() const { return _files; }
    QWidget* previewBox() const { return _previewBox; }
    ImageButton* playButton() const { return _playButton; }
    MyCustomButton* addButton() const { return _addButton; }
    QLabel* timeLabel() const { return _timeLabel; }
    QLabel* statusLabel() const { return _statusLabel; }

    void playerDidChangedProgress(MediaBrowserPlayer* player) override;
    void playerDidStop(MediaBrowserPlayer* player) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    QWidget* buildSidePanel();
    QWidget* buildFilePanel();
    void fillSources();
    QString sourceToolTip(const MediaBrowserSource& source) const;
    void sourceChanged();
    // Lists the chosen source's files once the view is shown.
    void listFilesWhenShown();
    void filesListed(quint64 request, const QStringList& paths);
    void makeThumbnails(quint64 request, const QStringList& paths);
    void fileClicked(const QModelIndex& index);
    void addSelection();
    void togglePlay();
    void updatePlayState();
    void placePicture();
    void updateStatus();
    QString extensionsOfPage() const;
    QImage placeholderOfPage() const;
    MediaBrowserPlayer* player();

    IM_MediaBrowserControllerDelegate* _delegate = nullptr;
    QString _productName;
    QString _videoExtensions, _audioExtensions, _pictureExtensions;
    int _page = MediaBrowserSources::MoviesPage;
    QList<MediaBrowserSource> _sources;

    QPointer<QWidget> _view;
    QListWidget* _sourceList = nullptr;
    QListView* _fileView = nullptr;
    MediaBrowserFileModel* _files = nullptr;
    QWidget* _previewBox = nullptr;
    ImageButton* _playButton = nullptr;
    MyCustomButton* _addButton = nullptr;
    QLabel* _timeLabel = nullptr;
    QLabel* _statusLabel = nullptr;
    QLabel* _emptyLabel = nullptr;

    QThreadPool _workers;
    std::shared_ptr<std::atomic<bool>> _stopWork;
    quint64 _request = 0;
    bool _listing = false;
    bool _needsListing = false;
    MediaBrowserPlayer* _player = nullptr;  // lent by the delegate
};
