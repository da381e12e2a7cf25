// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/CaptionEditorWindowController.h"

#include "library/ResourceListPreview.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/clips/TitleClip.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/resources/CommonResource.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/CaptionTilteClip.h"
#include "pip_title/CaptionUsageFlags.h"
#include "pip_title/ColorWell.h"
#include "platform/Bundle.h"
#include "platform/UsageStatistics.h"
#include "toolkit/CloseOnEscape.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ToolkitAccessibility.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/SettingColors.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

#include <tuple>

namespace {

// Builds the window that edits a title clip, with one line editor per title line, all working
// through one shared set of controls. The constructor makes the controls, then the form and the
// pages around them, then the line editors, and selects the first line. The two grids, animations
// and preset styles, fetch their tiles from this object and report clicks to it, and a click is
// applied to the line that is selected at that moment. Closing and destruction both end in
// windowWillClose, whose work is done once.
const QString kEditImage = QStringLiteral("EditImage");

// The grids' layout: tiles of 82 x 62, two a row.
constexpr int kItemWidth = 82;
constexpr int kItemHeight = 62;
constexpr int kRowGap = 30;
constexpr int kItemGap = 45;
constexpr int kTopMargin = 10;
constexpr int kSideMargin = 50;
// With these values a page needs 2 * 50 + 2 * 82 + 45 = 309 pixels of width besides its scroll
// bar, and 10 + 2 * (62 + 30) = 194 of height to show two rows; buildPages sets this as the
// minimum.
constexpr int kColumns = 2;

const QColor kPanel(0x1F, 0x22, 0x27);
const QColor kWhite(Qt::white);

using platform::localized;

// "Text Color" as "Text Color:", in the translation's words.
QString withColon(const char* key)
{
    return QStringLiteral("%1:").arg(localized(key));
}

QPixmap slice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, kEditImage);
}

// A picture button of the editor's slices that stays lit while on.
ImageButton* pictureButton(const QString& normal, const QString& down, const char* tip, QWidget* parent)
{
    auto* button = new ImageButton(parent);
    button->setImage(slice(normal));
    button->setAlternateImage(slice(down));
    button->setCheckable(true);
    button->setToolTip(localized(tip));
    // The size in layout units, not in the picture's pixels, so a high-density slice does not make
    // the button larger. An empty slice leaves the size to the layout instead of fixing it at
    // nothing.
    const QSize size = slice(normal).deviceIndependentSize().toSize();
    if (!size.isEmpty())
        button->setFixedSize(size);
    return button;
}

// The slices a button shows when up and when pressed.
struct ButtonSlices {
    QString normal;
    QString down;
};

MyCustomButton* textButton(const ButtonSlices& slices, const QString& title, QWidget* parent)
{
    auto* button = new MyCustomButton(parent);
    button->setSliceName(slices.normal, kEditImage);
    button->setAlternateImageName(slices.down, kEditImage);
    button->setTitle(title);
    // Asked for after the slices and the title are set, because the hint may depend on them; 80 x
    // 25 is the least in either direction.
    button->setMinimumSize(button->sizeHint().expandedTo(QSize(80, 25)));
    return button;
}

}  // namespace

CaptionEditorWindowController* CaptionEditorWindowController::create(const std::shared_ptr<CommonClip>& clip,
                                                                     QWidget* playerView, QWidget* parent)
{
    // The cast gives null for a null clip as well as for a clip of another kind, so one test
    // covers both, and the constructor can use the clip and the player view unchecked.
    auto title = std::dynamic_pointer_cast<TitleClip>(clip);
    if (!title || !playerView) {
        WriteLog(QStringLiteral("The title editor opens only on a title clip with the preview's picture"));
        return nullptr;
    }
    return new CaptionEditorWindowController({.clip = std::move(title), .playerView = playerView}, parent);
}

CaptionEditorWindowController::CaptionEditorWindowController(EditedTitle title, QWidget* parent)
    : QWidget(parent, Qt::Tool), _captionClip(std::move(title.clip)), _playerView(title.playerView)
{
    // A tool window of the main window: it stays above it while the user picks lines on the
    // main preview. Escape closes it as Done does.
    if (g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1)
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    closeOnEscape(*this);
    setWindowTitle(localized("Title Inspector"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kPanel);
    setPalette(colours);
    // Read before the pages are built: buildPages hands this colour to the grids, and showPage
    // uses it for the title of the button whose page is hidden.
    _greyText = settingColor(QStringLiteral("EditViewTextColor"), QColor(0xE8, 0xEA, 0xED));

    // The flags belong to the class, not to this window, so marks left by an earlier editor would
    // be counted again when this one closes.
    CaptionUsageFlags::clear();
    // Begun before any line editor exists and ended in windowWillClose, so that its span covers
    // all the editing done in this window.
    _undoGroup.emplace();

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(14, 14, 14, 14);
    columns->setSpacing(18);
    // Has to come first: buildForm lays out the widgets made here, and the colouring below uses
    // the two pop-ups.
    buildControls();
    columns->addWidget(buildForm());
    columns->addWidget(buildPages(), 1);

    for (QLabel* label : _labels) {
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, _greyText);
        label->setPalette(text);
    }
    _resetButton->setTextColor(_greyText);
    _doneButton->setTextColor(_greyText);
    _controls.fontFamily->setTextColor(_greyText);
    _controls.fontSize->setTextColor(_greyText);

    // The line editors receive the address of the control set, so they are made only once it is
    // filled.
    buildLineEditors();
    // Called as if the button had been clicked, which sets both buttons' faces and loads the first
    // page's tiles.
    clickAnimationBrowserView();
    // A title without lines opens with nothing selected, and clicks on tiles then change no line.
    if (!_captionTilteClipArr.empty())
        _captionTilteClipArr.front()->setSeleted(true);
}

CaptionEditorWindowController::~CaptionEditorWindowController()
{
    // Covers a window destroyed without having been closed; after a close it returns at once. The
    // grids it uses are still alive, as Qt deletes child widgets only in the base class's
    // destructor.
    windowWillClose();
    // The line editors hold a pointer to the control set, so they go first, while the set and its
    // widgets still exist; the connections left in the set are cut after that.
    _captionTilteClipArr.clear();
    _controls.unbind();
}

void CaptionEditorWindowController::buildControls()
{
    // The controls start as children of the window; placing them in the form's layouts makes them
    // children of the form widget.
    _controls.text = new CustomTextView(this);
    _controls.text->setAccessibleName(localized("Title Text"));
    // Formatted text that is pasted comes in as plain characters.
    _controls.text->setAcceptRichText(false);
    _controls.text->setMinimumSize(240, 64);
    _controls.text->setMaximumHeight(90);
    _controls.text->setStyleSheet(
        QStringLiteral("CustomTextView { background: #17191D; color: #E8EAED; border: 1px solid #3A3F48; }"));
    for (CustomPopUpButton** popUp : {&_controls.fontFamily, &_controls.fontSize}) {
        *popUp = new CustomPopUpButton(this);
        (*popUp)->setIsCaptureBackground(true);
        (*popUp)->setFontSize(11);
        (*popUp)->setMinimumHeight(22);
    }
    _controls.fontFamily->setMinimumWidth(170);
    _controls.fontSize->setMinimumWidth(80);
    _controls.textColor = new ColorWell(this);
    _controls.borderColor = new ColorWell(this);
    _controls.bold =
        pictureButton(QStringLiteral("Capture_Bold_Normal"), QStringLiteral("Capture_Bold_Down"), "Bold", this);
    _controls.italic =
        pictureButton(QStringLiteral("Capture_ital_Normal"), QStringLiteral("Capture_ital_Down"), "Italic", this);
    // The order is part of the control set's contract: left, centre, right. buildForm places the
    // buttons in the same order.
    _controls.alignment = {
        pictureButton(QStringLiteral("Capture_Left_Position_Normal"), QStringLiteral("Capture_Left_Position_Down"),
                      "Left", this),
        pictureButton(QStringLiteral("Capture_Middle_Normal"), QStringLiteral("Capture_Middle_Down"), "Center", this),
        pictureButton(QStringLiteral("Capture_Right_Position_Normal"), QStringLiteral("Capture_Right_Position_Down"),
                      "Right", this)};
}

// The controls with their labels, the text above them.
QWidget* CaptionEditorWindowController::buildForm()
{
    auto* left = new QWidget(this);
    auto* form = new QGridLayout(left);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->addWidget(_controls.text, 0, 0, 1, 2);
    // Two parallel lists of six, with exactly one entry set per row: keys here already contain
    // their colon, while those in the second list get one added after translation. Row 2 is null
    // here, so it becomes "Text Color:" through withColon.
    const char* labels[] = {"Font:", "Size:", nullptr, "Border Color:", nullptr, nullptr};
    const char* colonLabels[] = {nullptr, nullptr, "Text Color", nullptr, "Style", "Alignment"};
    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(4);
    styleRow->addWidget(_controls.bold);
    styleRow->addWidget(_controls.italic);
    styleRow->addStretch();
    auto* alignmentRow = new QHBoxLayout;
    alignmentRow->setSpacing(4);
    for (QAbstractButton* button : _controls.alignment)
        alignmentRow->addWidget(button);
    alignmentRow->addStretch();
    // Label i stands in grid row i + 1, because row 0 holds the text. Text Color, for one, is
    // label 2, and its well must be placed in row 3; a new label shifts the rows of the controls
    // below it.
    for (int row = 0; row < 6; ++row) {
        auto* label = new QLabel(labels[row] ? localized(labels[row]) : withColon(colonLabels[row]), left);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _labels.push_back(label);
        form->addWidget(label, row + 1, 0);
    }
    // The pop-ups are named by their captions, not by the font and size they show.
    nameByCaption(_controls.fontFamily, _labels.at(0));
    nameByCaption(_controls.fontSize, _labels.at(1));
    form->addWidget(_controls.fontFamily, 1, 1);
    form->addWidget(_controls.fontSize, 2, 1, Qt::AlignLeft);
    form->addWidget(_controls.textColor, 3, 1, Qt::AlignLeft);
    form->addWidget(_controls.borderColor, 4, 1, Qt::AlignLeft);
    form->addLayout(styleRow, 5, 1);
    form->addLayout(alignmentRow, 6, 1);
    // An empty row under the last control takes up spare height, so the rows above stay together
    // at the top.
    form->setRowStretch(7, 1);
    form->setColumnStretch(1, 1);
    return left;
}

QWidget* CaptionEditorWindowController::buildPages()
{
    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The faces given here last only until the constructor opens the first page; from then on
    // showPage exchanges the normal face of both tab buttons.
    _animationButton = textButton(
        {.normal = QStringLiteral("mediaEdit_leftMainBtn_down"), .down = QStringLiteral("mediaEdit_leftMainBtn_down")},
        localized("Animation"), right);
    _presetStyleButton = textButton({.normal = QStringLiteral("mediaEdit_rightMainBtn_normal"),
                                     .down = QStringLiteral("mediaEdit_rightMainBtn_down")},
                                    localized("Preset Style"), right);
    connect(_animationButton, &QAbstractButton::clicked, this,
            &CaptionEditorWindowController::clickAnimationBrowserView);
    connect(_presetStyleButton, &QAbstractButton::clicked, this,
            &CaptionEditorWindowController::clickPresetStyleBrowserView);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(_animationButton, 1);
    tabs->addWidget(_presetStyleButton, 1);
    column->addLayout(tabs);

    _captionViewBox = new QStackedWidget(right);
    // Each entry carries the addresses of the two members to fill, so one body builds both pages
    // alike. The name is an untranslated key, used for the scroll bar's accessible name.
    for (auto [area, grid, name] : {std::tuple{&_animationView, &_animationBrowserView, "Animation"},
                                    std::tuple{&_presetStyleView, &_presetStyleBrowserView, "Preset Style"}}) {
        *area = new QScrollArea(_captionViewBox);
        (*area)->setFrameShape(QFrame::NoFrame);
        (*area)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Made without a parent, like the grid below: the scroll area takes over the bar with
        // setVerticalScrollBar and the grid with setWidget.
        auto* scroller = new CustomizeScroller;
        scroller->setBkImage(slice(QStringLiteral("mediaEdit_scroller_bk")));
        scroller->setKnobImage(slice(QStringLiteral("mediaEdit_scroller_knob")));
        (*area)->setVerticalScrollBar(scroller);
        scroller->setAccessibleName(localized(name));
        *grid = new VEResourceBrowserView;
        (*grid)->setDataSource(this);
        (*grid)->setDelegate(this);
        (*grid)->setResourceBrowserItemWidth(kItemWidth);
        (*grid)->setResourceBrowserItemHeight(kItemHeight);
        (*grid)->setResourceItemBetweenMarginTop(kRowGap);
        (*grid)->setResourceItemBetweenMargin(kItemGap);
        (*grid)->setResourceItemBoundMarginTop(kTopMargin);
        (*grid)->setResourceItemBoundMargin(kSideMargin);
        (*grid)->setResourceItemRowMAXCount(kColumns);
        (*grid)->setDrawBackground(true);
        (*grid)->setTitleColor(_greyText);
        (*area)->setWidget(*grid);
        (*area)->setMinimumSize(2 * kSideMargin + kColumns * kItemWidth + kItemGap + scroller->sizeHint().width(),
                                kTopMargin + 2 * (kItemHeight + kRowGap));
        _captionViewBox->addWidget(*area);
    }
    column->addWidget(_captionViewBox, 1);

    _resetButton = textButton(
        {.normal = QStringLiteral("mediaEdit_restBtn_normal"), .down = QStringLiteral("mediaEdit_restBtn_down")},
        localized("Reset"), right);
    _doneButton = textButton(
        {.normal = QStringLiteral("mediaEdit_returnBtn_normal"), .down = QStringLiteral("mediaEdit_returnBtn_down")},
        localized("Done"), right);
    connect(_resetButton, &QAbstractButton::clicked, this, &CaptionEditorWindowController::clickResetButton);
    connect(_doneButton, &QAbstractButton::clicked, this, &CaptionEditorWindowController::clickClose);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(_resetButton);
    buttons->addWidget(_doneButton);
    column->addLayout(buttons);
    return right;
}

void CaptionEditorWindowController::buildLineEditors()
{
    const int count = _captionClip->titleCount();
    for (int index = 0; index < count; ++index) {
        auto line = std::make_unique<CaptionTilteClip>(_captionClip, index, _playerView);
        line->setControls(&_controls);
        line->setDelegate(this);
        _captionTilteClipArr.push_back(std::move(line));
    }
}

// ---- lines -----------------------------------------------------------------------------------

void CaptionEditorWindowController::hidedCaptionClipsEditor(bool hide)
{
    for (const auto& line : _captionTilteClipArr)
        line->hidedCaptionClipEditor(hide);
}

// The selection is kept in the line editors themselves, and this looks it up anew at each call.
// The result is null when no line is selected, so callers have to test it.
CaptionTilteClip* CaptionEditorWindowController::seletedCaptionTilteClip() const
{
    for (const auto& line : _captionTilteClipArr)
        if (line->seleted())
            return line.get();
    return nullptr;
}

// Keeps at most one line selected by deselecting all the others. The chosen line itself is not
// touched; null deselects every line.
void CaptionEditorWindowController::didSelectedChanged(CaptionTilteClip* chosen)
{
    for (const auto& line : _captionTilteClipArr)
        if (line.get() != chosen)
            line->setSeleted(false);
}

// Resets every line of the title, not just the selected one; each is told whether it is the
// selected one.
void CaptionEditorWindowController::clickResetButton()
{
    for (const auto& line : _captionTilteClipArr)
        line->resetCaptionClipParamsShow(line->seleted());
}

// Goes through closeEvent, so Done ends the editing in the same way as the window's close button.
void CaptionEditorWindowController::clickClose()
{
    close();
}

// ---- pages -----------------------------------------------------------------------------------

void CaptionEditorWindowController::clickAnimationBrowserView()
{
    showPage(true);
}

void CaptionEditorWindowController::clickPresetStyleBrowserView()
{
    showPage(false);
}

// The page on show has its button's "down" face and a white title; the other one its normal
// face and a grey title.
void CaptionEditorWindowController::showPage(bool animation)
{
    _animationButton->setSliceName(animation ? QStringLiteral("mediaEdit_leftMainBtn_down")
                                             : QStringLiteral("mediaEdit_leftMainBtn_normal"),
                                   kEditImage);
    _presetStyleButton->setSliceName(animation ? QStringLiteral("mediaEdit_rightMainBtn_normal")
                                               : QStringLiteral("mediaEdit_rightMainBtn_down"),
                                     kEditImage);
    _animationButton->setTextColor(animation ? kWhite : _greyText);
    _presetStyleButton->setTextColor(animation ? _greyText : kWhite);
    // The list behind a page is fetched each time the page is opened, so resources added in the
    // meantime appear; a page not yet opened has no tiles.
    _captionViewBox->setCurrentWidget(animation ? _animationView : _presetStyleView);
    if (animation)
        animationReloadData();
    else
        presetStyleReloadData();
}

// Gives the scroll area on show, not the grid inside it.
QWidget* CaptionEditorWindowController::shownPage() const
{
    return _captionViewBox->currentWidget();
}

void CaptionEditorWindowController::animationReloadData()
{
    // The list is replaced before the reload, because the grid gets its tiles from it through the
    // data source methods below; the other way round it would show the old ones.
    _captionAnimateArr = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::TextAnimation);
    _animationBrowserView->reloadData();
}

void CaptionEditorWindowController::presetStyleReloadData()
{
    _presetStyleArr = CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::CaptionStyle);
    _presetStyleBrowserView->reloadData();
}

// Leads from a grid to the list behind it. A null or foreign view gives null, which the data
// source methods answer with no rows and no items, and the click and preview methods by doing
// nothing more.
CommonResourceList* CaptionEditorWindowController::resourcesOf(VEResourceBrowserView* view)
{
    if (view && view == _animationBrowserView)
        return &_captionAnimateArr;
    if (view && view == _presetStyleBrowserView)
        return &_presetStyleArr;
    return nullptr;
}

int CaptionEditorWindowController::numberOfRowsInBrowserView(VEResourceBrowserView* view)
{
    const CommonResourceList* resources = resourcesOf(view);
    return resources ? int(resources->size()) : 0;
}

std::unique_ptr<VEResourceItem> CaptionEditorWindowController::mediaBrowserObjectValueForRow(
    VEResourceBrowserView* view, int row)
{
    const CommonResourceList* resources = resourcesOf(view);
    if (!resources || row < 0 || row >= resources->size())
        return nullptr;
    // The tile keeps the resource itself besides its name and image. A row outside the list never
    // gets this far and yields a null item.
    const std::shared_ptr<CommonResource>& resource = resources->at(row);
    auto item = std::make_unique<VEResourceItem>(resource->name(), resource->image());
    item->setResourceTip(localized("Click to Apply"));
    item->setCommonResoure(resource);
    return item;
}

void CaptionEditorWindowController::mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView* view, int index)
{
    const CommonResourceList* resources = resourcesOf(view);
    if (!resources || index < 0 || index >= resources->size())
        return;
    // Held by value, so that the resource stays alive even if the list is replaced while it is
    // being applied.
    const std::shared_ptr<CommonResource> resource = resources->at(index);
    CaptionTilteClip* line = seletedCaptionTilteClip();
    // An animation ends in this branch; only preset styles go on to the usage count below.
    if (view == _animationBrowserView) {
        if (line)
            line->setTextAnimation(resource.get());
        return;
    }
    if (line)
        line->setTextStyle(resource.get());
    platform::UsageStatistics::current().autoCreatedIncreaseDataCollect(QStringLiteral("style_used"), resource->name());
}

// One preview serves all tiles, so stopping it also takes it off the grid it was placed on.
// Without a shared preview there is nothing to do.
void CaptionEditorWindowController::stopTilePreview()
{
    if (ResourceListPreview* preview = ResourceListPreview::shared()) {
        preview->stop();
        preview->setSuperview(nullptr, {});
    }
}

void CaptionEditorWindowController::mediaBrowserStartPlayRect(VEResourceBrowserView* view, const QRect& rect, int index)
{
    // Stopped before the new tile is checked, so that a bad index or an unknown view does not
    // leave the former preview running.
    stopTilePreview();
    ResourceListPreview* preview = ResourceListPreview::shared();
    const CommonResourceList* resources = resourcesOf(view);
    if (!preview || !resources || index < 0 || index >= resources->size())
        return;
    preview->setResource(resources->at(index)->resourceStream());
    preview->play();
    preview->setSuperview(view, rect);
}

void CaptionEditorWindowController::mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView*, int)
{
    // The arguments are not needed, as no more than the one shared preview can be playing.
    stopTilePreview();
}

// ---- closing ---------------------------------------------------------------------------------

void CaptionEditorWindowController::closeEvent(QCloseEvent* event)
{
    // The closing work runs here and not only in the destructor, since a closed window may go on
    // existing for some time. The close is never refused.
    windowWillClose();
    event->accept();
}

void CaptionEditorWindowController::windowWillClose()
{
    if (_closed)
        return;
    // Set before the rest, so that a receiver of captionEditorOver that calls close() again comes
    // back without a second signal or a second count.
    _closed = true;
    // The grids lose their delegate before the preview is stopped, so that a late pointer event
    // cannot start it again. Their data source stays, and they can still be drawn.
    _animationBrowserView->setDelegate(nullptr);
    _presetStyleBrowserView->setDelegate(nullptr);
    // The preview is shared with other users, so it is stopped only when it sits on one of this
    // window's two grids.
    if (ResourceListPreview* preview = ResourceListPreview::shared();
        preview && (preview->superview() == _animationBrowserView || preview->superview() == _presetStyleBrowserView))
        stopTilePreview();
    // Emitted while the undo group is still held, so what directly connected receivers do falls
    // within its span.
    emit captionEditorOver(this);
    _undoGroup.reset();
    ColorWell::closeSharedPanel();
    // Relies on the flags being numbered from 0 to Count - 1. A flag that is set counts once per
    // editing session, however often its control was used.
    for (int flag = 0; flag < CaptionUsageFlags::Count; ++flag) {
        const auto which = CaptionUsageFlags::Flag(flag);
        if (CaptionUsageFlags::isSet(which))
            platform::UsageStatistics::current().commIncreaseDataCollect(QStringLiteral("title_edit"),
                                                                         CaptionUsageFlags::key(which));
    }
}
