// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DVDPageViewController.h"

#include "dialogs/IMHostInfo.h"
#include "dvd/DVDCapacityView.h"
#include "dvd/DiscDrive.h"
#include "dvd/DiscDriveMonitor.h"
#include "export/DiscPageDelegate.h"
#include "export/FormatPageViewController.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>

#include <algorithm>

namespace {

// Builds the disc page of an export window and keeps its controls in step with the drives, the
// disc and the estimated size. Changes to the boxes, the drive or the size run into
// freshCanExportState(), which tells the delegate and recomputes the capacity texts and the bar.
// The drive list and the device pop-up share one index, and selectedDevice() rebuilds both from
// the monitor when they disagree. The output type pop-up decides which box is on, which pane shows
// and which path field a folder choice goes to. getDVDParam() turns the final state of the
// controls into the export request.
const QColor kCanvas(0x17, 0x19, 0x1D);
const QColor kPanel(0x1F, 0x22, 0x27);
const QColor kText(0xE8, 0xEA, 0xED);
const QColor kDimText(0x9A, 0xA0, 0xA9);
const QColor kDisabledText(0x5A, 0x60, 0x6A);

constexpr int kCaptionWidth = 110;
constexpr int kFieldX = 120;
constexpr int kPaneTop = 50;
constexpr int kBurnPaneHeight = 120;
constexpr int kFilePaneHeight = 140;
constexpr int kCapacityGap = 12;       // between a pane and the capacity label
constexpr int kBarBelowLabel = 2;      // the bar's offset from the capacity label
constexpr int kSizeTextBelowBar = 19;  // the size text's offset from the bar
constexpr int kSizeLineHeight = 19;    // the estimate and the room under the size text
constexpr int kSizeColumnWidth = 240;  // the estimate's and the room's texts, side by side
// Counted in UTF-8 bytes and not in characters: of letters that take two bytes, 15 fit.
constexpr int kMaxLabelBytes = 31;
constexpr double kD5Bytes = 6.0 * 1024 * 1024 * 1024;  // a blank disc with more free is a D9
// Decimal megabytes, the unit in which disc sizes are given, so 4.7 GB is 4700 below. kD5Bytes is
// counted in binary units instead.
constexpr double kBytesPerMegabyte = 1e6;
constexpr double kSingleLayerMegabytes = 4700;  // a DVD (DL: the "DVDDLDiscCapacitySize" setting)

// The tags start at 1 because itemData().toInt() gives 0 for an entry without data, such as a
// separator, and that must not match a folder.
enum FolderTag { MoviesTag = 1, DocumentsTag, DesktopTag, OthersTag, UsersTag };

using platform::localized;

// The number of a "%1.1f"-style text: the first "%…f" gets `a`, the second `b`.
QString formatMegabytes(QString format, std::initializer_list<double> values)
{
    static const QRegularExpression number(QStringLiteral("%[0-9]*\\.?[0-9]*f"));
    for (const double value : values) {
        // Each round replaces the first placeholder that is left, so the values fill the text from
        // left to right: "%.1f MB/%.1f MB" with 700 and 4000 gives "700.0 MB/4000.0 MB". A text
        // with fewer placeholders than values ends the loop early. One decimal is written whatever
        // precision the placeholder names.
        const QRegularExpressionMatch match = number.match(format);
        if (!match.hasMatch())
            break;
        format.replace(match.capturedStart(), match.capturedLength(), QString::number(value, 'f', 1));
    }
    return format;
}

// The user's folder of `kind` as the desktop names it (xdg-user-dirs), such as Documents.
QString userFolder(QStandardPaths::StandardLocation kind)
{
    return QStandardPaths::writableLocation(kind);
}

QString resolvedFolder(const QString& folder)
{
    // canonicalFilePath() follows links but is empty for a path that does not exist, so a missing
    // folder is compared by its cleaned path instead.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

QIcon smallFolderIcon(const QString& folder)
{
    static QFileIconProvider provider;
    const QFileInfo info(folder);
    // A missing folder has no icon of its own to ask for, so it gets the general folder icon.
    return QIcon((info.exists() ? provider.icon(info) : provider.icon(QFileIconProvider::Folder)).pixmap(16, 16));
}

bool isCJK(char32_t c)
{
    // The bounds are inclusive and cover ideographs and Japanese syllables. Korean syllables lie
    // above them and are not matched.
    return (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0x3040 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF)
           || (c >= 0x31F0 && c <= 0x31FF);
}

int utf8Bytes(char32_t c)
{
    // The length of a character in UTF-8: "a" takes 1 byte, "é" 2, an ideograph 3 and a character
    // beyond 0xFFFF 4.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Labels, fields and buttons take their text colour from different palette roles, so all three
    // roles are set and callers need not care which kind of widget they pass.
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::ButtonText, colour);
    widget->setPalette(colours);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

DVDPageViewController::DVDPageViewController(QWidget* parent)
    : QWidget(parent),
      _dvdNameInvalidCharaterSet(g_dicAppSetting.value(AppSettingDVDNameInvalidCharaterSetKey).toString()),
      _dvdSettingPage(new QWidget(this)), _localSettingPage(new QWidget(this)),
      _chkBurningDVD(new QCheckBox(localized("DVDBurnToDiscTip", "Burn to disc"), _dvdSettingPage)),
      _popBurningDevice(new QComboBox(_dvdSettingPage)), _lblBurningDeviceTips(new QLabel(_dvdSettingPage)),
      _popBurningSpeed(new QComboBox(_dvdSettingPage)), _popDiscType(new QComboBox(this)),
      _lblDiscState(new QLabel(_dvdSettingPage)),
      _chkSaveAsDVDFolder(new QCheckBox(localized("DVDDVDFolderTip", "DVD Folder"), _localSettingPage)),
      _chkSaveAsDVDMedia(new QCheckBox(localized("DVDDVDMediaTip", "DVD Media"), _localSettingPage)),
      _chkSaveAsISO(new QCheckBox(localized("DVDISOTip", "ISO Image"), _localSettingPage)),
      _edtDVDFolderPath(new QLineEdit(_localSettingPage)), _edtDVDMediaPath(new QLineEdit(_localSettingPage)),
      _edtISOPath(new QLineEdit(_localSettingPage)),
      _btnSelectDVDFolderPath(new QPushButton(QStringLiteral("…"), _localSettingPage)),
      _btnSelectDVDMediaPath(new QPushButton(QStringLiteral("…"), _localSettingPage)),
      _btnSelectISOPath(new QPushButton(QStringLiteral("…"), _localSettingPage)), _exportTypePop(new QComboBox(this)),
      _popExportOutput(new CustomPopUpButton(_localSettingPage)), _lblCapacity(new QLabel(this)),
      _capacityView(new DVDCapacityView(this)), _lblBurnEstimatedSize(new QLabel(this)),
      _lblBurnFreeSpaceSize(new QLabel(this)), _lblBurnSizeStatue(new QLabel(this)),
      _lblBurnSpaceMoreThanD9(new QLabel(this)), _lblEstimatedSize(new QLabel(this)), _edtDVDName(new QLineEdit(this)),
      _rgpTVSystem(new QComboBox(this)), _exportQualitySlider(new QSlider(Qt::Horizontal, this)),
      _popExportRatio(new QComboBox(this)), _tvstandardHelp(new QPushButton(this)), _lblTip(new QLabel(this)),
      _wndContries(new QDialog(this, Qt::Sheet)), _tbViewCountries(new QTableWidget(_wndContries)),
      _lblDvdHelperInfo(new QLabel(_wndContries))
{
    buildPage();

    _lblBurningDeviceTips->setText(localized("DVDDeviceIsNoneTips", "No disc burner found"));
    DiscDriveMonitor& monitor = DiscDriveMonitor::shared();
    connect(&monitor, &DiscDriveMonitor::driveAppeared, this, &DVDPageViewController::deviceAppeared);
    connect(&monitor, &DiscDriveMonitor::driveDisappeared, this, &DVDPageViewController::deviceDisappeared);
    connect(&monitor, &DiscDriveMonitor::driveStatusChanged, this, &DVDPageViewController::driveStatusChanged);
    // Drives the monitor already knows go through the same handler as later arrivals. The handler
    // skips a drive that is already listed, so one that is also announced by signal does no harm.
    for (DiscDrive* drive : monitor.drives())
        deviceAppeared(drive);
    setListenDeviceMediaStatusNotification(true);

    _popDiscType->addItem(localized("SingleLayerDVD", "DVD"), SingleLayerDisc);
    _popDiscType->addItem(localized("DoubleLayerDVD", "DVD DL"), DoubleLayerDisc);
    _popDiscType->setCurrentIndex(0);
    if (platform::Bundle::mainBundle().objectForLocalizedInfoDictionaryKey(QStringLiteral("langID")).toString()
        == QStringLiteral("jp"))
        _rgpTVSystem->setCurrentIndex(0);
    fillSpeedPopUp();
    useDefaultValue();
    showPane(_dvdSettingPage);
    buildOutputFolderMenu();
    // Comes last because it writes the size texts and the bar from the boxes, the drive and the
    // disc type, which the calls above have settled.
    setEstimatedSize(0);
}

DVDPageViewController::~DVDPageViewController()
{
    setListenDeviceMediaStatusNotification(false);
}

void DVDPageViewController::buildPage()
{
    setFixedSize(kPageWidth, kPageHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kCanvas);
    colours.setColor(QPalette::WindowText, kText);
    colours.setColor(QPalette::Base, kPanel);
    colours.setColor(QPalette::Text, kText);
    colours.setColor(QPalette::Button, kPanel);
    colours.setColor(QPalette::ButtonText, kText);
    setPalette(colours);
    // Without this a child widget does not paint its own Window colour and the parent would show
    // through.
    setAutoFillBackground(true);

    nameByCaption(_exportTypePop,
                  addLabel(this, localized("DVDBurnTypeTip", "Output:"), QRect(10, 16, kCaptionWidth - 10, 18)));
    _exportTypePop->setGeometry(kFieldX, 12, 200, 26);
    _exportTypePop->addItem(localized("SingleLayerDVD", "DVD"), BurnOutput);
    _exportTypePop->addItem(localized("DVDDVDFolderTip", "DVD Folder"), FolderOutput);
    _exportTypePop->addItem(localized("DVDISOTip", "ISO Image"), ISOOutput);
    _exportTypePop->addItem(localized("DVDDVDMediaTip", "DVD Media"), MediaOutput);
    // The activated signal comes for a user's pick and not for setCurrentIndex(), so
    // selectOutputType() can set the index itself without being called again.
    connect(_exportTypePop, &QComboBox::activated, this,
            [this](int index) { selectOutputType(static_cast<OutputType>(_exportTypePop->itemData(index).toInt())); });
    // The disc type is the room every output is measured against: above both panes.
    nameByCaption(_popDiscType, addLabel(this, localized("DVDDiscTypeTip", "Disc Type:"), QRect(330, 16, 100, 18)));
    _popDiscType->setGeometry(435, 12, 120, 26);
    connect(_popDiscType, &QComboBox::activated, this, &DVDPageViewController::freshDVDCapacity);

    buildBurnPane();
    buildFilePane();
    buildCapacity();
    buildLabelAndVideo();
    buildCountrySheet();
}

QLabel* DVDPageViewController::addLabel(QWidget* parent, const QString& text, const QRect& frame, bool caption)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    if (caption) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColour(label, kDimText);
    }
    return label;
}

void DVDPageViewController::buildBurnPane()
{
    _dvdSettingPage->setGeometry(0, kPaneTop, kPageWidth, kBurnPaneHeight);
    _chkBurningDVD->setGeometry(kFieldX, 0, 300, 22);
    // Unlike activated, toggled also comes when code changes the box. That is why the methods that
    // switch the boxes as a group block their signals.
    connect(_chkBurningDVD, &QCheckBox::toggled, this, &DVDPageViewController::burningDVD);

    // The captions of this pane are collected so that burningDVD() can dim them together with the
    // controls.
    _burnLabels.append(addLabel(_dvdSettingPage, localized("DVDBurnDeviceTip", "Burn Device:"),
                                QRect(10, 30, kCaptionWidth - 10, 18)));
    nameByCaption(_popBurningDevice, _burnLabels.last());
    _popBurningDevice->setGeometry(kFieldX, 26, 260, 26);
    _lblBurningDeviceTips->setGeometry(390, 30, 220, 18);
    connect(_popBurningDevice, &QComboBox::activated, this, &DVDPageViewController::selectDVDDevice);

    _burnLabels.append(
        addLabel(_dvdSettingPage, localized("DVDBurnSpeedTip", "Burn Speed:"), QRect(10, 62, kCaptionWidth - 10, 18)));
    nameByCaption(_popBurningSpeed, _burnLabels.last());
    _popBurningSpeed->setGeometry(kFieldX, 58, 120, 26);

    _burnLabels.append(
        addLabel(_dvdSettingPage, localized("DVDDiscStatusTip", "Status:"), QRect(10, 94, kCaptionWidth - 10, 18)));
    _lblDiscState->setGeometry(kFieldX, 94, 480, 18);
}

void DVDPageViewController::buildFilePane()
{
    _localSettingPage->setGeometry(0, kPaneTop, kPageWidth, kFilePaneHeight);
    nameByCaption(_popExportOutput, addLabel(_localSettingPage, localized("DVDBurnOutputTip", "Save to:"),
                                             QRect(10, 4, kCaptionWidth - 10, 18)));
    _popExportOutput->setGeometry(kFieldX, 0, 200, 26);
    _popExportOutput->setFontSize(10);
    _popExportOutput->setIconSize(QSize(16, 16));
    connect(_popExportOutput, &QComboBox::activated, this, &DVDPageViewController::outputFolderActivated);

    const std::tuple<QCheckBox*, QLineEdit*, QPushButton*, OutputType> rows[] = {
        {_chkSaveAsDVDFolder, _edtDVDFolderPath, _btnSelectDVDFolderPath, FolderOutput},
        {_chkSaveAsDVDMedia, _edtDVDMediaPath, _btnSelectDVDMediaPath, MediaOutput},
        {_chkSaveAsISO, _edtISOPath, _btnSelectISOPath, ISOOutput},
    };
    // The rows start at 38, 74 and 110. The last one ends at 136, just inside the pane's height of
    // 140, so a fourth row would need a taller pane.
    int y = 38;
    for (const auto& [check, field, choose, type] : rows) {
        check->setGeometry(10, y + 2, kCaptionWidth, 22);
        field->setGeometry(kFieldX, y, 430, 26);
        // Read-only, so that a path gets in through the folder menu, the chooser or the defaults
        // and not by typing.
        field->setReadOnly(true);
        choose->setGeometry(560, y, 40, 26);
        connect(check, &QCheckBox::toggled, this, &DVDPageViewController::saveAsChanged);
        // The output type is switched first, because selectOthersOutputFolder() reads from that
        // pop-up which field and which preference key to use. The index change itself leaves the
        // boxes alone; setOutputPathValue() sets them at the end of the choice.
        connect(choose, &QPushButton::clicked, this, [this, type = type] {
            const int index = _exportTypePop->findData(type);
            _exportTypePop->setCurrentIndex(index);
            selectOthersOutputFolder();
        });
        y += 36;
    }
}

void DVDPageViewController::buildCapacity()
{
    _lblCapacity->setText(localized("DVDCapacityTip", "Capacity:"));
    _lblCapacity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(_lblCapacity, kDimText);
    // Only sizes are set here. showPane() gives these controls their positions, because the two
    // panes differ in height.
    const QSize bar = _capacityView->sizeHint();
    _lblCapacity->resize(kCaptionWidth - 10, 18);
    _capacityView->resize(bar);
    _lblBurnSizeStatue->resize(kSizeColumnWidth, 18);
    _lblBurnEstimatedSize->resize(kSizeColumnWidth, 18);
    _lblBurnFreeSpaceSize->resize(kSizeColumnWidth, 18);
    _lblBurnSpaceMoreThanD9->setWordWrap(true);
    _lblBurnSpaceMoreThanD9->setText(localized("DVDCreateBurnSpaceMoreThanD9"));
    setTextColour(_lblBurnSpaceMoreThanD9, g_dicAppSetting.value(QStringLiteral("DVDOut8GColor")).value<QColor>());
    _lblBurnSpaceMoreThanD9->hide();
}

void DVDPageViewController::buildLabelAndVideo()
{
    constexpr int top = 288;
    addLabel(this, localized("DVDTitleTip", "DVD label:"), QRect(10, top + 4, kCaptionWidth - 10, 18))
        ->setBuddy(_edtDVDName);
    _edtDVDName->setGeometry(kFieldX, top, 200, 26);
    // The filter lets eventFilter() see the focus come in, which is when the label to go back to
    // is saved.
    _edtDVDName->installEventFilter(this);
    // textEdited comes for typing but not for setText(), so labelEdited() can rewrite the field
    // without calling itself.
    connect(_edtDVDName, &QLineEdit::textEdited, this, &DVDPageViewController::labelEdited);
    connect(_edtDVDName, &QLineEdit::editingFinished, this, &DVDPageViewController::labelEditingFinished);

    nameByCaption(_rgpTVSystem,
                  addLabel(this, localized("DVDVideoModeTip", "TV Standard:"), QRect(330, top + 4, 100, 18)));
    _rgpTVSystem->setGeometry(435, top, 100, 26);
    // helpDoneDown() finds these entries by their data, 0 and 1, while getDVDParam() goes by the
    // shown text. Neither may be changed without the other method in view.
    _rgpTVSystem->addItem(QStringLiteral("NTSC"), 0);
    _rgpTVSystem->addItem(QStringLiteral("PAL"), 1);
    connect(_rgpTVSystem, &QComboBox::activated, this, &DVDPageViewController::estimateInputsChanged);
    _tvstandardHelp->setGeometry(545, top + 2, 21, 21);
    _tvstandardHelp->setFlat(true);
    _tvstandardHelp->setAccessibleName(localized("DVDVideoModeTip", "TV Standard:"));  // a picture only
    _tvstandardHelp->setIcon(QIcon(
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("DVDTVStandardHelp"), QStringLiteral("exportWnd"))));
    _tvstandardHelp->setIconSize(QSize(21, 21));
    connect(_tvstandardHelp, &QPushButton::clicked, this, &DVDPageViewController::helpDown);

    addLabel(this, localized("Quality:", "Quality:"), QRect(10, top + 40, kCaptionWidth - 10, 18))
        ->setBuddy(_exportQualitySlider);
    _exportQualitySlider->setGeometry(kFieldX, top + 38, 200, 22);
    // Three positions, starting at the middle one. getDVDParam() passes the raw value of 0 to 2
    // on.
    _exportQualitySlider->setRange(0, 2);
    _exportQualitySlider->setPageStep(1);
    _exportQualitySlider->setTickPosition(QSlider::TicksBelow);
    _exportQualitySlider->setValue(1);
    // Connected after the start value is set, so that building the page does not set off an
    // estimate.
    connect(_exportQualitySlider, &QSlider::valueChanged, this, &DVDPageViewController::estimateInputsChanged);
    nameByCaption(_popExportRatio, addLabel(this, localized("DVDAspectTip", "Aspect:"), QRect(330, top + 40, 100, 18)));
    _popExportRatio->setGeometry(435, top + 36, 100, 26);
    // getDVDParam() compares with the exact text "16:9", so a change of this spelling has to be
    // made there as well.
    _popExportRatio->addItems({QStringLiteral("16:9"), QStringLiteral("4:3")});

    _lblEstimatedSize->setGeometry(kFieldX, top + 74, 200, 18);
    _lblTip->setGeometry(kFieldX, top + 96, kPageWidth - kFieldX - 20, 18);
    _lblTip->setText(localized("DVDPageOutputTip", "Your movie will be properly formated and burn to DVD"));
    setTextColour(_lblTip, kDimText);
}

void DVDPageViewController::buildCountrySheet()
{
    _wndContries->setWindowTitle(localized("DVDCountryTitle", "TV Standard"));
    _wndContries->setFixedSize(360, 420);
    const QString name = platform::Bundle::mainBundle()
                             .objectForLocalizedInfoDictionaryKey(QStringLiteral("CFBundleDisplayName"))
                             .toString();
    // The English sentence is both the key and the fallback. The name goes in after the
    // translation, so each language can put the %@ mark where it needs it.
    _lblDvdHelperInfo->setText(
        localized("Please select your country, %@ will choose the right TV Standard for you automatically.",
                  "Please select your country, %@ will choose the right TV Standard for you automatically.")
            .replace(QStringLiteral("%@"), name));
    _lblDvdHelperInfo->setWordWrap(true);
    _lblDvdHelperInfo->setGeometry(16, 12, 328, 40);
    _tbViewCountries->setGeometry(16, 58, 328, 310);
    _tbViewCountries->setColumnCount(1);
    _tbViewCountries->setRowCount(static_cast<int>(countries().size()));
    _tbViewCountries->horizontalHeader()->hide();
    _tbViewCountries->horizontalHeader()->setStretchLastSection(true);
    _tbViewCountries->verticalHeader()->hide();
    _tbViewCountries->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tbViewCountries->setSelectionMode(QAbstractItemView::SingleSelection);
    _tbViewCountries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table row equals the index in countries(), and helpDoneDown() relies on that when it
    // asks isNTSCCountry() about a row. Sorting the table would break the link.
    for (int row = 0; row < countries().size(); ++row)
        _tbViewCountries->setItem(row, 0, new QTableWidgetItem(countries().at(row)));
    connect(_tbViewCountries, &QTableWidget::cellDoubleClicked, this, &DVDPageViewController::helpDoneDown);
    auto* done = new QPushButton(localized("Done", "Done"), _wndContries);
    done->setGeometry(264, 380, 80, 28);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &DVDPageViewController::helpDoneDown);
}

void DVDPageViewController::fillSpeedPopUp()
{
    const QString maxSpeed = localized("BurningMaxSpeed", "Max Speed");
    // Remembers where the "MaxSpeed" entry lands, which becomes the start choice. Without such an
    // entry the first one is chosen, and an empty list leaves -1, no choice at all.
    int selected = -1;
    for (const QVariant& entry : g_dicAppSetting.value(AppSettingDVDBurningSpeedKey).toList()) {
        const QString title = entry.toString();
        if (title == QStringLiteral("MaxSpeed")) {
            selected = _popBurningSpeed->count();
            // Shown under its translated title. speedOfTitle() later recognises the entry by that
            // same text, so both places have to use the same key.
            _popBurningSpeed->addItem(maxSpeed);
        } else {
            _popBurningSpeed->addItem(title);
        }
    }
    _popBurningSpeed->setCurrentIndex(selected >= 0 ? selected : (_popBurningSpeed->count() > 0 ? 0 : -1));
}

void DVDPageViewController::useDefaultValue()
{
    // Used for each path that has no stored folder of its own.
    const QString fallback = defaultOutputFolder();
    _edtDVDFolderPath->setText(GetFolderForKey(DVDFolderOutputFolderKey).value_or(fallback));
    _edtDVDMediaPath->setText(GetFolderForKey(DVDMediaOutputFolderKey).value_or(fallback));
    _edtISOPath->setText(GetFolderForKey(ISOOutputFolderKey).value_or(fallback));
    // A toggle would run a refresh for each box while the others still hold their old state. The
    // signals are therefore blocked, and saveAsChanged() and burningDVD() refresh once all boxes
    // are set.
    for (QCheckBox* box : {_chkSaveAsDVDFolder, _chkSaveAsDVDMedia, _chkSaveAsISO}) {
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    {
        const QSignalBlocker blocker(_chkBurningDVD);
        _chkBurningDVD->setChecked(true);
    }
    saveAsChanged();
    burningDVD();
    _edtDVDName->setText(g_dicAppSetting.value(AppSettingDefaultDVDNameKey).toString());
}

QString DVDPageViewController::defaultOutputFolder()
{
    return FormatPageViewController::defaultOutputFolder();
}

namespace {

// The flag travels with the name, so it stays right when the rows are sorted.
struct Country {
    QString name;
    bool ntsc;
};

// The country sheet's rows in the order of their shown names, each with its TV standard.
const QList<Country>& countryRows()
{
    // Built once at the first call, so the names and their order stay in the language that is in
    // force at that moment.
    static const QList<Country> rows = [] {
        const char* const names[] = {"Algeria",
                                     "Albania",
                                     "Argentina",
                                     "Australia",
                                     "Austria",
                                     "Belgium",
                                     "Bolivia",
                                     "Brazil",
                                     "Bulgaria",
                                     "Canada",
                                     "Chile",
                                     "China (Main land)",
                                     "China (Hong Kong)",
                                     "China (Macao)",
                                     "China (Taiwan)",
                                     "Colombia",
                                     "Congo",
                                     "Cuba",
                                     "Cyprus",
                                     "Costa Rica",
                                     "Czech",
                                     "Denmark",
                                     "Egypt",
                                     "El Salvador",
                                     "Finland",
                                     "France",
                                     "Germany",
                                     "Ghana",
                                     "Gibraltar",
                                     "Greece",
                                     "Guatemala",
                                     "Haiti",
                                     "Hungary",
                                     "Iceland",
                                     "India",
                                     "Indonesia",
                                     "Iran",
                                     "Iraq",
                                     "Ireland",
                                     "Israel",
                                     "Italy",
                                     "Ivory Coast",
                                     "Japan",
                                     "Jordan",
                                     "Kenya",
                                     "Korea",
                                     "Malaysia",
                                     "Malta",
                                     "Mexico",
                                     "Netherlands",
                                     "New Zealand",
                                     "Norway",
                                     "Oman",
                                     "Pakistan",
                                     "Panama",
                                     "Peru",
                                     "Philippines",
                                     "Poland",
                                     "Portugal",
                                     "Puerto Rico",
                                     "Qatar",
                                     "Romania",
                                     "Russia",
                                     "Saudi Arabia",
                                     "Singapore",
                                     "Slovakia",
                                     "South Africa",
                                     "Spain",
                                     "Sweden",
                                     "Switzerland",
                                     "Syria",
                                     "Tanzania",
                                     "Thailand",
                                     "Trinidad",
                                     "Tunisia",
                                     "Turkey",
                                     "UAE",
                                     "United Kingdom",
                                     "USA",
                                     "Uganda",
                                     "Uruguay",
                                     "Ukraine",
                                     "Venezuela",
                                     "Yemen"};
        // The NTSC countries, by their place in the list above.
        static constexpr int kNTSCRows[] = {6, 9, 10, 14, 15, 16, 19, 23, 30, 42, 45, 48, 54, 55, 56, 59, 73, 78, 82};
        QList<Country> list;
        // The flag is looked up by the row in the English list, before the sort: row 9 is Canada
        // and stands in kNTSCRows. A name put in or taken out shifts the rows after it, and their
        // numbers in kNTSCRows have to follow.
        for (int row = 0; row < int(std::size(names)); ++row) {
            list.append({localized(names[row], names[row]),
                         std::find(std::begin(kNTSCRows), std::end(kNTSCRows), row) != std::end(kNTSCRows)});
        }
        // The collator orders by the rules of the locale and not by code points, so translated
        // names with accents stand where a reader looks for them.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(list.begin(), list.end(),
                         [&](const Country& a, const Country& b) { return collator.compare(a.name, b.name) < 0; });
        return list;
    }();
    return rows;
}

}  // namespace

const QStringList& DVDPageViewController::countries()
{
    // Taken from the sorted rows, so an index in this list means the same country in
    // isNTSCCountry().
    static const QStringList names = [] {
        QStringList list;
        for (const Country& country : countryRows())
            list.append(country.name);
        return list;
    }();
    return names;
}

bool DVDPageViewController::isNTSCCountry(int row)
{
    // A row outside the list, such as the -1 of a table without a current row, counts as not NTSC.
    return row >= 0 && row < countryRows().size() && countryRows().at(row).ntsc;
}

// ---------------------------------------------------------------------------------------------
// Output type and panes

void DVDPageViewController::selectOutputType(OutputType type)
{
    _exportTypePop->setCurrentIndex(_exportTypePop->findData(type));
    const std::pair<QCheckBox*, OutputType> boxes[] = {{_chkBurningDVD, BurnOutput},
                                                       {_chkSaveAsDVDFolder, FolderOutput},
                                                       {_chkSaveAsISO, ISOOutput},
                                                       {_chkSaveAsDVDMedia, MediaOutput}};
    // The boxes act like radio buttons here: the one of the chosen type goes on and the other
    // three go off. Their signals are blocked so that no refresh sees a half-changed set.
    for (const auto& [box, boxType] : boxes) {
        const QSignalBlocker blocker(box);
        box->setChecked(boxType == type);
    }
    showPane(type == BurnOutput ? _dvdSettingPage : _localSettingPage);
    burningDVD();  // the burn controls follow the burn box, also when it goes off
    if (type != BurnOutput)
        saveAsChanged();
}

// Shows `pane`, hides the other, and puts the capacity controls under it.
void DVDPageViewController::showPane(QWidget* pane)
{
    QWidget* other = pane == _dvdSettingPage ? _localSettingPage : _dvdSettingPage;
    other->hide();
    pane->show();
    // QRect's bottom() is the last row inside the pane, hence the + 1. The burn pane covers 50 to
    // 169, which puts the capacity line at 182; the taller file pane puts it at 202.
    const int y = pane->geometry().bottom() + 1 + kCapacityGap;
    _lblCapacity->move(10, y);
    _capacityView->move(kFieldX, y + kBarBelowLabel);
    _lblBurnSizeStatue->move(kFieldX, y + kBarBelowLabel + kSizeTextBelowBar);
    _lblBurnEstimatedSize->move(kFieldX, _lblBurnSizeStatue->y() + kSizeLineHeight);
    _lblBurnFreeSpaceSize->move(kFieldX + kSizeColumnWidth + 10, _lblBurnEstimatedSize->y());
    _lblBurnSpaceMoreThanD9->setGeometry(kFieldX, _lblBurnEstimatedSize->y() + 20, kPageWidth - kFieldX - 20, 36);
    // The disc state belongs to burning, so its visibility follows the pane explicitly.
    _lblDiscState->setVisible(pane == _dvdSettingPage);
}

void DVDPageViewController::burningDVD()
{
    const bool on = _chkBurningDVD->isChecked();
    for (QWidget* control : {_popBurningDevice, _popBurningSpeed})
        control->setEnabled(on);
    for (QLabel* label : _burnLabels)
        setTextColour(label, on ? kDimText : kDisabledText);
    setTextColour(_lblDiscState, on ? kText : kDisabledText);
    setTextColour(_lblBurningDeviceTips, on ? kText : kDisabledText);
    // Both ways end in freshCanExportState(). With the box on, the disc text is renewed first, and
    // a disc that is not blank may then bring up an alert and be ejected.
    if (on)
        deviceMediaStatusChanged();
    else
        freshCanExportState();
}

void DVDPageViewController::saveAsChanged()
{
    const std::tuple<QCheckBox*, QLineEdit*, QPushButton*> rows[] = {
        {_chkSaveAsDVDFolder, _edtDVDFolderPath, _btnSelectDVDFolderPath},
        {_chkSaveAsDVDMedia, _edtDVDMediaPath, _btnSelectDVDMediaPath},
        {_chkSaveAsISO, _edtISOPath, _btnSelectISOPath}};
    for (const auto& [box, field, choose] : rows) {
        // The field and the button of a row can be used only while its box is on. A path in a
        // disabled field is kept, so it is back when the box goes on again.
        field->setEnabled(box->isChecked());
        choose->setEnabled(box->isChecked());
    }
    freshCanExportState();
}

// ---------------------------------------------------------------------------------------------
// Drives and the disc

void DVDPageViewController::deviceAppeared(DiscDrive* drive)
{
    // The constructor passes in the drives that exist already, so the same drive can be offered
    // twice. A second entry would shift the shared index of the list and the pop-up.
    if (!drive || _arrDVDDeviceList.contains(drive))
        return;
    // The list and the pop-up grow together by one entry at the end, because selectedDevice() uses
    // the pop-up's index for both.
    _arrDVDDeviceList.append(drive);
    _popBurningDevice->addItem(drive->displayName());
    // The first drive is chosen at once, while a later one leaves the user's choice alone.
    if (_popBurningDevice->count() == 1 || _popBurningDevice->currentText().isEmpty()) {
        _popBurningDevice->setCurrentIndex(0);
        selectDVDDevice();
    }
    freshDVDCapacity();
}

void DVDPageViewController::deviceDisappeared(DiscDrive* drive)
{
    const qsizetype index = _arrDVDDeviceList.indexOf(drive);
    // A drive that leaves without being listed shows that the list is out of date, so everything
    // is read again from the monitor.
    if (index < 0) {
        WriteLog(QStringLiteral("dvd device not found in list: %1").arg(drive ? drive->devicePath() : QString()));
        resynchroniseDevices();
        return;
    }
    // Read before the removal, because removeItem() moves the pop-up's current index.
    const bool wasSelected = _popBurningDevice->currentIndex() == index;
    _arrDVDDeviceList.removeAt(index);
    _popBurningDevice->removeItem(static_cast<int>(index));
    // When the chosen drive goes, the first remaining one takes its place. With none left the
    // index is -1 and the disc text falls back to the one for no burner.
    if (wasSelected || _popBurningDevice->currentIndex() < 0) {
        _popBurningDevice->setCurrentIndex(_popBurningDevice->count() > 0 ? 0 : -1);
        selectDVDDevice();
    }
    freshDVDCapacity();
}

// Makes the list and the pop-up agree again with the monitor's drives.
void DVDPageViewController::resynchroniseDevices()
{
    // The choice is carried over by its title, since the index may mean another drive after the
    // rebuild. If the title is gone, the first drive is taken, or none when the list is empty.
    const QString selected = _popBurningDevice->currentText();
    _arrDVDDeviceList.clear();
    _popBurningDevice->clear();
    for (DiscDrive* drive : DiscDriveMonitor::shared().drives()) {
        _arrDVDDeviceList.append(drive);
        _popBurningDevice->addItem(drive->displayName());
    }
    const int index = _popBurningDevice->findText(selected);
    _popBurningDevice->setCurrentIndex(index >= 0 ? index : (_popBurningDevice->count() > 0 ? 0 : -1));
    selectDVDDevice();
}

void DVDPageViewController::selectDVDDevice()
{
    _lblBurningDeviceTips->setText(_arrDVDDeviceList.isEmpty() ? localized("DVDCreateNodevice", "No disc burner found")
                                                               : QString());
    deviceMediaStatusChanged();
}

DiscDrive* DVDPageViewController::selectedDevice() const
{
    const int index = _popBurningDevice->currentIndex();
    if (index < 0)
        return nullptr;
    // A short list, a null entry or a title that differs from the pop-up shows that the two have
    // gone out of step. The index alone could then name the wrong drive for a burn.
    if (index >= _arrDVDDeviceList.size() || !_arrDVDDeviceList.at(index)
        || _arrDVDDeviceList.at(index)->displayName() != _popBurningDevice->currentText()) {
        WriteLog(QStringLiteral("The drive list disagrees with the device pop-up at %1; read again").arg(index));
        // The repair changes members and, by way of selectDVDDevice(), the texts on the page. A
        // call of this const method can therefore have visible effects, and the index has to be
        // read again after it.
        const_cast<DVDPageViewController*>(this)->resynchroniseDevices();
        const int again = _popBurningDevice->currentIndex();
        return again >= 0 && again < _arrDVDDeviceList.size() ? _arrDVDDeviceList.at(again).data() : nullptr;
    }
    return _arrDVDDeviceList.at(index);
}

void DVDPageViewController::setListenDeviceMediaStatusNotification(bool listen)
{
    _listenDeviceMediaStatusNotification = listen;
}

void DVDPageViewController::driveStatusChanged(DiscDrive* drive)
{
    logDiscInsertAndOutMsg(drive);
    // A change in another drive is logged but leaves the page alone, because the texts and the
    // capacity describe the selected drive.
    if (_listenDeviceMediaStatusNotification && drive == selectedDevice())
        deviceMediaStatusChanged();
}

void DVDPageViewController::logDiscInsertAndOutMsg(const DiscDrive* drive)
{
    const DiscMediaStatus status = drive->status();
    if (status.busy)
        return;
    // One flag serves all drives. A disc in transition leaves it off, so the Present state that
    // follows is still logged. From then on further insert messages are held back until a None
    // state clears the flag.
    if (!_discInLogged && status.state == DiscMediaStatus::State::InTransition) {
        WriteLog(QStringLiteral("cd  insert to  the CD -ROM"));
    } else if (!_discInLogged && status.state == DiscMediaStatus::State::Present) {
        WriteLog(QStringLiteral("cd  into to  the CD -ROM"));
        _discInLogged = true;
    } else if (_discInLogged && status.state == DiscMediaStatus::State::None) {
        WriteLog(QStringLiteral("cd  out to  the CD -ROM"));
        _discInLogged = false;
    }
}

void DVDPageViewController::deviceMediaStatusChanged()
{
    DiscDrive* drive = selectedDevice();
    // Without a drive a default status stands in, so the branches below need no null check. Those
    // that use the drive are reached only when a disc is present.
    const DiscMediaStatus status = drive ? drive->status() : DiscMediaStatus{};
    if (_arrDVDDeviceList.isEmpty()) {
        _lblDiscState->setText(
            localized("DVDCreateNodevice", "No disc burner found"));  // nothing to insert a disc into
    } else if (!status.present()) {
        _lblDiscState->setText(localized("DVDCreateNoDisc"));
    } else if (status.blank) {
        // The limit of 6 GiB is about 6.44 GB and lies well between the two disc sizes, so small
        // differences in the free space reported do not change the answer.
        _lblDiscState->setText(status.freeBytes() <= kD5Bytes ? localized("ExpDVDReadyTip", "4.7G D5")
                                                              : localized("ExpDVDDLReadyTip", "8.5G D9"));
    } else {
        _lblDiscState->setText(localized("DVDCreateDiscIsNotBlank"));
        // The alert and the ejection are kept for a page that is on screen with burning chosen. A
        // used disc noticed during construction or behind a hidden page just changes the text.
        if (isVisible() && window()->isVisible() && _chkBurningDVD->isChecked()) {
            showAlert(localized("DVDCreateDiscIsNotBlank"));
            DiscDriveMonitor::shared().eject(drive);
        }
    }
    freshCanExportState();
}

double DVDPageViewController::selectedDiscFreeMegabytes() const
{
    const DiscDrive* drive = selectedDevice();
    // Free blocks times the block size give bytes, which are then turned into decimal megabytes to
    // match the estimate. No drive counts as no room.
    return drive ? static_cast<double>(drive->mediaSpaceFree() * DiscMediaStatus::kBlockBytes) / kBytesPerMegabyte
                 : 0.0;
}

double DVDPageViewController::doubleLayerMegabytes()
{
    // A missing setting reads as 0, and an estimate above 0 then counts as too large for a
    // double-layer disc.
    return g_dicAppSetting.value(QStringLiteral("DVDDLDiscCapacitySize")).toDouble();
}

bool DVDPageViewController::isOverDoubleLayer() const
{
    return _estimatedSize > doubleLayerMegabytes();
}

double DVDPageViewController::capacityMegabytes() const
{
    // A burn is measured against the room on the disc in the drive. File outputs have no disc yet,
    // so the chosen disc type stands in for it.
    if (_chkBurningDVD->isChecked())
        return selectedDiscFreeMegabytes();
    return _popDiscType->currentData().toInt() == DoubleLayerDisc ? doubleLayerMegabytes() : kSingleLayerMegabytes;
}

void DVDPageViewController::freshCanExportState()
{
    // The constructor already comes through here, at a time when no delegate can have been set.
    if (_delegate)
        _delegate->freshCanStartExport();
    // The warning concerns burning alone: files of this size can still be written to a folder.
    _lblBurnSpaceMoreThanD9->setVisible(isOverDoubleLayer() && _chkBurningDVD->isChecked());
    freshDVDCapacity();
}

// Burning without a drive or a blank disc: the capacity is 0, the bar empty and nothing remains.
void DVDPageViewController::freshDVDCapacity()
{
    const double capacity = capacityMegabytes();
    // With a capacity of 4700 and an estimate of 1175, 3525 remain and the bar gets 1 - 3525 /
    // 4700 = 0.25. An estimate above the capacity leaves 0 instead of a negative number, which
    // fills the bar completely.
    const double remaining = std::max(capacity - _estimatedSize, 0.0);
    _lblBurnEstimatedSize->setText(
        formatMegabytes(localized("DVDEstimatedTotalSize", "Estimate Total Size: %1.1f MB"), {_estimatedSize}));
    _lblBurnFreeSpaceSize->setText(
        formatMegabytes(localized("DVDFreeSpaceSize", "Remaining Space: %1.1f MB"), {remaining}));
    _lblBurnSizeStatue->setText(formatMegabytes(QStringLiteral("%.1f MB/%.1f MB"), {_estimatedSize, remaining}));
    // The check keeps a capacity of 0 from becoming a divisor.
    _capacityView->setTotalMediaVolumePerTotalDiscVolume(capacity > 0 ? 1.0 - remaining / capacity : 0.0);
}

bool DVDPageViewController::isCanStartExport() const
{
    const bool burn = _chkBurningDVD->isChecked();
    // A burn needs a blank disc in the drive and an estimate within the double-layer size. Whether
    // the estimate fits this particular disc is left to isCanExport(), which can tell the user
    // about it.
    if (burn) {
        const DiscDrive* drive = selectedDevice();
        if (!drive || !drive->status().present() || !drive->status().blank || isOverDoubleLayer())
            return false;
    }
    return burn || _chkSaveAsDVDFolder->isChecked() || _chkSaveAsDVDMedia->isChecked() || _chkSaveAsISO->isChecked();
}

bool DVDPageViewController::isCanExport()
{
    // File outputs pass without a size check. For a burn this method may put up an alert and eject
    // the disc, so it belongs to the moment of starting and not to a state refresh.
    if (!_chkBurningDVD->isChecked())
        return true;
    DiscDrive* drive = selectedDevice();
    if (!drive)
        return false;
    // Room equal to the estimate is enough. Too little room ejects the disc, so that another one
    // can be put in.
    if (selectedDiscFreeMegabytes() < _estimatedSize) {
        showAlert(localized("DVDCreateDiscCapacityNotEnough",
                            "Disc space is not enough.Please adjust the video quality, or "
                            "delete some files, or insert a disc with larger space."));
        DiscDriveMonitor::shared().eject(drive);
        return false;
    }
    return true;
}

void DVDPageViewController::setEstimatedSize(double megabytes)
{
    _estimatedSize = megabytes;
    _lblEstimatedSize->setText(
        formatMegabytes(localized("OutputEstimatedSize", "Estimated Size: %.1f MB"), {megabytes}));
    // A new size moves the bar, the remaining room and the warning, and may change the answer of
    // isCanStartExport(), so the full refresh runs.
    freshCanExportState();
}

void DVDPageViewController::estimateInputsChanged()
{
    // The page computes no estimate itself but hands itself to the delegate for it. The refresh
    // below runs in any case, also without a delegate or when the size stays as it was.
    if (_delegate)
        _delegate->freshEstimatedSizeOfDiscPage(*this);
    freshCanExportState();
}

int DVDPageViewController::speedOfTitle(const QString& title, const QString& maxSpeedTitle)
{
    // The trimming below removes a minus sign, so a title with a number cannot come out as -1 and
    // be taken for the maximum.
    if (title == maxSpeedTitle)
        return -1;
    // Drops what is not a digit from both ends: "8x" gives 8. Characters between digits stay, so
    // "2.4x" leaves "2.4", which toInt() turns into 0. A title without digits gives 0 as well.
    qsizetype first = 0;
    qsizetype last = title.size();
    while (first < last && !title.at(first).isDigit())
        ++first;
    while (last > first && !title.at(last - 1).isDigit())
        --last;
    return title.mid(first, last - first).toInt();
}

ExportRequest::DVD DVDPageViewController::getDVDParam() const
{
    ExportRequest::DVD request;
    request.burn = _chkBurningDVD->isChecked();
    // Without a burn the device and the speed keep the defaults of the request. This also avoids
    // selectedDevice(), which may rebuild the drive list.
    if (request.burn) {
        request.device = selectedDevice();
        request.burnSpeed = speedOfTitle(_popBurningSpeed->currentText(), localized("BurningMaxSpeed", "Max Speed"));
    }
    // The tuples hold references into the request, so the loop writes straight into its fields. A
    // path is filled in only when its box is on.
    const std::tuple<bool&, QCheckBox*, QString&, QLineEdit*> outputs[] = {
        {request.saveAsFolder, _chkSaveAsDVDFolder, request.folderPath, _edtDVDFolderPath},
        {request.saveAsMedia, _chkSaveAsDVDMedia, request.mediaPath, _edtDVDMediaPath},
        {request.saveAsISO, _chkSaveAsISO, request.isoPath, _edtISOPath}};
    for (const auto& [chosen, box, path, field] : outputs) {
        chosen = box->isChecked();
        if (chosen)
            path = field->text();
    }
    request.name = _edtDVDName->text();
    // Decided by the shown text: whatever is not "NTSC" counts as PAL, and below whatever is not
    // "16:9" counts as 4:3.
    request.pal = _rgpTVSystem->currentText() != QStringLiteral("NTSC");
    request.quality = _exportQualitySlider->value();
    request.aspect4x3 = _popExportRatio->currentText() != QStringLiteral("16:9");
    return request;
}

// ---------------------------------------------------------------------------------------------
// Output folders

void DVDPageViewController::buildOutputFolderMenu()
{
    _popExportOutput->clear();
    _popExportOutput->addItem(QIcon(IMHostInfo::icon().pixmap(16, 16)),
                              localized("Video Editor Output", "Video Editor Output"), MoviesTag);
    _popExportOutput->addItem(smallFolderIcon(userFolder(QStandardPaths::DocumentsLocation)),
                              localized("Documents", "Documents"), DocumentsTag);
    _popExportOutput->addItem(smallFolderIcon(userFolder(QStandardPaths::DesktopLocation)),
                              localized("Desktop", "Desktop"), DesktopTag);
    // insertSeparator() wants an index, and the current count puts the line at the end.
    _popExportOutput->insertSeparator(_popExportOutput->count());
    _popExportOutput->addItem(localized("Others...", "Others..."), OthersTag);
    _popExportOutput->setCurrentIndex(0);
}

void DVDPageViewController::outputFolderActivated(int index)
{
    switch (_popExportOutput->itemData(index).toInt()) {
    case MoviesTag: setOutputPathValue(defaultOutputFolder()); break;
    case DocumentsTag: setOutputPathValue(userFolder(QStandardPaths::DocumentsLocation)); break;
    case DesktopTag: setOutputPathValue(userFolder(QStandardPaths::DesktopLocation)); break;
    case OthersTag: selectOthersOutputFolder(); break;
    case UsersTag:
        // setUserFolderItem() adds this entry and fills _userFolder. Should the folder be empty,
        // the method calls itself with the index of the Movies entry and so falls back to the
        // default folder.
        if (_userFolder.isEmpty())
            outputFolderActivated(_popExportOutput->findData(MoviesTag));
        else
            setOutputPathValue(_userFolder);
        break;
    default: break;
    }
}

// Every path field gets `folder`; then only the current output type's box stays on.
void DVDPageViewController::setOutputPathValue(const QString& folder)
{
    for (QLineEdit* field : {_edtDVDFolderPath, _edtDVDMediaPath, _edtISOPath}) {
        field->setText(folder);
        // Shows a long path from its beginning and not from its end.
        field->setCursorPosition(0);
    }
    _popExportOutput->setToolTip(folder);
    const auto type = static_cast<OutputType>(_exportTypePop->currentData().toInt());
    // The burn type is not in this list, so while it is the current one all three boxes go off.
    const std::pair<QCheckBox*, OutputType> boxes[] = {
        {_chkSaveAsDVDFolder, FolderOutput}, {_chkSaveAsISO, ISOOutput}, {_chkSaveAsDVDMedia, MediaOutput}};
    for (const auto& [box, boxType] : boxes) {
        const QSignalBlocker blocker(box);
        box->setChecked(boxType == type);
    }
    saveAsChanged();
}

QLineEdit* DVDPageViewController::pathFieldOf(OutputType type) const
{
    // A burn has no path of its own and shares the field of the folder output through the default
    // case.
    switch (type) {
    case MediaOutput: return _edtDVDMediaPath;
    case ISOOutput: return _edtISOPath;
    default: return _edtDVDFolderPath;
    }
}

QString DVDPageViewController::preferenceKeyOf(OutputType type) const
{
    // Falls back in the same way as pathFieldOf(), so a field and the preference it is stored
    // under stay a pair.
    switch (type) {
    case MediaOutput: return DVDMediaOutputFolderKey;
    case ISOOutput: return ISOOutputFolderKey;
    default: return DVDFolderOutputFolderKey;
    }
}

void DVDPageViewController::selectOthersOutputFolder()
{
    const auto type = static_cast<OutputType>(_exportTypePop->currentData().toInt());
    QLineEdit* field = pathFieldOf(type);
    const QString chosen = RepickFolder(field->text(), defaultOutputFolder());
    // An empty answer leaves the field and the preferences as they were. The matching below still
    // runs, which moves the pop-up from "Others..." back to the entry of the folder in force.
    if (!chosen.isEmpty()) {
        field->setText(chosen);
        g_dicPreferences.insert(preferenceKeyOf(type), chosen);
        platform::UserDefaults::standardUserDefaults().setObject(chosen, preferenceKeyOf(type));
    }
    const QString folder = field->text();
    // The folders are compared in resolved form, so that a link to the Documents folder is
    // recognised as that folder. The fields still get the path as it was chosen.
    const QString resolved = resolvedFolder(folder);
    // Documents and Desktop are tried before the default folder, so a default that is one of these
    // two shows up under that entry.
    if (resolved == resolvedFolder(userFolder(QStandardPaths::DocumentsLocation))) {
        _popExportOutput->setCurrentIndex(_popExportOutput->findData(DocumentsTag));
        setOutputPathValue(folder);
    } else if (resolved == resolvedFolder(userFolder(QStandardPaths::DesktopLocation))) {
        _popExportOutput->setCurrentIndex(_popExportOutput->findData(DesktopTag));
        setOutputPathValue(folder);
    } else if (resolved == resolvedFolder(defaultOutputFolder())) {
        _popExportOutput->setCurrentIndex(_popExportOutput->findData(MoviesTag));
        setOutputPathValue(folder);
    } else {
        setUserFolderItem(folder);
    }
}

void DVDPageViewController::setUserFolderItem(const QString& folder)
{
    // cleanPath() drops a trailing slash, which would leave fileName() empty: "/data/films/" gives
    // "films".
    const QString title = QFileInfo(QDir::cleanPath(folder)).fileName();
    // A folder of the user's own has one entry, always at the top. A second choice rewrites that
    // entry, where inserting again would pile up folders and separators.
    if (_popExportOutput->itemData(0).toInt() == UsersTag) {
        _popExportOutput->setItemText(0, title);
        _popExportOutput->setItemIcon(0, smallFolderIcon(folder));
    } else {
        _popExportOutput->insertItem(0, smallFolderIcon(folder), title, UsersTag);
        _popExportOutput->insertSeparator(1);
    }
    _userFolder = folder;
    // Setting the index sends no activated signal, so the path fields have to be filled by the
    // call below.
    _popExportOutput->setCurrentIndex(0);
    setOutputPathValue(folder);
    storeFileURLWithBookmark(folder, DefaultBookMarkKeyValue);
}

QString DVDPageViewController::makeOutputFolderWritable() const
{
    QStringList lines;
    const std::tuple<QCheckBox*, QLineEdit*, const char*, const char*> outputs[] = {
        {_chkSaveAsDVDFolder, _edtDVDFolderPath, "ExportToDVDFolderFolderNotWritable",
         "The DVD folder's output folder can not be written to."},
        {_chkSaveAsDVDMedia, _edtDVDMediaPath, "ExportToDVDMediaFolderNotWritable",
         "The DVD media's output folder can not be written to."},
        {_chkSaveAsISO, _edtISOPath, "ExportToISOFolderNotWritable",
         "The ISO image's output folder can not be written to."}};
    for (const auto& [box, field, key, fallback] : outputs) {
        // A missing folder is not reported here, since makeSureOutputFolderExist() replaces those.
        // Each chosen output that cannot be written to adds one line, and an empty result means
        // there is nothing to tell.
        if (box->isChecked() && FolderExist(field->text()) && !ItemWritable(field->text()))
            lines.append(localized(key, fallback));
    }
    return lines.join(QLatin1Char('\n'));
}

bool DVDPageViewController::makeSureOutputFolderExist()
{
    bool made = true;
    for (QLineEdit* field : {_edtDVDFolderPath, _edtDVDMediaPath, _edtISOPath}) {
        // Fields are checked whether or not their box is on, so a box switched on later finds a
        // usable folder too.
        if (FolderExist(field->text()) && ItemWritable(field->text()))
            continue;
        field->setText(defaultOutputFolder());
        // The call stands before `made`, so the folder is still asked for after an earlier
        // failure, while one failure is enough to make the result false.
        made = MakeSureFolderExist(defaultOutputFolder()) && made;
    }
    return made;
}

// ---------------------------------------------------------------------------------------------
// Disc label

bool DVDPageViewController::eventFilter(QObject* watched, QEvent* event)
{
    // This is the label that an empty or refused edit goes back to. The event is passed on
    // afterwards, so the field still takes the focus in the normal way.
    if (watched == _edtDVDName && event->type() == QEvent::FocusIn)
        _textOldString = _edtDVDName->text();
    return QWidget::eventFilter(watched, event);
}

QString DVDPageViewController::shortenedLabel(const QString& label)
{
    QString shortened;
    int bytes = 0;
    // Going by whole code points keeps a surrogate pair from being cut in two. After 30 plain
    // letters an "é" would make 32 bytes, so the label ends before it.
    for (const char32_t c : label.toUcs4()) {
        bytes += utf8Bytes(c);
        if (bytes > kMaxLabelBytes)
            break;
        shortened += QString::fromUcs4(&c, 1);
    }
    return shortened;
}

bool DVDPageViewController::isRefusedLabel(const QString& label) const
{
    for (const char32_t c : label.toUcs4()) {
        // A character beyond 0xFFFF does not fit into one QChar, and the cast would turn it into a
        // different character. It is therefore left out of the lookup.
        if (isCJK(c) || (c < 0x10000 && _dvdNameInvalidCharaterSet.contains(QChar(static_cast<char16_t>(c)))))
            return true;
    }
    return false;
}

void DVDPageViewController::labelEdited(const QString& text)
{
    const QString shortened = shortenedLabel(text);
    if (shortened != text) {
        // setText() moves the cursor to the end, so its place is read first and put back
        // afterwards, limited to the length of the shortened text.
        const int cursor = std::min(_edtDVDName->cursorPosition(), static_cast<int>(shortened.size()));
        _edtDVDName->setText(shortened);
        _edtDVDName->setCursorPosition(cursor);
    }
    // The shortened text is checked, so a refused character that was just cut off brings up no
    // alert.
    if (isRefusedLabel(shortened))
        refuseLabel();
}

void DVDPageViewController::labelEditingFinished()
{
    if (_refusing)
        return;
    const QString text = _edtDVDName->text();
    // A label of nothing but blanks goes back to the one before the edit, without an alert.
    if (text.trimmed().isEmpty())
        _edtDVDName->setText(_textOldString);
    else if (isRefusedLabel(text))
        refuseLabel();
}

void DVDPageViewController::refuseLabel()
{
    _refusing = true;  // the alert takes the focus: its end of editing is not another refusal
    showAlert(localized("DVDNameCotainInvalidCharater", "Invalid characters in DVD name! \"*\", \".\", \"\"\", \"/\", "
                                                        "\"[\", \"]\", \":\", \";\", \"|\", \"=\", as well as "
                                                        "Japanese and Chinese characters are not allowed!"));
    // The whole edit is taken back and not just the refused character. setText() sends no
    // textEdited, so this does not lead to another check.
    _edtDVDName->setText(_textOldString);
    _refusing = false;
}

void DVDPageViewController::finishEdit()
{
    _edtDVDName->selectAll();
}

void DVDPageViewController::showAlert(const QString& title)
{
    platform::DialogService::current().showAlert({.message = title, .button = localized("OK", "OK")});
}

// ---------------------------------------------------------------------------------------------
// TV standard by country

void DVDPageViewController::helpDown()
{
    _tbViewCountries->clearSelection();
    // A change of modality has no effect on a window that is already visible, so it is set before
    // show().
    _wndContries->setWindowModality(Qt::WindowModal);
    _wndContries->show();
    _wndContries->raise();
}

void DVDPageViewController::helpDoneDown()
{
    const int row = _tbViewCountries->currentRow();
    // The table can still have a current row from an earlier visit, because clearSelection() does
    // not reset it. Without the check for a real selection, closing the sheet would apply that old
    // country again.
    const bool selected = _tbViewCountries->selectionModel()->hasSelection() && row >= 0 && row < countries().size();
    _wndContries->hide();
    if (!selected)
        return;
    _rgpTVSystem->setCurrentIndex(_rgpTVSystem->findData(isNTSCCountry(row) ? 0 : 1));
    // Setting the index sends no activated signal, so the estimate has to be asked for by hand.
    estimateInputsChanged();
}
