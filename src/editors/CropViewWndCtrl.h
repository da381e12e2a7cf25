// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/CropViewDelegate.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "player/CustomSliderBarDelegate.h"
#include "player/PlayerBackgroundViewDelegate.h"
#include "player/PlayerSliderDrag.h"
#include "timeline/TimelineUndoGroup.h"
#include "toolkit/LocalizableWindow.h"

#include <QDialog>
#include <QSizeF>

#include <memory>
#include <optional>

class CommonClip;
class CropView;
class EditBackgroundView;
class ImageButton;
class MyPlayer;
class PIPPlayerProgressView;
class PlayControlBarBackgroundView;
class PlayerBackgroundView;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class VideoClip;

// The modal "Crop" window: plays a copy of a video or photo clip without its crop in a player
// of its own, with the crop rectangle (CropView) over the picture, a choice of 16:9, 4:3 or a
// free rectangle with typed sizes, and Reset, Cancel and Done.
//
// The window opens an undo group on the project's undo manager when it is made. Done and the
// close button write the rectangle to the clip (one undoable setCropRect, only when it
// changed); Cancel and Escape close without writing. Closing ends the undo group, lets go of
// the player and the clip, and signals editDidEnd. A clip whose picture size is unknown is
// shown with a message and never written.
class CropViewWndCtrl : public LocalizableWindow<QDialog>,
                        public PlayerBackgroundViewDelegate,
                        public CustomSliderBarDelegate,
                        public CropViewDelegate {
    Q_OBJECT

public:
    // The fields' floor in view points.
    static constexpr double kMinimumTypedSize = 20;
    // Matrix columns.
    enum Column { Column16_9 = 0, Column4_3 = 1, ColumnFree = 2 };

    explicit CropViewWndCtrl(QWidget* parent = nullptr);
    ~CropViewWndCtrl() override;

    // The clip to crop and the position to start at, in seconds.
    void setEditResource(const std::shared_ptr<CommonClip>& clip, double beginPlayTime);
    // Runs the window modally; returns when it has closed.
    int showWindowInModal();

    MyPlayer* player() const { return _player.get(); }
    CropView* cropView() const { return _cropView; }
    PlayerBackgroundView* playView() const { return _playView; }
    PIPPlayerProgressView* progressBar() const { return _progressBar; }
    QAbstractButton* matrixCell(int column) const;
    int selectedColumn() const;
    QLineEdit* widthField() const { return _txtWidth; }
    QLineEdit* heightField() const { return _txtHeight; }
    QLabel* symbolLabel() const { return _lblSymbol; }
    // The cropped size as text ("1280 × 720") where the fields stand, for the locked ratios.
    QLabel* sizeValueLabel() const { return _lblCroppingValue; }
    QLabel* playTimeField() const { return _txtPlayTime; }
    QLabel* messageLabel() const { return _lblMessage; }
    ImageButton* playButton() const { return _btnPlay; }
    ImageButton* prevFrameButton() const { return _btnPrevFrame; }
    ImageButton* nextFrameButton() const { return _btnNextFrame; }
    ImageButton* resetButton() const { return _btnReset; }
    ImageButton* cancelButton() const { return _btnCancel; }
    ImageButton* doneButton() const { return _btnDone; }
    bool isMouseDraged() const { return _sliderDrag.isDragging(); }
    bool cropHadChanged() const { return _cropHadChanged; }

    // Actions.
    void play(QObject* sender = nullptr) override;
    void back(QObject* sender = nullptr) override;
    void next(QObject* sender = nullptr) override;
    void ratioSelecte(int column);
    void resetAction();
    void cancelAction();
    void doneAction();

    // A typed width (the width field) or height (the height field), in source pixels.
    void setCropRectFromTextField(QLineEdit* field, int value);
    // Chooses 16:9, 4:3 or the free type from the rectangle's shape (within 0.05).
    void initCropRectType();
    // The player's frame fitted into the play view by the project's shape.
    QRect updatePlayViewFrame();

    bool isCropArea(QPointF point) const override;

    // Slider data, in seconds.
    double pos() const;
    double length() const;
    void customSliderBarChangePosValue(CustomSliderBar* slider, qint64 pos) override;
    void customSliderBarDragStateChanged(CustomSliderBar* slider, bool began, qint64 pos) override;
    std::optional<double> progressViewLength() const override { return length(); }

signals:
    void editDidEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void buildPlayBar();
    void buildCropBar();
    void buildButtons();
    void localizeAndColour();
    void beginEdit();
    void showCannotCrop();
    void updateSizeFields();
    void typedSizeEnded(QLineEdit* field);
    QString typedSizeText(bool width) const;
    void playerProgressChanged();
    void playerLengthChanged();
    void updatePlayTime(double seconds);
    void updateTransportState();
    void playerDidStop();
    // Writes the rectangle when it changed; true when it wrote.
    bool saveCropOperation();
    void finish(bool commit);

    std::shared_ptr<CommonClip> _editClip;
    std::shared_ptr<VideoClip> _videoClip;
    std::shared_ptr<VideoClip> _cloneEditClip;
    std::unique_ptr<MyPlayer> _player;
    PlayerSliderDrag _sliderDrag{*_player};
    QSizeF _videoSize;
    NLECropRect _storedCrop{};
    bool _storedOutside = false;
    bool _cropHadChanged = false;
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;
    bool _finished = false;
    quint64 _stopObserver = 0;

    EditBackgroundView* _background = nullptr;
    PlayerBackgroundView* _playView = nullptr;
    CropView* _cropView = nullptr;
    QLabel* _lblMessage = nullptr;
    PlayControlBarBackgroundView* _playControlBckImage = nullptr;
    PlayControlBarBackgroundView* _cropControlBkgImage = nullptr;
    PIPPlayerProgressView* _progressBar = nullptr;
    ImageButton* _btnPrevFrame = nullptr;
    ImageButton* _btnPlay = nullptr;
    ImageButton* _btnNextFrame = nullptr;
    QLabel* _txtPlayTime = nullptr;
    QButtonGroup* _cropMatrix = nullptr;
    QLineEdit* _txtWidth = nullptr;
    QLineEdit* _txtHeight = nullptr;
    QLabel* _lblSymbol = nullptr;
    QLabel* _lblCroppingSize = nullptr;
    QLabel* _lblCroppingValue = nullptr;
    ImageButton* _btnReset = nullptr;
    ImageButton* _btnCancel = nullptr;
    ImageButton* _btnDone = nullptr;
};
