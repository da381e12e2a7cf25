// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceListViewDataSource.h"
#include "library/ResourceListViewDelegate.h"
#include "model/resources/CommonResource.h"
#include "pip_title/ATPopupWindow.h"
#include "pip_title/PIPEditViewDelegate.h"
#include "pip_title/PIPGreenScreenPageDelegate.h"
#include "player/CustomSliderBarDelegate.h"
#include "player/PlayerSliderDrag.h"
#include "timeline/TimelineUndoGroup.h"
#include "toolkit/KZTabViewDataSource.h"
#include "toolkit/KZTabViewDelegate.h"
#include "toolkit/LocalizableWindow.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class CommonClip;
class ImageButton;
class KZTabView;
class MyPlayer;
class PIPClip;
class PIPEditView;
class PIPMaskPage;
class PIPGreenScreenPage;
class PIPPlayerProgressView;
class PlayControlBarBackgroundView;
class PlayerBackgroundView;
class QLabel;
class QScrollArea;
class ResourceListView;

// The modal "PiP Inspector": edits one picture-in-picture clip of the timeline. A player of
// its own plays the timeline without sound over the clip's span, with the edit overlay
// (PIPEditView) on it through which the picture is moved and resized; the "Motion" page
// gives the clip a motion preset; the rotate and flip buttons turn it; the "Mask" page
// (PIPMaskPage) gives it a mask, placed in a floating panel; the "Green Screen" page
// (PIPGreenScreenPage) edits the key, border and shadow, and the overlay's eyedropper reports
// pass through to it. Every change goes to the clip at once through its undoable setters and
// shows in the preview; the whole visit is one undo group, opened by editPIP and closed when
// the window closes (OK or the close box; there is no Cancel). Closing counts each usage key
// touched once under "pip_edit".
//
// Geometry between the clip and the overlay: the overlay's rectangle (y upwards) over the
// preview host of W by H points and the clip's placement (centre and size as fractions of
// the frame, y from the top). The snapshot the eyedropper picks from lives in a private
// temporary folder removed with the window. Main thread only.
class PIPWndController : public LocalizableWindow<QDialog>,
                         public KZTabViewDataSource,
                         public KZTabViewDelegate,
                         public ResourceListViewDataSource,
                         public ResourceListViewDelegate,
                         public CustomSliderBarDelegate,
                         public PIPEditViewDelegate,
                         public PIPGreenScreenPageDelegate {
    Q_OBJECT

public:
    enum Page { MotionPage = 0, MaskPage = 1, GreenScreenPage = 2, PageCount = 3 };
    // The shift of the rotate and flip buttons in a 4:3 project.
    static constexpr int kNarrowButtonShift = 60;

    explicit PIPWndController(QWidget* parent = nullptr);
    ~PIPWndController() override;

    // Loads the clip and opens the undo group; a clip that is not a picture-in-picture clip
    // is shown but never written.
    void editPIP(const std::shared_ptr<CommonClip>& clip);
    // Until its own player has built the timeline's graph and made a picture, the preview shows
    // the clip's first frame as `timelinePlayer` (the main preview's, its graph built) makes it.
    void showFirstFrameFrom(MyPlayer& timelinePlayer);
    // Opens page 0, 1 or 2; other values are ignored.
    void setTabViewDisplayIndex(int index);
    // Runs the window modally; returns when it has closed.
    int showWindowInModal();

    // The overlay's rectangle for the clip's placement, and the placement for a rectangle
    // (the clip's angle kept); empty without a picture-in-picture clip or a preview size.
    QRectF getPIPPosition() const;
    void updateDrawPIPPostion();
    // Turns the picture a quarter: anticlockwise, or clockwise; a mirror swaps the direction.
    void rotation(bool anticlockwise);
    void horizontalTurn();
    void verticalTurn();
    void resetValue();
    void ok();
    void play();
    void stopPlay();
    // The overlay is hidden while the player plays.
    void updateInterface();
    // The picture the player shows, through the snapshot file; the last one made when the file
    // cannot be written or read (null before the first).
    QImage getPlayerSnapshot();
    // Shows the help balloon above the help button (a new one each time).
    void helpInfo();

    // Slider data, in seconds.
    double pos() const;
    double length() const;

    // Parts, for the tests and the look program.
    MyPlayer* player() const { return _pipPlayer.get(); }
    PIPEditView* editView() const { return _pipEditView; }
    PlayerBackgroundView* playerView() const { return _pipPlayerView; }
    PIPPlayerProgressView* progressBar() const { return _playViewProcess; }
    KZTabView* tabView() const { return _tabView; }
    ResourceListView* motionView() const { return _motionView; }
    PIPMaskPage* maskPage() const { return _maskPage; }
    PIPGreenScreenPage* greenScreenPage() const { return _greenScreenPage; }
    QWidget* pageView(int index) const;
    ImageButton* playButton() const { return _playBtn; }
    ImageButton* stopButton() const { return _stopBtn; }
    ImageButton* anticlockwiseButton() const { return _anticlockwiseRotationBtn; }
    ImageButton* clockwiseButton() const { return _clockwiseRotationBtn; }
    ImageButton* horizontalButton() const { return _horizontalBtn; }
    ImageButton* verticalButton() const { return _verticalBtn; }
    ImageButton* okButton() const { return _okBtn; }
    ImageButton* resetButton() const { return _cancelBtn; }
    ImageButton* helpButton() const { return _helpBtn; }
    ATPopupWindow* popupWindow() const { return _popupWindow; }
    QString snapshotFolder() const { return _tempDir.path(); }
    bool isMouseDrag() const { return _sliderDrag.isDragging(); }

    // Sources and delegates.
    int numberOfViewsInTabView(KZTabView* tabView) override;
    QString tabViewTitleAtIndex(KZTabView* tabView, int index) override;
    QWidget* tabViewViewAtIndex(KZTabView* tabView, int index) override;
    void tabViewDidChangeOldIndex(KZTabView* tabView, int oldIndex, int newIndex) override;
    int numberOfItemsInResourceListView(ResourceListView* list) override;
    std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView* list, int index) override;
    bool resourceListViewSelectionDidChange(ResourceListView* list) override;
    void selectedViewOfIndex(ResourceListView* list, int index) override;
    void customSliderBarChangePosValue(CustomSliderBar* slider, qint64 pos) override;
    void customSliderBarDragStateChanged(CustomSliderBar* slider, bool began, qint64 pos) override;
    std::optional<double> progressViewLength() const override { return length(); }
    void showPIPRectIsChange(const QRectF& rect) override;
    void needResetIntensity() override;
    void getCurrentColor(const QColor& color) override;
    void needChangeIntensity(int radius) override;
    QRectF greenScreenPictureRect() override { return getPIPPosition(); }
    QImage greenScreenSnapshot() override { return getPlayerSnapshot(); }
    bool greenScreenPageIsShown() override;
    void greenScreenPausePlayback() override;
    void greenScreenUsed(const QString& key) override { recordKey(key); }

signals:
    // The window is closing (after the modal run ended, before the undo group closes).
    void PIPWindowWillClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    void buildTransport();
    QWidget* buildMotionPage();
    void initUIImage();
    void modifyResetButtonOriginAndWidth();
    void needAdjustWidth();
    void loadMotionSource();
    void setSelectMotionIndex();
    // The preview host's size (W, H); empty without one.
    QSizeF previewSize() const;
    // Whether the clip's colour key is on (the eyedropper mode's condition).
    bool keyOn() const;
    // Runs a change of the picture's look, handing the overlay a fresh snapshot when the key
    // is on, and redraws the preview.
    void changeLook(const std::function<void()>& change);
    void updatePlayerButtonState();
    void playerProgressChanged();
    void playerLengthChanged();
    void playerDidStop();
    void recordKey(const QString& key);
    void finish();

    std::shared_ptr<PIPClip> _pipClip;
    std::unique_ptr<MyPlayer> _pipPlayer;
    PlayerSliderDrag _sliderDrag{*_pipPlayer};
    CommonResourceList _motionSourceArr;
    QSet<QString> _dataCollectDic;
    QTemporaryDir _tempDir;
    QString _picPath;
    QImage _lastSnapshot;
    bool _isPlay = false;
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;
    bool _finished = false;
    quint64 _stopObserver = 0;

    PlayerBackgroundView* _pipPlayerView = nullptr;
    PIPEditView* _pipEditView = nullptr;
    PlayControlBarBackgroundView* _playProgressButtonBackView = nullptr;
    PIPPlayerProgressView* _playViewProcess = nullptr;
    ImageButton* _playBtn = nullptr;
    ImageButton* _stopBtn = nullptr;
    ImageButton* _anticlockwiseRotationBtn = nullptr;
    ImageButton* _clockwiseRotationBtn = nullptr;
    ImageButton* _horizontalBtn = nullptr;
    ImageButton* _verticalBtn = nullptr;
    ImageButton* _okBtn = nullptr;
    ImageButton* _cancelBtn = nullptr;
    ImageButton* _helpBtn = nullptr;
    KZTabView* _tabView = nullptr;
    QScrollArea* _motionScrollView = nullptr;
    ResourceListView* _motionView = nullptr;
    PIPMaskPage* _maskPage = nullptr;
    QWidget* _effectScrollView = nullptr;
    PIPGreenScreenPage* _greenScreenPage = nullptr;
    QLabel* _helpInfoLabel = nullptr;
    QPointer<ATPopupWindow> _popupWindow;
};
