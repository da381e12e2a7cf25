// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/AdjustRow.h"
#include "editors/ClipTurn.h"
#include "model/clips/CommonClip.h"
#include "library/ResourceListViewDataSource.h"
#include "library/ResourceListViewDelegate.h"
#include "model/resources/CommonResource.h"
#include "timeline/TimelineUndoGroup.h"

#include <QRect>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class AudioClip;
class CommonClip;
class CustomizeScroller;
class DurationFields;
class MyCustomButton;
class PlayerViewController;
class QCheckBox;
class ResourceListView;
class RotationRow;
class VideoClip;

// The media inspector: a tool window over the main window in which the user adjusts the
// clip that was selected when it opened. Its page follows the clip's type: a video clip the
// "Video Inspector" (a video tab with colour and speed, a sound tab with volume, fades and
// pitch of its linked sound), a sound clip (audio, recorded voice, music) the "Audio
// Inspector" (the sound tab with a speed row, no page buttons), a photo the "Photo
// Inspector" (colours, rotation and on-screen length on one tab, the library's motions on
// another). A video clip's video tab also turns and mirrors it. Every control writes the clip at once through the
// model's undoable setters, and everything done while the window is open is one undo group, opened after the page's
// set-up and closed when the window closes; closing also counts the usage keys touched (once each). A new window is
// made for every opening; with no single selected clip, the controls reach nothing.
class MedieEditWndCtrl : public QWidget, public ResourceListViewDataSource, public ResourceListViewDelegate {
    Q_OBJECT
public:
    enum Colour { Brightness, Contrast, Hue, Saturation, ColourCount };

    // The window's width, and what the sound tab and an audio clip's page take off its height.
    static constexpr int kWidth = 420;
    static constexpr int kSoundTabShrink = 40;
    static constexpr int kAudioPageShrink = 60;

    // Makes the window for the project's selected clip, a tool window of `mainWindow`, and
    // runs the page's set-up.
    explicit MedieEditWndCtrl(QWidget* mainWindow = nullptr);
    // Closes the undo group if the window never closed.
    ~MedieEditWndCtrl() override;

    ClipType clipType() const { return _clipType; }
    void setClipType(ClipType type) { _clipType = type; }
    PlayerViewController* playerCtrl() const { return _playerCtrl; }
    void setPlayerCtrl(PlayerViewController* playerCtrl) { _playerCtrl = playerCtrl; }

    // The edited clip as the pages see it: a video clip or photo, a photo, a sound clip; null
    // when the clip is of another kind.
    ClipType getClipType() const;
    std::shared_ptr<VideoClip> videoClip() const;
    std::shared_ptr<VideoClip> imageClip() const;
    std::shared_ptr<AudioClip> audioClip() const;

    // ---- the window ----------------------------------------------------------------------
    void btnVideoAction();
    void btnAudioAction();
    void btnPhotoAction();
    void btnMotionAction();
    void ResetAction();
    void doneAction();
    // The usage keys recorded so far in this opening.
    QSet<QString> recordedKeys() const { return _dictForDataCollect; }
    // The frame right after the page was put in place.
    QRect originRect() const { return _originRect; }

    // ---- colour and speed ----------------------------------------------------------------
    // The change action of a colour: the shown page's slider to the clip.
    void colourChangeAction(Colour colour);
    // − and + of a colour: one step from the clip's value, kept inside the slider's range.
    void decColour(Colour colour);
    void incColour(Colour colour);
    void speedChangeAction();
    void incSpeed();
    void decSpeed();
    void resetVideoAttribute();
    // The photo page's Reset: colours neutral, no rotation or mirror, this photo 5 s long.
    void resetPhotoAttribute();
    void updateViedoAndAudioInspectorTxtState();
    void updateImageInspectorTxtState();

    // ---- sound ---------------------------------------------------------------------------
    void volumnChangeAction();
    void incVolume();
    void decVomume();
    void fadeInChangeAction();
    void fadeOutChangeAction();
    void pitchChangeAction();
    // The smaller of `milliseconds` and the clip's length.
    double filterAudioFadeValue(double milliseconds) const;
    void flushFadeInFadeOutState();
    void resetAudioAttribute();

    // ---- rotation, mirror and motion -----------------------------------------------------
    void rotateForward90();
    void rotateBack90();
    void rotateOpposite();
    void rotateFlip();
    // A quarter turn (`back`: counter-clockwise); a single mirror turns the other way, and a
    // half turn is stored as 180 with the mirror mask toggled by 3.
    void rotation(bool back);
    // Writes rotation and mask to the clip, counts the usage key, refreshes the preview.
    void setRotation(ClipTurn turn);
    // The photo's motion back to the list's first.
    void resetMotionAttribute();
    int originClipMotionIndex() const { return _originClipMotionIndex; }
    CommonResourceList motionSource() const { return _motionSourceArr; }

    int numberOfItemsInResourceListView(ResourceListView* list) override;
    std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView* list, int index) override;
    void selectedViewOfIndex(ResourceListView* list, int index) override;

    // ---- the photo's length ---------------------------------------------------------------
    // Gives the typed length (at least one frame) to the photo, or with "Apply duration to
    // all" to every photo of the main video track.
    void btnApplyToAll();
    // A photo's length after Reset.
    static constexpr int64_t kPhotoResetLength = 5000;

    // ---- the views, for the opener and tests ---------------------------------------------
    QWidget* pageView() const { return _pageView; }
    MyCustomButton* btnVideo() const { return _btnVideo; }
    MyCustomButton* btnAudio() const { return _btnAudio; }
    MyCustomButton* btnPhoto() const { return _btnPhoto; }
    MyCustomButton* btnMotion() const { return _btnMotion; }
    QWidget* pageButtons() const { return _pageButtons; }
    // Tab 0 or 1 of the page shown (video and sound, or photo and motion).
    QWidget* tab(int index) const { return _tabs[index]; }
    int selectedTab() const { return _selectedTab; }
    MyCustomButton* resetButton(int tab) const { return _resetButtons[tab]; }
    MyCustomButton* doneButton(int tab) const { return _doneButtons[tab]; }
    // The colour rows of the page shown (video or photo).
    AdjustRow* colourRow(Colour colour) const { return _colourRows[colour]; }
    // The speed row of the page shown (the video tab's, or the sound tab's on an audio clip).
    AdjustRow* speedRow() const;
    AdjustRow* videoSpeedRow() const { return _videoSpeedRow; }
    AdjustRow* audioSpeedRow() const { return _audioSpeedRow; }
    AdjustRow* volumeRow() const { return _volumeRow; }
    AdjustRow* fadeInRow() const { return _fadeInRow; }
    AdjustRow* fadeOutRow() const { return _fadeOutRow; }
    AdjustRow* pitchRow() const { return _pitchRow; }
    RotationRow* rotationRow() const { return _rotationRow; }
    ResourceListView* motionView() const { return _motionView; }
    DurationFields* durationFields() const { return _durationFields; }
    QCheckBox* applyToAllBox() const { return _checkApplyToAll; }

    // Snaps a speed to a step of 0.5 (a quarter up rounds up), never below 0.5.
    static double adjustFloatValue(double value);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the pages.
    QWidget* buildVideoPage();
    QWidget* buildImagePage();
    QWidget* buildPageButtons(const QString& left, const QString& right, MyCustomButton*& leftButton,
                              MyCustomButton*& rightButton);
    QWidget* buildTab(int index, const QList<QWidget*>& rows);
    AdjustRow* colourRowFor(Colour colour, const QString& set);
    AdjustRow* speedRowFor(const QString& set);
    RotationRow* buildRotationRow();
    QWidget* buildDurationRow();
    QWidget* buildMotionList();
    void buildSoundRows(const QString& set);
    void placePage(QWidget* page);
    // What a row's slider and its − and + buttons do; a row without buttons has no step actions.
    struct RowActions {
        void (MedieEditWndCtrl::*change)();
        void (MedieEditWndCtrl::*decrease)() = nullptr;
        void (MedieEditWndCtrl::*increase)() = nullptr;
    };
    void connectRow(AdjustRow* row, const RowActions& actions);

    // Set-up of each page.
    void initVideoInspectorViewState();
    void initAudioInspectorViewState();
    void initImageInspectorViewState();
    void initSoundControls();
    void initMotionSource();
    void initSpeed();
    void changeAudioEditFrame();

    void selectTab(int index);
    void setPageButtonState(MyCustomButton* selected, MyCustomButton* other);
    void setWindowHeight(int height);
    void enableSoundControls(bool enable);

    // The model's value of a colour, and its setter, for the edited clip.
    int colourValue(Colour colour) const;
    void writeColour(Colour colour, int value);
    // Writes `speed` when it differs from the clip's, refits the fades and refreshes.
    void applySpeed(double speed);
    double clipSpeed() const;
    // The fades of the page's clip.
    int fadeIn() const;
    int fadeOut() const;
    void setFadeIn(int milliseconds);
    void setFadeOut(int milliseconds);
    // The fade sliders' range: up to the clip's length.
    void updateFadeRange();
    void pausePlayingPreview();
    // Each colour slider at its midpoint, written to the clip.
    void resetColours();
    void recordKey(const QString& key);
    void closeUndoGroup();

    std::shared_ptr<CommonClip> _editClip;
    ClipType _clipType = ClipType::Video;
    QRect _originRect;
    QSet<QString> _dictForDataCollect;
    PlayerViewController* _playerCtrl = nullptr;
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;

    QWidget* _pageView = nullptr;
    QWidget* _pageButtons = nullptr;
    MyCustomButton* _btnVideo = nullptr;
    MyCustomButton* _btnAudio = nullptr;
    MyCustomButton* _btnPhoto = nullptr;
    MyCustomButton* _btnMotion = nullptr;
    std::array<QWidget*, 2> _tabs{};
    std::array<MyCustomButton*, 2> _resetButtons{};
    std::array<MyCustomButton*, 2> _doneButtons{};
    int _selectedTab = 0;
    std::array<AdjustRow*, ColourCount> _colourRows{};
    AdjustRow* _videoSpeedRow = nullptr;
    AdjustRow* _audioSpeedRow = nullptr;
    AdjustRow* _volumeRow = nullptr;
    AdjustRow* _fadeInRow = nullptr;
    AdjustRow* _fadeOutRow = nullptr;
    AdjustRow* _pitchRow = nullptr;
    RotationRow* _rotationRow = nullptr;
    ResourceListView* _motionView = nullptr;
    CustomizeScroller* _scroller = nullptr;
    CommonResourceList _motionSourceArr;
    int _originClipMotionIndex = 0;
    DurationFields* _durationFields = nullptr;
    QCheckBox* _checkApplyToAll = nullptr;
};
