// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/MosaicEditViewDataSource.h"
#include "editors/MosaicEditViewDelegate.h"
#include "editors/TiltShiftEditViewDatasource.h"
#include "editors/TiltShiftEditViewDelegate.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "model/clips/VideoClip.h"
#include "player/CustomSliderBarDelegate.h"
#include "player/PlayerBackgroundViewDelegate.h"
#include "player/PlayerSliderDrag.h"
#include "timeline/TimelineUndoGroup.h"
#include "toolkit/KZTabViewDataSource.h"
#include "toolkit/KZTabViewDelegate.h"
#include "toolkit/LocalizableWindow.h"

#include <QDialog>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class CommonClip;
class EditBackgroundView;
class EditTimeRevealedBackgroundView;
class ImageButton;
class KZTabView;
class MosaicEditView;
class MyCustomButton;
class MyPlayer;
class PIPPlayerProgressView;
class PlayControlBarBackgroundView;
class PlayerBackgroundView;
class QCheckBox;
class QLabel;
class QListView;
class QSlider;
class QStandardItemModel;
class TiltShiftEditView;

// The modal "Power Tool" window: tilt-shift, static mosaic and face off for one video or photo
// clip of the main track, on three accordion pages ("Tilt-Shift", "Mosaic", "Face Off"), with a
// player of its own and the tilt-shift band or the mosaic rectangles over its picture (the
// overlay of the open page, none while playing).
//
// The player plays a copy of the clip without its motion and transition (crop, turn and mirror
// kept) that follows every change; the clip itself is only changed through its undoable
// setters, so opening and closing leaves the project as it was. The visit is one undo group,
// opened when the window is made and closed when it closes (a visit that changed nothing
// leaves no step). Closing sends the usage keys met once each under "powertool_edit", lets go
// of the player and signals editDidEnd.
class PowerToolWndCtrl : public LocalizableWindow<QDialog>,
                         public PlayerBackgroundViewDelegate,
                         public CustomSliderBarDelegate,
                         public KZTabViewDataSource,
                         public KZTabViewDelegate,
                         public MosaicEditViewDataSource,
                         public MosaicEditViewDelegate,
                         public TiltShiftEditViewDatasource,
                         public TiltShiftEditViewDelegate {
    Q_OBJECT
    Q_PROPERTY(bool enableTiltShift READ enableTiltShift WRITE setEnableTiltShift NOTIFY enableTiltShiftChanged)
    Q_PROPERTY(int enableMosaic READ enableMosaic WRITE setEnableMosaic NOTIFY enableMosaicChanged)
    Q_PROPERTY(int mosaicDensity READ mosaicDensity WRITE setMosaicDensity NOTIFY mosaicDensityChanged)
    Q_PROPERTY(int enableFaceoff READ enableFaceoff WRITE setEnableFaceoff NOTIFY enableFaceoffChanged)

public:
    enum Page { TiltShiftPage = 0, MosaicPage = 1, FaceOffPage = 2, PageCount = 3 };
    static constexpr int kMosaicEntries = 10;
    static constexpr int kDefaultBlockSize = 20;
    // The band's width, in percent of the picture's, when tilt-shift is first switched on.
    static constexpr int kDefaultBandWidth = 30;
    // The mosaic density slider's range (block sizes in pixels).
    static constexpr int kMinDensity = 4;
    static constexpr int kMaxDensity = 60;
    // The face-off picture that stands for the mosaic mask, first in the list.
    static const QString kMosaicPictureName;

    explicit PowerToolWndCtrl(QWidget* parent = nullptr);
    ~PowerToolWndCtrl() override;

    // The clip to edit and the position to start at, in seconds. A clip that is no video or
    // photo clip of the main track is shown but nothing can be changed.
    void setEditResource(const std::shared_ptr<CommonClip>& clip, double beginPlayTime);
    // Runs the window modally; returns when it has closed.
    int showPowerToolWnd();

    // Where the picture goes in an area of `area` for the project shape `projectType`
    // (0 16:9, 1 4:3, anything else the area itself).
    static QRect fittedFrame(const QRect& area, int projectType);
    // Fits the player and both overlays into the picture area; the frame.
    QRect updatePlayViewFrame();
    // The overlay of the open page, none while playing; the player redraws.
    void flushEditView();
    void pausePlayerToEditView();

    // Transport.
    void play(QObject* sender = nullptr) override;
    void stopAction();
    void okAction();

    // The settings (off, 0 or −1 without a clip).
    bool enableTiltShift() const;
    void setEnableTiltShift(bool enable);
    int enableMosaic() const;
    void setEnableMosaic(int enable);
    int mosaicDensity() const;
    void setMosaicDensity(int density);
    int mosaicCount() const;
    int enableFaceoff() const;
    void setEnableFaceoff(int enable);
    int selectedMosaicIndex() const { return _selectedMosaicIndex; }
    void addMosaicAction();
    void deleteMosaicAction();
    void resetAction();
    // The face-off picture list: item 0 the mosaic, then the pictures by name.
    QStringList faceOffPictures() const { return _faceOffPictures; }
    int selectedFaceOffItem() const;
    void selectFaceOffItem(int item);
    bool faceDetectionAvailable() const { return _faceDetectionAvailable; }

    // Slider data, in seconds.
    double pos() const;
    double length() const;
    void customSliderBarChangePosValue(CustomSliderBar* slider, qint64 pos) override;
    void customSliderBarDragStateChanged(CustomSliderBar* slider, bool began, qint64 pos) override;
    std::optional<double> progressViewLength() const override;

    // The tab view's pages.
    int numberOfViewsInTabView(KZTabView* tabView) override;
    QString tabViewTitleAtIndex(KZTabView* tabView, int index) override;
    QWidget* tabViewViewAtIndex(KZTabView* tabView, int index) override;
    void tabViewDidChangeOldIndex(KZTabView* tabView, int oldIndex, int newIndex) override;

    // The overlays' questions and answers.
    int numberOfItemsInMosaicEditView(MosaicEditView* view) const override;
    int mosaicEditViewSelectedIndex(MosaicEditView* view) const override;
    MosaicEditItem mosaicEditViewItemAtIndex(MosaicEditView* view, int index) const override;
    QList<int> mosaicEditViewUsedIndices(MosaicEditView* view) const override;
    void mosaicEditViewSelectedItemChanged(MosaicEditView* view, int index) override;
    void mosaicEditViewSelectedItemEditMosaicRect(MosaicEditView* view, const MosaicEditItem& item) override;
    bool tiltShiftEditViewTiltEnable(TiltShiftEditView* view) const override;
    tagTiltShiftStruct tiltShiftEditViewTiltInfo(TiltShiftEditView* view) const override;
    void tiltShiftEditViewTiltShiftInfoChanged(TiltShiftEditView* view, const tagTiltShiftStruct& info) override;

    MyPlayer* player() const { return _player.get(); }
    std::shared_ptr<VideoClip> editClip() const { return _editClip; }
    std::shared_ptr<VideoClip> playedClip() const { return _playedClip; }
    PlayerBackgroundView* playerView() const { return _playerView; }
    QWidget* editBackgroundView() const;
    MosaicEditView* mosaicEditView() const { return _mosaicEditView; }
    TiltShiftEditView* tiltShiftEditView() const { return _tiltShiftEditView; }
    KZTabView* tabView() const { return _tabView; }
    PIPPlayerProgressView* progressBar() const { return _progressBar; }
    ImageButton* playButton() const { return _btnPlay; }
    ImageButton* stopButton() const { return _btnStop; }
    ImageButton* resetButton() const { return _btnReset; }
    ImageButton* okButton() const { return _btnOK; }
    QCheckBox* tiltShiftBox() const { return _btnTiltShiftEnable; }
    QCheckBox* mosaicBox() const { return _btnMosaicEnable; }
    QCheckBox* faceOffBox() const { return _btnFaceOffEnable; }
    MyCustomButton* addMosaicButton() const { return _btnAddMosaic; }
    MyCustomButton* deleteMosaicButton() const { return _btnDeleteMosaic; }
    QSlider* densitySlider() const { return _mosaicDensitySlider; }
    QLabel* densityValueLabel() const { return _lblMosaicPercentValue; }
    QListView* faceOffBrowser() const { return _faceOffBrowserView; }
    QLabel* faceOffMessage() const { return _lblFaceOffMessage; }
    QSet<QString> usageKeys() const { return _dataCollect; }

signals:
    void enableTiltShiftChanged();
    void enableMosaicChanged();
    void mosaicDensityChanged();
    void enableFaceoffChanged();
    void editDidEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildPlayBar();
    QWidget* buildTiltShiftPage();
    QWidget* buildMosaicPage();
    QWidget* buildFaceOffPage();
    void buildButtons();
    void colourControls();
    void bindControls();
    void loadFaceOffPictures();

    // The clip's settings as read now; the defaults without a clip.
    TiltShiftParam tiltShiftParam() const;
    NLEStaticMosaic staticMosaic() const;
    FaceOffParam faceOffParam() const;
    // Undoable writes to the clip; the played copy follows, the page and the picture refresh.
    void setClipTiltShiftParam(const TiltShiftParam& param);
    void setClipStaticMosaic(const NLEStaticMosaic& mosaic);
    void setClipFaceDetectStyleParam(const FaceOffParam& param);
    void changedClip();
    void flushTiltShiftWithClip();
    void flushMosaicWithClip();
    void flushFaceOffWithClip();
    void updateMosicBtnState();
    void selectFaceOffPictureOfClip();
    void faceOffSelectionChanged();
    void recordUsage(const QString& key);

    void playerProgressChanged();
    void playerLengthChanged();
    void flushPlayerBtnState();
    void playerDidStop();
    void finish();

    std::shared_ptr<VideoClip> _editClip;
    std::shared_ptr<VideoClip> _playedClip;
    std::unique_ptr<MyPlayer> _player;
    PlayerSliderDrag _sliderDrag{*_player};
    mutable int _selectedMosaicIndex = -1;  // the overlay's question takes −1 as 0
    QStringList _faceOffPictures;
    bool _faceDetectionAvailable = false;
    QSet<QString> _dataCollect;
    bool _changed = false;
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;
    bool _finished = false;
    quint64 _stopObserver = 0;

    EditBackgroundView* _background = nullptr;
    QWidget* _editBackgroundView = nullptr;
    PlayerBackgroundView* _playerView = nullptr;
    MosaicEditView* _mosaicEditView = nullptr;
    TiltShiftEditView* _tiltShiftEditView = nullptr;
    PlayControlBarBackgroundView* _playControlBkgImage = nullptr;
    PIPPlayerProgressView* _progressBar = nullptr;
    ImageButton* _btnPlay = nullptr;
    ImageButton* _btnStop = nullptr;
    KZTabView* _tabView = nullptr;
    EditTimeRevealedBackgroundView* _tiltShiftItemView = nullptr;
    EditTimeRevealedBackgroundView* _mosaicView = nullptr;
    EditTimeRevealedBackgroundView* _faceDetectView = nullptr;
    QCheckBox* _btnTiltShiftEnable = nullptr;
    QCheckBox* _btnMosaicEnable = nullptr;
    MyCustomButton* _btnAddMosaic = nullptr;
    MyCustomButton* _btnDeleteMosaic = nullptr;
    QLabel* _lblMosaicPercen = nullptr;
    QLabel* _lblMosaicPercentValue = nullptr;
    QSlider* _mosaicDensitySlider = nullptr;
    QCheckBox* _btnFaceOffEnable = nullptr;
    QListView* _faceOffBrowserView = nullptr;
    QStandardItemModel* _faceOffItems = nullptr;
    QLabel* _lblFaceOffMessage = nullptr;
    ImageButton* _btnReset = nullptr;
    ImageButton* _btnOK = nullptr;
};
