// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindow.h"

#include "library/LibraryAccessibility.h"
#include "model/skins/SkinnableButton.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "player/PlayerAccessibility.h"
#include "shell/MainWindowPlacement.h"
#include "timeline/TimelineAccessibility.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQStateExtensionView.h"
#include "toolkit/TQTimeView.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the main window once and dresses it in a later step: the constructor nests a horizontal
// splitter (library, preview) in a vertical one (that pair, tool bar with timeline), and
// initMainWndControlsImage, a separate call the controller makes, adds pictures and tool tips. The
// builder methods store widgets in member pointers that have no initial value, so the order of the
// calls matters: an area is made before what goes into it, and the accessible names come last. At
// run time the event overrides tie the window to MainWindowPlacement and let the blocked flag and
// the close guard refuse a close.
const QString kMainform = QStringLiteral("mainform");
constexpr int kToolBarHeight = 44;
constexpr int kCategoryBarHeight = 36;
constexpr int kButtonSize = 32;
// The splitters' first sizes are shares of the room, in units of this many points.
constexpr int kShareUnit = 100;

// Looks a picture up by its slice name in the set "mainform". The export button does not come
// through here, because its pictures belong to another set.
QPixmap slice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, kMainform);
}

// The slices of a button's picture, pressed picture and, when the slice set has one, disabled
// picture.
struct ButtonSlices {
    QString normal;
    QString down;
    // Empty by default, so that a designated initialiser may leave it out; skin takes empty to
    // mean that there is no disabled picture.
    QString disabled = {};
};

// A button's pictures and tool tip (a strings-table key).
void skin(ImageButton* button, const ButtonSlices& slices, const QString& tip)
{
    button->setImage(slice(slices.normal));
    button->setAlternateImage(slice(slices.down));
    if (!slices.disabled.isEmpty())
        button->setDisabledImage(slice(slices.disabled));
    button->setToolTip(platform::LocalizedString(tip));
}

// Derives three slice names from one word: "trim" gives "tool-trim-normal", "tool-trim-down" and
// "tool-trim-disable". A button with no disabled slice goes to skin directly, as the category and
// zoom buttons do.
void skinTool(ImageButton* button, const QString& name, const QString& tip)
{
    skin(button,
         {.normal = QStringLiteral("tool-%1-normal").arg(name),
          .down = QStringLiteral("tool-%1-down").arg(name),
          .disabled = QStringLiteral("tool-%1-disable").arg(name)},
         tip);
}

// The area comes with an empty vertical box, so callers add content through layout()->addWidget,
// and without margins, so the content reaches its edges. With a null parent the caller has to hand
// the area to an owner.
QWidget* plainArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return area;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setMinimumSize(kMinimumSize);
    // Starting from the current palette keeps the roles that are not set here. Child widgets
    // inherit these colours unless they set their own.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x17, 0x19, 0x1D));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xEA, 0xED));
    dark.setColor(QPalette::Base, QColor(0x1F, 0x22, 0x27));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xEA, 0xED));
    dark.setColor(QPalette::Button, QColor(0x34, 0x39, 0x42));
    dark.setColor(QPalette::ButtonText, QColor(0xE8, 0xEA, 0xED));
    setPalette(dark);

    auto* areas = new QSplitter(Qt::Vertical, this);
    // MainWindowPlacement saves a divider's sizes under its object name. A divider without a name
    // is not remembered, and a changed name loses the sizes saved under the old one.
    areas->setObjectName(QStringLiteral("areasDivider"));
    areas->setChildrenCollapsible(false);
    auto* top = new QSplitter(Qt::Horizontal, areas);
    top->setObjectName(QStringLiteral("libraryAndPreviewDivider"));
    top->setChildrenCollapsible(false);
    // Added first, so the library has index 0, which the stretch factors and sizes below count on.
    top->addWidget(buildLibraryArea());
    _playerView = plainArea(top);
    _playerView->setObjectName(QStringLiteral("playerView"));
    // The areas' minimums have to fit the window's own of 1024 x 640. Across, 360 for the library
    // and 400 for the preview make 760; down, 260 above and 44 + 200 below make 504, which leaves
    // room for the menu bar and the dividers.
    _playerView->setMinimumSize(400, 260);
    top->addWidget(_playerView);
    // The library and the preview share the width 4 : 5, the top and the tool bar with the
    // timeline the height 5 : 4, from the start and as the window grows.
    top->setStretchFactor(0, 4);
    top->setStretchFactor(1, 5);
    // A splitter scales these sizes to the room it really has, so 400 and 500 act as a ratio:
    // about 1800 points of width become 800 and 1000. The stretch factors then govern how later
    // growth is shared.
    top->setSizes({4 * kShareUnit, 5 * kShareUnit});

    // Assigned before buildToolBar runs, because that method makes the tool bar a child of this
    // area.
    _toolAndTimelineBKView = plainArea(areas);
    _toolAndTimelineBKView->setObjectName(QStringLiteral("toolAndTimelineBKView"));
    _toolAndTimelineBKView->layout()->addWidget(buildToolBar());
    _timelineView = plainArea(_toolAndTimelineBKView);
    _timelineView->setObjectName(QStringLiteral("timelineView"));
    _timelineView->setMinimumHeight(200);
    _toolAndTimelineBKView->layout()->addWidget(_timelineView);
    // Both widgets are already children of this splitter; adding them again moves each to the end,
    // which settles the top at index 0 and the tool area at index 1 for the calls below.
    areas->addWidget(top);
    areas->addWidget(_toolAndTimelineBKView);
    areas->setStretchFactor(0, 5);
    areas->setStretchFactor(1, 4);
    areas->setSizes({5 * kShareUnit, 4 * kShareUnit});
    setCentralWidget(areas);
    // Runs last because it reads pointers that the two builders and the lines above have set.
    nameForAssistiveTools();
}

// Assistive tools read the self-drawn controls through the folders' accessibility factories;
// the names of the areas and of the controls without a text of their own are set here.
void MainWindow::nameForAssistiveTools()
{
    installToolkitAccessibility();
    installPlayerAccessibility();
    installTimelineAccessibility();
    installLibraryAccessibility();
    _resourceView->setAccessibleName(platform::LocalizedString(QStringLiteral("Library")));
    _resourceToolbarBackground->setAccessibleName(platform::LocalizedString(QStringLiteral("Library Categories")));
    _playerView->setAccessibleName(platform::LocalizedString(QStringLiteral("Preview")));
    _toolCtrlView->setAccessibleName(platform::LocalizedString(QStringLiteral("Tools")));
    _timelineView->setAccessibleName(platform::LocalizedString(QStringLiteral("Timeline")));
    _timelineScaleSlider->setAccessibleName(platform::LocalizedString(QStringLiteral("Zoom")));
    _myPlayerRevealTime->setAccessibleName(platform::LocalizedString(QStringLiteral("Current Time")));
}

QWidget* MainWindow::buildLibraryArea()
{
    // No parent yet: the splitter that the constructor adds this area to becomes its owner.
    _resourceView = plainArea(nullptr);
    _resourceView->setObjectName(QStringLiteral("resourceView"));
    _resourceView->setMinimumSize(360, 260);
    _resourceToolbarBackground = new ResourceBackgroundView(_resourceView);
    _resourceToolbarBackground->setFixedHeight(kCategoryBarHeight);
    auto* bar = new QHBoxLayout(_resourceToolbarBackground);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->setSpacing(4);
    // The reference lets the loop fill the member array itself. A button's index is its Category
    // value, so the second one made, at index 1, is Title's.
    for (ImageButton*& button : _resourceButtons) {
        button = new ImageButton(_resourceToolbarBackground);
        button->setCheckable(true);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    _resourceBox = new QStackedWidget(_resourceView);
    _resourceBox->setObjectName(QStringLiteral("resourceBox"));
    _resourceView->layout()->addWidget(_resourceToolbarBackground);
    _resourceView->layout()->addWidget(_resourceBox);
    return _resourceView;
}

// Appends to the bar's layout, so the order of the calls is the order from left to right, and the
// bar must have its layout before the first call. The size set here is a default that the caller
// may override.
ImageButton* MainWindow::addToolButton(QWidget* bar)
{
    auto* button = new ImageButton(bar);
    button->setFixedSize(kButtonSize, kButtonSize);
    // A click leaves the keyboard focus where it was, so that the keys of Edit's commands still go
    // to the focused view.
    button->setFocusPolicy(Qt::NoFocus);
    bar->layout()->addWidget(button);
    return button;
}

QWidget* MainWindow::buildToolBar()
{
    _toolCtrlView = new TQStateExtensionView(_toolAndTimelineBKView);
    _toolCtrlView->setFixedHeight(kToolBarHeight);
    auto* bar = new QHBoxLayout(_toolCtrlView);
    // Margins of 4 above and below leave 36 of the bar's 44 points, exactly the height of the time
    // display; the 32 point buttons fit within that.
    bar->setContentsMargins(8, 4, 8, 4);
    bar->setSpacing(4);
    _mediabrowserButton = addToolButton(_toolCtrlView);
    _videoRecordButton = addToolButton(_toolCtrlView);
    _audioRecordButton = addToolButton(_toolCtrlView);
    bar->addSpacing(12);
    _deleteButton = addToolButton(_toolCtrlView);
    _trimButton = addToolButton(_toolCtrlView);
    _cropButton = addToolButton(_toolCtrlView);
    _rotateButton = addToolButton(_toolCtrlView);
    _powertoolButton = addToolButton(_toolCtrlView);
    _editButton = addToolButton(_toolCtrlView);
    // This stretch and the equal one after the length label share the spare width, which keeps the
    // time display and label midway between the tools on the left and the zoom and export controls
    // on the right.
    bar->addStretch(1);

    _myPlayerRevealTime = new TQTimeView(_toolCtrlView);
    _myPlayerRevealTime->setFixedSize(136, 36);
    bar->addWidget(_myPlayerRevealTime);
    _timelineLengthLabel = new QLabel(_toolCtrlView);
    _timelineLengthLabel->setMinimumWidth(170);
    _timelineLengthLabel->setAlignment(Qt::AlignCenter);
    QFont font = _timelineLengthLabel->font();
    font.setPointSizeF(11);
    _timelineLengthLabel->setFont(font);
    _timelineLengthLabel->setStyleSheet(QStringLiteral("color: #9AA0A9;"));
    bar->addWidget(_timelineLengthLabel);
    bar->addStretch(1);

    _decTimelineScaleButton = addToolButton(_toolCtrlView);
    // Replaces the 32 x 32 that addToolButton has just set; the other zoom button and the export
    // button do the same.
    _decTimelineScaleButton->setFixedSize(24, 24);
    _timelineScaleSlider = new TQCustomSliderCell(_toolCtrlView);
    _timelineScaleSlider->setOrientation(Qt::Horizontal);
    _timelineScaleSlider->setFixedWidth(120);
    _timelineScaleSlider->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(_timelineScaleSlider);
    _incTimelineScaleButton = addToolButton(_toolCtrlView);
    _incTimelineScaleButton->setFixedSize(24, 24);
    bar->addSpacing(12);
    _exportButton = addToolButton(_toolCtrlView);
    _exportButton->setFixedSize(96, 30);
    return _toolCtrlView;
}

void MainWindow::initMainWndControlsImage()
{
    _toolCtrlView->setImage(slice(QStringLiteral("mainwnd-toolbar")));
    _toolCtrlView->setDrawType(2);

    // Rows stand in the order of the Category enum, because the loop uses one index for both the
    // row and the button. The first text completes the slice names ("title" gives
    // "resource_toolbar_normal_title" and "resource_toolbar_select_title"), the second is the tool
    // tip's key. The array's length follows CategoryCount, so a new category without a row would
    // still compile and leave null texts here.
    static const std::array<std::pair<const char*, const char*>, CategoryCount> categories{{
        {"folder", "Media"},
        {"title", "Title"},
        {"effect", "Effect"},
        {"pip", "PiP"},
        {"transition", "Transition"},
        {"intro", "Intro/Credit"},
    }};
    for (int category = 0; category < CategoryCount; ++category) {
        const QString name = QLatin1String(categories[category].first);
        skin(_resourceButtons[category],
             {.normal = QStringLiteral("resource_toolbar_normal_") + name,
              .down = QStringLiteral("resource_toolbar_select_") + name},
             QLatin1String(categories[category].second));
    }
    // This bar is given the name of its slice and of the set, not a ready picture as the tool bar
    // above is.
    _resourceToolbarBackground->setSliceName(QStringLiteral("resource_toolbar_background"));
    _resourceToolbarBackground->setImageName(kMainform);
    _resourceToolbarBackground->setDrawType(1);

    skin(_incTimelineScaleButton,
         {.normal = QStringLiteral("timeline-incscale-normal"), .down = QStringLiteral("timeline-incscale-down")},
         QStringLiteral("Zoom in"));
    skin(_decTimelineScaleButton,
         {.normal = QStringLiteral("timeline-decscale-normal"), .down = QStringLiteral("timeline-decscale-down")},
         QStringLiteral("Zoom out"));
    _timelineScaleSlider->setSliderTrackImage(slice(QStringLiteral("slider-track-image")));
    _timelineScaleSlider->setKnobNormalImage(slice(QStringLiteral("slider-knob-normal")));
    _timelineScaleSlider->setKnobFocusImage(slice(QStringLiteral("slider-knob-focus")));

    skinTool(_mediabrowserButton, QStringLiteral("mediabrowser"), QStringLiteral("MediaBrowserBtnTip"));
    skinTool(_videoRecordButton, QStringLiteral("videorecord"), QStringLiteral("Video Recording"));
    skinTool(_audioRecordButton, QStringLiteral("audiorecord"), QStringLiteral("Voice Over"));
    skinTool(_deleteButton, QStringLiteral("delete"), QStringLiteral("Delete"));
    skinTool(_trimButton, QStringLiteral("trim"), QStringLiteral("Split"));
    skinTool(_cropButton, QStringLiteral("crop"), QStringLiteral("CroppingBtnTip"));
    skinTool(_rotateButton, QStringLiteral("rotate"), QStringLiteral("RotationBtnTip"));
    skinTool(_powertoolButton, QStringLiteral("powertool"), QStringLiteral("Power Tool"));
    skinTool(_editButton, QStringLiteral("edit"), QStringLiteral("GeneralEditBtnTip"));

    // The slice name itself is looked up in the strings table, so a translation can choose a
    // different picture.
    initButtonImage(*_exportButton, platform::LocalizedString(QStringLiteral("controlbar_export")),
                    QStringLiteral("MultiImage"));
    _exportButton->setTitle(platform::LocalizedString(QStringLiteral("Export")));
    _exportButton->setTitleStyle(Qt::white, _exportButton->font());
    _exportButton->setToolTip(platform::LocalizedString(QStringLiteral("Export")));

    _myPlayerRevealTime->setImage(slice(QStringLiteral("time-image-norma")));
    _myPlayerRevealTime->setFocusImage(slice(QStringLiteral("time-image-focus")));
    _myPlayerRevealTime->setBackgroundImage(slice(QStringLiteral("player_timeReveal_background")));
}

MainWindow::~MainWindow()
{
    // Covers a window destroyed while still shown. The base destructor can no longer reach this
    // class's hideEvent, and it deletes the splitters whose sizes are to be saved, so saving has
    // to happen here.
    if (isVisible())
        MainWindowPlacement::save(*this);
}

void MainWindow::setVisible(bool visible)
{
    // Restores on the first show only, and before the base class shows the window, so that it
    // appears in its place at once. Later shows leave it where the user has put it.
    if (visible && !_placed) {
        _placed = true;
        MainWindowPlacement::restore(*this);
    }
    QMainWindow::setVisible(visible);
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Spontaneous hide events come from the window system, for instance on minimising; the place
    // is saved only when the application itself hides or closes the window.
    if (!event->spontaneous())
        MainWindowPlacement::save(*this);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The blocked flag is tested first, so the guard is not asked at all while the window is
    // blocked. With no guard set, only the flag can refuse.
    if (_blocked || (_closeGuard && !_closeGuard()))
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // The event arrives after the state has changed, so refusing means taking the minimised flag
    // back out. The other flags stay, so a maximised window returns maximised. The change sends
    // this event again, and that pass ends at the test above.
    if (_blocked)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    else
        emit willMinimize();
}
