// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/PIPWndController.h"

#include "library/ResourceListView.h"
#include "model/clips/PIPClip.h"
#include "model/core/GlobalKeys.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/ATPopupWindow.h"
#include "pip_title/ColorWell.h"
#include "pip_title/PIPEditView.h"
#include "pip_title/PIPMaskPage.h"
#include "pip_title/PIPResourceGrid.h"
#include "pip_title/PIPGreenScreenPage.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageStatistics.h"
#include "player/MyPlayer.h"
#include "player/PIPPlayerProgressView.h"
#include "player/PlayerBackgroundView.h"
#include "toolkit/ATBorderView.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KZTabView.h"
#include "toolkit/PlayControlBarBackgroundView.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The window's layout for a 16:9 project (top-left origin); a 4:3 project narrows the
// preview to its shape and the window by the same amount (needAdjustWidth).
constexpr QRect kPreviewFrame(20, 20, 544, 306);
constexpr int kTransportHeight = 36;
constexpr int kTurnButtonsTop = 372;
constexpr int kTurnButtonSize = 30;
constexpr int kTurnButtonStep = 34;
// The columns add up to the window's width: 20 + 544 + 20 = 584 for the tab view's left edge, and
// 584 + 250 + 20 = 854. Change one of these and kWindowSize must follow.
constexpr int kTabViewLeft = 584;
constexpr int kTabViewWidth = 250;
constexpr int kTabViewHeight = 382;
constexpr int kButtonsTop = 414;
constexpr int kButtonWidth = 71;
constexpr int kButtonHeight = 25;
constexpr QSize kWindowSize(854, 455);
constexpr QSize kHelpBalloonSize(260, 95);

// In seconds: a slider position no later than this counts as the first frame, where the box is
// drawn.
constexpr double kFirstFrame = 0.000001;
constexpr int kPreviewVolume = 50;

const QString kEditImage = QStringLiteral("EditImage");

QPixmap editSlice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, kEditImage);
}

using platform::localized;

ImageButton* skinnedButton(QWidget* parent, const QString& normal, const QString& down)
{
    auto* button = new ImageButton(parent);
    button->setImage(editSlice(normal));
    button->setAlternateImage(editSlice(down));
    // A click on a button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// The player exists before buildWindow because the green screen page is given a pointer to it. The
// narrowing for a 4:3 project comes before createOriginPlayer, which takes the preview's size as
// it is at that moment.
PIPWndController::PIPWndController(QWidget* parent)
    : LocalizableWindow<QDialog>(parent), _pipPlayer(std::make_unique<MyPlayer>())
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWindowSize);
    setTitle(QStringLiteral("PiP Inspector"));
    buildWindow();
    initUIImage();
    if (CommonTimeline::defaultCommonTimeline().curProjectType() == 1)
        needAdjustWidth();
    loadMotionSource();

    _pipPlayer->setAccurate(false);
    _pipPlayer->createOriginPlayer(_pipPlayerView->rect(), _pipPlayerView);
    // The edit view was created before the player's picture was put into the same parent, so it is
    // raised to stay on top and get the mouse.
    _pipEditView->raise();
    connect(_pipPlayer.get(), &MyPlayer::progressChanged, this, &PIPWndController::playerProgressChanged);
    connect(_pipPlayer.get(), &MyPlayer::lengthChanged, this, &PIPWndController::playerLengthChanged);
    _stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kPlayerDidStopKey, platform::notificationObject(_pipPlayer.get()),
        [this](const platform::Notification&) {
            // Queued, so that playerDidStop, which itself calls the player, runs from this
            // window's event loop and not inside the player's own notification. A call already
            // queued can still arrive after finish, hence the test of _finished there.
            QMetaObject::invokeMethod(this, &PIPWndController::playerDidStop, Qt::QueuedConnection);
        },
        this);

    // Without a temporary directory the path stays empty, and getPlayerSnapshot hands back the
    // last picture without asking the player for one.
    if (_tempDir.isValid())
        _picPath = _tempDir.filePath(QStringLiteral("chromaPic.png"));
    updatePlayerButtonState();
}

// Covers a window destroyed without having gone through finish. After finish the observer id is
// already 0 and the undo group already closed.
PIPWndController::~PIPWndController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(_stopObserver);
    _pipPlayer->releasePlayer();
    delete _popupWindow;
    _undoGroup.reset();
}

// ---- Building -----------------------------------------------------------------------------

void PIPWndController::buildWindow()
{
    // Created first, so that the siblings made later are stacked above it.
    auto* background = new EditBackgroundView(this);
    background->setGeometry(rect());

    _pipPlayerView = new PlayerBackgroundView(this);
    _pipPlayerView->setGeometry(kPreviewFrame);
    _pipEditView = new PIPEditView(_pipPlayerView->rect(), _pipPlayerView);
    _pipEditView->setDelegate(this);

    buildTransport();

    _tabView = new KZTabView(this);
    _tabView->setGeometry(kTabViewLeft, kPreviewFrame.y(), kTabViewWidth, kTabViewHeight);
    // The cast holds only as long as buildMotionPage returns a QScrollArea.
    _motionScrollView = static_cast<QScrollArea*>(buildMotionPage());
    _maskPage = new PIPMaskPage(this, kTabViewWidth);
    connect(_maskPage, &PIPMaskPage::maskChanged, this, [this] { _pipPlayer->update(); });
    // Needs the edit view and the player, so both are made earlier. _effectScrollView is a second
    // pointer to the same page, and the help button is its child.
    _greenScreenPage = new PIPGreenScreenPage(kTabViewWidth - 1, _pipEditView, _pipPlayer.get(), this);
    _effectScrollView = _greenScreenPage;
    _pipPlayerView->setDelegate(_greenScreenPage);
    _helpBtn = skinnedButton(_effectScrollView, QStringLiteral("pip_helpInfo"), QStringLiteral("pip_helpInfo"));
    _greenScreenPage->setHelpButton(_helpBtn);
    connect(_helpBtn, &QAbstractButton::clicked, this, &PIPWndController::helpInfo);
    // Set once the three pages exist, because tabViewViewAtIndex hands out their pointers.
    _tabView->setDataSource(this);
    _tabView->setDelegate(this);
    _tabView->initViews();

    _okBtn =
        skinnedButton(this, QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("mediaEdit_returnBtn_down"));
    _okBtn->setGeometry(kWindowSize.width() - 20 - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight);
    _cancelBtn =
        skinnedButton(this, QStringLiteral("mediaEdit_restBtn_normal"), QStringLiteral("mediaEdit_restBtn_down"));
    // Placed from the right: OK starts at 854 - 20 - 71 = 763 and Reset at 763 - 10 - 71 = 682.
    // modifyResetButtonOriginAndWidth later moves only Reset's left edge.
    _cancelBtn->setGeometry(_okBtn->x() - 10 - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight);
    connect(_okBtn, &QAbstractButton::clicked, this, &PIPWndController::ok);
    connect(_cancelBtn, &QAbstractButton::clicked, this, &PIPWndController::resetValue);
}

void PIPWndController::buildTransport()
{
    // QRect::bottom() is the last row inside the rectangle (325 here), so the strip starts one
    // below it, at 326.
    const QRect strip(kPreviewFrame.x(), kPreviewFrame.bottom() + 1, kPreviewFrame.width(), kTransportHeight);
    _playProgressButtonBackView = new PlayControlBarBackgroundView(this);
    _playProgressButtonBackView->setGeometry(strip);
    _playProgressButtonBackView->setBackImage(SlicesManager::defaultManager().sliceNamed(
        QStringLiteral("player_controlbar_background"), QStringLiteral("mainform")));
    _playBtn =
        skinnedButton(_playProgressButtonBackView, QStringLiteral("pip_play_normal"), QStringLiteral("pip_play_down"));
    _playBtn->setGeometry(8, 2, 32, 32);
    _stopBtn =
        skinnedButton(_playProgressButtonBackView, QStringLiteral("pip_stop_normal"), QStringLiteral("pip_stop_down"));
    _stopBtn->setGeometry(44, 2, 32, 32);
    connect(_playBtn, &QAbstractButton::clicked, this, &PIPWndController::play);
    connect(_stopBtn, &QAbstractButton::clicked, this, &PIPWndController::stopPlay);

    _playViewProcess = new PIPPlayerProgressView(_playProgressButtonBackView);
    // Starts right of the two buttons and leaves 8 pixels at the right end: 544 - 92 = 452 wide
    // from 84, ending at 536.
    _playViewProcess->setGeometry(84, 0, strip.width() - 92, kTransportHeight);
    _playViewProcess->setProgressImage(editSlice(QStringLiteral("cropPlayer_progress_background")));
    _playViewProcess->setBackImage(editSlice(QStringLiteral("crop_playCongrol_background")));
    _playViewProcess->setDelegate(this);

    // The two rotation buttons have no action in the table because rotation takes an argument;
    // they are connected with lambdas after the loop. Each entry points at the member that
    // receives its button, so those members are set only once the loop has run.
    const struct {
        ImageButton** button;
        const char* image;
        void (PIPWndController::*action)();
    } turns[] = {
        {&_anticlockwiseRotationBtn, "mediaEdit_bckward90Btn", nullptr},
        {&_clockwiseRotationBtn, "mediaEdit_forward90Btn", nullptr},
        {&_horizontalBtn, "mediaEdit_oppositeBtn", &PIPWndController::horizontalTurn},
        {&_verticalBtn, "mediaEdit_flipBtn", &PIPWndController::verticalTurn},
    };
    // Two steps left of the preview's middle: 20 + 272 - 68 = 224, which puts the four buttons at
    // 224, 258, 292 and 326.
    int x = kPreviewFrame.x() + kPreviewFrame.width() / 2 - 2 * kTurnButtonStep;
    for (const auto& turn : turns) {
        const QString image = QString::fromLatin1(turn.image);
        *turn.button = skinnedButton(this, image + QStringLiteral("_normal"), image + QStringLiteral("_selected"));
        (*turn.button)->setGeometry(x, kTurnButtonsTop, kTurnButtonSize, kTurnButtonSize);
        x += kTurnButtonStep;
        if (turn.action)
            connect(*turn.button, &QAbstractButton::clicked, this, turn.action);
    }
    connect(_anticlockwiseRotationBtn, &QAbstractButton::clicked, this, [this] { rotation(true); });
    connect(_clockwiseRotationBtn, &QAbstractButton::clicked, this, [this] { rotation(false); });
}

QWidget* PIPWndController::buildMotionPage()
{
    auto* area = new QScrollArea;
    _motionView = new ResourceListView;
    _motionView->setDataSource(this);
    _motionView->setDelegate(this);
    placeResourceGrid(area, _motionView, kTabViewWidth);
    area->verticalScrollBar()->setAccessibleName(localized("Motion"));
    return area;
}

void PIPWndController::initUIImage()
{
    _okBtn->setTitle(localized("OK"));
    _cancelBtn->setTitle(localized("Reset"));
    QFont font = _okBtn->font();
    font.setPixelSize(13);
    for (ImageButton* button : {_okBtn, _cancelBtn})
        button->setTitleStyle(Qt::white, font);
    // Measures the Reset title, so it has to follow setTitle.
    modifyResetButtonOriginAndWidth();
    _anticlockwiseRotationBtn->setToolTip(localized("-90°"));
    _clockwiseRotationBtn->setToolTip(localized("+90°"));
    _horizontalBtn->setToolTip(localized("Horizontal Flip"));
    _verticalBtn->setToolTip(localized("Vertical Filp"));
    _stopBtn->setToolTip(localized("Stop"));
}

// Grows the button to the left by as much as its title is wider than "Reset", keeping the right
// edge and so the gap to OK. A title 20 pixels wider moves x from 682 to 662 and the width from 71
// to 91; a shorter title narrows the button. It works from the present frame, so each further call
// adds the difference again.
void PIPWndController::modifyResetButtonOriginAndWidth()
{
    QFont font = _cancelBtn->font();
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const int d = metrics.horizontalAdvance(_cancelBtn->title()) - metrics.horizontalAdvance(QStringLiteral("Reset"));
    const QRect frame = _cancelBtn->geometry();
    _cancelBtn->setGeometry(frame.x() - d, frame.y(), frame.width() + d, frame.height());
}

// Keeps the preview's height and takes the surplus width out of everything to its right. With 544
// x 306 the new width is 306 * 4 / 3 = 408 and d is 136, so the tab view moves from 584 to 448 and
// the window shrinks from 854 to 718. The turn buttons move by their own fixed shift, not by d.
void PIPWndController::needAdjustWidth()
{
    const int w = _pipPlayerView->width(), h = _pipPlayerView->height();
    const int narrow = h * 4 / 3;
    const int d = w - narrow;
    _pipPlayerView->resize(narrow, h);
    _pipEditView->setGeometry(QRect(0, 0, narrow, h));
    _pipEditView->setDragRect(QRectF(4, 4, narrow - 8, h - 8));
    _playProgressButtonBackView->resize(narrow, _playProgressButtonBackView->height());
    _playViewProcess->resize(_playViewProcess->width() - d, _playViewProcess->height());
    for (ImageButton* button : {_anticlockwiseRotationBtn, _clockwiseRotationBtn, _horizontalBtn, _verticalBtn})
        button->move(button->x() - kNarrowButtonShift, button->y());
    for (QWidget* widget : std::initializer_list<QWidget*>{_tabView, _okBtn, _cancelBtn})
        widget->move(widget->x() - d, widget->y());
    setFixedSize(width() - d, height());
    // Comes after setFixedSize because it reads the window's new rectangle. Only direct children
    // are refitted, so a background view nested in a page keeps its own size.
    for (QWidget* child : findChildren<EditBackgroundView*>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
}

// The list's row numbers are indices into _motionSourceArr, so the array is filled before the list
// reloads and the two must change together.
void PIPWndController::loadMotionSource()
{
    _motionSourceArr = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Motion);
    _motionView->reloadData();
}

QWidget* PIPWndController::pageView(int index) const
{
    switch (index) {
    case MotionPage: return _motionScrollView;
    case MaskPage: return _maskPage;
    case GreenScreenPage: return _effectScrollView;
    default: return nullptr;
    }
}

// ---- The clip -----------------------------------------------------------------------------

void PIPWndController::editPIP(const std::shared_ptr<CommonClip>& clip)
{
    // Opened at the first binding and kept until finish or the destructor, so binding another clip
    // meanwhile goes on in the same group. Without an undo manager there is none.
    if (commonUndoManager() && !_undoGroup)
        _undoGroup.emplace();
    const bool pip = clip && (clip->clipType() == ClipType::PIPVideo || clip->clipType() == ClipType::PIPImage);
    // Any other kind of clip, or null, leaves _pipClip null; the methods that edit the clip then
    // return early and the edit view stays hidden. The player is still given the timeline.
    _pipClip = pip ? std::dynamic_pointer_cast<PIPClip>(clip) : nullptr;
    _pipPlayer->setFrame(_pipPlayerView->rect());
    QVariantMap stream = CommonTimeline::defaultCommonTimeline().timelineStream();
    // Works on this function's own copy of the map, so the timeline's stream keeps its audio
    // entry.
    stream.remove(kAudioStreamKey);
    _pipPlayer->setResource(stream);
    // The clip counts in milliseconds and the player in seconds: a clip at 12500 lasting 3000
    // plays from 12.5 for 3.0.
    if (clip)
        _pipPlayer->setPlayTime(clip->position() / 1000.0, clip->duration() / 1000.0);
    _pipPlayer->setVolume(kPreviewVolume);
    _pipPlayer->stopToFirstFrame();
    updateDrawPIPPostion();
    setSelectMotionIndex();
    _maskPage->setClip(_pipClip);
    _greenScreenPage->initAboutEffectValue(_pipClip);
    updatePlayerButtonState();
    updateInterface();
}

void PIPWndController::showFirstFrameFrom(MyPlayer& timelinePlayer)
{
    _pipPlayer->showFirstPictureFrom(timelinePlayer);
}

// Finds the preset by name, and the first match wins. When the clip has no motion, or one that is
// not in the list, the list's selection stays as it was.
void PIPWndController::setSelectMotionIndex()
{
    const std::shared_ptr<CommonResource> motion = _pipClip ? _pipClip->getMotionResource() : nullptr;
    if (!motion)
        return;
    for (int index = 0; index < _motionSourceArr.size(); ++index) {
        if (_motionSourceArr[index]->name() == motion->name()) {
            _motionView->refreshAndSelectNewIndex(index);
            _motionView->scrollToIndex(index);
            return;
        }
    }
}

void PIPWndController::setTabViewDisplayIndex(int index)
{
    if (index >= 0 && index < PageCount)
        _tabView->selectTabViewAtIndex(index, false);
}

// Empty while there is no preview view. Callers test for that before they divide by the size or
// fit a clip to it.
QSizeF PIPWndController::previewSize() const
{
    return _pipPlayerView ? QSizeF(_pipPlayerView->size()) : QSizeF();
}

// Turns the clip's placement into a rectangle of the preview. The clip stores its centre and size
// as fractions of the picture, with y measured from the bottom; the rectangle has its origin at
// the top left. In a 544 x 306 preview, centre (0.25, 0.75) and scale 0.5 x 0.5 give w 272, h 153,
// x 136 - 136 = 0 and y 306 - 229.5 - 76.5 = 0. Without a clip the result is empty.
QRectF PIPWndController::getPIPPosition() const
{
    const QSizeF frame = previewSize();
    if (!_pipClip || frame.isEmpty())
        return {};
    const QVariantMap config = _pipClip->getMotionConfig();
    const double W = frame.width(), H = frame.height();
    const double w = config.value(kPIPScaleWidthKey).toDouble() * W;
    const double h = config.value(kPIPScaleHeightKey).toDouble() * H;
    const double x = config.value(kPIPPointXKey).toDouble() * W - w / 2;
    const double y = H - config.value(kPIPPointYKey).toDouble() * H - h / 2;
    return QRectF(x, y, w, h);
}

// Brings the edit view in line after the placement was changed by something other than a drag,
// such as a preset or a reset.
void PIPWndController::updateDrawPIPPostion()
{
    if (!_pipClip)
        return;
    const QRectF rect = getPIPPosition();
    _pipEditView->setInitWidth(rect.width());
    _pipEditView->setInitHeight(rect.height());
    _pipEditView->setDragRect(rect);
}

// The inverse of getPIPPosition, called with the rectangle the user dragged. In a 544 x 306
// preview, (0, 0, 272, 153) gives a centre of 136 / 544 = 0.25 and (306 - 0 - 76.5) / 306 = 0.75,
// and a scale of 0.5 each way. A change to the formula in one of the two must be made in the
// other.
void PIPWndController::showPIPRectIsChange(const QRectF& rect)
{
    const QSizeF frame = previewSize();
    if (!_pipClip || frame.isEmpty())
        return;
    const double W = frame.width(), H = frame.height();
    QVariantMap config;
    config.insert(kPIPPointXKey, float((rect.x() + rect.width() / 2) / W));
    config.insert(kPIPPointYKey, float((H - rect.y() - rect.height() / 2) / H));
    config.insert(kPIPScaleWidthKey, float(rect.width() / W));
    config.insert(kPIPScaleHeightKey, float(rect.height() / H));
    // The rectangle carries no angle, so the clip's present one is copied into the new config.
    config.insert(kPIPAngleKey, _pipClip->getMotionConfig().value(kPIPAngleKey, 0.0).toDouble());
    _pipClip->setMotionConfig(config);
    _pipPlayer->update();
    // While colours are being picked, the edit view also needs a still that shows the clip at its
    // new place, so it is taken after the player's update.
    if (_pipEditView->isAbsorbColor())
        _pipEditView->setDragRect(rect, getPlayerSnapshot());
}

bool PIPWndController::keyOn() const
{
    return _pipClip && _pipClip->keyParam().enabled != 0;
}

// Wraps a change to the clip's turn or mirroring. With the colour key on, the edit view first gets
// the rectangle alone, and a new still only once the change is made and the player updated; a
// still taken earlier would show the old look. The key's state is read once, before the change, so
// `change` should not switch it.
void PIPWndController::changeLook(const std::function<void()>& change)
{
    if (!_pipClip)
        return;
    const bool key = keyOn();
    if (key)
        _pipEditView->setDragRect(getPIPPosition());
    change();
    _pipPlayer->update();
    if (key)
        _pipEditView->setDragRect(getPIPPosition(), getPlayerSnapshot());
}

QImage PIPWndController::getPlayerSnapshot()
{
    if (_picPath.isEmpty())
        return _lastSnapshot;
    // Removes the previous still first, so that a failed snapshot leaves no file to read, and not
    // an outdated one that would pass for new.
    QFile::remove(_picPath);
    // The file is read on the next line, so this relies on the still being on disk when the call
    // returns.
    _pipPlayer->snapshot(_picPath);
    // A still that cannot be written or read leaves the eyedropper its last picture.
    if (const QImage still(_picPath); !still.isNull())
        _lastSnapshot = still;
    return _lastSnapshot;
}

// ---- Pages and presets ----------------------------------------------------------------------

int PIPWndController::numberOfViewsInTabView(KZTabView*)
{
    return PageCount;
}

QString PIPWndController::tabViewTitleAtIndex(KZTabView*, int index)
{
    switch (index) {
    case MotionPage: return localized("Motion");
    case MaskPage: return localized("Mask");
    case GreenScreenPage: return localized("Green Screen");
    default: return {};
    }
}

QWidget* PIPWndController::tabViewViewAtIndex(KZTabView*, int index)
{
    return pageView(index);
}

// Picking colours is on only while the Green Screen page is shown and the clip's key is enabled,
// and only then is a still taken. The mask page hears of every change, so that it learns of being
// left as well as of being opened.
void PIPWndController::tabViewDidChangeOldIndex(KZTabView*, int, int newIndex)
{
    const QRectF rect = getPIPPosition();
    if (newIndex == GreenScreenPage && keyOn()) {
        _pipEditView->setIsAbsorbColor(true);
        _pipEditView->setDragRect(rect, getPlayerSnapshot());
    } else {
        _pipEditView->setIsAbsorbColor(false);
        _pipEditView->setDragRect(rect);
    }
    _maskPage->pageChanged(newIndex == MaskPage);
}

// Any list other than the motion list counts as empty.
int PIPWndController::numberOfItemsInResourceListView(ResourceListView* list)
{
    return list == _motionView ? int(_motionSourceArr.size()) : 0;
}

std::shared_ptr<CommonResource> PIPWndController::resourceListViewResourceObjectAtIndex(ResourceListView* list,
                                                                                        int index)
{
    if (list != _motionView || index < 0 || index >= _motionSourceArr.size())
        return nullptr;
    return _motionSourceArr[index];
}

bool PIPWndController::resourceListViewSelectionDidChange(ResourceListView*)
{
    return false;
}

void PIPWndController::selectedViewOfIndex(ResourceListView* list, int index)
{
    if (list != _motionView || !_pipClip || index < 0 || index >= _motionSourceArr.size())
        return;
    // The preset moves the picture from where the user put it, in its own shape.
    _pipClip->setMotionResourceAtPlacement(_motionSourceArr[index]);
    // The first preset, the one resetValue also applies, is then scaled to the preview's size.
    // This has to happen before updateDrawPIPPostion reads the placement back.
    if (index == 0 && !previewSize().isEmpty())
        _pipClip->keepScaleWithTrackSize(previewSize());
    updateDrawPIPPostion();
    _pipPlayer->update();
    needFlushTimelineViewOnMainthread();
    recordKey(QStringLiteral("pip_motion"));
}

// ---- Turning --------------------------------------------------------------------------------

void PIPWndController::rotation(bool anticlockwise)
{
    // The turn is kept as a rotation of 0, 90 or 270 plus mirror bits, 1 for horizontal and 2 for
    // vertical. Four anticlockwise turns from 0 without mirrors give 90, then 0 with both mirrors,
    // then 90 with both, then 0 with none.
    if (!_pipClip)
        return;
    int r = _pipClip->getRotation();
    int f = _pipClip->getFlipFlag();
    // One mirror turns the picture's sense of rotation round.
    if (f == 1 || f == 2)
        anticlockwise = !anticlockwise;
    // A clockwise quarter is added as 270, not subtracted as 90, which keeps the sum from going
    // negative and the remainders below valid.
    r += anticlockwise ? 90 : 270;
    // A half turn is stored as both mirrors toggled, never as 180.
    if (r % 360 == 180) {
        // Mirroring both ways equals a half turn, so both bits are flipped: 0 becomes 3, and 1
        // becomes 2.
        f ^= 3;
        r = 0;
    }
    r %= 360;
    changeLook([this, r, f] {
        _pipClip->setRotation(r);
        _pipClip->setFlipFlag(f);
    });
}

void PIPWndController::horizontalTurn()
{
    // The exclusive or flips the horizontal bit alone: a second click undoes the first, and the
    // vertical mirror and the rotation stay.
    changeLook([this] { _pipClip->setFlipFlag(_pipClip->getFlipFlag() ^ 1); });
}

void PIPWndController::verticalTurn()
{
    changeLook([this] { _pipClip->setFlipFlag(_pipClip->getFlipFlag() ^ 2); });
}

// Puts mask, motion, placement, colour key, rotation and mirrors back, writing straight to the
// clip without changeLook, so the player is updated once at the end. With no presets loaded the
// motion stays, but the clip is still scaled to the preview.
void PIPWndController::resetValue()
{
    if (!_pipClip)
        return;
    _maskPage->resetMaskPanelParameter();
    _maskPage->hidePanel();
    if (!_motionSourceArr.isEmpty()) {
        _pipClip->setMotionResource(_motionSourceArr.first());
        _motionView->refreshAndSelectNewIndex(0);
    }
    if (!previewSize().isEmpty())
        _pipClip->keepScaleWithTrackSize(previewSize());
    updateDrawPIPPostion();
    // Picking is switched off before the rectangle is set, so no still is needed here.
    _pipEditView->setIsAbsorbColor(false);
    _pipEditView->setDragRect(getPIPPosition());
    _greenScreenPage->resetEffectValue();
    _greenScreenPage->resetSections();
    _pipClip->setRotation(0);
    _pipClip->setFlipFlag(0);
    _pipPlayer->update();
    needFlushTimelineViewOnMainthread();
}

// ---- The eyedropper --------------------------------------------------------------------------

void PIPWndController::needResetIntensity()
{
    // The edit view has this window as its delegate; its eyedropper calls are passed on from here
    // to the green screen page, which holds the key's controls.
    _greenScreenPage->needResetIntensity();
}

void PIPWndController::getCurrentColor(const QColor& color)
{
    _greenScreenPage->getCurrentColor(color);
}

void PIPWndController::needChangeIntensity(int radius)
{
    _greenScreenPage->needChangeIntensity(radius);
}

bool PIPWndController::greenScreenPageIsShown()
{
    return _tabView->indexOfSelectedView() == GreenScreenPage;
}

// Pauses before the two updates, since both read the player's own state and not _isPlay.
void PIPWndController::greenScreenPausePlayback()
{
    _isPlay = false;
    _pipPlayer->pause();
    updatePlayerButtonState();
    updateInterface();
}

// ---- Playback -------------------------------------------------------------------------------

void PIPWndController::play()
{
    // One button for both directions, decided by the player's state. A stopped player is started
    // with play; a paused one goes on from where it is with resume.
    if (_pipPlayer->isPlay()) {
        _pipPlayer->pause();
        _isPlay = false;
        if (_tabView->indexOfSelectedView() == GreenScreenPage && keyOn()) {
            // A pause can fall on any frame, so the box is not drawn, while the eyedropper gets a
            // still of the frame paused on. stopPlay, back at the first frame, switches the box on
            // again.
            _pipEditView->setIsDrawPIPRect(false);
            _pipEditView->setDragRect(getPIPPosition(), getPlayerSnapshot());
        }
        updateInterface();
    } else {
        if (_pipPlayer->isStop())
            _pipPlayer->play();
        else
            _pipPlayer->resume();
        updateInterface();
        _pipPlayer->setFakeStop(false);
        _isPlay = true;
    }
    updatePlayerButtonState();
}

// The player goes back to the first frame before anything else is refreshed, because the button,
// the still and the edit view's visibility all depend on where and whether it is running.
void PIPWndController::stopPlay()
{
    _isPlay = false;
    _pipPlayer->stopToFirstFrame();
    updatePlayerButtonState();
    _pipEditView->setIsDrawPIPRect(true);
    if (keyOn()) {
        _pipPlayer->update();
        _pipEditView->setDragRect(getPIPPosition(), getPlayerSnapshot());
    }
    updateInterface();
}

// The edit view shows only with a bound clip and a player that is not playing. It must be called
// again after each change of either, as nothing here watches them.
void PIPWndController::updateInterface()
{
    _pipEditView->setVisible(_pipClip && !_pipPlayer->isPlay());
}

void PIPWndController::updatePlayerButtonState()
{
    const bool playing = _pipPlayer->isPlay();
    _playBtn->setImage(editSlice(playing ? QStringLiteral("pip_pause_normal") : QStringLiteral("pip_play_normal")));
    _playBtn->setAlternateImage(
        editSlice(playing ? QStringLiteral("pip_pause_down") : QStringLiteral("pip_play_down")));
    _playBtn->setToolTip(localized(playing ? "Pause" : "Play"));
    _pipPlayer->update();
}

// In seconds, taken from the slider's drag helper and not straight from the player.
double PIPWndController::pos() const
{
    return _sliderDrag.position();
}

double PIPWndController::length() const
{
    return _pipPlayer->length();
}

void PIPWndController::playerProgressChanged()
{
    // Seconds to whole milliseconds, with the fraction cut off: 1.2345 becomes 1234.
    _playViewProcess->setPos(static_cast<qint64>(pos() * 1000));
}

void PIPWndController::playerLengthChanged()
{
    _playViewProcess->delegateLengthChanged();
}

// Moves the playhead to the bar's position. moveTo returns the time in seconds, which is written
// back to the bar so that it shows the time reached.
void PIPWndController::customSliderBarChangePosValue(CustomSliderBar*, qint64 ms)
{
    const double time = _sliderDrag.moveTo(ms);
    _playViewProcess->setPos(static_cast<qint64>(time * 1000));
    // While playback is wanted, the handles stay hidden during the drag and no stills are taken.
    if (_isPlay) {
        _pipEditView->hide();
        return;
    }
    _pipEditView->show();
    _pipPlayer->update();
    // The box is drawn only at the start of the clip. The still comes after the player's update,
    // so that it shows the frame just moved to.
    _pipEditView->setIsDrawPIPRect(time <= kFirstFrame);
    _pipEditView->setDragRect(getPIPPosition(), getPlayerSnapshot());
}

void PIPWndController::customSliderBarDragStateChanged(CustomSliderBar*, bool began, qint64 ms)
{
    if (began) {
        _sliderDrag.began();
        return;
    }
    // ended decides whether the drag is really over; the edit view's visibility is worked out
    // again only when it returns true.
    if (_sliderDrag.ended(ms))
        updateInterface();
}

// Playback reached its end: the window goes back to its stopped state at the first frame, much as
// after stopPlay. The call arrives queued, so it can come after finish has released the player,
// and then does nothing.
void PIPWndController::playerDidStop()
{
    if (_finished)
        return;
    _pipPlayer->stopToFirstFrame();
    updateInterface();
    updatePlayerButtonState();
    _isPlay = false;
    if (keyOn()) {
        _pipEditView->setIsDrawPIPRect(true);
        _pipEditView->setDragRect(getPIPPosition(), getPlayerSnapshot());
    }
}

// ---- Help -----------------------------------------------------------------------------------

void PIPWndController::helpInfo()
{
    delete _popupWindow;
    _popupWindow = new ATPopupWindow(this);
    auto* bubble = new ATBorderView;
    _helpInfoLabel =
        new QLabel(platform::LocalizedString(QStringLiteral("PIPGreenScreenHelp"),
                                             QStringLiteral("Turn the colour key on, click the colour to make "
                                                            "transparent in the preview, then drag away from "
                                                            "it to set how close colours must be.")),
                   bubble);
    _helpInfoLabel->setWordWrap(true);
    _helpInfoLabel->setStyleSheet(QStringLiteral("color: white"));
    // Inside the 260 x 95 balloon this leaves the text 240 x 64, the rest of the height going to
    // the margins and the tip.
    _helpInfoLabel->setGeometry(10, 8, kHelpBalloonSize.width() - 20, kHelpBalloonSize.height() - 15 - 16);
    _popupWindow->setContentView(bubble);
    _popupWindow->setWindowOpacity(0.6);
    // Above the help button, its tip on the button's middle.
    const QPoint button = _helpBtn->mapToGlobal(QPoint(0, 0));
    _popupWindow->setGeometry(button.x() + _helpBtn->width() / 2 - kHelpBalloonSize.width() / 2,
                              button.y() - kHelpBalloonSize.height(), kHelpBalloonSize.width(),
                              kHelpBalloonSize.height());
    // The handler keeps its own pointer to tell this balloon from a later one: if helpInfo has
    // opened another meanwhile, it leaves that one alone. deleteLater is used because the balloon
    // is still emitting the signal.
    ATPopupWindow* balloon = _popupWindow;
    connect(balloon, &ATPopupWindow::resignedActive, this, [this, balloon] {
        if (_popupWindow == balloon) {
            _popupWindow = nullptr;
            balloon->deleteLater();
        }
    });
    _popupWindow->popup();
}

// ---- Closing --------------------------------------------------------------------------------

int PIPWndController::showWindowInModal()
{
    // Returns once finish calls done, which reports Accepted for OK, Escape and the close button
    // alike. Edits are written to the clip as they are made, so no way out discards them.
    return exec();
}

void PIPWndController::recordKey(const QString& key)
{
    // Kept as a set, so a preset chosen ten times counts once for this window.
    _dataCollectDic.insert(key);
}

void PIPWndController::ok()
{
    close();
}

// QDialog calls this on Escape. It goes through finish instead of the base class, so Escape ends
// the edit just as OK does.
void PIPWndController::reject()
{
    finish();
}

// Reached from OK through close() and from the window's own close button.
void PIPWndController::closeEvent(QCloseEvent* event)
{
    finish();
    event->accept();
}

// The one way out, run once. The flag is set first, so that a close event or a queued stop
// arriving while the rest runs, or later, returns at once.
void PIPWndController::finish()
{
    if (_finished)
        return;
    _finished = true;
    QStringList keys(_dataCollectDic.begin(), _dataCollectDic.end());
    // Sorted, so the counts are reported in a fixed order.
    keys.sort();
    for (const QString& key : keys)
        platform::UsageStatistics::current().commIncreaseDataCollect(QStringLiteral("pip_edit"), key);
    // Signals, observer and slider drag are cut off before the player is released, so that the
    // release cannot call back into this window.
    disconnect(_pipPlayer.get(), nullptr, this, nullptr);
    // Leaves 0 behind, so the destructor does not remove the same id again.
    platform::NotificationCenter::defaultCenter().removeObserver(std::exchange(_stopObserver, 0));
    _sliderDrag.cancel();
    _pipPlayer->releasePlayer();
    _maskPage->hidePanel();
    delete _popupWindow;
    ColorWell::closeSharedPanel();
    done(QDialog::Accepted);
    emit PIPWindowWillClose();
    // Closed last, after the signal, so that changes made by directly connected listeners still
    // fall inside the group.
    _undoGroup.reset();
}
