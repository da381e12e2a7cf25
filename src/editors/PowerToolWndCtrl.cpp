// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/PowerToolWndCtrl.h"

#include "editors/EditTimeRevealedBackgroundView.h"
#include "editors/MosaicEditView.h"
#include "editors/TiltShiftEditView.h"
#include "engine/render/services/FaceDetector.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageStatistics.h"
#include "player/MyPlayer.h"
#include "player/PIPPlayerProgressView.h"
#include "player/PlayerBackgroundView.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KZTabView.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PlayControlBarBackgroundView.h"
#include "toolkit/SettingColors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

// Runs the dialog in which one clip of the main video track gets a tilt-shift band, mosaic
// rectangles and a face cover, with a player as preview. The clip itself holds the settings: each
// setter reads a parameter struct from it, changes that copy and writes it back, after which the
// settings go to the cloned clip being played and signals refresh the controls. The overlays ask
// this window for what they draw and report the user's edits to it. setEditResource() has to
// supply a clip first; until then getters give defaults and setters write nothing. An undo group
// spans the window's life, and finish(), which does its work once, ends it.
const QString PowerToolWndCtrl::kMosaicPictureName = QStringLiteral("Mosaic.svg");

namespace {

// The window's layout (top-left origin).
constexpr QSize kWindowSize(940, 500);
// At 640 × 360 the area is itself 16:9, so fittedFrame() leaves no bars for project type 0.
constexpr QRect kEditAreaFrame(20, 20, 640, 360);
constexpr QRect kPlayBarFrame(20, 380, 640, 36);
// As tall as the picture and the play bar together (360 + 36 = 396), with 20 points between it and
// the picture's right edge at 660.
constexpr QRect kTabViewFrame(680, 20, 240, 396);
constexpr int kButtonsTop = 455;
constexpr int kButtonWidth = 71;
constexpr int kButtonHeight = 25;
constexpr int kPageMargin = 12;
constexpr QSize kFaceOffIcon(56, 56);

// The slider's catch-up wait after a drag: first 0.1 s, then every 25 ms up to 41 times,
// until the player is within 0.25 s of the dragged position.

const QString kEditImage = QStringLiteral("EditImage");
const QString kUsageCategory = QStringLiteral("powertool_edit");

QPixmap editSlice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, kEditImage);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Starts from the widget's own palette so that its other roles stay. Three roles are set
    // because labels, check boxes and buttons do not all take their text colour from the same one.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// The controls' text colour: "EditViewTitleColors" when set, else the grey level
// "PowerToolCtlTextColor" (0 to 255), else white.
QColor controlTextColour()
{
    if (g_dicAppSetting.contains(QStringLiteral("EditViewTitleColors")))
        return settingRgbColor(QStringLiteral("EditViewTitleColors"));
    // A missing entry and one that is no number both leave isNumber false and so end in white. A
    // grey of 51 becomes 51 / 255 = 0.2 in each channel.
    bool isNumber = false;
    const double grey = g_dicAppSetting.value(QStringLiteral("PowerToolCtlTextColor")).toDouble(&isNumber);
    return isNumber ? QColor::fromRgbF(grey / 255, grey / 255, grey / 255) : QColor(Qt::white);
}

NLEMosaicArea emptyArea(int blockSize)
{
    // Not in use, but already centred and a fifth of the picture wide and high. addMosaicAction()
    // only switches an entry on, so this is where a new rectangle appears.
    return {blockSize, 0, 0.5, 0.5, 0.2, 0.2};
}

NLEStaticMosaic emptyMosaic()
{
    NLEStaticMosaic mosaic{};
    // Unused entries get the block size as well, because mosaicDensity() reads it from the first
    // entry whether that is in use or not.
    for (NLEMosaicArea& area : mosaic.areas)
        area = emptyArea(PowerToolWndCtrl::kDefaultBlockSize);
    return mosaic;
}

bool onMainTrack(const std::shared_ptr<CommonClip>& clip)
{
    // Compared by pointer: a copy of a clip on the track does not count as being on it.
    const ClipList mainTrack = CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0});
    return std::any_of(mainTrack.begin(), mainTrack.end(),
                       [&clip](const std::shared_ptr<CommonClip>& each) { return each == clip; });
}

}  // namespace

PowerToolWndCtrl::PowerToolWndCtrl(QWidget* parent)
    : LocalizableWindow<QDialog>(parent), _player(std::make_unique<MyPlayer>())
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWindowSize);
    setTitle(QStringLiteral("Power Tool"));
    // Asked before the window is built, as buildFaceOffPage() decides from the answer whether its
    // message shows and its controls are enabled.
    const std::shared_ptr<mltservices::FaceDetector> detector = mltservices::FaceDetector::current();
    _faceDetectionAvailable = detector && detector->available();
    buildWindow();
    // This and the next call need the widgets and the picture model that buildWindow() has just
    // made.
    colourControls();
    loadFaceOffPictures();

    _player->setAccurate(false);
    _player->createOriginPlayer(_playerView->rect(), _playerView);
    _playerView->setDelegate(this);
    _progressBar->setDelegate(this);
    _mosaicEditView->setDataSource(this);
    _mosaicEditView->setDelegate(this);
    _tiltShiftEditView->setDataSource(this);
    _tiltShiftEditView->setDelegate(this);
    // Gives the player's picture and both overlays one frame that fits the project's shape.
    updatePlayViewFrame();

    connect(_player.get(), &MyPlayer::progressChanged, this, &PowerToolWndCtrl::playerProgressChanged);
    connect(_player.get(), &MyPlayer::lengthChanged, this, &PowerToolWndCtrl::playerLengthChanged);
    _stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kPlayerDidStopKey, platform::notificationObject(_player.get()),
        [this](const platform::Notification&) {
            // Queued, so that the player is stopped from the event loop and not from inside its
            // own notification. A call that arrives after finish() is turned away by the check in
            // playerDidStop().
            QMetaObject::invokeMethod(this, &PowerToolWndCtrl::playerDidStop, Qt::QueuedConnection);
        },
        this);

    // Opened last but for the bindings, so that it takes in what the user does and stays open
    // until finish().
    _undoGroup.emplace();
    bindControls();
    // There is no clip yet, so this starts the mosaic buttons and the slider disabled.
    updateMosicBtnState();
    flushPlayerBtnState();
}

PowerToolWndCtrl::~PowerToolWndCtrl()
{
    // Covers a window destroyed without having been closed; after a normal close it returns at
    // once.
    finish();
}

// ---- Building -----------------------------------------------------------------------------

void PowerToolWndCtrl::buildWindow()
{
    // Made first, so that it lies beneath the widgets added after it: later siblings stack on top.
    _background = new EditBackgroundView(this);
    _background->setGeometry(rect());

    _editBackgroundView = new QWidget(this);
    _editBackgroundView->setGeometry(kEditAreaFrame);
    _playerView = new PlayerBackgroundView(_editBackgroundView);
    _playerView->setGeometry(_editBackgroundView->rect());
    // Both overlays are children of the player's view, so their frames are in that view's
    // coordinates, the same in which updatePlayViewFrame() computes the picture's frame.
    _mosaicEditView = new MosaicEditView(_playerView);
    _tiltShiftEditView = new TiltShiftEditView(_playerView);
    _mosaicEditView->hide();
    _tiltShiftEditView->hide();

    buildPlayBar();

    _tabView = new KZTabView(this);
    _tabView->setGeometry(kTabViewFrame);
    // The pages are made before the tab view gets its data source, because tabViewViewAtIndex()
    // hands out these pointers. The casts hold as each build method creates an
    // EditTimeRevealedBackgroundView and merely returns it as a QWidget.
    _tiltShiftItemView = static_cast<EditTimeRevealedBackgroundView*>(buildTiltShiftPage());
    _mosaicView = static_cast<EditTimeRevealedBackgroundView*>(buildMosaicPage());
    _faceDetectView = static_cast<EditTimeRevealedBackgroundView*>(buildFaceOffPage());
    _tabView->setDataSource(this);
    _tabView->setDelegate(this);
    _tabView->initViews();

    buildButtons();
}

void PowerToolWndCtrl::buildPlayBar()
{
    _playControlBkgImage = new PlayControlBarBackgroundView(this);
    _playControlBkgImage->setGeometry(kPlayBarFrame);
    _playControlBkgImage->setBackImage(SlicesManager::defaultManager().sliceNamed(
        QStringLiteral("player_controlbar_background"), QStringLiteral("mainform")));
    auto transportButton = [this](int x) {
        auto* button = new ImageButton(_playControlBkgImage);
        button->setGeometry(x, 2, 32, 32);
        // Clicking a transport button leaves the keyboard focus where showPowerToolWnd() put it,
        // on the player's view.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    _btnPlay = transportButton(8);
    _btnStop = transportButton(44);
    connect(_btnPlay, &QAbstractButton::clicked, this, [this] { play(_btnPlay); });
    connect(_btnStop, &QAbstractButton::clicked, this, &PowerToolWndCtrl::stopAction);

    _progressBar = new PIPPlayerProgressView(_playControlBkgImage);
    // Starts 8 points after the stop button, which ends at 44 + 32 = 76. The width of 640 − 96 =
    // 544 ends it at 628, 12 points before the bar's right end.
    _progressBar->setGeometry(84, 0, kPlayBarFrame.width() - 96, kPlayBarFrame.height());
    _progressBar->setProgressImage(editSlice(QStringLiteral("cropPlayer_progress_background")));
    _progressBar->setBackImage(editSlice(QStringLiteral("crop_playCongrol_background")));
}

QWidget* PowerToolWndCtrl::buildTiltShiftPage()
{
    auto* page = new EditTimeRevealedBackgroundView;
    // The page needs no more than the switch, since the band itself is edited on the overlay over
    // the picture. bindControls() connects the box.
    _btnTiltShiftEnable =
        new QCheckBox(platform::LocalizedString(QStringLiteral("Apply Tilt-Shift to the clip")), page);
    _btnTiltShiftEnable->move(kPageMargin, kPageMargin);
    return page;
}

QWidget* PowerToolWndCtrl::buildMosaicPage()
{
    auto* page = new EditTimeRevealedBackgroundView;
    _btnMosaicEnable = new QCheckBox(platform::LocalizedString(QStringLiteral("Apply Mosaic to the clip")), page);
    _btnMosaicEnable->move(kPageMargin, kPageMargin);
    auto textButton = [page](const QString& title) {
        auto* button = new MyCustomButton(page);
        button->setSliceName(QStringLiteral("mediaEdit_restBtn_normal"), kEditImage);
        button->setAlternateImageName(QStringLiteral("mediaEdit_restBtn_down"), kEditImage);
        button->setTitle(platform::LocalizedString(title));
        return button;
    };
    _btnAddMosaic = textButton(QStringLiteral("MosaicAddBtnTitle"));
    _btnAddMosaic->setGeometry(kPageMargin, 48, 90, kButtonHeight);
    _btnDeleteMosaic = textButton(QStringLiteral("MosaicDeleteBtnTitle"));
    _btnDeleteMosaic->setGeometry(kPageMargin + 100, 48, 90, kButtonHeight);
    _lblMosaicPercen = new QLabel(platform::LocalizedString(QStringLiteral("Percent:")), page);
    _lblMosaicPercen->setGeometry(kPageMargin, 92, 200, 18);
    _mosaicDensitySlider = new QSlider(Qt::Horizontal, page);
    // Setting the range may move the slider's value. That reaches nothing here, because
    // setMosaicDensity() is connected only later, in bindControls().
    _mosaicDensitySlider->setRange(kMinDensity, kMaxDensity);
    _mosaicDensitySlider->setGeometry(kPageMargin, 114, 170, 22);
    _lblMosaicPercentValue = new QLabel(page);
    _lblMosaicPercentValue->setGeometry(kPageMargin + 178, 116, 40, 18);
    connect(_btnAddMosaic, &QAbstractButton::clicked, this, &PowerToolWndCtrl::addMosaicAction);
    connect(_btnDeleteMosaic, &QAbstractButton::clicked, this, &PowerToolWndCtrl::deleteMosaicAction);
    return page;
}

QWidget* PowerToolWndCtrl::buildFaceOffPage()
{
    auto* page = new EditTimeRevealedBackgroundView;
    _btnFaceOffEnable = new QCheckBox(platform::LocalizedString(QStringLiteral("Apply Face Off to the clip")), page);
    _btnFaceOffEnable->move(kPageMargin, kPageMargin);
    _lblFaceOffMessage = new QLabel(page);
    _lblFaceOffMessage->setGeometry(kPageMargin, 36, kTabViewFrame.width() - 2 * kPageMargin, 36);
    _lblFaceOffMessage->setWordWrap(true);
    _lblFaceOffMessage->setText(platform::LocalizedString(QStringLiteral("FaceOffUnavailable"),
                                                          QStringLiteral("Faces cannot be found on this computer.")));
    _lblFaceOffMessage->setVisible(!_faceDetectionAvailable);
    // This is the state before a clip is set; setEditResource() decides again and also asks for an
    // editable clip.
    _btnFaceOffEnable->setEnabled(_faceDetectionAvailable);

    _faceOffItems = new QStandardItemModel(this);
    _faceOffBrowserView = new QListView(page);
    _faceOffBrowserView->setViewMode(QListView::IconMode);
    _faceOffBrowserView->setIconSize(kFaceOffIcon);
    _faceOffBrowserView->setGridSize(QSize(kFaceOffIcon.width() + 16, kFaceOffIcon.height() + 24));
    _faceOffBrowserView->setMovement(QListView::Static);
    _faceOffBrowserView->setResizeMode(QListView::Adjust);
    _faceOffBrowserView->setSelectionMode(QAbstractItemView::SingleSelection);
    _faceOffBrowserView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _faceOffBrowserView->setTextElideMode(Qt::ElideRight);
    _faceOffBrowserView->setFrameShape(QFrame::NoFrame);
    _faceOffBrowserView->setModel(_faceOffItems);
    _faceOffBrowserView->setGeometry(kPageMargin, 76, kTabViewFrame.width() - 2 * kPageMargin, 200);
    _faceOffBrowserView->setEnabled(_faceDetectionAvailable);
    // Connected after setModel(), which gives the view a new selection model; a connection to the
    // former one would hear nothing.
    connect(_faceOffBrowserView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PowerToolWndCtrl::faceOffSelectionChanged);
    return page;
}

void PowerToolWndCtrl::buildButtons()
{
    auto textButton = [this](const QString& slice, const QString& title) {
        auto* button = new ImageButton(this);
        button->setImage(editSlice(slice + QStringLiteral("_normal")));
        button->setAlternateImage(editSlice(slice + QStringLiteral("_down")));
        button->setTitle(platform::LocalizedString(title));
        return button;
    };
    _btnReset = textButton(QStringLiteral("mediaEdit_restBtn"), QStringLiteral("Reset"));
    _btnOK = textButton(QStringLiteral("mediaEdit_returnBtn"), QStringLiteral("OK"));
    _btnReset->setGeometry(20, kButtonsTop, kButtonWidth, kButtonHeight);
    _btnOK->setGeometry(kWindowSize.width() - 20 - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight);
    connect(_btnReset, &QAbstractButton::clicked, this, &PowerToolWndCtrl::resetAction);
    connect(_btnOK, &QAbstractButton::clicked, this, &PowerToolWndCtrl::okAction);
}

void PowerToolWndCtrl::colourControls()
{
    const QColor text = controlTextColour();
    for (MyCustomButton* button : {_btnAddMosaic, _btnDeleteMosaic})
        button->setTextColor(text);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{_btnTiltShiftEnable, _btnMosaicEnable, _btnFaceOffEnable, _lblMosaicPercen,
                                         _lblMosaicPercentValue, _lblFaceOffMessage})
        setTextColour(widget, text);
    QFont font = _btnOK->font();
    font.setPixelSize(13);
    for (ImageButton* button : {_btnReset, _btnOK})
        button->setTitleStyle(text, font);

    // One colour serves the pages and the base of the picture list, so that the list merges with
    // its page.
    const QColor page = settingColor(QStringLiteral("EditBackgroundColor"), QColor(65, 65, 65));
    for (EditTimeRevealedBackgroundView* view : {_tiltShiftItemView, _mosaicView, _faceDetectView})
        view->setBackgroundColor(page);
    QPalette browser = _faceOffBrowserView->palette();
    browser.setColor(QPalette::Base, page);
    browser.setColor(QPalette::Text, Qt::white);
    _faceOffBrowserView->setPalette(browser);
    QFont cells = _faceOffBrowserView->font();
    cells.setPointSize(11);
    _faceOffBrowserView->setFont(cells);
}

// The check boxes and the slider follow the properties, and set them when the user acts.
void PowerToolWndCtrl::bindControls()
{
    // Ties a box to a property: on the property's signal the box takes the value from the getter.
    // The getters return bool or int, and any number but 0 ticks the box.
    auto follow = [this](QCheckBox* box, auto signal, auto read) {
        connect(this, signal, box, [this, box, read] {
            const QSignalBlocker blocker(box);
            box->setChecked((this->*read)());
        });
    };
    follow(_btnTiltShiftEnable, &PowerToolWndCtrl::enableTiltShiftChanged, &PowerToolWndCtrl::enableTiltShift);
    follow(_btnMosaicEnable, &PowerToolWndCtrl::enableMosaicChanged, &PowerToolWndCtrl::enableMosaic);
    follow(_btnFaceOffEnable, &PowerToolWndCtrl::enableFaceoffChanged, &PowerToolWndCtrl::enableFaceoff);
    connect(this, &PowerToolWndCtrl::mosaicDensityChanged, this, [this] {
        // Needed because setValue() emits valueChanged, which is connected to setMosaicDensity().
        // Without the blocker, showing the clip's density would write it to the clip again.
        const QSignalBlocker blocker(_mosaicDensitySlider);
        _mosaicDensitySlider->setValue(mosaicDensity());
        _lblMosaicPercentValue->setText(QString::number(mosaicDensity()));
    });

    // The boxes use clicked, which comes from the user's action and not from setChecked(), so
    // refreshing a box does not write the clip.
    connect(_btnTiltShiftEnable, &QAbstractButton::clicked, this, [this](bool on) {
        recordUsage(QStringLiteral("powertool_tiltshift_amount"));
        setEnableTiltShift(on);
    });
    // Records no usage key here; the mosaic's key is recorded when a rectangle is added.
    connect(_btnMosaicEnable, &QAbstractButton::clicked, this, [this](bool on) { setEnableMosaic(on ? 1 : 0); });
    connect(_btnFaceOffEnable, &QAbstractButton::clicked, this, [this](bool on) {
        recordUsage(QStringLiteral("powertool_face_off_count"));
        setEnableFaceoff(on ? 1 : 0);
    });
    // Each value the slider passes through is written to the clip, so the picture follows the
    // drag.
    connect(_mosaicDensitySlider, &QSlider::valueChanged, this, &PowerToolWndCtrl::setMosaicDensity);
}

void PowerToolWndCtrl::loadFaceOffPictures()
{
    const QDir folder(platform::Bundle::mainBundle().resourcePath() + QStringLiteral("/FaceOffImg"));
    // Sorted by name, so the rows come in the same order on each opening. A folder that does not
    // exist gives an empty list.
    QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // The mosaic stands first, whatever the names of the pictures.
    if (names.removeAll(kMosaicPictureName) > 0)
        names.prepend(kMosaicPictureName);
    _faceOffItems->clear();
    _faceOffPictures.clear();
    // The model and the path list grow together, so that row n of one is entry n of the other.
    // setEnableFaceoff() and selectFaceOffPictureOfClip() depend on this.
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        // The label is the file name without its last suffix: "a.b.png" shows as "a.b".
        auto* item = new QStandardItem(QIcon(path), QFileInfo(name).completeBaseName());
        item->setData(path, Qt::UserRole);
        item->setToolTip(item->text());
        _faceOffItems->appendRow(item);
        _faceOffPictures.append(path);
    }
}

// ---- The clip ---------------------------------------------------------------------------

void PowerToolWndCtrl::setEditResource(const std::shared_ptr<CommonClip>& clip, double beginPlayTime)
{
    // Only videos and images on the main video track can be edited. Any other clip still plays,
    // but with the controls disabled.
    const bool editable =
        clip && (clip->clipType() == ClipType::Video || clip->clipType() == ClipType::Image) && onMainTrack(clip);
    _editClip = editable ? std::dynamic_pointer_cast<VideoClip>(clip) : nullptr;
    // The preview plays a clone, which changedClip() keeps up to date with the settings.
    _playedClip = _editClip ? _editClip->cloneClipForPowerTools() : nullptr;
    if (clip) {
        // A clip that cannot be edited has no clone and plays from its own stream. A null clip
        // leaves the player as it was.
        _player->setResource(_playedClip ? _playedClip->clipStream() : clip->clipStream());
        // The clip's length is in milliseconds and the player's times are in seconds: 5000 becomes
        // 5.0.
        _player->setPlayTime(0, clip->duration() / 1000.0);
        _player->seek(beginPlayTime);
    }
    // The index belonged to the former clip's rectangles. It is dropped before the refresh below,
    // in which the overlay may ask for the selection.
    _selectedMosaicIndex = -1;
    _tabView->reInitData();
    // This signal and the two flush calls bring the controls to the new clip's values without
    // writing to it.
    emit enableTiltShiftChanged();
    flushMosaicWithClip();
    flushFaceOffWithClip();
    for (QWidget* control : std::initializer_list<QWidget*>{_btnTiltShiftEnable, _btnMosaicEnable, _btnReset})
        control->setEnabled(_editClip != nullptr);
    // Face off needs both an editable clip and a working detector, so it is left out of the loop
    // above.
    _btnFaceOffEnable->setEnabled(_editClip && _faceDetectionAvailable);
    _faceOffBrowserView->setEnabled(_editClip && _faceDetectionAvailable);
    _mosaicEditView->hide();
    _tiltShiftEditView->hide();
    // Shows the overlay of the selected page again, now with the new clip's values.
    flushEditView();
    flushPlayerBtnState();
}

TiltShiftParam PowerToolWndCtrl::tiltShiftParam() const
{
    return _editClip ? _editClip->getTiltShiftParam() : TiltShiftParam{};
}

NLEStaticMosaic PowerToolWndCtrl::staticMosaic() const
{
    // Without a clip the result is a full set of unused entries, so callers can index the areas
    // without checking for one.
    return _editClip ? _editClip->getStaticMosaic() : emptyMosaic();
}

FaceOffParam PowerToolWndCtrl::faceOffParam() const
{
    return _editClip ? _editClip->getFaceDetectStyleParam() : FaceOffParam{};
}

void PowerToolWndCtrl::changedClip()
{
    // Passed to the undo group in finish(), which so learns whether anything was written. Callers
    // have already checked that _editClip is set.
    _changed = true;
    // The clone must have the new settings before the player is updated below, or the preview
    // would show the old ones.
    if (_playedClip)
        _editClip->copyPowerToolsTo(*_playedClip);
    notificationPlayerUpdate();
    _player->update();
}

void PowerToolWndCtrl::setClipTiltShiftParam(const TiltShiftParam& param)
{
    if (!_editClip)
        return;
    _editClip->setTiltShiftParam(param);
    changedClip();
    // Runs after the write, since the controls and the overlay read their values back from the
    // clip. The mosaic and face-off setters keep the same order.
    flushTiltShiftWithClip();
}

void PowerToolWndCtrl::setClipStaticMosaic(const NLEStaticMosaic& mosaic)
{
    if (!_editClip)
        return;
    _editClip->setStaticMosaic(mosaic);
    changedClip();
    flushMosaicWithClip();
}

void PowerToolWndCtrl::setClipFaceDetectStyleParam(const FaceOffParam& param)
{
    if (!_editClip)
        return;
    _editClip->setFaceDetectStyleParam(param);
    changedClip();
    flushFaceOffWithClip();
}

void PowerToolWndCtrl::recordUsage(const QString& key)
{
    // A set, so that a key counts once per opening however often the user acts. finish() passes
    // the keys on.
    _dataCollect.insert(key);
}

// ---- Tilt-shift -------------------------------------------------------------------------

bool PowerToolWndCtrl::enableTiltShift() const
{
    return tiltShiftParam().enabled;
}

void PowerToolWndCtrl::setEnableTiltShift(bool enable)
{
    pausePlayerToEditView();
    // The whole struct is read, changed and written back, so switching tilt-shift off keeps the
    // band for the next time it is switched on.
    TiltShiftParam param = tiltShiftParam();
    param.enabled = enable;
    // A band never set has no width: switched on it gets one, so that something stays sharp.
    if (enable && param.band.distance == 0)
        param.band.distance = kDefaultBandWidth;
    setClipTiltShiftParam(param);
    flushEditView();
}

bool PowerToolWndCtrl::tiltShiftEditViewTiltEnable(TiltShiftEditView*) const
{
    return _editClip && enableTiltShift();
}

tagTiltShiftStruct PowerToolWndCtrl::tiltShiftEditViewTiltInfo(TiltShiftEditView*) const
{
    const TiltShiftParam param = tiltShiftParam();
    // While tilt-shift is off the overlay gets an empty band, though the clip still holds the real
    // one.
    return param.enabled ? param.band : tagTiltShiftStruct{};
}

void PowerToolWndCtrl::tiltShiftEditViewTiltShiftInfoChanged(TiltShiftEditView*, const tagTiltShiftStruct& info)
{
    // An edit on the overlay replaces the band alone; the switch is written back as it was.
    setClipTiltShiftParam({enableTiltShift(), info});
    flushEditView();
}

void PowerToolWndCtrl::flushTiltShiftWithClip()
{
    emit enableTiltShiftChanged();
    _player->update();
    flushEditView();
}

// ---- Mosaic -----------------------------------------------------------------------------

int PowerToolWndCtrl::enableMosaic() const
{
    return _editClip ? staticMosaic().enabled : 0;
}

void PowerToolWndCtrl::setEnableMosaic(int enable)
{
    pausePlayerToEditView();
    NLEStaticMosaic mosaic = staticMosaic();
    // Only the switch changes. The rectangles stay in the clip and show again when the mosaic is
    // switched back on.
    mosaic.enabled = enable;
    setClipStaticMosaic(mosaic);
}

int PowerToolWndCtrl::mosaicDensity() const
{
    // setMosaicDensity() gives all entries one size, so the first can speak for them, even when it
    // is not in use.
    return staticMosaic().areas[0].blockSize;
}

void PowerToolWndCtrl::setMosaicDensity(int density)
{
    pausePlayerToEditView();
    NLEStaticMosaic mosaic = staticMosaic();
    // Unused entries are included, so that a rectangle added later starts with the density now
    // chosen.
    for (NLEMosaicArea& area : mosaic.areas)
        area.blockSize = density;
    setClipStaticMosaic(mosaic);
}

int PowerToolWndCtrl::mosaicCount() const
{
    const NLEStaticMosaic mosaic = staticMosaic();
    return int(std::count_if(std::begin(mosaic.areas), std::end(mosaic.areas),
                             [](const NLEMosaicArea& area) { return area.inUse != 0; }));
}

void PowerToolWndCtrl::addMosaicAction()
{
    if (!enableMosaic())
        return;
    // play() toggles, so while the player runs this pauses it and also refreshes the overlays and
    // the buttons.
    if (_player->isPlay())
        play();
    NLEStaticMosaic mosaic = staticMosaic();
    // The first free entry is taken, which may be a gap left by a deletion: with 0 and 2 in use,
    // the new rectangle goes to 1. When all are in use the loop ends without writing or counting
    // anything.
    for (int index = 0; index < kMosaicEntries; ++index) {
        if (mosaic.areas[index].inUse == 0) {
            mosaic.areas[index].inUse = 1;
            // Set before the write, as the refresh that follows makes the overlay ask for the
            // selected index.
            _selectedMosaicIndex = index;
            recordUsage(QStringLiteral("powertool_mosaic_count"));
            setClipStaticMosaic(mosaic);
            return;
        }
    }
}

void PowerToolWndCtrl::deleteMosaicAction()
{
    if (!enableMosaic() || _selectedMosaicIndex < 0 || _selectedMosaicIndex >= kMosaicEntries)
        return;
    if (_player->isPlay())
        play();
    NLEStaticMosaic mosaic = staticMosaic();
    // The entry is cleared with the present density and not the default. Otherwise deleting entry
    // 0, from which mosaicDensity() reads, would change the density shown for the rest.
    mosaic.areas[_selectedMosaicIndex] = emptyArea(mosaicDensity());
    _selectedMosaicIndex = -1;
    // The highest entry still in use becomes the selection: with 0, 1 and 3 in use, deleting 1
    // selects 3. If none is left the index stays -1.
    for (int index = kMosaicEntries - 1; index >= 0; --index) {
        if (mosaic.areas[index].inUse != 0) {
            _selectedMosaicIndex = index;
            break;
        }
    }
    setClipStaticMosaic(mosaic);
}

int PowerToolWndCtrl::numberOfItemsInMosaicEditView(MosaicEditView*) const
{
    // -1 stands for no rectangles, here because there is no clip or the mosaic is off.
    return _editClip && enableMosaic() ? mosaicCount() : -1;
}

int PowerToolWndCtrl::mosaicEditViewSelectedIndex(MosaicEditView*) const
{
    if (!_editClip || !enableMosaic() || mosaicCount() == 0)
        return -1;
    // The overlay reads an unset selection as the first entry, and it stays so.
    if (_selectedMosaicIndex < 0)
        _selectedMosaicIndex = 0;
    return _selectedMosaicIndex;
}

MosaicEditItem PowerToolWndCtrl::mosaicEditViewItemAtIndex(MosaicEditView*, int index) const
{
    // The same place and size that emptyArea() gives a new rectangle, so a request out of range
    // still gets a usable item.
    if (index < 0 || index >= kMosaicEntries || !enableMosaic())
        return {0.5, 0.5, 0.2, 0.2};
    const NLEMosaicArea area = staticMosaic().areas[index];
    return {area.centerX, area.centerY, area.width, area.height};
}

QList<int> PowerToolWndCtrl::mosaicEditViewUsedIndices(MosaicEditView*) const
{
    QList<int> used;
    if (!_editClip || !enableMosaic())
        return used;
    // Read once before the loop, as each call of staticMosaic() fetches the whole struct from the
    // clip.
    const NLEStaticMosaic mosaic = staticMosaic();
    for (int index = 0; index < kMosaicEntries; ++index) {
        if (mosaic.areas[index].inUse != 0)
            used.append(index);
    }
    return used;
}

void PowerToolWndCtrl::mosaicEditViewSelectedItemChanged(MosaicEditView*, int index)
{
    // The overlay reads the selection back as soon as this returns, to start its drag from the
    // picked rectangle, so the index must be stored by then.
    _selectedMosaicIndex = index;
    _mosaicEditView->update();
}

void PowerToolWndCtrl::mosaicEditViewSelectedItemEditMosaicRect(MosaicEditView*, const MosaicEditItem& item)
{
    if (_selectedMosaicIndex < 0 || _selectedMosaicIndex >= kMosaicEntries)
        return;
    NLEStaticMosaic mosaic = staticMosaic();
    // A reference into the local copy: only the centre and the size change, while the block size
    // and the in-use mark are written back untouched.
    NLEMosaicArea& area = mosaic.areas[_selectedMosaicIndex];
    area.centerX = item.centerX;
    area.centerY = item.centerY;
    area.width = item.width;
    area.height = item.height;
    setClipStaticMosaic(mosaic);
    flushEditView();
}

void PowerToolWndCtrl::flushMosaicWithClip()
{
    // Both signals lead to slots that read the clip, so this has to run after the clip was
    // written.
    emit mosaicDensityChanged();
    emit enableMosaicChanged();
    _player->update();
    updateMosicBtnState();
    flushEditView();
}

void PowerToolWndCtrl::updateMosicBtnState()
{
    const bool on = enableMosaic() != 0;
    const int used = on ? mosaicCount() : 0;
    // Adding needs a free entry, while deleting and the density need a rectangle to act on. With
    // the mosaic off, used is 0 and all three are disabled.
    _btnAddMosaic->setEnabled(on && used < kMosaicEntries);
    _btnDeleteMosaic->setEnabled(on && used > 0);
    _mosaicDensitySlider->setEnabled(on && used > 0);
}

// ---- Face off ---------------------------------------------------------------------------

int PowerToolWndCtrl::enableFaceoff() const
{
    // There is no separate switch: style 0 means off, and any other style means on.
    return faceOffParam().style != 0 ? 1 : 0;
}

void PowerToolWndCtrl::setEnableFaceoff(int enable)
{
    if (!_editClip)
        return;
    pausePlayerToEditView();
    FaceOffParam param = faceOffParam();
    if (enable) {
        const int item = selectedFaceOffItem();
        // Row 0 is the mosaic, which needs no picture and gets style 1. A later row gets style 2
        // and the path of its picture: row 3 gives style 2 with entry 3 of _faceOffPictures.
        param.style = item >= 1 ? 2 : 1;
        param.blockSize = kDefaultBlockSize;
        param.imagePath = item >= 1 ? _faceOffPictures.value(item) : QString();
    } else {
        // The picture's path stays in the parameters, so the list keeps showing the choice while
        // face off is off.
        param.style = 0;
    }
    setClipFaceDetectStyleParam(param);
    if (enable && _tiltShiftEditView->isVisible())
        flushEditView();
}

int PowerToolWndCtrl::selectedFaceOffItem() const
{
    const QModelIndex current = _faceOffBrowserView->currentIndex();
    // With nothing chosen in the list, row 0, the mosaic, is assumed.
    return current.isValid() ? current.row() : 0;
}

void PowerToolWndCtrl::selectFaceOffItem(int item)
{
    if (item < 0 || item >= _faceOffItems->rowCount())
        return;
    // The selection's signal is not blocked here, so while face off is on the chosen picture is
    // also applied to the clip.
    _faceOffBrowserView->setCurrentIndex(_faceOffItems->index(item, 0));
}

void PowerToolWndCtrl::selectFaceOffPictureOfClip()
{
    const QString path = faceOffParam().imagePath;
    // The search starts at 1 because row 0 stands for the mosaic and not for a picture. A path
    // that is empty or not in the list gives -1, which becomes row 0 below.
    const int found = path.isEmpty() ? -1 : int(_faceOffPictures.indexOf(path, 1));
    // Otherwise the new current row would call faceOffSelectionChanged(), which writes the clip
    // and ends up here again.
    const QSignalBlocker blocker(_faceOffBrowserView->selectionModel());
    _faceOffBrowserView->setCurrentIndex(_faceOffItems->index(std::max(found, 0), 0));
    // The blocked signals do not reach the view either, so it is told to repaint the changed
    // selection.
    _faceOffBrowserView->viewport()->update();
}

// A picture chosen while face off is on is applied at once.
void PowerToolWndCtrl::faceOffSelectionChanged()
{
    if (_editClip && enableFaceoff())
        setEnableFaceoff(1);
}

void PowerToolWndCtrl::flushFaceOffWithClip()
{
    emit enableFaceoffChanged();
    _player->update();
    selectFaceOffPictureOfClip();
}

// ---- Reset ------------------------------------------------------------------------------

void PowerToolWndCtrl::resetAction()
{
    if (!_editClip)
        return;
    pausePlayerToEditView();
    // Every rectangle goes, also those of a switched-off mosaic.
    NLEStaticMosaic mosaic = emptyMosaic();
    mosaic.enabled = 0;
    // Written only if something differs, so that Reset on a clip without a mosaic does not count
    // as a change. The two checks below serve the same end.
    if (!(mosaic == staticMosaic()))
        setClipStaticMosaic(mosaic);
    if (enableTiltShift())
        setEnableTiltShift(false);
    if (enableFaceoff())
        setEnableFaceoff(0);
    _selectedMosaicIndex = -1;
    // Comes after face off was switched off: with it on, choosing row 0 would apply the mosaic to
    // faces. It is needed because the clip keeps its picture path, which the refresh has just
    // selected again.
    selectFaceOffItem(0);
    flushEditView();
}

// ---- Picture and overlays ---------------------------------------------------------------

QRect PowerToolWndCtrl::fittedFrame(const QRect& area, int projectType)
{
    if (projectType != 0 && projectType != 1)
        return area;
    // Project type 0 is 16:9 and type 1 is 4:3; other types fill the whole area.
    const double a = projectType == 0 ? 16 : 4, b = projectType == 0 ? 9 : 3;
    const double w = area.width(), h = area.height();
    // The area is too wide, so the height is kept and bars are left at the sides. For 4:3 in 640 ×
    // 360 the width is 360 · 4 / 3 = 480 and the frame starts at x = 80.
    if (h < w * b / a)
        return QRectF(area.x() + (w - h * a / b) / 2, area.y(), h * a / b, h).toRect();
    // The area is too tall, so the width is kept with bars above and below. For 16:9 in 640 × 480
    // the height is 360 and the frame starts at y = 60.
    if (h * a / b > w)
        return QRectF(area.x(), area.y() + (h - w * b / a) / 2, w, w * b / a).toRect();
    return area;
}

QRect PowerToolWndCtrl::updatePlayViewFrame()
{
    const QRect frame = fittedFrame(_playerView->rect(), CommonTimeline::defaultCommonTimeline().curProjectType());
    _player->setFrame(frame);
    // Having exactly the picture's frame makes a fraction of the overlay the same fraction of the
    // picture, which the mosaic rectangles rely on.
    _mosaicEditView->setGeometry(frame);
    _tiltShiftEditView->setGeometry(frame);
    _player->update();
    return frame;
}

QWidget* PowerToolWndCtrl::editBackgroundView() const
{
    return _editBackgroundView;
}

void PowerToolWndCtrl::flushEditView()
{
    // -1 matches no page, so both overlays are hidden during playback. The face-off page has no
    // overlay and hides both as well.
    const int page = _player->isPlay() ? -1 : _tabView->indexOfSelectedView();
    _tiltShiftEditView->setVisible(page == TiltShiftPage);
    _mosaicEditView->setVisible(page == MosaicPage);
    for (QWidget* overlay : std::initializer_list<QWidget*>{_tiltShiftEditView, _mosaicEditView}) {
        if (overlay->isVisible()) {
            // The player was created in the same parent view, so the overlay is brought to the
            // front to stay above the picture.
            overlay->raise();
            overlay->update();
        }
    }
    _player->update();
}

void PowerToolWndCtrl::pausePlayerToEditView()
{
    if (_player->isPlay()) {
        _player->pause();
        flushPlayerBtnState();
    }
    // Queued, because the setters call this before they change the clip. The overlays are then
    // refreshed once the change is done.
    QMetaObject::invokeMethod(this, &PowerToolWndCtrl::flushEditView, Qt::QueuedConnection);
}

void PowerToolWndCtrl::resizeEvent(QResizeEvent* event)
{
    LocalizableWindow<QDialog>::resizeEvent(event);
    // Only the background follows the window; the other widgets have fixed frames.
    _background->setGeometry(rect());
}

// ---- Pages ------------------------------------------------------------------------------

int PowerToolWndCtrl::numberOfViewsInTabView(KZTabView*)
{
    return PageCount;
}

QString PowerToolWndCtrl::tabViewTitleAtIndex(KZTabView*, int index)
{
    switch (index) {
    case TiltShiftPage: return platform::LocalizedString(QStringLiteral("Tilt-Shift"));
    case MosaicPage: return platform::LocalizedString(QStringLiteral("Mosaic"));
    case FaceOffPage: return platform::LocalizedString(QStringLiteral("Face Off"));
    default: return {};
    }
}

QWidget* PowerToolWndCtrl::tabViewViewAtIndex(KZTabView*, int index)
{
    switch (index) {
    case TiltShiftPage: return _tiltShiftItemView;
    case MosaicPage: return _mosaicView;
    case FaceOffPage: return _faceDetectView;
    default: return nullptr;
    }
}

void PowerToolWndCtrl::tabViewDidChangeOldIndex(KZTabView*, int, int)
{
    // Paused before the refresh below, which shows no overlay while the player runs.
    if (_player->isPlay()) {
        _player->pause();
        flushPlayerBtnState();
    }
    flushEditView();
}

// ---- Transport --------------------------------------------------------------------------

void PowerToolWndCtrl::play(QObject*)
{
    // One button does three things: it pauses a running player, resumes a paused one where it
    // stopped, and otherwise starts playback.
    if (_player->isPlay())
        _player->pause();
    else if (_player->isPause())
        _player->resume();
    else
        _player->play();
    // Both calls read the player's state, so they come after it has changed.
    flushEditView();
    flushPlayerBtnState();
}

void PowerToolWndCtrl::stopAction()
{
    _player->stopToFirstFrame();
    flushEditView();
    flushPlayerBtnState();
}

void PowerToolWndCtrl::flushPlayerBtnState()
{
    // The button shows what a click would do next: the pause picture while playing, the play
    // picture otherwise.
    const bool playing = _player->isPlay();
    _btnPlay->setImage(editSlice(playing ? QStringLiteral("pip_pause_normal") : QStringLiteral("pip_play_normal")));
    _btnPlay->setAlternateImage(
        editSlice(playing ? QStringLiteral("pip_pause_down") : QStringLiteral("pip_play_down")));
    _btnPlay->setToolTip(platform::LocalizedString(playing ? QStringLiteral("PauseTip") : QStringLiteral("PlayTip")));
    _btnStop->setImage(editSlice(QStringLiteral("pip_stop_normal")));
    _btnStop->setAlternateImage(editSlice(QStringLiteral("pip_stop_down")));
    _btnStop->setToolTip(platform::LocalizedString(QStringLiteral("StopTip")));
    _player->update();
}

double PowerToolWndCtrl::pos() const
{
    return _sliderDrag.position();
}

double PowerToolWndCtrl::length() const
{
    return _player->length();
}

std::optional<double> PowerToolWndCtrl::progressViewLength() const
{
    // A stream without length shows as one millisecond long.
    return std::max(length(), 0.001);
}

void PowerToolWndCtrl::playerProgressChanged()
{
    // The position is in seconds and the bar counts whole milliseconds, the rest being cut off:
    // 2.5 becomes 2500.
    _progressBar->setPos(static_cast<qint64>(pos() * 1000));
}

void PowerToolWndCtrl::playerLengthChanged()
{
    _progressBar->delegateLengthChanged();
}

void PowerToolWndCtrl::customSliderBarChangePosValue(CustomSliderBar*, qint64 ms)
{
    // The bar is set to the time that moveTo() returns, in seconds, and not straight to the value
    // it reported.
    const double time = _sliderDrag.moveTo(ms);
    _progressBar->setPos(static_cast<qint64>(time * 1000));
}

void PowerToolWndCtrl::customSliderBarDragStateChanged(CustomSliderBar*, bool began, qint64 ms)
{
    if (began) {
        _sliderDrag.began();
        flushPlayerBtnState();
        return;
    }
    _sliderDrag.ended(ms);
    // The buttons are refreshed after both the start and the end of a drag, so that they show the
    // player's state at that moment.
    flushPlayerBtnState();
}

void PowerToolWndCtrl::playerDidStop()
{
    // The call was queued and may arrive after finish() has released the player.
    if (_finished)
        return;
    _player->stopToFirstFrame();
    flushEditView();
    flushPlayerBtnState();
}

// ---- Opening and closing ----------------------------------------------------------------

int PowerToolWndCtrl::showPowerToolWnd()
{
    _playerView->setFocus();
    // Blocks until finish() calls done(). The result is Accepted however the user closes the
    // window.
    return exec();
}

void PowerToolWndCtrl::okAction()
{
    close();
}

void PowerToolWndCtrl::reject()
{
    // Escape arrives here. Going through close() takes the same path as OK, and the edits made so
    // far are kept.
    close();
}

void PowerToolWndCtrl::closeEvent(QCloseEvent* event)
{
    finish();
    event->accept();
}

void PowerToolWndCtrl::finish()
{
    if (_finished)
        return;
    // Set before anything else, so that a call coming back during the steps below, or the
    // destructor later, does not run them twice.
    _finished = true;
    for (const QString& key : std::as_const(_dataCollect))
        platform::UsageStatistics::current().commIncreaseDataCollect(kUsageCategory, key);

    // The player's signals and its stop notification are cut off before it is released, so that
    // none reaches a window that is being taken down.
    disconnect(_player.get(), nullptr, this, nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(std::exchange(_stopObserver, 0));
    // Cancelled while the player still exists, since a finished drag may still be waiting for it
    // to catch up.
    _sliderDrag.cancel();
    _player->releasePlayer();
    _editClip.reset();
    _playedClip.reset();

    // Ends the event loop of exec(). From the destructor, or for a window never shown, there is no
    // such loop to end.
    if (isVisible())
        done(QDialog::Accepted);
    // Sent while the undo group is still open, so changes that a directly connected listener makes
    // to the timeline fall inside it.
    emit editDidEnd();
    if (_undoGroup) {
        _undoGroup->end(_changed);
        _undoGroup.reset();
    }
}
