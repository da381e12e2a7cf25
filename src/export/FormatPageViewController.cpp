// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/FormatPageViewController.h"

#include "dialogs/IMHostInfo.h"
#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "export/ExportTextButton.h"
#include "export/ExportTypeListView.h"
#include "export/FormatPageDelegate.h"
#include "export/OutputFileName.h"
#include "export/PageMediaParameter.h"
#include "export/ProfileList.h"
#include "export/SuspensionWindow.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/SystemHelpers.h"
#include "model/skins/SkinPicture.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "toolkit/BundleImage.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomizeScroller.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PathField.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

// Runs an export page that lists either formats or devices and turns the user's pick into encoding
// values, a size estimate and an output path. Rows arrive as a QVariantMap and become floating
// lists; a pick is stored as an index in _dicExportParameter, and showChoice copies that row's
// defaults into the value labels, from which the encoding parameters are later read back.
// _bIsFormatPage decides which rows, choice key and folder preference apply, so setFormatType has
// to run before setFormatList. The folder field and the name field hold the output path, and the
// folder menu is kept in step with the field.
const QString FormatPageViewController::MainListChooseKey = QStringLiteral("MainListChoose");
const QString FormatPageViewController::SonListChooseKey = QStringLiteral("SonListChoose");
const QString FormatPageViewController::IPhoneListChooseKey = QStringLiteral("IPhoneListChoose");

namespace {

// Keys looked up in the map given to setFormatList. ListData and EquipmentData hold the rows of
// the two page kinds, and the others are read from a row. The spelling has to match the data,
// "Hight" included, because a key that is not found reads as an empty value or 0 without an error.
const QString kListData = QStringLiteral("ListData");
const QString kEquipmentData = QStringLiteral("EquipmentData");
const QString kSonData = QStringLiteral("SonData");
const QString kText = QStringLiteral("Text");
const QString kHight = QStringLiteral("Hight");
const QString kFcc = QStringLiteral("Fcc");
const QString kType = QStringLiteral("Type");
const QString kShowImage = QStringLiteral("ShowImage");
const QString kDefaultParameter = QStringLiteral("DefaultParameter");

const QColor kCanvas(0x17, 0x19, 0x1D);
const QColor kPanel(0x1F, 0x22, 0x27);
const QColor kTextColour(0xE8, 0xEA, 0xED);
const QColor kDimText(0x9A, 0xA0, 0xA9);

using platform::localized;

QString approx()
{
    return localized("Approx.", "Approx.");
}

QIcon folderIcon(const QString& folder)
{
    static QFileIconProvider provider;
    const QFileInfo info(folder);
    // A folder that does not exist yet still gets the generic folder icon, so its menu item is not
    // left bare.
    const QIcon icon = info.exists() ? provider.icon(info) : provider.icon(QFileIconProvider::Folder);
    return QIcon(icon.pixmap(16, 16));
}

// The folder with symbolic links resolved (as given when it does not exist).
QString resolved(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An empty path stays empty here, which is what flushFolderMenu tests for before it compares
    // folders.
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// The user's folder of `kind` as the desktop names it (xdg-user-dirs), such as Documents.
QString userFolder(QStandardPaths::StandardLocation kind)
{
    return QStandardPaths::writableLocation(kind);
}

// A row's picture by its bundle path ("export/format_mp4.svg"); "mp4.png" is the bundle's
// picture "mp4".
QPixmap pagePicture(const QString& name, qreal ratio)
{
    const QString path = platform::Bundle::mainBundle().pathForResource(name);
    // A name ending in ".png" goes to imageNamed even if a resource path was found, and so does a
    // name without a resource. The lookup there uses the bare name: "mp4.png" becomes "mp4" and
    // "export/format_mp4.svg" becomes "format_mp4".
    if (!path.isEmpty() && !name.endsWith(QLatin1String(".png")))
        return renderSkinPicture(path, ratio);
    return BundleImage::imageNamed(QFileInfo(name).completeBaseName(), ratio);
}

}  // namespace

// The child widgets are created in the initializer list, so buildPage can place and connect them.
// No rows exist at this point: the list windows are made by buildLists once setFormatList delivers
// them.
FormatPageViewController::FormatPageViewController(QWidget* parent)
    : QWidget(parent), _txtFileName(new QLineEdit(this)), _txtOutputFolder(new PathField(this)),
      _popOutputFolder(new CustomPopUpButton(this)), _lblEstimatedSize(new QLabel(this)),
      _lblVideoSummary(new QLabel(this)), _lblAudioSummary(new QLabel(this)),
      _btnConfig(makeExportTextButton(localized("OutputMoreSetting", "Config"), this)),
      _btnFormat(makeExportTextButton(QString(), this)), _popFormat(new QComboBox(this)), _imgFormat(new QLabel(this)),
      _listContainerView(newListContainer())
{
    _bIsFormatPage = true;
    buildPage();
    _txtFileName->setText(QStringLiteral("My Video"));
    // The last accepted name. fileNameEdited and fileNameEditingFinished fall back to it when an
    // edit is refused or left blank, so it has to match the field from the start.
    _strFileName = _txtFileName->text();
    buildFolderMenu();
    checkOutputFolder();
    _lblEstimatedSize->setText(QStringLiteral("%1 0 MB").arg(approx()));
    // Shown until a chosen row brings a picture of its own; showChoice keeps the current picture
    // when the row has none.
    _strPictureName = QStringLiteral("mp4.png");
    _imgFormat->setPixmap(pagePicture(_strPictureName, devicePixelRatioF()));
}

FormatPageViewController::~FormatPageViewController()
{
    // The floating windows are windows of their own: they go with the page.
    delete _mainListWnd;
    delete _sonListWnd;
}

void FormatPageViewController::buildPage()
{
    // The children sit at absolute coordinates without a layout, so the page must not be resized.
    setFixedSize(kPageWidth, kPageHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kCanvas);
    colours.setColor(QPalette::WindowText, kTextColour);
    colours.setColor(QPalette::Base, kPanel);
    colours.setColor(QPalette::Text, kTextColour);
    colours.setColor(QPalette::Button, kPanel);
    colours.setColor(QPalette::ButtonText, kTextColour);
    setPalette(colours);
    setAutoFillBackground(true);

    _imgFormat->setGeometry(20, 20, 160, 120);
    _imgFormat->setScaledContents(true);
    _lblEstimatedSize->setGeometry(20, 150, 160, 20);
    _lblEstimatedSize->setAlignment(Qt::AlignCenter);

    QFont summaryFont = font();
    summaryFont.setBold(true);
    _lblVideoSummary->setGeometry(200, 20, 400, 18);
    _lblVideoSummary->setFont(summaryFont);
    _lblAudioSummary->setGeometry(200, 98, 400, 18);
    _lblAudioSummary->setFont(summaryFont);

    // The eight values in two columns under their summaries.
    struct Value {
        // Points at the shared key constant, which also becomes the label's key in _valueLabels.
        const QString* key;
        const char* caption;
        const char* fallback;
        int x, y;
    };
    const Value values[] = {
        {&VideoResolutionKey, "OutputVideoResolutionTip", "Resolution:", 410, 44},
        {&VideoBitRateKey, "OutputVideoBitrateTip", "Bit Rate:", 410, 66},
        {&VideoEncodeKey, "OutputVideoCodecTip", "Codec:", 200, 44},
        {&VideoFrameRateKey, "OutputVideoFrameRateTip", "Frame Rate:", 200, 66},
        {&AudioEncodeKey, "OutputAudioCodecTip", "Codec:", 200, 122},
        {&AudioChannelKey, "OutputAudioChannelTip", "Channel:", 410, 122},
        {&AudioSampleRateKey, "OutputAudioSampleRateTip", "Sample Rate:", 200, 144},
        {&AudioBitRateKey, "OutputAudioBitRateTip", "Bit Rate:", 410, 144},
    };
    for (const Value& value : values) {
        addLabel(localized(value.caption, value.fallback), QRect(value.x, value.y, 85, 18), true);
        // The value starts 90 to the right of its caption's left edge: with x = 410 the caption
        // spans 410 to 495 and the value 500 to 615. setOutPutBoxValue and currentParameter use
        // the looked-up label without a null check, so each key returned by exportSettingKeys
        // needs an entry in this table.
        _valueLabels.insert(*value.key, addLabel(QString(), QRect(value.x + 90, value.y, 115, 18)));
    }
    _btnConfig->setGeometry(520, 176, 80, 25);
    connect(_btnConfig, &QAbstractButton::clicked, this, &FormatPageViewController::showExtraSetting);

    // Each field is named by its caption, which is its label, for assistive tools.
    addLabel(localized("OutputFileNameTip", "Name:"), QRect(10, 216, 100, 18), true)->setBuddy(_txtFileName);
    _txtFileName->setGeometry(115, 212, 300, 26);
    // textEdited is emitted for typing but not for setText, so the handler can correct the field
    // without calling itself again.
    connect(_txtFileName, &QLineEdit::textEdited, this, &FormatPageViewController::fileNameEdited);
    connect(_txtFileName, &QLineEdit::editingFinished, this, &FormatPageViewController::fileNameEditingFinished);

    nameByCaption(_popOutputFolder,
                  addLabel(localized("OutputFileFolderPathTip", "Output File:"), QRect(10, 252, 100, 18), true));
    _popOutputFolder->setGeometry(115, 248, 170, 26);
    _popOutputFolder->setFontSize(10);
    _popOutputFolder->setIconSize(QSize(16, 16));
    _txtOutputFolder->setGeometry(295, 248, 305, 26);
    // activated reports choices made by the user and not setCurrentIndex, so the Select methods
    // can move the selection without coming back here.
    connect(_popOutputFolder, &QComboBox::activated, this, &FormatPageViewController::folderMenuActivated);

    const QString formatCaption = localized("OutputFormatTip", "Format:");
    nameByCaption(_btnFormat, addLabel(formatCaption, QRect(10, 289, 100, 18), true));
    _btnFormat->setGeometry(120, 284, 230, 28);
    // Moves the left edge from 120 to 115 and widens the button from 230 to 240, which lines it up
    // with the fields above.
    if (isSystemLaterThan107())
        _btnFormat->setGeometry(_btnFormat->geometry().adjusted(-5, 0, 5, 0));
    connect(_btnFormat, &QAbstractButton::clicked, this, &FormatPageViewController::showFormatList);
    // The pop-up holds the same profiles; the floating list is the way users choose, so the
    // pop-up stays out of sight and only follows the choice.
    _popFormat->setGeometry(370, 284, 200, 28);
    _popFormat->hide();
    _popFormat->setAccessibleName(formatCaption);  // not by the profile it shows
    connect(_popFormat, &QComboBox::activated, this, &FormatPageViewController::chooseFormatItem);

    _listContainerView->setAutoFillBackground(true);
    _listContainerView->setPalette(colours);
}

// The floating lists' content, kept hidden inside the page until a list window takes it.
QWidget* FormatPageViewController::newListContainer()
{
    auto* container = new QWidget(this);
    container->hide();
    container->setGeometry(0, 0, kListWidth, kListHeight);
    return container;
}

// Makes a label at a fixed place; a caption is dimmed and right-aligned so that it ends next to
// its field. The label is returned for the caller to give it a buddy or fill it later.
QLabel* FormatPageViewController::addLabel(const QString& text, const QRect& frame, bool caption)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(frame);
    if (caption) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, kDimText);
        label->setPalette(colours);
    }
    return label;
}

// ---------------------------------------------------------------------------------------------
// Page type and profiles

void FormatPageViewController::setFormatType(uint32_t type)
{
    // A type other than these two leaves the page kind and the folder as they were but is still
    // stored, and checkOutputFolder then does not replace the folder. The lists are not rebuilt
    // here, so a change of type needs a following setFormatList.
    if (type == kDevicesType) {
        _bIsFormatPage = false;
        setFolderField(GetFolderForKey(DevicesFomatOutputFolderKey).value_or(defaultOutputFolder()));
    } else if (type == kFormatType) {
        _bIsFormatPage = true;
        setFolderField(GetFolderForKey(AppleFormatOutputFolderKey).value_or(defaultOutputFolder()));
    }
    _nFormatType = type;
    // Runs after the field is set, because the menu item is picked by comparing the field's folder
    // with the known ones.
    flushFolderMenu();
}

// Replaces the rows and rebuilds the lists. The chosen indexes survive, so the new data is shown
// with the old choice; an index past its end gives an empty row, and isCanStartExport is then
// false.
void FormatPageViewController::setFormatList(const QVariantMap& list)
{
    _dicFormatList = list;
    buildLists();
}

QVariantList FormatPageViewController::rows() const
{
    return _dicFormatList.value(_bIsFormatPage ? kListData : kEquipmentData).toList();
}

// The sub-list hangs from one fixed row, kSonListRow. The result is empty on a devices page or
// when that row has no SonData, and buildLists then makes no sub-list window.
QVariantList FormatPageViewController::sonRows() const
{
    if (!_bIsFormatPage)
        return {};
    return rows().value(kSonListRow).toMap().value(kSonData).toList();
}

// A missing choice reads as -1. QList::value returns a default for an index out of range, so
// callers get an empty row or a null view without checking the index themselves.
int FormatPageViewController::choice(const QString& key) const
{
    return _dicExportParameter.value(key, -1).toInt();
}

// The row chosen in the main list, even while a sub-list row is the actual choice. The picture and
// the file extension come from here.
QVariantMap FormatPageViewController::mainRow() const
{
    return rows().value(choice(_bIsFormatPage ? MainListChooseKey : IPhoneListChooseKey)).toMap();
}

// The row whose title, container code and default values apply: the sub-list row if the main
// choice is kSonListRow, otherwise the main row itself.
QVariantMap FormatPageViewController::chosenRow() const
{
    if (_bIsFormatPage && choice(MainListChooseKey) == kSonListRow)
        return sonRows().value(choice(SonListChooseKey)).toMap();
    return mainRow();
}

bool FormatPageViewController::isCanStartExport() const
{
    const QVariantMap row = chosenRow();
    // With a sub-list choice both rows matter, since the values come from the sub-row and the file
    // extension from its parent. An empty row is tested separately and means that nothing usable
    // is chosen.
    return !row.isEmpty() && ProfileList::missingKeys(row).isEmpty() && ProfileList::missingKeys(mainRow()).isEmpty();
}

// ---------------------------------------------------------------------------------------------
// The floating lists

void FormatPageViewController::clearLists()
{
    // Drops the windows and the views inside them, then the pointers to those views.
    // _dicExportParameter is left alone so that the choice outlives a rebuild. _scrollView is not
    // reset here: buildLists assigns a new one straight after this call.
    orderOutAllListWnd();
    delete _mainListWnd;  // with the container and everything in it
    delete _sonListWnd;
    _mainListWnd = nullptr;
    _sonListWnd = nullptr;
    _arrMainRows.clear();
    _arrSonRows.clear();
    _arrDeviceRows.clear();
    _formatListView = nullptr;
    _sonListView = nullptr;
    // With an old index left here, highlight would take the same row in the new list for already
    // highlighted and skip it.
    _nLastSonHighlight = _nLastMainHighlight = _nLastDeviceHighlight = -1;
    // The former container was deleted with the main window, so the next build needs a fresh one.
    _listContainerView = newListContainer();
    _listContainerView->setAutoFillBackground(true);
    _listContainerView->setPalette(palette());
}

void FormatPageViewController::buildLists()
{
    // On the first build the container made by the constructor is still empty and is used as it
    // is.
    if (_mainListWnd)
        clearLists();
    _scrollView = new QScrollArea(_listContainerView);
    _scrollView->setGeometry(0, 0, kListWidth, _listContainerView->height());
    _scrollView->setFrameShape(QFrame::NoFrame);
    // The list, its scroll bar included, is named after the page.
    const QString listName = _bIsFormatPage ? localized("Formats", "Formats") : localized("Devices", "Devices");
    _scrollView->setVerticalScrollBar(new CustomizeScroller(_scrollView));
    _scrollView->verticalScrollBar()->setAccessibleName(listName);
    _scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list keeps its height and is as wide as the part left of the scroll bar, so that
    // its rows' texts are cut before the bar rather than hidden under it.
    _scrollView->setWidgetResizable(true);

    if (_bIsFormatPage) {
        const QVariantList son = sonRows();
        // Without sub-rows _sonListView stays null, and so does the window; the checks on these
        // pointers elsewhere rely on that.
        if (!son.isEmpty()) {
            _sonListView = buildList(son, _arrSonRows, true);
            _sonListView->setGeometry(kListWidth, 0, kSonListWidth, _sonListView->height());
        }
        _formatListView = buildList(rows(), _arrMainRows, false);
    } else {
        _formatListView = buildList(rows(), _arrDeviceRows, false);
    }
    // The scroll area takes ownership of the list, so the list goes when the container is deleted.
    _scrollView->setWidget(_formatListView);
    _mainListWnd = SuspensionWindow::create(_listContainerView, QRect(0, 0, kListWidth, kListHeight), this, listName);
    // moveToItem closes the sub-list through this connection: it activates the main window, and
    // the sub-list hides as a result.
    connect(_mainListWnd, &SuspensionWindow::windowDidBecomeKey, this, &FormatPageViewController::orderOutSonListWnd);
    if (_sonListView)  // named after the row whose sub-list it is
        _sonListWnd = SuspensionWindow::create(_sonListView, QRect(0, 0, kSonListWidth, _sonListView->height()), this,
                                               rows().value(kSonListRow).toMap().value(kText).toStringList().value(0));

    // Only a page without a choice starts at the first row with no sub-row; a rebuild keeps what
    // was chosen.
    if (_dicExportParameter.isEmpty())
        _dicExportParameter = {{MainListChooseKey, 0}, {SonListChooseKey, -1}, {IPhoneListChooseKey, 0}};
    showChoice();

    _popFormat->clear();
    for (const QVariant& row : rows())
        _popFormat->addItem(row.toMap().value(kText).toStringList().value(0));
    // showChoice ran before these items were added, so the index is set again here. Nothing is
    // chosen anew, as setCurrentIndex does not emit activated.
    _popFormat->setCurrentIndex(choice(_bIsFormatPage ? MainListChooseKey : IPhoneListChooseKey));
}

// Builds a list view with a child view for each row and appends the children to `views` in row
// order. That order is an invariant: choices and highlights use the row's index directly as the
// index into `views`.
ExportTypeListView* FormatPageViewController::buildList(const QVariantList& listRows, QList<ExportTypeListView*>& views,
                                                        bool sonList)
{
    // The total has to be known first, because the list's fixed height gives the scroll area its
    // range. Rows of 30 and 40 make a list of 70, with tops at 0 and 30.
    int total = 0;
    for (const QVariant& row : listRows)
        total += row.toMap().value(kHight).toInt();
    auto* list = new ExportTypeListView(QRect(0, 0, kListWidth, total));
    list->setFixedHeight(total);
    list->setDelegate(this);
    list->setTrackingRect(total, sonList ? nullptr : _scrollView);
    list->setIsRightTag(sonList);
    int top = 0;  // rows laid from the top down
    for (qsizetype i = 0; i < listRows.size(); ++i) {
        const QVariantMap row = listRows.at(i).toMap();
        const int height = row.value(kHight).toInt();
        auto* view = new ExportTypeListView(QRect(0, top, kListWidth, height), list);
        view->setListData(row, int(i));
        view->setDelegate(this);
        view->setMouseTracking(true);
        if (sonList)
            view->setIsRightTag(true);
        else
            view->setShowSonList(_bIsFormatPage);
        views.append(view);
        top += height;
    }
    return list;
}

const QList<ExportTypeListView*>& FormatPageViewController::rowViews() const
{
    return _bIsFormatPage ? _arrMainRows : _arrDeviceRows;
}

// Marks or unmarks the views of the current choice. It reads the stored indexes, so it has to be
// called with false before they change and with true afterwards. A sub-list choice marks its
// parent row too; an index of -1 finds no view and is skipped.
void FormatPageViewController::setChosenMarks(bool chosen)
{
    if (!_bIsFormatPage) {
        if (ExportTypeListView* row = _arrDeviceRows.value(choice(IPhoneListChooseKey)))
            row->setChoosed(chosen);
        return;
    }
    if (ExportTypeListView* row = _arrMainRows.value(choice(MainListChooseKey)))
        row->setChoosed(chosen);
    if (ExportTypeListView* row = _arrSonRows.value(choice(SonListChooseKey)))
        row->setChoosed(chosen);
}

void FormatPageViewController::choosItem(int index, bool sonList)
{
    if (_bIsFormatPage) {
        if (!sonList && index == kSonListRow)
            return;  // that row is chosen through its sub-list
        // The lists close even when the same row is picked again or the index is out of range and
        // nothing else happens.
        orderOutAllListWnd();
        const QString key = sonList ? SonListChooseKey : MainListChooseKey;
        if (choice(key) == index || index < 0 || index >= (sonList ? sonRows() : rows()).size())
            return;
        // Has to come before the new indexes are stored, or the old row would keep its mark.
        setChosenMarks(false);
        // The two indexes change together. Picking sub-row 2 stores kSonListRow and 2; picking
        // main row 1 stores 1 and -1, so no stale sub-row stays marked.
        _dicExportParameter[MainListChooseKey] = sonList ? kSonListRow : index;
        _dicExportParameter[SonListChooseKey] = sonList ? index : -1;
    } else {
        orderOutAllListWnd();
        if (choice(IPhoneListChooseKey) == index || index < 0 || index >= rows().size())
            return;
        setChosenMarks(false);
        _dicExportParameter[IPhoneListChooseKey] = index;
    }
    showChoice();
}

void FormatPageViewController::chooseFormatItem(int index)
{
    choosItem(index, false);
    // choosItem refuses kSonListRow and indexes out of range; this puts the pop-up back on the row
    // that is really chosen.
    _popFormat->setCurrentIndex(choice(_bIsFormatPage ? MainListChooseKey : IPhoneListChooseKey));
}

// Brings the page in line with the stored choice: marks, button title, pop-up, picture and values.
// choosItem calls it after storing a new index, and buildLists after making the views that carry
// the marks.
void FormatPageViewController::showChoice()
{
    setChosenMarks(true);
    const QVariantMap row = chosenRow();
    _btnFormat->setTitle(row.value(kText).toStringList().value(0));
    _btnFormat->setAccessibleDescription(_btnFormat->title());  // read after its name, the caption
    _popFormat->setCurrentIndex(choice(_bIsFormatPage ? MainListChooseKey : IPhoneListChooseKey));
    // Taken from the main row, so the rows of the sub-list share their parent's picture.
    const QString picture = mainRow().value(kShowImage).toString();
    if (!picture.isEmpty()) {
        _strPictureName = picture;
        _imgFormat->setPixmap(pagePicture(picture, devicePixelRatioF()));
    }
    // Without a profile (the list's reader has logged why) the page shows none and cannot start.
    if (!row.isEmpty())
        setOutPutBoxValue(row.value(kDefaultParameter).toMap());
}

void FormatPageViewController::showFormatList()
{
    if (!_mainListWnd)
        return;
    // The list hangs from above the button, 13 points in from its left edge.
    const QPoint buttonBottom = _btnFormat->mapToGlobal(QPoint(0, _btnFormat->height()));
    // The window's bottom ends up 55 below the button's bottom edge, so the list covers the
    // button. With that edge at 600 and a container 400 high, the top is at 255 and the bottom at
    // 655.
    _mainListWnd->move(buttonBottom.x() + 13, buttonBottom.y() + 55 - _listContainerView->height());
    _mainListWnd->show();
    _mainListWnd->raise();
    _mainListWnd->activateWindow();
    // Comes after show because the viewport height and the bar's range are read there. Only the
    // format page scrolls, as scrollToChosenRow looks up the main list's choice.
    if (_bIsFormatPage)
        scrollToChosenRow();
}

void FormatPageViewController::scrollToChosenRow()
{
    // The chosen row's bottom at the bottom of the visible part, as far as the list allows.
    const QVariantList listRows = rows();
    // Sums the heights below the chosen row. With ten rows of 30 and row 3 chosen, 180 lies below
    // and the row ends at 120; a viewport of 100 then scrolls to 20. For row 1 the result would be
    // -40, which qBound raises to the bar's minimum.
    int below = 0;
    for (qsizetype i = choice(MainListChooseKey) + 1; i < listRows.size(); ++i)
        below += listRows.at(i).toMap().value(kHight).toInt();
    const int visibleBottom = _formatListView->height() - below;
    QScrollBar* bar = _scrollView->verticalScrollBar();
    bar->setValue(qBound(bar->minimum(), visibleBottom - _scrollView->viewport()->height(), bar->maximum()));
}

void FormatPageViewController::moveToItem(int y, std::optional<int> pointY)
{
    // No pointY means that the pointer is over the sub-list, where just the highlight has to
    // follow it.
    if (!pointY) {
        highlight(_arrSonRows, _nLastSonHighlight, ExportTypeListView::rowAtHeight(sonRows(), y));
        return;
    }
    const int index = ExportTypeListView::rowAtHeight(rows(), y);
    if (!_bIsFormatPage) {
        highlight(_arrDeviceRows, _nLastDeviceHighlight, index);
        return;
    }
    // The windows are touched only when the highlighted row changes, not on each movement within a
    // row.
    const int before = _nLastMainHighlight;
    highlight(_arrMainRows, _nLastMainHighlight, index);
    if (_nLastMainHighlight == before)
        return;
    // Entering kSonListRow opens the sub-list beside it. Entering another row activates the main
    // window, and that hides the sub-list.
    if (_nLastMainHighlight == kSonListRow && _sonListWnd)
        showSonListWindow(*pointY);
    else if (_mainListWnd && _mainListWnd->isVisible())
        _mainListWnd->activateWindow();
}

// Moves the highlight from `last` to `index` and stores the new index through the reference. An
// index of -1 clears the highlight, while one past the end is ignored and leaves the old row lit.
void FormatPageViewController::highlight(QList<ExportTypeListView*>& views, int& last, int index)
{
    if (index == last || index >= views.size())
        return;
    if (last >= 0 && last < views.size())
        views.at(last)->setShowBlueGround(false);
    last = index;
    if (index >= 0)
        views.at(index)->setShowBlueGround(true);
}

void FormatPageViewController::showSonListWindow(int pointY)
{
    const int mainHeight = _mainListWnd->height();
    const int sonHeight = _sonListView->height();
    const int half = sonHeight / 2;
    // Centres the sub-list on pointY, counted upwards from the main window's bottom, and keeps it
    // within the window. With heights 400 and 100, pointY 200 gives 150, pointY 30 gives 0, and
    // pointY 380 gives 330, cut to 300 so that the tops align. A sub-list taller than the window
    // gets a negative y: its top still aligns and it reaches below the bottom.
    int y = pointY > half ? pointY - half : 0;  // from the main window's bottom
    if (mainHeight - sonHeight <= y)
        y = mainHeight - sonHeight;
    const QRect main = _mainListWnd->geometry();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge from
    // which y counts. The screen's y grows downwards, hence the subtractions.
    _sonListWnd->move(main.x() + _listContainerView->width(), main.bottom() + 1 - y - sonHeight);
    _sonListWnd->show();
    _sonListWnd->raise();
    _sonListWnd->activateWindow();
}

void FormatPageViewController::orderOutAllListWnd()
{
    if (_mainListWnd)
        _mainListWnd->hide();
    orderOutSonListWnd();
}

void FormatPageViewController::orderOutSonListWnd()
{
    if (_sonListWnd)
        _sonListWnd->hide();
}

void FormatPageViewController::showExtraSetting()
{
    if (_delegate)
        _delegate->showAdvancedSetting();
}

// ---------------------------------------------------------------------------------------------
// Values

void FormatPageViewController::setOutPutBoxValue(const QVariantMap& values)
{
    // A row without default values leaves the previous ones on the page and asks for no new
    // estimate.
    if (values.isEmpty())
        return;
    // A key missing from `values` blanks its label, so nothing from the previous row remains.
    for (const QString& key : exportSettingKeys())
        _valueLabels.value(key)->setText(values.value(key).toString());
    const auto text = [&values](const QString& key) { return values.value(key).toString(); };
    _lblVideoSummary->setText(
        QStringLiteral("%1, %2, %3").arg(text(VideoEncodeKey), text(VideoResolutionKey), text(VideoFrameRateKey)));
    _lblAudioSummary->setText(
        QStringLiteral("%1, %2, %3").arg(text(AudioEncodeKey), text(AudioChannelKey), text(AudioBitRateKey)));
    // Asked last, so that a delegate calling currentParameter or getEncodeParam gets the new
    // values.
    if (_delegate)
        _delegate->freshEstimatedSizeOfPage(*this);
}

// The labels themselves are the store of the current settings, so their text must stay in the form
// that mediaParameter accepts.
QVariantMap FormatPageViewController::currentParameter() const
{
    QVariantMap values;
    for (const QString& key : exportSettingKeys())
        values.insert(key, _valueLabels.value(key)->text());
    return values;
}

QVariantMap FormatPageViewController::defaultParameter() const
{
    return mainRow().value(kDefaultParameter).toMap();
}

QVariant FormatPageViewController::getFormatInfosForKey(const QString& key) const
{
    return mainRow().value(key);
}

QString FormatPageViewController::getCurrentFormatName() const
{
    // The pop-up holds main rows only, so with a sub-list choice this is the title of the parent
    // row.
    return _popFormat->currentText();
}

MediaParameter FormatPageViewController::getEncodeParam() const
{
    const QVariantMap values = currentParameter();
    return mediaParameter(values.value(VideoEncodeKey).toString(), values.value(VideoResolutionKey).toString(),
                          values.value(VideoFrameRateKey).toString(), values.value(VideoBitRateKey).toString(),
                          values.value(AudioEncodeKey).toString(), values.value(AudioChannelKey).toString(),
                          values.value(AudioSampleRateKey).toString(), values.value(AudioBitRateKey).toString());
}

MediaParameter FormatPageViewController::mediaParameter(const QString& videoCodec, const QString& resolution,
                                                        const QString& frameRate, const QString& bitrate,
                                                        const QString& audioCodec, const QString& channel,
                                                        const QString& sampleRate, const QString& audioBitrate) const
{
    // Before a list is set there is no row to take a container code from, so a default-constructed
    // result is returned.
    if (_dicFormatList.isEmpty())
        return MediaParameter{};
    // Read from the chosen row, so a sub-list row can bring its own container code.
    const FourCC container = ExportControl::stringToDWORD(chosenRow().value(kFcc).toString());
    return PageMediaParameter::make(
        _dicFormatList, container, choice(MainListChooseKey),
        {videoCodec, resolution, frameRate, bitrate, audioCodec, channel, sampleRate, audioBitrate});
}

QString FormatPageViewController::getOutputFullPath() const
{
    // Folder "/tmp/out", name "My Video" and Type "mp4" give "/tmp/out/My Video.mp4". The three
    // values go into a single arg call, which replaces the markers in one pass, so a "%1" inside a
    // file name stays as typed.
    return QStringLiteral("%1/%2.%3").arg(outputFolder(), _txtFileName->text(), mainRow().value(kType).toString());
}

void FormatPageViewController::setEstimatedSize(double megabytes)
{
    _dEstimatedSize = megabytes;
    // Rounded to one decimal: 12.34 is shown as 12.3.
    _lblEstimatedSize->setText(QStringLiteral("%1 %2 MB").arg(approx(), QString::number(megabytes, 'f', 1)));
}

// ---------------------------------------------------------------------------------------------
// Output folder

QString FormatPageViewController::defaultOutputFolder()
{
    return MoviesProductFolder() + QStringLiteral("/Output");
}

QString FormatPageViewController::outputFolder() const
{
    return _txtOutputFolder->path();
}

QString FormatPageViewController::folderPreferenceKey() const
{
    return _bIsFormatPage ? AppleFormatOutputFolderKey : DevicesFomatOutputFolderKey;
}

void FormatPageViewController::buildFolderMenu()
{
    _popOutputFolder->clear();
    // Each item carries its tag as data, and lookups go by tag, because setUserFolderItem puts an
    // item and a separator in front and shifts the positions by two.
    _popOutputFolder->addItem(QIcon(IMHostInfo::icon().pixmap(16, 16)),
                              localized("Video Editor Output", "Video Editor Output"), MoviesTag);
    _popOutputFolder->addItem(folderIcon(userFolder(QStandardPaths::DocumentsLocation)),
                              localized("Documents", "Documents"), DocumentsTag);
    _popOutputFolder->addItem(folderIcon(userFolder(QStandardPaths::DownloadLocation)),
                              localized("Downloads", "Downloads"), DownloadsTag);
    _popOutputFolder->addItem(folderIcon(userFolder(QStandardPaths::DesktopLocation)), localized("Desktop", "Desktop"),
                              DesktopTag);
    _popOutputFolder->insertSeparator(_popOutputFolder->count());
    _popOutputFolder->addItem(localized("Others...", "Others..."), OthersTag);
}

void FormatPageViewController::folderMenuActivated(int index)
{
    switch (_popOutputFolder->itemData(index).toInt()) {
    case MoviesTag: SelectMoviesOutputFolder(); break;
    case DocumentsTag: SelectDocumentsOutputFolder(); break;
    case DownloadsTag: SelectDownloadsOutputFolder(); break;
    case DesktopTag: SelectDesktopOutputFolder(); break;
    case OthersTag: SelectOthersOutputFolder(); break;
    case UsersTag: SelectUsersOutputFolder(); break;
    default: break;
    }
}

void FormatPageViewController::setFolderField(const QString& folder)
{
    // The field is the page's record of the output folder, which outputFolder reads back; the
    // tooltip is changed with it so that the two agree.
    _txtOutputFolder->setPath(folder);
    _popOutputFolder->setToolTip(folder);
}

// Like the three methods after it, sets the field and moves the menu to the matching tag. None of
// them saves the preference; SelectOthersOutputFolder does that.
void FormatPageViewController::SelectMoviesOutputFolder()
{
    setFolderField(defaultOutputFolder());
    _popOutputFolder->setCurrentIndex(_popOutputFolder->findData(MoviesTag));
}

void FormatPageViewController::SelectDocumentsOutputFolder()
{
    setFolderField(userFolder(QStandardPaths::DocumentsLocation));
    _popOutputFolder->setCurrentIndex(_popOutputFolder->findData(DocumentsTag));
}

void FormatPageViewController::SelectDownloadsOutputFolder()
{
    setFolderField(userFolder(QStandardPaths::DownloadLocation));
    _popOutputFolder->setCurrentIndex(_popOutputFolder->findData(DownloadsTag));
}

void FormatPageViewController::SelectDesktopOutputFolder()
{
    setFolderField(userFolder(QStandardPaths::DesktopLocation));
    _popOutputFolder->setCurrentIndex(_popOutputFolder->findData(DesktopTag));
}

void FormatPageViewController::SelectUsersOutputFolder()
{
    // No folder of the user's own has been recorded yet, so the default folder is used.
    if (_strUserFolder.isEmpty()) {
        SelectMoviesOutputFolder();
        return;
    }
    setFolderField(_strUserFolder);
    // setUserFolderItem puts this item first, so its position is known.
    _popOutputFolder->setCurrentIndex(0);
}

void FormatPageViewController::SelectOthersOutputFolder()
{
    const QString chosen = RepickFolder(outputFolder(), defaultOutputFolder());
    // An empty result means that no folder was picked. The current one then stays, unless
    // checkOutputFolder finds it unusable and changes to the default.
    if (!chosen.isEmpty())
        setFolderField(chosen);
    else
        checkOutputFolder();
    // Written to the in-memory preferences and to the user defaults under the same key, so that
    // both give the same folder when it is looked up again.
    g_dicPreferences.insert(folderPreferenceKey(), outputFolder());
    platform::UserDefaults::standardUserDefaults().setObject(outputFolder(), folderPreferenceKey());
    // Needed even when no folder was picked: the menu still stands on "Others..." and has to
    // return to the item of the current folder.
    flushFolderMenu();
}

void FormatPageViewController::flushFolderMenu()
{
    const QString folder = resolved(outputFolder());
    if (folder.isEmpty())
        return;
    // Both sides are compared with links resolved, so a link to Documents still selects Documents.
    // If two of these paths lead to the same folder, the earlier entry wins.
    const std::pair<QString, void (FormatPageViewController::*)()> known[] = {
        {resolved(defaultOutputFolder()), &FormatPageViewController::SelectMoviesOutputFolder},
        {resolved(userFolder(QStandardPaths::DocumentsLocation)),
         &FormatPageViewController::SelectDocumentsOutputFolder},
        {resolved(userFolder(QStandardPaths::DownloadLocation)),
         &FormatPageViewController::SelectDownloadsOutputFolder},
        {resolved(userFolder(QStandardPaths::DesktopLocation)), &FormatPageViewController::SelectDesktopOutputFolder},
    };
    for (const auto& [path, select] : known) {
        if (path == folder) {
            (this->*select)();
            return;
        }
    }
    // Not one of the standard folders, so it gets an item of its own. The path is passed as
    // entered, not resolved, and the field keeps showing it that way.
    setUserFolderItem(outputFolder());
}

void FormatPageViewController::setUserFolderItem(const QString& folder)
{
    // cleanPath removes a trailing slash, which would otherwise leave the name empty:
    // "/data/clips/" gives "clips".
    const QString title = QFileInfo(QDir::cleanPath(folder)).fileName();
    // There is at most one such item. A second folder of the user's replaces the first instead of
    // adding another item and separator.
    if (_popOutputFolder->itemData(0).toInt() == UsersTag) {
        _popOutputFolder->setItemText(0, title);
        _popOutputFolder->setItemIcon(0, folderIcon(folder));
    } else {
        _popOutputFolder->insertItem(0, folderIcon(folder), title, UsersTag);
        _popOutputFolder->insertSeparator(1);
    }
    _strUserFolder = folder;
    _popOutputFolder->setCurrentIndex(0);
    setFolderField(folder);
    storeFileURLWithBookmark(folder, DefaultBookMarkKeyValue);
}

void FormatPageViewController::checkOutputFolder()
{
    const QString folder = outputFolder();
    // Keeps a folder that exists and can be written to. For a type other than the two page types,
    // the folder stays even if it is unusable.
    if ((FolderExist(folder) && ItemWritable(folder)) || (_nFormatType != kFormatType && _nFormatType != kDevicesType))
        return;
    setFolderField(defaultOutputFolder());
    flushFolderMenu();
}

bool FormatPageViewController::makeSureOutputFolderExist()
{
    checkOutputFolder();
    // Read after the check, which may have changed the field to the default folder.
    const QString folder = outputFolder();
    if (FolderExist(folder) && ItemWritable(folder))
        return true;
    // Reached when the folder is still missing or not writable, for example a default folder that
    // has not been made yet; it is created for the two page types only.
    return (_nFormatType == kFormatType || _nFormatType == kDevicesType) && MakeSureFolderExist(folder);
}

QString FormatPageViewController::makeOutputFolderWritable() const
{
    const QString folder = outputFolder();
    // Changes nothing on disk: the result is a message to show, or an empty string. A missing
    // folder gives no message here, since makeSureOutputFolderExist deals with that case.
    if (!FolderExist(folder) || ItemWritable(folder))
        return {};
    return localized("ExportToLocalFolderNotWritable",
                     "The output folder can not be written to. Please choose another one.");
}

// ---------------------------------------------------------------------------------------------
// File name

bool FormatPageViewController::isValidFileName(const QString& text) const
{
    // Characters set for this page are refused in addition to the general rule; an empty set
    // leaves just that rule.
    for (const QChar c : _strInvalidCharaterSet) {
        if (text.contains(c))
            return false;
    }
    return OutputFileName::isValid(text);
}

void FormatPageViewController::alertInvalidFileName()
{
    const QString characters =
        _strInvalidCharaterSet.isEmpty() ? OutputFileName::invalidCharacters() : _strInvalidCharaterSet;
    platform::DialogService::current().showAlert(
        {.message =
             localized("VideoFileNameCotainInvalidCharater", "A file name can not contain any of these characters: %1")
                 .arg(characters),
         .button = localized("OK", "OK")});
}

void FormatPageViewController::fileNameEdited(const QString& text)
{
    // The first change of an edit records the accepted name. Later keystrokes must not overwrite
    // it, because it is what a refused edit returns to.
    if (!_bEditingFileName) {
        _bEditingFileName = true;
        _strFileNameBeforeEdit = _strFileName;
    }
    const QString cut = OutputFileName::cut(text);
    if (cut != text)
        _txtFileName->setText(cut);
    // "." and ".." may still grow into a name: they are judged when editing ends.
    const bool dots = cut == QLatin1String(".") || cut == QLatin1String("..");
    // An empty field is allowed while typing, so that the user can clear it and start again.
    if (!cut.isEmpty() && !dots && !isValidFileName(cut)) {
        // Goes back to the name from before the edit, not to the previous keystroke: with "My
        // Video" accepted, typing "Trip" and then a refused character restores "My Video".
        _txtFileName->setText(_strFileNameBeforeEdit);
        alertInvalidFileName();
    }
}

void FormatPageViewController::fileNameEditingFinished()
{
    const QString text = _txtFileName->text();
    // finishEdit can call this without an edit in progress, and the snapshot may then be out of
    // date, so the accepted name is used.
    const QString before = _bEditingFileName ? _strFileNameBeforeEdit : _strFileName;
    _bEditingFileName = false;
    // A name of nothing but spaces counts as blank and gives the earlier name back. Otherwise the
    // text is kept as typed, outer spaces included.
    const QString kept = text.trimmed().isEmpty() ? before : text;
    if (!isValidFileName(kept)) {
        // The field and the accepted name are restored before the alert, because a dialog can take
        // the focus and make the field report the end of editing again.
        _txtFileName->setText(before);
        _strFileName = before;
        alertInvalidFileName();
        return;
    }
    _txtFileName->setText(kept);
    _strFileName = kept;
}

void FormatPageViewController::finishEdit()
{
    // Accepts or restores the name at once, without waiting for the field to lose focus, so that
    // _strFileName and the field agree when this returns.
    fileNameEditingFinished();
    _txtFileName->selectAll();
}
