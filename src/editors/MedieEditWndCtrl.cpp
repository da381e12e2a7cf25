// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/MedieEditWndCtrl.h"

#include "editors/DurationFields.h"
#include "editors/EditTextButton.h"
#include "editors/InspectorSlider.h"
#include "editors/RotationRow.h"
#include "engine/program/ClipSettings.h"
#include "library/ResourceListView.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/UsageStatistics.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "toolkit/CloseOnEscape.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/SettingColors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

namespace Settings = engine::ClipSettings;

// Runs the inspector window for the clip that is selected when the window is built. The clip's
// type, read once into _clipType, picks a video, sound or photo page of two tabs, and later
// actions branch on it. Handlers put the wanted value into a slider; a change action then writes
// the slider's value to the clip and refreshes the read-out. Setting a slider in code sends no
// signal, so the code calls the change action itself. An undo group spans the visit, and usage
// keys gathered meanwhile are reported on closing.
const QString kEditImage = QStringLiteral("EditImage");
const QString kMainform = QStringLiteral("mainform");
constexpr int kPageButtonsHeight = 25;
constexpr int kPageMargin = 14;
// Room left beside the motion list for its scroll bar when the list's width is worked out.
constexpr int kScrollerWidth = 15;

struct ColourInfo {
    const char* title;
    const char* slices;  // the − and + pictures are <slices>_dec and <slices>_inc
    const char* usageKey;
    int minimum, maximum;
};

// Indexed by Colour, so the entries must stand in the order of that enum. The limits become the
// slider's range, and their midpoint is the value Reset writes.
const ColourInfo kColours[MedieEditWndCtrl::ColourCount] = {
    {"Brightness", "mediaEdit_brightness", "video_brightness", Settings::kMinColour, Settings::kMaxColour},
    {"Contrast", "mediaEdit_contrast", "video_contrast", Settings::kMinColour, Settings::kMaxColour},
    {"Hue", "mediaEdit_hue", "video_Hue", Settings::kMinHue, Settings::kMaxHue},
    {"Saturation", "mediaEdit_saturation", "video_saturation", Settings::kMinColour, Settings::kMaxColour},
};

// These three types share the audio page and are edited through AudioClip.
bool isSoundType(ClipType type)
{
    return type == ClipType::Audio || type == ClipType::Record || type == ClipType::Music;
}

// The value halfway along a slider, truncated: the neutral value of every range we use.
double midpoint(const InspectorSlider& slider)
{
    // A range of -100 to 100 gives 0; one of 0 to 255 gives 127, as 127.5 is cut.
    return double(int((slider.minValue() + slider.maxValue()) * 0.5));
}

}  // namespace

// The order in each branch matters. The page is built and placed first, because the set-up writes
// into its rows and placePage records the full size that the tab actions compare with. A clip type
// outside the three branches leaves the window without a page.
MedieEditWndCtrl::MedieEditWndCtrl(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool)
{
    if (g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1)
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    closeOnEscape(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Read once: selecting another clip later does not redirect an open window.
    _editClip = CommonTimeline::defaultCommonTimeline().selectedClip();
    // With nothing selected the window comes up as a video inspector whose actions find no clip to
    // write to.
    _clipType = _editClip ? _editClip->clipType() : ClipType::Video;
    if (_clipType == ClipType::Video) {
        setWindowTitle(platform::LocalizedString(QStringLiteral("Video Inspector")));
        placePage(buildVideoPage());
        initVideoInspectorViewState();
        btnVideoAction();
    } else if (isSoundType(_clipType)) {
        setWindowTitle(platform::LocalizedString(QStringLiteral("Audio Inspector")));
        placePage(buildVideoPage());
        selectTab(1);
        initAudioInspectorViewState();
        changeAudioEditFrame();
    } else if (_clipType == ClipType::Image) {
        setWindowTitle(platform::LocalizedString(QStringLiteral("Photo Inspector")));
        placePage(buildImagePage());
        initMotionSource();
        initImageInspectorViewState();
        btnPhotoAction();
        _durationFields->setTimeValue(_editClip ? _editClip->duration() : 0);
    }

    // What the set-up wrote is neither counted nor part of the visit's undo step.
    _dictForDataCollect.clear();
    // Opened last because initSpeed may already have written a snapped speed to the clip.
    _undoGroup.emplace();
}

// Covers a window destroyed without a close event; after one the group is gone and this does
// nothing.
MedieEditWndCtrl::~MedieEditWndCtrl()
{
    closeUndoGroup();
}

// ---- the clip ----------------------------------------------------------------------------

ClipType MedieEditWndCtrl::getClipType() const
{
    // Asks the clip itself, so once closeEvent has released it the answer is Video, whatever
    // _clipType holds.
    return _editClip ? _editClip->clipType() : ClipType::Video;
}

// Null without a clip or when it is not a VideoClip. Photos are VideoClip objects too, so this
// returns them as well; imageClip is the stricter test.
std::shared_ptr<VideoClip> MedieEditWndCtrl::videoClip() const
{
    return std::dynamic_pointer_cast<VideoClip>(_editClip);
}

std::shared_ptr<VideoClip> MedieEditWndCtrl::imageClip() const
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    return clip && clip->clipType() == ClipType::Image ? clip : nullptr;
}

std::shared_ptr<AudioClip> MedieEditWndCtrl::audioClip() const
{
    return std::dynamic_pointer_cast<AudioClip>(_editClip);
}

// ---- building the pages ------------------------------------------------------------------

QWidget* MedieEditWndCtrl::buildPageButtons(const QString& left, const QString& right, MyCustomButton*& leftButton,
                                            MyCustomButton*& rightButton)
{
    auto* bar = new QWidget;
    bar->setFixedHeight(kPageButtonsHeight);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both pointers are references to the caller's members, so one builder serves the Video/Audio
    // and the Photo/Motion pair. The tab actions check their own button for null before using it.
    leftButton = new MyCustomButton(bar);
    // Kept on the button so that setPageButtonState can compose picture names without knowing
    // which side it has.
    leftButton->setProperty("sliceBase", QStringLiteral("mediaEdit_leftMainBtn"));
    rightButton = new MyCustomButton(bar);
    rightButton->setProperty("sliceBase", QStringLiteral("mediaEdit_rightMainBtn"));
    for (auto [button, title] : {std::pair{leftButton, left}, std::pair{rightButton, right}}) {
        button->setTitle(platform::LocalizedString(title));
        button->setFixedSize(90, kPageButtonsHeight);
    }
    layout->addStretch();
    layout->addWidget(leftButton);
    layout->addWidget(rightButton);
    layout->addStretch();
    _pageButtons = bar;
    return bar;
}

// index must be 0 or 1, matching what selectTab shows and ResetAction tests. The stretch under the
// rows takes the spare height and keeps Reset and Done at the bottom.
QWidget* MedieEditWndCtrl::buildTab(int index, const QList<QWidget*>& rows)
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(8);
    for (QWidget* row : rows)
        layout->addWidget(row);
    layout->addStretch();
    auto* bar = new QHBoxLayout;
    _resetButtons[index] = makeEditTextButton(QStringLiteral("Reset"), EditButtonLook::Reset, tab);
    _doneButtons[index] = makeEditTextButton(QStringLiteral("Done"), EditButtonLook::Return, tab);
    bar->addWidget(_resetButtons[index]);
    bar->addStretch();
    bar->addWidget(_doneButtons[index]);
    layout->addLayout(bar);
    // Both tabs' Reset buttons lead to one slot, which tells them apart by _selectedTab.
    connect(_resetButtons[index], &QAbstractButton::clicked, this, &MedieEditWndCtrl::ResetAction);
    connect(_doneButtons[index], &QAbstractButton::clicked, this, &MedieEditWndCtrl::doneAction);
    _tabs[index] = tab;
    return tab;
}

// The fade and pitch rows are passed with a change action alone, so the button actions may be
// connected only when the row really has the buttons; this test guards that.
void MedieEditWndCtrl::connectRow(AdjustRow* row, const RowActions& actions)
{
    connect(row->slider(), &InspectorSlider::valueChangedByUser, this, actions.change);
    if (row->increaseButton()) {
        connect(row->decreaseButton(), &QAbstractButton::clicked, this, actions.decrease);
        connect(row->increaseButton(), &QAbstractButton::clicked, this, actions.increase);
    }
}

AdjustRow* MedieEditWndCtrl::colourRowFor(Colour colour, const QString& set)
{
    const ColourInfo& info = kColours[colour];
    auto* slider = new InspectorSlider({double(info.minimum), double(info.maximum)}, 1);
    // The neutral value shows until a clip's own value replaces it, and stays when there is no
    // clip.
    slider->setDoubleValue(midpoint(*slider));
    const QString slices = QString::fromLatin1(info.slices);
    auto* row = new AdjustRow(QString::fromLatin1(info.title), slider, AdjustRow::ReadOut::Integer,
                              {slices + QStringLiteral("_dec"), slices + QStringLiteral("_inc"), set});
    // Each lambda keeps its own copy of the colour, which lets the colour rows share three
    // handlers.
    connect(slider, &InspectorSlider::valueChangedByUser, this, [this, colour] { colourChangeAction(colour); });
    connect(row->decreaseButton(), &QAbstractButton::clicked, this, [this, colour] { decColour(colour); });
    connect(row->increaseButton(), &QAbstractButton::clicked, this, [this, colour] { incColour(colour); });
    _colourRows[colour] = row;
    return row;
}

AdjustRow* MedieEditWndCtrl::speedRowFor(const QString& set)
{
    auto* row =
        new AdjustRow(QStringLiteral("Speed"), new InspectorSlider({Settings::kMinSpeed, Settings::kMaxSpeed}, 10),
                      AdjustRow::ReadOut::OneDecimal,
                      {QStringLiteral("mediaEdit_speed_dec"), QStringLiteral("mediaEdit_speed_inc"), set});
    row->slider()->setDoubleValue(1.0);
    connectRow(row, {.change = &MedieEditWndCtrl::speedChangeAction,
                     .decrease = &MedieEditWndCtrl::decSpeed,
                     .increase = &MedieEditWndCtrl::incSpeed});
    return row;
}

// Fills the members that the sound handlers use without a null check, so those handlers rely on
// this having run.
void MedieEditWndCtrl::buildSoundRows(const QString& set)
{
    _volumeRow =
        new AdjustRow(QStringLiteral("Volume"), new InspectorSlider({Settings::kMinVolume, Settings::kMaxVolume}, 1),
                      AdjustRow::ReadOut::Integer,
                      {QStringLiteral("mediaEdit_volume_dec"), QStringLiteral("mediaEdit_volume_inc"), set});
    connectRow(_volumeRow, {.change = &MedieEditWndCtrl::volumnChangeAction,
                            .decrease = &MedieEditWndCtrl::decVomume,
                            .increase = &MedieEditWndCtrl::incVolume});
    const QString fadeInPicture = QStringLiteral("mediaEdit_pitch&fadeIn");
    // The range stays empty until updateFadeRange sets it from the clip's length; a value given to
    // the slider before that is clamped to 0.
    _fadeInRow = new AdjustRow(QStringLiteral("Fade In"), new InspectorSlider({0, 0}, 10), AdjustRow::ReadOut::Seconds,
                               {fadeInPicture, {}, kEditImage});
    connectRow(_fadeInRow, {.change = &MedieEditWndCtrl::fadeInChangeAction});
    _fadeOutRow = new AdjustRow(QStringLiteral("Fade Out"), new InspectorSlider({0, 0}, 10),
                                AdjustRow::ReadOut::Seconds, {QStringLiteral("mediaEdit_fadeOut"), {}, kEditImage});
    connectRow(_fadeOutRow, {.change = &MedieEditWndCtrl::fadeOutChangeAction});
    _pitchRow =
        new AdjustRow(QStringLiteral("Pitch"), new InspectorSlider({Settings::kMinPitch, Settings::kMaxPitch}, 1),
                      AdjustRow::ReadOut::Integer, {fadeInPicture, {}, kEditImage});
    connectRow(_pitchRow, {.change = &MedieEditWndCtrl::pitchChangeAction});
    _pitchRow->slider()->setDoubleValue(0);
}

// Both tabs are built for a sound clip too, although it shows just the second:
// updateViedoAndAudioInspectorTxtState goes through the colour rows and both speed rows without
// testing them, so they must exist.
QWidget* MedieEditWndCtrl::buildVideoPage()
{
    const bool sound = isSoundType(_clipType);
    // The video page's pictures are the clip editors'; the audio page's speed and volume
    // buttons come from the main window's set.
    const QString set = sound ? kMainform : kEditImage;
    auto* page = new EditBackgroundView;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kPageMargin, 10, kPageMargin, 12);
    layout->setSpacing(0);
    layout->addWidget(buildPageButtons(QStringLiteral("Video"), QStringLiteral("Audio"), _btnVideo, _btnAudio));
    QList<QWidget*> pictureRows;
    for (int colour = 0; colour < ColourCount; ++colour)
        pictureRows.append(colourRowFor(Colour(colour), kEditImage));
    _videoSpeedRow = speedRowFor(kEditImage);
    pictureRows.append(_videoSpeedRow);
    pictureRows.append(buildRotationRow());
    buildSoundRows(set);
    // A second speed row for the sound tab. A sound clip is edited through this one; for a video
    // it is hidden and _videoSpeedRow is used. speedRow makes that choice.
    _audioSpeedRow = speedRowFor(set);
    layout->addWidget(buildTab(0, pictureRows));
    layout->addWidget(buildTab(1, {_audioSpeedRow, _volumeRow, _fadeInRow, _fadeOutRow, _pitchRow}));
    // The video tab is tall enough that the audio page (the sound tab with its speed row)
    // still fits once the page buttons are gone and the window has shrunk.
    _tabs[0]->setMinimumHeight(_tabs[1]->sizeHint().height() + kAudioPageShrink - kPageButtonsHeight);
    _tabs[1]->hide();
    connect(_btnVideo, &QAbstractButton::clicked, this, &MedieEditWndCtrl::btnVideoAction);
    connect(_btnAudio, &QAbstractButton::clicked, this, &MedieEditWndCtrl::btnAudioAction);
    return page;
}

// Fills the same tab, button and colour members as buildVideoPage, so a window builds one page or
// the other. No speed or sound rows are made here, and the handlers that use them must not run for
// a photo.
QWidget* MedieEditWndCtrl::buildImagePage()
{
    auto* page = new EditBackgroundView;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kPageMargin, 10, kPageMargin, 12);
    layout->setSpacing(0);
    layout->addWidget(buildPageButtons(QStringLiteral("Photo"), QStringLiteral("Motion"), _btnPhoto, _btnMotion));
    QList<QWidget*> rows;
    for (int colour = 0; colour < ColourCount; ++colour)
        rows.append(colourRowFor(Colour(colour), kMainform));
    rows.append(buildRotationRow());
    rows.append(buildDurationRow());
    layout->addWidget(buildTab(0, rows));
    layout->addWidget(buildTab(1, {buildMotionList()}));
    _tabs[1]->hide();
    connect(_btnPhoto, &QAbstractButton::clicked, this, &MedieEditWndCtrl::btnPhotoAction);
    connect(_btnMotion, &QAbstractButton::clicked, this, &MedieEditWndCtrl::btnMotionAction);
    return page;
}

// Used by both pages; the buttons read the clip's present turn when clicked, so the row needs no
// set-up from the clip.
RotationRow* MedieEditWndCtrl::buildRotationRow()
{
    _rotationRow = new RotationRow;
    connect(_rotationRow->back90(), &QAbstractButton::clicked, this, &MedieEditWndCtrl::rotateBack90);
    connect(_rotationRow->forward90(), &QAbstractButton::clicked, this, &MedieEditWndCtrl::rotateForward90);
    connect(_rotationRow->opposite(), &QAbstractButton::clicked, this, &MedieEditWndCtrl::rotateOpposite);
    connect(_rotationRow->flip(), &QAbstractButton::clicked, this, &MedieEditWndCtrl::rotateFlip);
    return _rotationRow;
}

QWidget* MedieEditWndCtrl::buildDurationRow()
{
    auto* row = new QWidget;
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    auto* title = new QLabel(platform::LocalizedString(QStringLiteral("Duration")), row);
    title->setFixedWidth(AdjustRow::kTitleWidth);
    _durationFields = new DurationFields(row);
    _checkApplyToAll = new QCheckBox(platform::LocalizedString(QStringLiteral("Apply duration to all")), row);
    // "EditViewTitleColors" colours the fields and the box's title; white without it.
    const QColor text = g_dicAppSetting.contains(QStringLiteral("EditViewTitleColors"))
                            ? settingRgbColor(QStringLiteral("EditViewTitleColors"))
                            : QColor(Qt::white);
    // The colour goes to the fields and the box one by one; the title label has none set here and
    // follows the page's palette from placePage.
    _durationFields->setTextColor(text);
    QPalette colours = _checkApplyToAll->palette();
    colours.setColor(QPalette::WindowText, text);
    _checkApplyToAll->setPalette(colours);
    layout->addWidget(title, 0, 0);
    layout->addWidget(_durationFields, 0, 1);
    layout->addWidget(_checkApplyToAll, 1, 1);
    layout->setColumnStretch(1, 1);
    // A length is applied as soon as its editing ends, to this photo or to all of them as the box
    // stands at that moment. Ticking the box alone writes nothing.
    connect(_durationFields, &DurationFields::editingEnded, this, [this] {
        if (_clipType != ClipType::Video)
            btnApplyToAll();
    });
    return row;
}

QWidget* MedieEditWndCtrl::buildMotionList()
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _scroller = new CustomizeScroller;
    SlicesManager& slices = SlicesManager::defaultManager();
    _scroller->setBkImage(slices.sliceNamed(QStringLiteral("mediaEdit_scroller_bk"), kEditImage));
    _scroller->setKnobImage(slices.sliceNamed(QStringLiteral("mediaEdit_scroller_knob"), kEditImage));
    // The scroll area takes ownership of the bar; _scroller is just a pointer to it and is valid
    // as long as the area lives.
    area->setVerticalScrollBar(_scroller);
    _motionView = new ResourceListView;
    _motionView->setItemSize(QSizeF(83, 77));
    _motionView->setInterSize(QSizeF(2, 15));
    _motionView->setDataSource(this);
    _motionView->setDelegate(this);
    // The list lays its columns out for its width when it loads: the page's width less the
    // margins and the scroll bar.
    _motionView->resize(kWidth - 2 * kPageMargin - kScrollerWidth, 0);
    area->setWidget(_motionView);
    // Two rows of items and the gap between them: 2 * 77 + 15 = 169.
    area->setMinimumHeight(2 * 77 + 15);
    return area;
}

void MedieEditWndCtrl::placePage(QWidget* page)
{
    _pageView = page;
    // Children without a colour of their own inherit this one, so it reaches labels all over the
    // page.
    QPalette colours = page->palette();
    colours.setColor(QPalette::WindowText, editTextColour());
    page->setPalette(colours);
    layout()->addWidget(page);
    // Tab 1 is hidden at this point and layouts skip hidden widgets, so the height measured is
    // that of the page buttons and tab 0.
    setWindowHeight(page->sizeHint().height());
    // The full size. A height below it means that the window has already been shrunk for the sound
    // rows.
    _originRect = QRect(pos(), size());
}

// ---- page set-up -------------------------------------------------------------------------

void MedieEditWndCtrl::initVideoInspectorViewState()
{
    _pageButtons->show();
    // A video's speed is set in the picture tab, so the sound tab's own speed row goes.
    _audioSpeedRow->hide();
    // Without a clip the colour rows keep the midpoints they were built with.
    if (const std::shared_ptr<VideoClip> clip = videoClip()) {
        for (int colour = 0; colour < ColourCount; ++colour)
            _colourRows[colour]->slider()->setDoubleValue(colourValue(Colour(colour)));
    }
    initSpeed();
    initSoundControls();
    updateViedoAndAudioInspectorTxtState();
}

void MedieEditWndCtrl::initAudioInspectorViewState()
{
    _pageButtons->hide();
    _audioSpeedRow->show();
    initSpeed();
    initSoundControls();
    updateViedoAndAudioInspectorTxtState();
}

// Fills in the colour rows without writing to the photo. It leaves tab 1 showing; the
// constructor's btnPhotoAction then brings tab 0 to the front.
void MedieEditWndCtrl::initImageInspectorViewState()
{
    selectTab(1);
    if (imageClip()) {
        for (int colour = 0; colour < ColourCount; ++colour)
            _colourRows[colour]->slider()->setDoubleValue(colourValue(Colour(colour)));
    }
    updateImageInspectorTxtState();
}

void MedieEditWndCtrl::initSpeed()
{
    AdjustRow* row = speedRow();
    if (!_editClip || !row)
        return;
    // A speed off the 0.5 grid is snapped, and only then written: opening the window alone
    // changes nothing.
    const double speed = clipSpeed();
    row->slider()->setDoubleValue(adjustFloatValue(speed));
    // A clip at 1.3 puts 1.5 in the slider, differs and is written; one at 1.5 compares equal and
    // is left alone.
    if (row->slider()->doubleValue() != speed)
        speedChangeAction();
}

// Reads from the clip and writes nothing to it. The photo page has no sound rows, so this must not
// be called for a photo, which would pass the videoClip test.
void MedieEditWndCtrl::initSoundControls()
{
    const std::shared_ptr<VideoClip> video = videoClip();
    const std::shared_ptr<AudioClip> audio = audioClip();
    if (!video && !audio)
        return;
    _volumeRow->slider()->setDoubleValue(video ? video->getAudioVolume() : audio->getAudioVolume());
    _pitchRow->slider()->setDoubleValue(video ? video->getPitchSemitones() : audio->getPitchSemitones());
    flushFadeInFadeOutState();
}

void MedieEditWndCtrl::changeAudioEditFrame()
{
    // A window below its full height has been shrunk already; without this test another call would
    // take kAudioPageShrink off again.
    if (height() < _originRect.height())
        return;
    // Without the page buttons the sound rows move up by their bar's height.
    _pageButtons->hide();
    setWindowHeight(height() - kAudioPageShrink);
}

// ---- page buttons ------------------------------------------------------------------------

void MedieEditWndCtrl::selectTab(int index)
{
    // _selectedTab also decides what Reset resets and whether Done applies the photo's length.
    _selectedTab = index;
    _tabs[index]->show();
    _tabs[1 - index]->hide();
}

// The selected button gets the "_down" picture for both states, so pressing it changes nothing to
// see; the other keeps "_normal" and shows "_down" while pressed.
void MedieEditWndCtrl::setPageButtonState(MyCustomButton* selected, MyCustomButton* other)
{
    const QString down = QStringLiteral("_down");
    const QString selectedBase = selected->property("sliceBase").toString();
    selected->setSliceName(selectedBase + down, kEditImage);
    selected->setAlternateImageName(selectedBase + down, kEditImage);
    selected->setTextColor(Qt::white);
    const QString otherBase = other->property("sliceBase").toString();
    other->setSliceName(otherBase + QStringLiteral("_normal"), kEditImage);
    other->setAlternateImageName(otherBase + down, kEditImage);
    other->setTextColor(editTextColour());
}

void MedieEditWndCtrl::setWindowHeight(int height)
{
    // A fixed size: the window is laid out for these heights only. The top left stays.
    setFixedSize(kWidth, height);
}

void MedieEditWndCtrl::btnVideoAction()
{
    // The button exists on the video page only; on a photo page there is no such tab to show.
    if (!_btnVideo)
        return;
    selectTab(0);
    setPageButtonState(_btnVideo, _btnAudio);
    // Takes back the shrink made by btnAudioAction.
    if (size() != _originRect.size())
        setWindowHeight(_originRect.height());
}

void MedieEditWndCtrl::btnAudioAction()
{
    if (!_btnAudio)
        return;
    selectTab(1);
    setPageButtonState(_btnAudio, _btnVideo);
    // Below full height the sound tab is already laid out. Returning here keeps a second click on
    // the button from subtracting kSoundTabShrink once more.
    if (height() < _originRect.height())
        return;
    setWindowHeight(height() - kSoundTabShrink);
    const std::shared_ptr<VideoClip> clip = videoClip();
    // The sound rows can be moved only when the video has an audio clip of its own; without one,
    // or without a video clip, they are shown disabled.
    enableSoundControls(clip && clip->audioClip());
}

void MedieEditWndCtrl::btnPhotoAction()
{
    if (!_btnPhoto)
        return;
    selectTab(0);
    setPageButtonState(_btnPhoto, _btnMotion);
}

void MedieEditWndCtrl::btnMotionAction()
{
    if (!_btnMotion)
        return;
    selectTab(1);
    setPageButtonState(_btnMotion, _btnPhoto);
    if (size() != _originRect.size())
        setWindowHeight(_originRect.height());
}

// Of these rows the volume row is the one with step buttons, so it alone has more than a slider to
// switch.
void MedieEditWndCtrl::enableSoundControls(bool enable)
{
    for (AdjustRow* row : {_volumeRow, _fadeInRow, _fadeOutRow, _pitchRow})
        row->slider()->setEnabled(enable);
    _volumeRow->decreaseButton()->setEnabled(enable);
    _volumeRow->increaseButton()->setEnabled(enable);
}

// ---- Reset, Done, closing ----------------------------------------------------------------

void MedieEditWndCtrl::ResetAction()
{
    // A sound clip has one visible tab, so its type decides alone; for videos and photos the
    // selected tab says which half to reset. What the other tab edits is left to that tab's own
    // Reset.
    if (isSoundType(_clipType)) {
        resetAudioAttribute();
    } else if (_clipType == ClipType::Video) {
        if (_selectedTab == 0)
            resetVideoAttribute();
        else
            resetAudioAttribute();
    } else if (_clipType == ClipType::Image) {
        if (_selectedTab == 0)
            resetPhotoAttribute();
        else
            resetMotionAttribute();
    }
}

void MedieEditWndCtrl::resetColours()
{
    for (int colour = 0; colour < ColourCount; ++colour) {
        // The slider must be set first, as colourChangeAction takes the value to write from it.
        _colourRows[colour]->slider()->setDoubleValue(midpoint(*_colourRows[colour]->slider()));
        colourChangeAction(Colour(colour));
    }
}

void MedieEditWndCtrl::resetPhotoAttribute()
{
    setRotation({});
    resetColours();
    updateImageInspectorTxtState();
    // This photo only, whatever "Apply duration to all" says.
    if (const std::shared_ptr<VideoClip> photo = imageClip()) {
        // rightTrimTime takes a difference, not a length: the target less the present duration,
        // negative when the photo gets shorter.
        photo->rightTrimTime(kPhotoResetLength - photo->duration());
        // Read back from the clip, so the fields show the length it really has.
        _durationFields->setTimeValue(photo->duration());
        needFlushTimelineViewOnMainthread();
        notificationPlayerUpdate();
    }
}

// Applies the length in the fields before closing, with "Apply duration to all" respected. If it
// was applied when editing ended, the differences are 0. From the Motion tab the window just
// closes.
void MedieEditWndCtrl::doneAction()
{
    if (_clipType == ClipType::Image && _selectedTab == 0)
        btnApplyToAll();
    close();
}

// The usage category follows _clipType, which outlives the clip. Usage is reported first; then the
// clip and the motions are released and the undo group is closed. Handlers that run after this
// find no clip and write nothing.
void MedieEditWndCtrl::closeEvent(QCloseEvent* event)
{
    const QString category = _clipType == ClipType::Image   ? QStringLiteral("photo_edit")
                             : _clipType == ClipType::Video ? QStringLiteral("video_edit")
                                                            : QStringLiteral("audio_edit");
    for (const QString& key : std::as_const(_dictForDataCollect))
        platform::UsageStatistics::current().commIncreaseDataCollect(category, key);
    _dictForDataCollect.clear();
    _editClip.reset();
    _motionSourceArr.clear();
    closeUndoGroup();
    event->accept();
}

// Destroys the group if there is one. Resetting an empty optional does nothing, so closeEvent and
// the destructor can both call this.
void MedieEditWndCtrl::closeUndoGroup()
{
    _undoGroup.reset();
}

void MedieEditWndCtrl::recordKey(const QString& key)
{
    // A key already present is not added again, so dragging a slider through fifty values still
    // counts once per visit.
    _dictForDataCollect.insert(key);
}

// ---- colour ------------------------------------------------------------------------------

int MedieEditWndCtrl::colourValue(Colour colour) const
{
    // Serves photos as well as videos. The 0 for a missing clip is a stand-by value; the step
    // actions test for the clip before they use it.
    const std::shared_ptr<VideoClip> clip = videoClip();
    if (!clip)
        return 0;
    switch (colour) {
    case Brightness: return clip->getBrightness();
    case Contrast: return clip->getContrast();
    case Hue: return clip->getHue();
    case Saturation: return clip->getSaturation();
    case ColourCount: break;
    }
    return 0;
}

void MedieEditWndCtrl::writeColour(Colour colour, int value)
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    if (!clip)
        return;
    switch (colour) {
    case Brightness: clip->setBrightness(value); break;
    case Contrast: clip->setContrast(value); break;
    case Hue: clip->setHue(value); break;
    case Saturation: clip->setSaturation(value); break;
    case ColourCount: break;
    }
}

// The one path by which a colour reaches the clip, for the slider, the step buttons and Reset
// alike. The slider must hold the new value beforehand. Usage is counted for videos, not for
// photos.
void MedieEditWndCtrl::colourChangeAction(Colour colour)
{
    AdjustRow* row = _colourRows[colour];
    if (row && (_clipType == ClipType::Image || _clipType == ClipType::Video) && videoClip()) {
        writeColour(colour, row->slider()->intValue());
        row->showValue();
        if (_clipType == ClipType::Video)
            recordKey(QString::fromLatin1(kColours[colour].usageKey));
    }
    notificationPlayerUpdate();
}

void MedieEditWndCtrl::decColour(Colour colour)
{
    AdjustRow* row = _colourRows[colour];
    if (row && videoClip()) {
        // Steps from the clip's whole value: at 40 the slider goes to 39 and colourChangeAction
        // writes 39. At the minimum the slider is not moved and its present value is written
        // again.
        const int value = colourValue(colour);
        if (value > row->slider()->minValue())
            row->slider()->setDoubleValue(value - 1);
    }
    colourChangeAction(colour);
}

void MedieEditWndCtrl::incColour(Colour colour)
{
    AdjustRow* row = _colourRows[colour];
    if (row && videoClip()) {
        const int value = colourValue(colour);
        // At the maximum the slider stays where it is, so the step cannot leave the range.
        if (row->slider()->maxValue() > value)
            row->slider()->setDoubleValue(value + 1);
    }
    colourChangeAction(colour);
}

// Needs all the rows of buildVideoPage; a photo page has no speed or sound rows and uses
// updateImageInspectorTxtState instead.
void MedieEditWndCtrl::updateViedoAndAudioInspectorTxtState()
{
    for (AdjustRow* row : _colourRows)
        row->showValue();
    for (AdjustRow* row : {_videoSpeedRow, _audioSpeedRow, _volumeRow, _fadeInRow, _fadeOutRow, _pitchRow})
        row->showValue();
}

void MedieEditWndCtrl::updateImageInspectorTxtState()
{
    for (AdjustRow* row : _colourRows)
        row->showValue();
}

// Resets what the picture tab edits. Volume and pitch are left alone, but going back to speed 1
// changes the clip's length, and applySpeed may then shorten the fades.
void MedieEditWndCtrl::resetVideoAttribute()
{
    setRotation({});
    resetColours();
    _videoSpeedRow->slider()->setDoubleValue(1.0);
    speedChangeAction();
    updateViedoAndAudioInspectorTxtState();
}

// ---- speed -------------------------------------------------------------------------------

double MedieEditWndCtrl::adjustFloatValue(double value)
{
    // Snaps to the nearest half: 1.2 gives 1, 1.3 gives 1.5 and 1.75 gives 2, as a value on a
    // boundary goes up.
    const double whole = std::trunc(value);
    double snapped = whole + 1;
    if (value < whole + 0.25)
        snapped = whole;
    else if (value < whole + 0.75)
        snapped = whole + 0.5;
    // A small value would snap to 0, which is no usable speed, so the result is held at the
    // slowest one allowed.
    return std::max(Settings::kMinSpeed, snapped);
}

// Null for a photo, which makes the speed handlers stop before they touch rows that its page
// lacks.
AdjustRow* MedieEditWndCtrl::speedRow() const
{
    if (_clipType == ClipType::Video)
        return _videoSpeedRow;
    return isSoundType(_clipType) ? _audioSpeedRow : nullptr;
}

// 1.0 stands for a missing clip, the same neutral speed that Reset uses.
double MedieEditWndCtrl::clipSpeed() const
{
    if (const std::shared_ptr<VideoClip> clip = videoClip())
        return clip->getSpeedValue();
    const std::shared_ptr<AudioClip> clip = audioClip();
    return clip ? clip->getSpeedValue() : 1.0;
}

void MedieEditWndCtrl::pausePlayingPreview()
{
    // Does nothing without a player or while the preview stands still; play is called only when
    // the player reports that it is playing.
    if (_playerCtrl && _playerCtrl->player() && _playerCtrl->player()->isPlay())
        _playerCtrl->play(this);
}

void MedieEditWndCtrl::speedChangeAction()
{
    pausePlayingPreview();
    AdjustRow* row = speedRow();
    if (!row)
        return;
    InspectorSlider& slider = *row->slider();
    // Snapped first and clamped second, since the nearest half may lie outside the slider's range.
    // Writing to the slider from its own handler starts no loop, because setDoubleValue blocks its
    // signals.
    slider.setDoubleValue(std::clamp(adjustFloatValue(slider.doubleValue()), slider.minValue(), slider.maxValue()));
    row->showValue();
    applySpeed(slider.doubleValue());
}

void MedieEditWndCtrl::applySpeed(double speed)
{
    // Stops when there is nothing to change, so the timeline is not rebuilt for each small move
    // within one half step. Halves are exact as doubles, which makes the direct comparison
    // dependable for them.
    if (!_editClip || clipSpeed() == speed)
        return;
    if (const std::shared_ptr<VideoClip> clip = videoClip()) {
        clip->setSpeedValue(speed);
        recordKey(QStringLiteral("video_speed"));
    } else if (const std::shared_ptr<AudioClip> clip = audioClip()) {
        clip->setSpeedValue(speed);
    }
    // The clip's new length bounds its fades.
    updateFadeRange();
    _fadeInRow->slider()->setDoubleValue(fadeIn() / 1000.0);
    _fadeOutRow->slider()->setDoubleValue(fadeOut() / 1000.0);
    // Writes the shortened fades to the clip: if the new length is 4000 ms, a fade of 5000 becomes
    // 4000. This has to follow setSpeedValue, as filterAudioFadeValue reads the clip's present
    // duration.
    setFadeIn(int(filterAudioFadeValue(fadeIn())));
    setFadeOut(int(filterAudioFadeValue(fadeOut())));
    flushFadeInFadeOutState();
    needFlushTimelineViewOnMainthread();
    notificationPlayerUpdate();
}

void MedieEditWndCtrl::decSpeed()
{
    AdjustRow* row = speedRow();
    if (row && _editClip) {
        InspectorSlider& slider = *row->slider();
        // Counts from the clip's speed, not from the knob: 2 goes to 1.5. speedChangeAction then
        // snaps the slider's value and writes it.
        const double speed = clipSpeed() - 0.5;
        slider.setDoubleValue(speed >= slider.minValue() ? speed : slider.minValue());
    }
    speedChangeAction();
}

void MedieEditWndCtrl::incSpeed()
{
    AdjustRow* row = speedRow();
    if (row && _editClip) {
        InspectorSlider& slider = *row->slider();
        const double speed = clipSpeed() + 0.5;
        // A step past the top stops at the slider's maximum instead of being dropped.
        slider.setDoubleValue(speed <= slider.maxValue() ? speed : slider.maxValue());
    }
    speedChangeAction();
}

// ---- sound -------------------------------------------------------------------------------

void MedieEditWndCtrl::volumnChangeAction()
{
    // The read-out is refreshed at the end even when there is no clip, so it keeps in step with
    // the knob. Usage is counted for sound clips, not for a video's own volume.
    const int volume = _volumeRow->slider()->intValue();
    if (isSoundType(_clipType)) {
        if (const std::shared_ptr<AudioClip> clip = audioClip()) {
            clip->setAudioVolume(volume);
            recordKey(QStringLiteral("audio_volume"));
        }
    } else if (_clipType == ClipType::Video) {
        if (const std::shared_ptr<VideoClip> clip = videoClip())
            clip->setAudioVolume(volume);
    }
    _volumeRow->showValue();
}

// Steps from the clip's volume and lets volumnChangeAction write the result. At the minimum the
// slider is left alone and the same volume is written again.
void MedieEditWndCtrl::decVomume()
{
    const std::shared_ptr<VideoClip> video = videoClip();
    const std::shared_ptr<AudioClip> audio = audioClip();
    if (video || audio) {
        const int volume = video ? video->getAudioVolume() : audio->getAudioVolume();
        if (volume > _volumeRow->slider()->minValue())
            _volumeRow->slider()->setDoubleValue(volume - 1);
    }
    volumnChangeAction();
}

void MedieEditWndCtrl::incVolume()
{
    const std::shared_ptr<VideoClip> video = videoClip();
    const std::shared_ptr<AudioClip> audio = audioClip();
    if (video || audio) {
        const int volume = video ? video->getAudioVolume() : audio->getAudioVolume();
        // At the maximum the slider is not moved, so the volume cannot leave its range.
        if (_volumeRow->slider()->maxValue() > volume)
            _volumeRow->slider()->setDoubleValue(volume + 1);
    }
    volumnChangeAction();
}

// Caps a fade at the clip's whole length: 5000 against a clip of 4000 ms gives 4000. Without a
// clip the value passes unchanged.
double MedieEditWndCtrl::filterAudioFadeValue(double milliseconds) const
{
    return _editClip ? std::min(milliseconds, double(_editClip->duration())) : milliseconds;
}

// In milliseconds, while the sliders hold seconds; callers convert by 1000. A VideoClip is asked
// first, then an AudioClip, and 0 means that there is neither.
int MedieEditWndCtrl::fadeIn() const
{
    if (const std::shared_ptr<VideoClip> clip = videoClip())
        return clip->getFadeIn();
    const std::shared_ptr<AudioClip> clip = audioClip();
    return clip ? clip->getFadeIn() : 0;
}

int MedieEditWndCtrl::fadeOut() const
{
    if (const std::shared_ptr<VideoClip> clip = videoClip())
        return clip->getFadeOut();
    const std::shared_ptr<AudioClip> clip = audioClip();
    return clip ? clip->getFadeOut() : 0;
}

// Writes without checking the length, so callers cap the value first. Does nothing when there is
// no clip.
void MedieEditWndCtrl::setFadeIn(int milliseconds)
{
    if (const std::shared_ptr<VideoClip> clip = videoClip())
        clip->setFadeIn(milliseconds);
    else if (const std::shared_ptr<AudioClip> clip = audioClip())
        clip->setFadeIn(milliseconds);
}

void MedieEditWndCtrl::setFadeOut(int milliseconds)
{
    if (const std::shared_ptr<VideoClip> clip = videoClip())
        clip->setFadeOut(milliseconds);
    else if (const std::shared_ptr<AudioClip> clip = audioClip())
        clip->setFadeOut(milliseconds);
}

void MedieEditWndCtrl::updateFadeRange()
{
    // The sliders work in seconds: a clip of 4500 ms gives 0 to 4.5. Without a clip the range is
    // empty and both knobs rest at 0.
    const double seconds = _editClip ? _editClip->duration() / 1000.0 : 0;
    _fadeInRow->slider()->setRange(0, seconds);
    _fadeOutRow->slider()->setRange(0, seconds);
}

void MedieEditWndCtrl::fadeInChangeAction()
{
    if (_clipType == ClipType::Video || isSoundType(_clipType)) {
        const int64_t length = _editClip ? _editClip->duration() : 0;
        // Taken from the slider before flushFadeInFadeOutState runs, since that sets the slider
        // again from the clip.
        const int in = int(filterAudioFadeValue(_fadeInRow->slider()->doubleValue() * 1000));
        setFadeIn(in);
        // The fade that was not moved gives way.
        if (fadeOut() + in >= length)
            setFadeOut(int(length - in));
        if (isSoundType(_clipType))
            recordKey(QStringLiteral("audio_fade_in"));
    }
    flushFadeInFadeOutState();
}

// The mirror image of fadeInChangeAction. In a clip of 10000 ms with a fade-in of 4000, moving the
// fade-out to 7 s makes 11000, so the fade-in is cut to 3000 and the two just fill the clip.
void MedieEditWndCtrl::fadeOutChangeAction()
{
    if (_clipType == ClipType::Video || isSoundType(_clipType)) {
        const int64_t length = _editClip ? _editClip->duration() : 0;
        const int out = int(filterAudioFadeValue(_fadeOutRow->slider()->doubleValue() * 1000));
        setFadeOut(out);
        if (fadeIn() + out >= length)
            setFadeIn(int(length - out));
        if (isSoundType(_clipType))
            recordKey(QStringLiteral("audio_fade_out"));
    }
    flushFadeInFadeOutState();
}

void MedieEditWndCtrl::flushFadeInFadeOutState()
{
    // The range must come first: against an older, shorter range the values set next would be
    // clamped too low.
    updateFadeRange();
    _fadeInRow->slider()->setDoubleValue(filterAudioFadeValue(fadeIn()) / 1000.0);
    _fadeOutRow->slider()->setDoubleValue(filterAudioFadeValue(fadeOut()) / 1000.0);
    _fadeInRow->showValue();
    _fadeOutRow->showValue();
}

// Fractions cannot arise from the knob, which moves in whole semitones, so intValue loses nothing
// here.
void MedieEditWndCtrl::pitchChangeAction()
{
    const int semitones = _pitchRow->slider()->intValue();
    if (_clipType == ClipType::Video) {
        if (const std::shared_ptr<VideoClip> clip = videoClip())
            clip->setPitchSemiTones(semitones);
    } else if (isSoundType(_clipType)) {
        if (const std::shared_ptr<AudioClip> clip = audioClip())
            clip->setPitchSemiTones(semitones);
    }
    _pitchRow->showValue();
}

void MedieEditWndCtrl::resetAudioAttribute()
{
    setRotation({});
    _volumeRow->slider()->setDoubleValue(midpoint(*_volumeRow->slider()));
    volumnChangeAction();
    // Each slider is set right before its own action. Zeroing both first would fail:
    // fadeInChangeAction ends by reloading both sliders from the clip, which would bring the old
    // fade-out back.
    _fadeInRow->slider()->setDoubleValue(0);
    fadeInChangeAction();
    _fadeOutRow->slider()->setDoubleValue(0);
    fadeOutChangeAction();
    _pitchRow->slider()->setDoubleValue(midpoint(*_pitchRow->slider()));
    pitchChangeAction();
    // A video's speed belongs to the picture tab and is reset there.
    if (isSoundType(_clipType)) {
        _audioSpeedRow->slider()->setDoubleValue(1.0);
        speedChangeAction();
    }
    updateViedoAndAudioInspectorTxtState();
}

// ---- rotation and mirror -----------------------------------------------------------------

void MedieEditWndCtrl::rotateForward90()
{
    rotation(false);
}

void MedieEditWndCtrl::rotateBack90()
{
    rotation(true);
}

// Toggles bit 1 of the flip flag and keeps the turn, so a second click restores the picture: 0
// becomes 1 and then 0 again.
void MedieEditWndCtrl::rotateOpposite()
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    setRotation({.degrees = clip ? clip->getRotation() : 0, .flip = (clip ? clip->getFlipFlag() : 0) ^ 1});
}

// Toggles bit 2 in the same way; with bit 1 already set, 1 becomes 3.
void MedieEditWndCtrl::rotateFlip()
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    setRotation({.degrees = clip ? clip->getRotation() : 0, .flip = (clip ? clip->getFlipFlag() : 0) ^ 2});
}

void MedieEditWndCtrl::rotation(bool back)
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    const int turn = clip ? clip->getRotation() : 0;
    const int flip = clip ? clip->getFlipFlag() : 0;
    const bool mirrored = flip == 1 || flip == 2;
    // A single mirror reverses the sense of turning, so the step changes sign when flip is 1 or 2.
    // With 0 or 3, back adds 90 and forward subtracts 90.
    const int step = back != mirrored ? 90 : -90;
    int next = turn + step;
    int nextFlip = flip;
    // Both flip bits are toggled on reaching 180 and again on leaving it. Turning back from 90
    // with flip 0 gives 180 with flip 3; the next turn gives 270 with flip 0.
    if (turn == 180 || next == 180)
        nextFlip = flip ^ 3;
    // Keeps the angle to 0, 90, 180 or 270: forward from 0 makes -90, stored as 270, and back from
    // 270 makes 360, stored as 0.
    if (next < 0)
        next = 270;
    else if (next > 270)
        next = 0;
    setRotation({.degrees = next, .flip = nextFlip});
}

// Replaces both the angle and the flip flag, so a caller that changes one must pass the present
// value of the other, as rotateOpposite does.
void MedieEditWndCtrl::setRotation(ClipTurn turn)
{
    if (_clipType == ClipType::Image)
        recordKey(QStringLiteral("photo_rotate"));
    else if (_clipType == ClipType::Video)
        recordKey(QStringLiteral("video_rotate"));
    if (const std::shared_ptr<VideoClip> clip = videoClip()) {
        clip->setRotation(turn.degrees);
        clip->setFlipFlag(turn.flip);
    }
    notificationPlayerUpdate();
}

// ---- motion ------------------------------------------------------------------------------

void MedieEditWndCtrl::initMotionSource()
{
    _motionSourceArr = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Motion);
    // The list asks this object for its items, so the array must be filled before the reload, and
    // the reload must come before an item is selected.
    _motionView->reloadData();
    _originClipMotionIndex = 0;
    const std::shared_ptr<VideoClip> photo = imageClip();
    const std::shared_ptr<CommonResource> motion = photo ? photo->motion() : nullptr;
    if (motion) {
        for (int index = 0; index < _motionSourceArr.size(); ++index) {
            // Matched by name, and the first match wins. A photo without a motion, or with one
            // that is not in the list, leaves index 0 selected.
            if (_motionSourceArr[index]->name() == motion->name()) {
                _originClipMotionIndex = index;
                break;
            }
        }
    }
    _motionView->refreshAndSelectNewIndex(_originClipMotionIndex);
    _motionView->scrollToIndex(_originClipMotionIndex);
}

int MedieEditWndCtrl::numberOfItemsInResourceListView(ResourceListView* list)
{
    return list == _motionView ? int(_motionSourceArr.size()) : 0;
}

std::shared_ptr<CommonResource> MedieEditWndCtrl::resourceListViewResourceObjectAtIndex(ResourceListView* list,
                                                                                        int index)
{
    // An index outside the array yields null, which also covers questions that come after
    // closeEvent has emptied it.
    if (list != _motionView || index < 0 || index >= _motionSourceArr.size())
        return nullptr;
    return _motionSourceArr[index];
}

void MedieEditWndCtrl::selectedViewOfIndex(ResourceListView* list, int index)
{
    const std::shared_ptr<VideoClip> photo = imageClip();
    // Checked before anything is written: after closing there is no photo, and an index beyond the
    // list has no motion to set.
    if (list != _motionView || !photo || index < 0 || index >= _motionSourceArr.size())
        return;
    photo->setMotion(_motionSourceArr[index]);
    recordKey(QStringLiteral("photo_motion"));
    needFlushTimelineViewOnMainthread();
    notificationPlayerUpdate();
}

void MedieEditWndCtrl::resetMotionAttribute()
{
    const std::shared_ptr<VideoClip> photo = imageClip();
    // first() needs a list that is not empty. The first motion counts as the neutral one, matching
    // the index 0 that initMotionSource falls back on.
    if (!photo || _motionSourceArr.isEmpty())
        return;
    photo->setMotion(_motionSourceArr.first());
    _motionView->refreshAndSelectNewIndex(0);
    needFlushTimelineViewOnMainthread();
    notificationPlayerUpdate();
}

// ---- the photo's length ------------------------------------------------------------------

void MedieEditWndCtrl::btnApplyToAll()
{
    // Called when a length has been edited and again from Done; without a photo there is nothing
    // to trim.
    if (!imageClip())
        return;
    // A length of nothing would make a clip without a picture: one frame at least.
    const int64_t length = std::max(_durationFields->timeValue(), DurationFields::kFrameMs);
    ClipList photos;
    if (_checkApplyToAll->isChecked()) {
        // Goes through track 0 of the video type and takes the photos, so videos on it keep their
        // length.
        for (const std::shared_ptr<CommonClip>& clip :
             CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0})) {
            if (clip->clipType() == ClipType::Image)
                photos.append(clip);
        }
    } else {
        photos.append(_editClip);
    }
    // Each photo gets its own difference: for a length of 3000 ms one of 5000 is trimmed by -2000
    // and one of 2000 by +1000. The timeline and the player are refreshed once, after the loop.
    for (const std::shared_ptr<CommonClip>& photo : photos)
        photo->rightTrimTime(length - photo->duration());
    needFlushTimelineViewOnMainthread();
    notificationPlayerUpdate();
    // Shows the length that was applied, which differs from the typed one when that was below a
    // frame.
    _durationFields->setTimeValue(length);
}
