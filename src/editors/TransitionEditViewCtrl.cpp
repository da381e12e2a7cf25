// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/TransitionEditViewCtrl.h"

#include "editors/DurationFields.h"
#include "editors/EditTextButton.h"
#include "library/ResourceListView.h"
#include "model/clips/VideoClip.h"
#include "model/project/ChangeNotifications.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/TQPopoverWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Edits the transition of the selected main-track video clip in a popover with a grid of
// transitions and a duration field. initTransitionRes must succeed first: it takes the clip, fills
// the controls and starts an undo group; openDurationWindow then shows the popover. While _open is
// set, edits are written to the clips at once and the timeline is asked to refresh. However the
// popover is hidden, finish runs, applies the duration a last time and ends the group.
const QString kEditImage = QStringLiteral("EditImage");
constexpr QSize kViewSize(470, 330);  // four columns of the grid
constexpr int kMargin = 10;
constexpr int kScrollerWidth = 15;
// Above the transition.
constexpr int kEdgeAbove = 3;

}  // namespace

TransitionEditViewCtrl::TransitionEditViewCtrl(QWidget* mainWindow)
    : _popoverWnd(new TQPopoverWindow(mainWindow)), _transListView(new ResourceListView),
      _durationEditView(new DurationFields(this)),
      _btnCheck(new QCheckBox(platform::LocalizedString(QStringLiteral("Apply duration to all")), this))
{
    const QColor text = editTextColour();
    _btnRandom = makeEditTextButton(QStringLiteral("Random"), EditButtonLook::Reset, this);
    _btnDone = makeEditTextButton(QStringLiteral("Done"), EditButtonLook::Return, this);

    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always shown, so the width set aside for it below holds however short the list
    // is.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* scroller = new CustomizeScroller;
    SlicesManager& slices = SlicesManager::defaultManager();
    scroller->setBkImage(slices.sliceNamed(QStringLiteral("mediaEdit_scroller_bk"), kEditImage));
    scroller->setKnobImage(slices.sliceNamed(QStringLiteral("mediaEdit_scroller_knob"), kEditImage));
    area->setVerticalScrollBar(scroller);
    scroller->setAccessibleName(platform::LocalizedString(QStringLiteral("Transitions")));
    // Four items of 83 with three gaps of 20 need 392 of the list's 435 points (470 - 20 - 15); a
    // fifth would need 495.
    _transListView->setItemSize(QSizeF(83, 77));
    _transListView->setInterSize(QSizeF(20, 10));
    _transListView->setDataSource(this);
    _transListView->setDelegate(this);
    // The grid lays its columns out for its width when it loads: the view's width less the
    // margins and the scroll bar.
    _transListView->resize(kViewSize.width() - 2 * kMargin - kScrollerWidth, 0);
    // The scroll area takes ownership of the list, which was created without a parent.
    area->setWidget(_transListView);

    auto* title = new QLabel(platform::LocalizedString(QStringLiteral("Duration:")), this);
    _durationEditView->setTextColor(text);
    for (QWidget* label : std::initializer_list<QWidget*>{title, _btnCheck}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, text);
        label->setPalette(colours);
    }
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(title);
    durationRow->addWidget(_durationEditView);
    durationRow->addWidget(_btnCheck);
    durationRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_btnRandom);
    buttons->addStretch();
    buttons->addWidget(_btnDone);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(area, 1);
    layout->addLayout(durationRow);
    layout->addLayout(buttons);
    resize(kViewSize);

    // Ending an edit in the duration field applies it straight away, without waiting for Done.
    connect(_durationEditView, &DurationFields::editingEnded, this, &TransitionEditViewCtrl::appToAllAction);
    connect(_btnRandom, &QAbstractButton::clicked, this, &TransitionEditViewCtrl::randomAction);
    connect(_btnDone, &QAbstractButton::clicked, this, &TransitionEditViewCtrl::doneAction);

    _popoverWnd->setContentViewController(this);
    _popoverWnd->setDelegate(this);
    // The popover goes away in ways that do not tell its delegate (Done, Random, another
    // window): its hiding is the one sure sign.
    _popoverWnd->installEventFilter(this);
    // The popover hands the view back without a parent when it goes; the view goes with it.
    connect(_popoverWnd, &QObject::destroyed, this, [this] { delete this; });
}

TransitionEditViewCtrl::~TransitionEditViewCtrl()
{
    // Ends the group when the view is destroyed while still open; the duration is not applied on
    // this path.
    closeUndoGroup();
}

std::shared_ptr<VideoClip> TransitionEditViewCtrl::videoClip() const
{
    return std::dynamic_pointer_cast<VideoClip>(_editClip);
}

// Returns false, with nothing changed, when no clip is selected, the clip is not a video clip or
// it is not on video track 0. The later methods rely on this check when they use videoClip()
// without a null test.
bool TransitionEditViewCtrl::initTransitionRes()
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    const std::shared_ptr<CommonClip> clip = timeline.selectedClip();
    const ClipList mainTrack = timeline.allClipByTrackType({TrackType::Video, 0});
    const bool onMainTrack = std::any_of(mainTrack.begin(), mainTrack.end(),
                                         [&clip](const std::shared_ptr<CommonClip>& each) { return each == clip; });
    if (!std::dynamic_pointer_cast<VideoClip>(clip) || !onMainTrack)
        return false;
    _editClip = clip;
    loadTransitionSource();
    loadDataFromClip();
    // Set after the controls are filled, so on a fresh opening a selection or edit signal raised
    // by the loading is ignored by the handlers.
    _open = true;
    // Replaces a group left from an earlier call, if there is one, and starts a new one.
    _undoGroup.emplace();
    return true;
}

void TransitionEditViewCtrl::loadTransitionSource()
{
    // The array must be filled before reloadData, since the list reads its items back through this
    // object.
    _transitionSourceArr = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::Transition);
    _transListView->reloadData();
    // Index 0 stays selected when the clip has no transition or its name is not in the list; this
    // only marks the grid and leaves the clip as it is. The first item with a matching name wins.
    _originTransitionIndex = 0;
    if (const std::shared_ptr<CommonResource> present = videoClip()->transitionResource()) {
        for (int index = 0; index < _transitionSourceArr.size(); ++index) {
            if (_transitionSourceArr[index]->name() == present->name()) {
                _originTransitionIndex = index;
                break;
            }
        }
    }
    _transListView->refreshAndSelectNewIndex(_originTransitionIndex);
    _transListView->scrollToIndex(_originTransitionIndex);
    _btnRandom->setEnabled(!_transitionSourceArr.isEmpty());
}

void TransitionEditViewCtrl::loadDataFromClip()
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    _duration = clip->transitionDuration();
    // The limit belongs to the edited clip; it bounds what the field shows, while other clips are
    // held to their own limits in fitted.
    _maxDuration = clip->maxTransitionDuration();
    _durationEditView->setTimeValue(_duration);
}

void TransitionEditViewCtrl::openDurationWindow(const QRect& anchor)
{
    if (!_popoverWnd || _popoverWnd->isVisible())
        return;
    // The anchor comes in global coordinates: its corner is mapped into the popover's parent and
    // its size is kept.
    QWidget* view = _popoverWnd->parentWidget();
    if (view)
        _popoverWnd->showRelativeToRect(QRectF(view->mapFromGlobal(anchor.topLeft()), anchor.size()), view, kEdgeAbove);
    else
        _popoverWnd->showRelativeToRect(anchor, this, kEdgeAbove);
    // Keys go to the grid at first, not to a duration field.
    _transListView->setFocus();
}

void TransitionEditViewCtrl::addTimeLengthAction()
{
    _durationEditView->step(1);
}

void TransitionEditViewCtrl::decTimeLengthAction()
{
    _durationEditView->step(-1);
}

// The minimum is applied last, so it wins: a clip whose maximum is below kMinDuration still gets
// kMinDuration.
int64_t TransitionEditViewCtrl::fitted(int64_t duration, const VideoClip& clip)
{
    return std::max(std::min(duration, clip.maxTransitionDuration()), kMinDuration);
}

QList<std::shared_ptr<VideoClip>> TransitionEditViewCtrl::targetClips()
{
    QList<std::shared_ptr<VideoClip>> clips;
    if (_btnCheck->isChecked()) {
        // The tick counts once: reading it clears it, so a second call returns just the edited
        // clip. Call this once per action and keep the result.
        _btnCheck->setChecked(false);
        for (const std::shared_ptr<CommonClip>& clip :
             CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0})) {
            if (auto video = std::dynamic_pointer_cast<VideoClip>(clip))
                clips.append(video);
        }
    } else if (const std::shared_ptr<VideoClip> clip = videoClip()) {
        clips.append(clip);
    }
    return clips;
}

void TransitionEditViewCtrl::appToAllAction()
{
    if (!_open)
        return;
    // The typed value, not the shortened _duration, goes to each clip. If 50 is typed and the
    // limits are 20 for the edited clip and 40 for another, they get 20 and 40 and the field shows
    // 20, provided kMinDuration is no larger.
    const int64_t typed = _durationEditView->timeValue();
    _duration = std::max(std::min(typed, _maxDuration), kMinDuration);
    for (const std::shared_ptr<VideoClip>& clip : targetClips())
        clip->setTransitionDuration(fitted(typed, *clip));
    _durationEditView->setTimeValue(_duration);
    needFlushTimelineViewOnMainthread();
}

void TransitionEditViewCtrl::randomAction()
{
    if (!_open || _transitionSourceArr.isEmpty())
        return;
    const int64_t typed = _durationEditView->timeValue();
    for (const std::shared_ptr<VideoClip>& clip : targetClips()) {
        // bounded leaves out its upper end, so the pick runs from 0 to size - 1; the check for an
        // empty list above keeps that range valid. Each clip gets its own pick.
        const auto pick = int(QRandomGenerator::global()->bounded(quint32(_transitionSourceArr.size())));
        clip->setTransitionResource(_transitionSourceArr[pick]);
        // Set after the resource, so that the field's length is the one that stays.
        clip->setTransitionDuration(fitted(typed, *clip));
    }
    needFlushTimelineViewOnMainthread();
    if (_popoverWnd)
        _popoverWnd->closePopoverWindow();
}

void TransitionEditViewCtrl::doneAction()
{
    // Applied before closing. The hiding then runs finish, which applies the duration again, but
    // by then the tick is cleared and just the edited clip is written.
    appToAllAction();
    if (_popoverWnd)
        _popoverWnd->closePopoverWindow();
}

int TransitionEditViewCtrl::numberOfItemsInResourceListView(ResourceListView* list)
{
    return list == _transListView ? int(_transitionSourceArr.size()) : 0;
}

std::shared_ptr<CommonResource> TransitionEditViewCtrl::resourceListViewResourceObjectAtIndex(ResourceListView* list,
                                                                                              int index)
{
    // A foreign list or an index out of range gets null, which also covers requests made after
    // finish has emptied the array.
    if (list != _transListView || index < 0 || index >= _transitionSourceArr.size())
        return nullptr;
    return _transitionSourceArr[index];
}

void TransitionEditViewCtrl::selectedViewOfIndex(ResourceListView* list, int index)
{
    const std::shared_ptr<VideoClip> clip = videoClip();
    if (list != _transListView || !_open || index < 0 || index >= _transitionSourceArr.size())
        return;
    // The length is noted before the resource changes and put back afterwards. With 0 there was no
    // length to keep, so whatever the clip has after the change stands.
    const int64_t before = clip->transitionDuration();
    clip->setTransitionResource(_transitionSourceArr[index]);
    if (before > 0)
        clip->setTransitionDuration(before);
    // The fields show the length the transition has now, so that closing keeps it.
    _maxDuration = clip->maxTransitionDuration();
    _duration = clip->transitionDuration();
    _durationEditView->setTimeValue(_duration);
    needFlushTimelineViewOnMainthread();
}

void TransitionEditViewCtrl::wndWillClose(TQPopoverWindow*)
{
    // One closing may arrive both here and as a hide event; whichever comes second finds _open
    // false and does nothing.
    finish();
}

bool TransitionEditViewCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _popoverWnd && event->type() == QEvent::Hide)
        finish();
    // The event is passed on, so the popover still hides as usual.
    return QWidget::eventFilter(watched, event);
}

void TransitionEditViewCtrl::finish()
{
    if (!_open)
        return;
    // Must run while _open is still set, or it would return at once. A box still ticked at this
    // point sends the duration to every video clip on the main track.
    appToAllAction();
    // A field's edit that ends as the popover goes (its focus leaving) changes nothing more.
    _open = false;
    _transitionSourceArr.clear();
    // Comes last, so the final duration change falls inside the undo group.
    closeUndoGroup();
}

void TransitionEditViewCtrl::closeUndoGroup()
{
    // Destroying the group ends it; with no group open this does nothing, so finish and the
    // destructor can both call it.
    _undoGroup.reset();
}
