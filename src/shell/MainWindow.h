// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>

class ImageButton;
class QLabel;
class QStackedWidget;
class ResourceBackgroundView;
class TQCustomSliderCell;
class TQStateExtensionView;
class TQTimeView;

// The main window's areas and controls, skinned: on top the library (a bar of six category
// buttons over the box that shows the chosen category's page) beside the preview; below them
// the tool bar (media browser, recorders, clip tools, the time display and total time, zoom,
// export) over the timeline. The controller fills the preview and timeline areas and the
// library's pages and runs everything; this class only builds, lays out and skins.
//
// While blocked it refuses to close and to be minimised; its close guard may refuse a close too.
// It opens where MainWindowPlacement puts it (where the user left it, when that fits a screen)
// and remembers its place when it hides or goes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The library's categories, in the order of their buttons.
    enum Category { Media, Title, Effect, PIP, Transition, Intro, CategoryCount };
    // The smallest window: it fits a 1366 x 768 screen less the desktop's panels and title bar.
    static constexpr QSize kMinimumSize{1024, 640};

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setVisible(bool visible) override;

    QWidget* resourceView() const { return _resourceView; }
    QWidget* playerView() const { return _playerView; }
    QWidget* toolAndTimelineBKView() const { return _toolAndTimelineBKView; }
    QWidget* timelineView() const { return _timelineView; }
    TQStateExtensionView* toolCtrlView() const { return _toolCtrlView; }
    ResourceBackgroundView* resourceToolbarBackground() const { return _resourceToolbarBackground; }
    QStackedWidget* resourceBox() const { return _resourceBox; }
    ImageButton* resourceButton(Category category) const { return _resourceButtons[category]; }
    ImageButton* incTimelineScaleButton() const { return _incTimelineScaleButton; }
    ImageButton* decTimelineScaleButton() const { return _decTimelineScaleButton; }
    TQCustomSliderCell* timelineScaleSlider() const { return _timelineScaleSlider; }
    QLabel* timelineLengthLabel() const { return _timelineLengthLabel; }
    TQTimeView* playerRevealTime() const { return _myPlayerRevealTime; }
    ImageButton* mediabrowserButton() const { return _mediabrowserButton; }
    ImageButton* videoRecordButton() const { return _videoRecordButton; }
    ImageButton* audioRecordButton() const { return _audioRecordButton; }
    ImageButton* deleteButton() const { return _deleteButton; }
    ImageButton* trimButton() const { return _trimButton; }
    ImageButton* cropButton() const { return _cropButton; }
    ImageButton* rotateButton() const { return _rotateButton; }
    ImageButton* powertoolButton() const { return _powertoolButton; }
    ImageButton* editButton() const { return _editButton; }
    ImageButton* exportButton() const { return _exportButton; }

    // Pictures and tool tips of every control (slices of "mainform", the export button's of
    // "MultiImage").
    void initMainWndControlsImage();

    bool isBlocked() const { return _blocked; }
    void setBlocked(bool blocked) { _blocked = blocked; }
    // Asked before the window closes: false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { _closeGuard = std::move(guard); }

signals:
    // The window is about to be minimised (it was not blocked).
    void willMinimize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildLibraryArea();
    QWidget* buildToolBar();
    ImageButton* addToolButton(QWidget* bar);
    void nameForAssistiveTools();

    QWidget* _resourceView;
    QWidget* _playerView;
    QWidget* _toolAndTimelineBKView;
    QWidget* _timelineView;
    TQStateExtensionView* _toolCtrlView;
    ResourceBackgroundView* _resourceToolbarBackground;
    QStackedWidget* _resourceBox;
    std::array<ImageButton*, CategoryCount> _resourceButtons{};
    ImageButton* _incTimelineScaleButton;
    ImageButton* _decTimelineScaleButton;
    TQCustomSliderCell* _timelineScaleSlider;
    QLabel* _timelineLengthLabel;
    TQTimeView* _myPlayerRevealTime;
    ImageButton* _mediabrowserButton;
    ImageButton* _videoRecordButton;
    ImageButton* _audioRecordButton;
    ImageButton* _deleteButton;
    ImageButton* _trimButton;
    ImageButton* _cropButton;
    ImageButton* _rotateButton;
    ImageButton* _powertoolButton;
    ImageButton* _editButton;
    ImageButton* _exportButton;
    bool _blocked = false;
    bool _placed = false;
    std::function<bool()> _closeGuard;
};
