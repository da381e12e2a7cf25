// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/IM_MediaBrowserController.h"

#include "library/IM_MediaBrowserControllerDelegate.h"
#include "library/MediaBrowserFileModel.h"
#include "library/MediaFileKinds.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/CommonResource.h"
#include "model/skins/SkinnableButton.h"
#include "platform/Bundle.h"
#include "platform/MainThread.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shows the media files of a chosen page and source, previews the current one and passes the
// selected ones to the delegate's media adder. Choosing a source empties the list and marks it for
// listing, which starts once the view is visible. One worker thread then searches the files and
// afterwards makes their thumbnails, posting results to the main thread. A request number and a
// shared stop flag keep results of an earlier source out of the present list. The player is
// fetched from the delegate when first needed and reports back through the playerDid methods,
// which refresh the transport controls.
const QSize kThumbnail(96, 64);
// Larger than the thumbnail by 28 by 40 pixels, which leaves room for the file name under the
// picture.
const QSize kGridCell(124, 104);
constexpr int kSidePanelWidth = 220;
constexpr int kPreviewHeight = 150;

using platform::localized;

// "mm:ss" of whole seconds.
QString clockText(double seconds)
{
    // Negative times count as 0 and minutes do not roll over into hours: 59.6 gives "01:00" and
    // 3725 gives "62:05".
    const int whole = qMax(0, qRound(seconds));
    return QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QLatin1Char('0')).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// A picture of the file fitting `box`: a still read directly, any other file through the
// media library (a frame of a movie, the editor's picture of a sound). Null when there is none.
QImage thumbnailOf(const QString& path, const std::atomic<bool>* stop)
{
    if (MediaFileKinds::isPictureFile(path)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // The reader scales while it decodes, so a large photo need not be held at full size: 4000
        // by 3000 is read as 85 by 64.
        if (size.isValid())
            reader.setScaledSize(size.scaled(kThumbnail, Qt::KeepAspectRatio));
        return reader.read();
    }
    const std::shared_ptr<CommonResource> resource =
        CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(path, stop);
    const QImage image = resource ? resource->image() : QImage();
    // A null image is passed on as it is, because there is nothing to scale.
    return image.isNull() ? image : image.scaled(kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

// The widgets must exist before the sources are filled in, and the sources before a row is chosen.
// Choosing row 0 runs sourceChanged, which only marks the listing as needed while the view is
// hidden.
IM_MediaBrowserController::IM_MediaBrowserController(QObject* parent) : QObject(parent)
{
    // With a single thread the jobs run one after another, so a new listing begins only when the
    // stopped job before it has returned.
    _workers.setMaxThreadCount(1);
    buildView();
    fillSources();
    // The Movies page's first source, searched once the view is shown.
    _sourceList->setCurrentRow(0);
}

IM_MediaBrowserController::~IM_MediaBrowserController()
{
    // Without the flag, waitForDone would block until the whole search or every thumbnail was
    // finished.
    if (_stopWork)
        *_stopWork = true;
    _workers.waitForDone();
    // The player calls back through this pointer, so it is cleared before the browser goes.
    if (_player)
        _player->setDelegate(nullptr);
    delete _view;
}

// The tool tips already made contain the earlier name, so they are built again. Rows of the list
// and entries of _sources share the same index.
void IM_MediaBrowserController::setProductName(const QString& name)
{
    _productName = name;
    for (int row = 0; row < _sourceList->count(); ++row)
        _sourceList->item(row)->setToolTip(sourceToolTip(_sources.value(row)));
}

// A source without a folder is described by the product name, any other by its folder path.
QString IM_MediaBrowserController::sourceToolTip(const MediaBrowserSource& source) const
{
    return source.folder.isEmpty() ? localized("Made with %1").arg(_productName) : source.folder;
}

// --- The view -------------------------------------------------------------------------------

void IM_MediaBrowserController::buildView()
{
    _view = new QWidget;
    _view->setObjectName(QStringLiteral("MediaBrowserView"));
    _view->setStyleSheet(QStringLiteral(
        "#MediaBrowserView { background: #17191D; }"
        "QListWidget, QListView { background: #1F2227; color: #E8EAED; border: 1px solid #3A3F48; }"
        "QListWidget::item { padding: 5px 8px; border: 0px; }"
        "QListWidget::item:selected { padding: 5px 8px; border: 0px; background: #3B8EEA; color: #FFFFFF; }"
        "QListView::item:selected { background: #3B8EEA; color: #FFFFFF; }"
        "QLabel { color: #9AA0A9; }"));
    auto* layout = new QHBoxLayout(_view);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(buildSidePanel());
    layout->addWidget(buildFilePanel(), 1);
    // The filter catches the view's Show event, which starts a listing put off while it was
    // hidden.
    _view->installEventFilter(this);
    // Comes last because it reads the file model and the selection and writes to labels made by
    // buildFilePanel.
    updateStatus();
}

QWidget* IM_MediaBrowserController::buildSidePanel()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(kSidePanelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    _sourceList = new QListWidget;
    _sourceList->setObjectName(QStringLiteral("MediaBrowserSources"));
    // The row number of the signal is dropped; sourceChanged and the methods it calls read the
    // current row from the list.
    connect(_sourceList, &QListWidget::currentRowChanged, this, [this] { sourceChanged(); });
    layout->addWidget(_sourceList, 1);

    _previewBox = new QWidget;
    _previewBox->setObjectName(QStringLiteral("MediaBrowserPreview"));
    _previewBox->setFixedHeight(kPreviewHeight);
    _previewBox->setStyleSheet(QStringLiteral("#MediaBrowserPreview { background: #000000; }"));
    _previewBox->setAttribute(Qt::WA_StyledBackground);
    // Resizes of the box are watched so that placePicture can fit the player's picture again.
    _previewBox->installEventFilter(this);
    layout->addWidget(_previewBox);

    auto* transport = new QHBoxLayout;
    transport->setSpacing(6);
    _playButton = new ImageButton;
    _playButton->setFixedSize(32, 32);
    // Stays disabled until updatePlayState finds a player with a length above 0.
    _playButton->setEnabled(false);
    initButtonImage(*_playButton, QStringLiteral("player_PlayBtn"), QStringLiteral("mainform"));
    _playButton->setToolTip(platform::LocalizedString(QStringLiteral("PlayTip")));  // and its name
    connect(_playButton, &QAbstractButton::clicked, this, &IM_MediaBrowserController::togglePlay);
    _timeLabel = new QLabel(QStringLiteral("00:00 / 00:00"));
    transport->addWidget(_playButton);
    transport->addWidget(_timeLabel, 1);
    layout->addLayout(transport);
    return panel;
}

QWidget* IM_MediaBrowserController::buildFilePanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    _files = new MediaBrowserFileModel(this);
    _fileView = new QListView;
    _fileView->setObjectName(QStringLiteral("MediaBrowserFiles"));
    _fileView->setViewMode(QListView::IconMode);
    // Static keeps the user from moving items about, while Adjust below lays them out again when
    // the view changes size.
    _fileView->setMovement(QListView::Static);
    _fileView->setResizeMode(QListView::Adjust);
    _fileView->setIconSize(kThumbnail);
    _fileView->setGridSize(kGridCell);
    // Lets the view measure one item for all, which holds here because every item sits in the same
    // grid cell.
    _fileView->setUniformItemSizes(true);
    _fileView->setWordWrap(false);
    _fileView->setTextElideMode(Qt::ElideMiddle);
    _fileView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _fileView->setDragEnabled(true);
    // Files can be dragged out of the list, but nothing can be dropped into it.
    _fileView->setDragDropMode(QAbstractItemView::DragOnly);
    _fileView->setDefaultDropAction(Qt::CopyAction);
    _fileView->setModel(_files);
    // The selection model exists only after setModel, so both connections have to follow it. The
    // current item also changes by keyboard, so moving with the arrow keys previews files just as
    // a click does.
    connect(_fileView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { fileClicked(current); });
    connect(_fileView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IM_MediaBrowserController::updateStatus);
    connect(_fileView, &QListView::doubleClicked, this, &IM_MediaBrowserController::addSelection);
    layout->addWidget(_fileView, 1);

    // A child of the viewport and in no layout, so it lies over the empty list; updateStatus gives
    // it its text, size and visibility.
    _emptyLabel = new QLabel(_fileView->viewport());
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _emptyLabel->hide();

    auto* bar = new QHBoxLayout;
    _statusLabel = new QLabel;
    _addButton = new MyCustomButton;
    _addButton->setAlternateImageName(QStringLiteral("button_export_alter"), QStringLiteral("MultiImage"));
    _addButton->setTitle(localized("Add"));
    _addButton->setFixedSize(96, 28);
    connect(_addButton, &QAbstractButton::clicked, this, &IM_MediaBrowserController::addSelection);
    bar->addWidget(_statusLabel, 1);
    bar->addWidget(_addButton);
    layout->addLayout(bar);
    return panel;
}

// Both events are only observed: the base class's result lets them go on to their widgets.
bool IM_MediaBrowserController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _view && event->type() == QEvent::Show)
        listFilesWhenShown();
    else if (watched == _previewBox && event->type() == QEvent::Resize)
        placePicture();
    return QObject::eventFilter(watched, event);
}

// --- Pages and sources ------------------------------------------------------------------------

void IM_MediaBrowserController::displayPage(int page)
{
    if (MediaBrowserSources::sourcesOfPage(page).isEmpty())
        return;
    selectSpecifyPageAndRow(page, {});
}

void IM_MediaBrowserController::selectSpecifyPageAndRow(int page, const QString& rowName)
{
    if (MediaBrowserSources::sourcesOfPage(page).isEmpty())
        return;
    // The sources are filled in again only for another page; on the same page the rows and the
    // current row are kept.
    if (page != _page) {
        _page = page;
        fillSources();
    }
    // A name that is not found falls back to row 0; if several sources had the same name, the last
    // one would be taken.
    int row = 0;
    for (int i = 0; i < _sources.size(); ++i) {
        if (_sources[i].name == rowName)
            row = i;
    }
    // Setting the row that is already current emits no signal, so sourceChanged has to be called
    // directly. After fillSources the current row is -1, so the other branch is taken and the
    // signal does it.
    if (_sourceList->currentRow() == row)
        sourceChanged();  // listed again: the list may have grown
    else
        _sourceList->setCurrentRow(row);
}

// Returns the source's name, not its number, in the form selectSpecifyPageAndRow accepts; empty
// when no valid row is current.
QString IM_MediaBrowserController::selectedRow() const
{
    const int row = _sourceList->currentRow();
    return row >= 0 && row < _sources.size() ? _sources[row].name : QString();
}

void IM_MediaBrowserController::fillSources()
{
    _sources = MediaBrowserSources::sourcesOfPage(_page);
    // Clearing and filling the list would otherwise emit row changes, and sourceChanged would run
    // for rows nobody chose.
    const QSignalBlocker quiet(_sourceList);
    _sourceList->clear();
    for (const MediaBrowserSource& source : _sources) {
        auto* item = new QListWidgetItem(platform::LocalizedString(source.name), _sourceList);
        item->setToolTip(sourceToolTip(source));
    }
    // Leaves no row current, so that the caller's next setCurrentRow is a real change and emits
    // the signal, even for row 0.
    _sourceList->setCurrentRow(-1);
}

// Takes the old file out of the preview and empties the list at once, so nothing of the former
// source stays on show while the new one is searched.
void IM_MediaBrowserController::sourceChanged()
{
    if (_player)
        _player->setPlayFile({});
    _files->setFiles({}, placeholderOfPage());
    _needsListing = true;
    listFilesWhenShown();
    updatePlayState();
}

// Runs both when a source is chosen and when the view appears. While the view is hidden
// _needsListing stays set, so the Show event picks the work up; clearing it keeps a later Show
// from searching again.
void IM_MediaBrowserController::listFilesWhenShown()
{
    const int row = _sourceList->currentRow();
    if (!_needsListing || !_view->isVisible() || row < 0 || row >= _sources.size())
        return;
    _needsListing = false;
    if (_stopWork)
        *_stopWork = true;
    // Each listing gets a new flag instead of resetting the old one: a job still running holds the
    // old flag, and setting that back to false would let it carry on.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    _stopWork = stop;
    // If request 3 has already posted its files when request 4 starts, filesListed sees 3 against
    // 4 and drops them.
    const quint64 request = ++_request;
    _listing = true;
    updateStatus();
    QPointer<IM_MediaBrowserController> browser(this);
    // The worker gets copies of the source, the extensions and the flag, so it reads no member of
    // the browser. The guarded pointer is merely carried along and is tested on the main thread,
    // where the browser may be gone by then.
    _workers.start([browser, request, source = _sources[row], extensions = extensionsOfPage(), stop] {
        const QStringList paths = source.files(extensions, stop.get());
        if (*stop)
            return;
        platform::runOnMainThread(
            [browser, request, paths] {
                if (browser)
                    browser->filesListed(request, paths);
            },
            false);
    });
}

// An outdated request returns before _listing is cleared, so the status keeps saying that the
// newer search is running. The status is updated after setFiles because it counts the model's
// rows.
void IM_MediaBrowserController::filesListed(quint64 request, const QStringList& paths)
{
    if (request != _request)
        return;
    _listing = false;
    _files->setFiles(paths, placeholderOfPage());
    updateStatus();
    makeThumbnails(request, paths);
}

void IM_MediaBrowserController::makeThumbnails(quint64 request, const QStringList& paths)
{
    // The thumbnails share the flag of the listing they belong to, so choosing another source
    // stops both.
    const std::shared_ptr<std::atomic<bool>> stop = _stopWork;
    QPointer<IM_MediaBrowserController> browser(this);
    _workers.start([browser, request, paths, stop] {
        for (const QString& path : paths) {
            if (*stop)
                return;
            const QImage thumbnail = thumbnailOf(path, stop.get());
            // Every thumbnail is posted as soon as it is made, so pictures appear one by one. The
            // request is compared again on arrival, since the source may have changed after the
            // posting.
            platform::runOnMainThread(
                [browser, request, path, thumbnail] {
                    if (browser && request == browser->_request)
                        browser->_files->setThumbnail(path, thumbnail);
                },
                false);
        }
    });
}

// Any page other than audio and images uses the video extensions.
QString IM_MediaBrowserController::extensionsOfPage() const
{
    switch (_page) {
    case MediaBrowserSources::AudiosPage: return _audioExtensions;
    case MediaBrowserSources::ImagesPage: return _pictureExtensions;
    default: return _videoExtensions;
    }
}

// Drawn around the centre of the thumbnail, at 48, 32: a disc above hills for images, a note for
// audio and a play triangle for the rest. The triangle's corners thus fall at 38, 18, at 62, 32
// and at 38, 46.
QImage IM_MediaBrowserController::placeholderOfPage() const
{
    QImage image(kThumbnail, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x2A, 0x2E, 0x35));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5A, 0x60, 0x6A));
    const QPointF centre(kThumbnail.width() / 2.0, kThumbnail.height() / 2.0);
    if (_page == MediaBrowserSources::ImagesPage) {
        painter.drawEllipse(centre + QPointF(-14, -8), 6, 6);
        painter.drawPolygon(QPolygonF({centre + QPointF(-24, 18), centre + QPointF(-4, -4), centre + QPointF(8, 8),
                                       centre + QPointF(14, 2), centre + QPointF(24, 18)}));
    } else if (_page == MediaBrowserSources::AudiosPage) {
        painter.drawEllipse(centre + QPointF(-8, 12), 7, 6);
        painter.drawRect(QRectF(centre + QPointF(-2, -18), QSizeF(3, 30)));
        painter.drawRect(QRectF(centre + QPointF(-2, -18), QSizeF(14, 4)));
    } else {
        painter.drawPolygon(
            QPolygonF({centre + QPointF(-10, -14), centre + QPointF(14, 0), centre + QPointF(-10, 14)}));
    }
    return image;
}

// --- Files ----------------------------------------------------------------------------------------

QStringList IM_MediaBrowserController::selectedFiles() const
{
    QModelIndexList rows = _fileView->selectionModel()->selectedIndexes();
    // The selection lists its indexes in no promised order; sorting by row hands the files over in
    // the order they are shown.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : rows)
        paths.append(_files->pathAt(index.row()));
    return paths;
}

// Derives the button and both labels afresh from the model, the selection and _listing, so it can
// be called after any change. A running search takes precedence over the counts, and with 3 of 12
// files chosen the text is "3 of 12 selected".
void IM_MediaBrowserController::updateStatus()
{
    const int count = _files->rowCount();
    const int chosen = int(_fileView->selectionModel()->selectedIndexes().size());
    _addButton->setEnabled(chosen > 0);
    _addButton->setSliceName(chosen > 0 ? QStringLiteral("button_export_normal")
                                        : QStringLiteral("button_export_disable"),
                             QStringLiteral("MultiImage"));
    _addButton->setTextColor(chosen > 0 ? QColor(Qt::white) : QColor(0x5A, 0x60, 0x6A));
    if (_listing)
        _statusLabel->setText(localized("Searching..."));
    else if (chosen > 0)
        _statusLabel->setText(localized("%1 of %2 selected").arg(chosen).arg(count));
    else if (count == 1)
        _statusLabel->setText(localized("1 item"));
    else
        _statusLabel->setText(localized("%1 items").arg(count));
    _emptyLabel->setText(localized("No files here"));
    // Hidden during a search, when an empty list does not yet mean that there are no files.
    _emptyLabel->setVisible(!_listing && count == 0);
    _emptyLabel->setGeometry(_fileView->viewport()->rect());
}

void IM_MediaBrowserController::fileClicked(const QModelIndex& index)
{
    const QString path = _files->pathAt(index.row());
    MediaBrowserPlayer* preview = player();
    if (path.isEmpty() || !preview)
        return;
    preview->setPlayFile(path);
    // Stills are only shown; any other file starts playing at once.
    if (!MediaFileKinds::isPictureFile(path))
        preview->play();
    updatePlayState();
}

// Serves both the Add button and a double click, so the whole selection is added, not just the
// clicked file. Files whose type the delegate does not know are left out.
void IM_MediaBrowserController::addSelection()
{
    if (!_delegate || !_delegate->mediaAdder())
        return;
    QStringList paths;
    for (const QString& path : selectedFiles()) {
        if (_delegate->fileType(path) != MediaFileKinds::Unknown)
            paths.append(path);
    }
    _delegate->mediaAdder()->addMedias(paths, nullptr);
}

// --- Preview ----------------------------------------------------------------------------------------

MediaBrowserPlayer* IM_MediaBrowserController::player()
{
    if (_player || !_delegate)
        return _player;
    _player = _delegate->player();
    if (!_player)
        return nullptr;
    _player->setDelegate(this);
    if (QWidget* picture = _player->playerView()) {
        picture->setParent(_previewBox);
        // setParent hides a widget, so it has to be shown again in its new box.
        picture->show();
    }
    placePicture();
    return _player;
}

void IM_MediaBrowserController::stopPlayer()
{
    if (_player)
        _player->stop();
    updatePlayState();
}

// Uses _player rather than player(), so pressing the button never fetches one.
void IM_MediaBrowserController::togglePlay()
{
    if (!_player)
        return;
    if (_player->isPlay())
        _player->pause();
    else
        _player->play();
    updatePlayState();
}

// Must be called after each change of playback, since the button's image, tool tip and enabled
// state and the time text are all read from the player here. Without a player the times are "00:00
// / 00:00".
void IM_MediaBrowserController::updatePlayState()
{
    const bool playing = _player && _player->isPlay();
    initButtonImage(*_playButton, playing ? QStringLiteral("player_PauseBtn") : QStringLiteral("player_PlayBtn"),
                    QStringLiteral("mainform"));
    _playButton->setToolTip(
        platform::LocalizedString(playing ? QStringLiteral("PauseTip") : QStringLiteral("PlayTip")));
    _playButton->setEnabled(_player && _player->length() > 0);
    const double length = _player ? _player->length() : 0;
    const double position = _player ? _player->realProgressTime() : 0;
    _timeLabel->setText(clockText(position) + QStringLiteral(" / ") + clockText(length));
}

void IM_MediaBrowserController::placePicture()
{
    QWidget* picture = _player ? _player->playerView() : nullptr;
    if (!picture)
        return;
    const QRect box = _previewBox->rect();
    const QSizeF aspect = _player->aspectRatio();
    QRect frame = box;
    // The largest frame of the player's ratio is centred in the box: 16 to 9 in 220 by 150 gives
    // 220 by 123. Without a usable ratio the picture fills the box.
    if (aspect.width() > 0 && aspect.height() > 0) {
        frame.setSize(aspect.toSize().scaled(box.size(), Qt::KeepAspectRatio));
        frame.moveCenter(box.center());
    }
    picture->setGeometry(frame);
}

void IM_MediaBrowserController::playerDidChangedProgress(MediaBrowserPlayer*)
{
    // The ratio is read again with each progress report, so a change during playback reaches the
    // picture's frame.
    placePicture();
    updatePlayState();
}

// Turns the pause image back into the play image once playback has ended.
void IM_MediaBrowserController::playerDidStop(MediaBrowserPlayer*)
{
    updatePlayState();
}
