// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceListViewDataSource.h"
#include "library/ResourceListViewDelegate.h"
#include "model/resources/CommonResource.h"
#include "timeline/TimelineUndoGroup.h"
#include "toolkit/TQPopoverWindow.h"
#include "toolkit/TQPopoverWindowDelegate.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CommonClip;
class DurationFields;
class MyCustomButton;
class QCheckBox;
class ResourceListView;
class VideoClip;

// The transition chooser: a popover above the selected transition of a main-track video
// clip with a grid of the library's transitions (the clip's own highlighted), its length in
// hours, minutes, seconds and frames, "Apply duration to all", Random and Done. Every pick
// and every applied length changes the project at once; everything done while it is open is
// one undo group, from initTransitionRes to its closing, which applies the typed length once
// more. A typed length is kept between one frame and the clip's longest transition.
class TransitionEditViewCtrl : public QWidget,
                               public ResourceListViewDataSource,
                               public ResourceListViewDelegate,
                               public TQPopoverWindowDelegate {
    Q_OBJECT
public:
    static constexpr int64_t kMinDuration = 40;

    // The view and its popover, a window of `mainWindow`. The popover is the window to keep:
    // the view is deleted with it.
    explicit TransitionEditViewCtrl(QWidget* mainWindow = nullptr);
    ~TransitionEditViewCtrl() override;

    // Binds to the selected clip, loads the grid and the length and opens the undo group;
    // false, doing nothing, when the selected clip is no main-track video or photo clip.
    bool initTransitionRes();
    // Shows the popover above `anchor` (screen coordinates) unless it is shown already.
    void openDurationWindow(const QRect& anchor);
    TQPopoverWindow* popoverWindow() const { return _popoverWnd; }

    void addTimeLengthAction();
    void decTimeLengthAction();
    // Gives the typed length (cut to the clip's longest, at least 40 ms) to the clip, or
    // with the box on to every main-track clip within its own longest (the box goes off).
    void appToAllAction();
    // A transition picked at random for the clip (or each main-track clip with the box on,
    // which goes off), with the typed length; then the popover closes. Off without
    // transitions.
    void randomAction();
    void doneAction();

    int numberOfItemsInResourceListView(ResourceListView* list) override;
    std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView* list, int index) override;
    void selectedViewOfIndex(ResourceListView* list, int index) override;
    void wndWillClose(TQPopoverWindow* popover) override;

    std::shared_ptr<VideoClip> videoClip() const;
    int originTransitionIndex() const { return _originTransitionIndex; }
    int64_t duration() const { return _duration; }
    int64_t maxDuration() const { return _maxDuration; }
    ResourceListView* transListView() const { return _transListView; }
    DurationFields* durationFields() const { return _durationEditView; }
    QCheckBox* applyToAllBox() const { return _btnCheck; }
    MyCustomButton* randomButton() const { return _btnRandom; }
    MyCustomButton* doneButton() const { return _btnDone; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTransitionSource();
    void loadDataFromClip();
    // The clips an apply or Random acts on: every main-track video clip with the box on
    // (which goes off), else the edited clip.
    QList<std::shared_ptr<VideoClip>> targetClips();
    // The typed length within `clip`'s own limits.
    static int64_t fitted(int64_t duration, const VideoClip& clip);
    // The last apply and the end of the undo group, once.
    void finish();
    void closeUndoGroup();

    std::shared_ptr<CommonClip> _editClip;
    CommonResourceList _transitionSourceArr;
    int _originTransitionIndex = 0;
    int64_t _duration = 0;
    int64_t _maxDuration = 0;
    bool _open = false;  // from initTransitionRes to finish; nothing changes the project outside
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;

    QPointer<TQPopoverWindow> _popoverWnd;
    ResourceListView* _transListView;
    DurationFields* _durationEditView;
    QCheckBox* _btnCheck;
    MyCustomButton* _btnRandom;
    MyCustomButton* _btnDone;
};
