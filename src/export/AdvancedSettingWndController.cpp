// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AdvancedSettingWndController.h"

#include "export/AdvancedSettingDelegate.h"
#include "export/AdvancedSettingRules.h"
#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "export/ExportTextButton.h"
#include "export/FormatPageViewController.h"
#include "model/core/SystemHelpers.h"
#include "platform/Bundle.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/ToolkitAccessibility.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFrameRateUnit = QStringLiteral("fps");
const QString kBitRateUnit = QStringLiteral("kbps");
// The upper limits are tested on every edit by controlTextDidChange(), the lower ones only by the
// final check, since a number being typed may pass through smaller values: "1500" starts as "1".
constexpr int kMaxFrameRate = 50;
constexpr int kMaxBitRate = 128000;
constexpr int kMinFrameRate = 1;
constexpr int kMinBitRate = 64;
// freshEstimatedSize() compares codec titles with this text, ignoring case only. Any other change
// of spelling would stop its 24 fps minimum from applying to titles written this way.
const QString kHighMpeg2 = QStringLiteral("HIGHT PROPERTY MPEG-2 Video");
// The item data that marks a pop-up's Custom item, whatever its (localised) title.
const QString kCustomItemData = QStringLiteral("custom");

// Gives -1 when the pop-up offers no Custom item, which callers must tell apart from an index.
int customIndex(const QComboBox& popUp)
{
    return popUp.findData(kCustomItemData);
}

// Layout (points): captions, pop-ups, custom entries with their units, the rows.
constexpr int kCaptionX = 15;
constexpr int kCaptionWidth = 135;
constexpr int kCaptionHeight = 18;
constexpr int kPopUpX = 160;
constexpr int kPopUpWidth = 210;
constexpr int kPopUpHeight = 26;
constexpr int kEntryX = 376;
constexpr int kEntryWidth = 46;
constexpr int kUnitX = 424;
constexpr int kRowTop = 20;
constexpr int kRowStep = 34;
constexpr int kAudioGap = 10;

using platform::localized;

// Describes one pop-up. The key is held by address, so building the table does not read the key
// string and does not depend on it being initialised first.
struct Row {
    const QString* key;
    const char* caption;
    const char* fallback;
};

// Top to bottom; the last four are the audio rows.
const Row kRows[] = {
    {&VideoEncodeKey, "OutputVideoCodecTip", "Codec:"},
    {&VideoResolutionKey, "OutputVideoResolutionTip", "Resolution:"},
    {&VideoFrameRateKey, "OutputVideoFrameRateTip", "Frame Rate:"},
    {&VideoBitRateKey, "OutputVideoBitrateTip", "Bit Rate:"},
    {&AudioEncodeKey, "OutputAudioCodecTip", "Codec:"},
    {&AudioChannelKey, "OutputAudioChannelTip", "Channel:"},
    {&AudioSampleRateKey, "OutputAudioSampleRateTip", "Sample Rate:"},
    {&AudioBitRateKey, "OutputAudioBitRateTip", "Bit Rate:"},
};

// Rows count from 0, and the audio rows sit below an extra gap: row 3 starts at 20 + 3 * 34 = 122,
// row 4 at 20 + 4 * 34 + 10 = 166.
int rowTop(int row)
{
    return kRowTop + row * kRowStep + (row >= 4 ? kAudioGap : 0);
}

// Languages whose long captions wrap to two lines.
bool wantsTallCaptions(const QString& language)
{
    // The language is tried whole and then cut at "-" or "_", so "es-MX" matches through "es" and
    // "pt_BR" through "pt".
    static const QStringList tall = {QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("pt-PT"),
                                     QStringLiteral("pt")};
    return tall.contains(language) || tall.contains(language.section(QLatin1Char('-'), 0, 0))
           || tall.contains(language.section(QLatin1Char('_'), 0, 0));
}

// Both the filling and the selecting of a bit rate pop-up take the title from here, because
// selectTitle() finds an item only by its exact text.
QString automaticTitle()
{
    return localized("Automatic", "Automatic");
}

// Selects the item of `popUp` titled `title` (none when it has no such item).
void selectTitle(QComboBox& popUp, const QString& title)
{
    // A selection made in code does not emit QComboBox::activated, so this never leads back into
    // popUpActivated().
    popUp.setCurrentIndex(popUp.findText(title));
}

}  // namespace

// The two size fields are children of _resolutionGroup, so the class must declare the group before
// them: members are initialised in the order of their declaration.
AdvancedSettingWndController::AdvancedSettingWndController(QWidget* parent)
    : QDialog(parent), _resolutionGroup(new QWidget(this)), _txtWidth(new QLineEdit(_resolutionGroup)),
      _txtHeight(new QLineEdit(_resolutionGroup)), _txtFrameRate(new QLineEdit(this)),
      _txtVideoBitRate(new QLineEdit(this)), _txtAudioBitRate(new QLineEdit(this)),
      _lblFrameRateUnit(new QLabel(kFrameRateUnit, this)), _lblVideoBitRateUnit(new QLabel(kBitRateUnit, this)),
      _lblAudioBitRateUnit(new QLabel(kBitRateUnit, this)), _lblEstimatedSize(new QLabel(this)),
      _btnDefault(makeExportTextButton(localized("Default", "Default"), this)),
      _btnOK(makeExportTextButton(localized("OK", "OK"), this)),
      _btnCancel(makeExportTextButton(localized("Cancel", "Cancel"), this))
{
    // Ties each numeric setting to its widgets, its limits and the members that hold its state, so
    // the frame rate and both bit rates share one code path. The resolution has two fields and is
    // handled apart. buildWindow() places these widgets, so the list has to be filled before it
    // runs.
    _numberEntries = {
        {VideoFrameRateKey, _txtFrameRate, _lblFrameRateUnit, kFrameRateUnit, kMaxFrameRate, kMinFrameRate,
         &_bFrameRate, &_strFrameRate},
        {VideoBitRateKey, _txtVideoBitRate, _lblVideoBitRateUnit, kBitRateUnit, kMaxBitRate, kMinBitRate, &_bVBitRate,
         &_strVideoBitRate},
        {AudioBitRateKey, _txtAudioBitRate, _lblAudioBitRateUnit, kBitRateUnit, kMaxBitRate, kMinBitRate, &_bABitRate,
         &_strAudioBitRate},
    };
    buildWindow();
    if (wantsTallCaptions(firstPreferredLanguage()))
        makeLongCaptionsTall();
    // The window starts out set for the Formats page. The custom fields are ordinary children and
    // would appear together with the window if they were not hidden here.
    _exportForApple = true;
    setHiddenCustomParameter();
}

// The fields report no end of editing while the window is taken down.
AdvancedSettingWndController::~AdvancedSettingWndController()
{
    // The fields are deleted by the QWidget base destructor, when this class's members are already
    // gone. An editingFinished sent that late would run a lambda that uses those members.
    for (QLineEdit* field : {_txtWidth, _txtHeight, _txtFrameRate, _txtVideoBitRate, _txtAudioBitRate}) {
        field->removeEventFilter(this);
        disconnect(field, nullptr, this, nullptr);
    }
}

// Only for display. The item itself is recognised by its data, so a translation may read the same
// as another text without harm.
QString AdvancedSettingWndController::customTitle()
{
    return localized("CustomParamter", "Custom");
}

void AdvancedSettingWndController::buildWindow()
{
    setWindowTitle(localized("OutputMoreSetting", "Config"));
    setModal(true);
    setFixedSize(kNarrowWidth, kHeight);
    int row = 0;
    for (const Row& entry : kRows) {
        auto* caption = new QLabel(localized(entry.caption, entry.fallback), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setWordWrap(true);
        // Centres the caption on its pop-up: (26 - 18) / 2 puts it 4 points lower than the
        // pop-up's top.
        caption->setGeometry(kCaptionX, rowTop(row) + (kPopUpHeight - kCaptionHeight) / 2, kCaptionWidth,
                             kCaptionHeight);
        auto* popUp = new QComboBox(this);
        popUp->setGeometry(kPopUpX, rowTop(row), kPopUpWidth, kPopUpHeight);
        nameByCaption(popUp, caption);  // its name for assistive tools
        // A copy, so that the lambda below owns its key.
        const QString key = *entry.key;
        // QComboBox::activated reports choices by the user only, so the refilling and selecting
        // done in code cannot call the handler again.
        connect(popUp, &QComboBox::activated, this, [this, key](int index) { popUpActivated(key, index); });
        _captions.insert(key, caption);
        _popUps.insert(key, popUp);
        ++row;
    }

    // The custom entries beside their pop-ups, shown while a custom value is in use.
    _resolutionGroup->setGeometry(kEntryX, rowTop(1), kWideWidth - kEntryX - 6, kPopUpHeight);
    // Positions inside the group count from the group's own corner: 36 for the width, 8 for the
    // "*" and 36 for the height.
    _txtWidth->setGeometry(0, 0, 36, kPopUpHeight);
    auto* times = new QLabel(QStringLiteral("*"), _resolutionGroup);
    times->setAlignment(Qt::AlignCenter);
    times->setGeometry(36, 0, 8, kPopUpHeight);
    _txtHeight->setGeometry(44, 0, 36, kPopUpHeight);
    for (CustomEntry& entry : _numberEntries) {
        // Reads the position from the pop-up, so the loop that creates the pop-ups has to come
        // first.
        const int top = _popUps.value(entry.key)->y();
        entry.field->setGeometry(kEntryX, top, kEntryWidth, kPopUpHeight);
        entry.unitLabel->setGeometry(kUnitX, top, kWideWidth - kUnitX - 4, kPopUpHeight);
    }
    for (QLineEdit* field : {_txtWidth, _txtHeight, _txtFrameRate, _txtVideoBitRate, _txtAudioBitRate}) {
        field->installEventFilter(this);
        // textEdited is sent for typing but not for setText(), so a handler that puts the old text
        // back does not trigger itself.
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
    }

    _lblEstimatedSize->setAlignment(Qt::AlignCenter);
    _btnDefault->setGeometry(kCaptionX, kHeight - 40, 88, 25);
    layOutBottom(kNarrowWidth);
    connect(_btnDefault, &QAbstractButton::clicked, this, &AdvancedSettingWndController::useDefaultSetting);
    connect(_btnOK, &QAbstractButton::clicked, this, &AdvancedSettingWndController::acceptSetting);
    connect(_btnCancel, &QAbstractButton::clicked, this, &AdvancedSettingWndController::cancelSetting);
}

// The four long captions get a second line: twice as tall, centred on their row.
void AdvancedSettingWndController::makeLongCaptionsTall()
{
    for (const QString& key : {VideoFrameRateKey, VideoBitRateKey, AudioSampleRateKey, AudioBitRateKey}) {
        QLabel* caption = _captions.value(key);
        const QRect frame = caption->geometry();
        // A caption 18 points high becomes 36 high and moves up by 9, which keeps its middle where
        // it was.
        caption->setGeometry(frame.x(), frame.y() - frame.height() / 2, frame.width(), frame.height() * 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Pop-ups

void AdvancedSettingWndController::fillPopUp(const QString& key, const QStringList& items)
{
    QComboBox* popUp = _popUps.value(key);
    // Clearing also drops the separator and the Custom item, so whoever refills a pop-up that
    // offers Custom must add it again.
    popUp->clear();
    popUp->addItems(items);
}

// Gives the Custom item's title, not the typed value, while Custom is selected, and an empty text
// when nothing is selected.
QString AdvancedSettingWndController::title(const QString& key) const
{
    return _popUps.value(key)->currentText();
}

QStringList AdvancedSettingWndController::listedItems(const QString& key) const
{
    const QComboBox* popUp = _popUps.value(key);
    const int custom = customIndex(*popUp);
    QStringList items;
    for (int index = 0; index < popUp->count(); ++index) {
        const QString text = popUp->itemText(index);
        // A separator counts as an item with an empty text. Leaving it and Custom out gives the
        // plain lists that AdvancedSettingRules works on.
        if (!text.isEmpty() && index != custom)
            items.append(text);
    }
    return items;
}

bool AdvancedSettingWndController::showsCustom(const QString& key) const
{
    const QComboBox* popUp = _popUps.value(key);
    // With no selection and no Custom item both indexes are -1. The first test keeps that from
    // counting as Custom.
    return popUp->currentIndex() >= 0 && popUp->currentIndex() == customIndex(*popUp);
}

void AdvancedSettingWndController::addCustomMenuItem(const QString& key)
{
    QComboBox* popUp = _popUps.value(key);
    // Does nothing when the item is there already, so callers may add it without knowing whether
    // the list has just been refilled.
    if (customIndex(*popUp) >= 0)
        return;
    popUp->insertSeparator(popUp->count());
    popUp->addItem(customTitle(), kCustomItemData);
}

void AdvancedSettingWndController::removeCustomMenuItem(const QString& key)
{
    QComboBox* popUp = _popUps.value(key);
    const int index = customIndex(*popUp);
    if (index < 0)
        return;
    // The Custom item goes first. It stands behind its separator, so the separator's index is
    // still right for the second removal.
    popUp->removeItem(index);
    if (index > 0 && popUp->itemText(index - 1).isEmpty())
        popUp->removeItem(index - 1);
}

void AdvancedSettingWndController::setOutputBoxListAryValue(const QVariantMap& lists)
{
    // An empty set keeps the present lists. useDefaultSetting() relies on this for profiles that
    // have no default lists.
    if (lists.isEmpty())
        return;
    for (QComboBox* popUp : std::as_const(_popUps))
        popUp->clear();
    const auto list = [&lists](const QString& key) { return lists.value(key).toStringList(); };
    fillPopUp(VideoEncodeKey, list(VideoEncodeKey));
    fillPopUp(VideoFrameRateKey, list(VideoFrameRateKey));
    fillPopUp(VideoResolutionKey, list(VideoResolutionKey));
    // Judged by the first listed codec, because that is the one a freshly filled pop-up selects.
    if (AdvancedSettingRules::isIntermediateCodec(list(VideoEncodeKey).value(0))) {
        fillPopUp(VideoBitRateKey, {automaticTitle()});
        fillPopUp(AudioBitRateKey, {automaticTitle()});
    } else {
        fillPopUp(VideoBitRateKey, list(VideoBitRateKey));
        fillPopUp(AudioBitRateKey, list(AudioBitRateKey));
    }
    fillPopUp(AudioEncodeKey, list(AudioEncodeKey));
    fillPopUp(AudioChannelKey, list(AudioChannelKey));
    fillPopUp(AudioSampleRateKey, list(AudioSampleRateKey));
    if (!_exportForApple)
        return;
    // The resolution can be custom with any codec. The frame rate and the bit rates cannot while
    // an intermediate codec is selected.
    addCustomMenuItem(VideoResolutionKey);
    if (!AdvancedSettingRules::isIntermediateCodec(title(VideoEncodeKey)))
        for (const QString& key : {VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
            addCustomMenuItem(key);
}

// Selects by title, so the lists must be filled before. A value that is not listed leaves its
// pop-up without a selection.
void AdvancedSettingWndController::setOutPutBoxValue(const QVariantMap& values)
{
    if (values.isEmpty())
        return;
    for (const Row& row : kRows)
        selectTitle(*_popUps.value(*row.key), values.value(*row.key).toString());
    // For these codecs the bit rate pop-ups hold "Automatic" alone, so the rates in `values` found
    // no item in the loop above.
    if (AdvancedSettingRules::isIntermediateCodec(values.value(VideoEncodeKey).toString())) {
        selectTitle(*_popUps.value(VideoBitRateKey), automaticTitle());
        selectTitle(*_popUps.value(AudioBitRateKey), automaticTitle());
    }
    freshEstimatedSize();
}

// Reads all eight pop-ups, lets AdvancedSettingRules::apply() work out the lists for the profile
// row, and writes back the ones it returns. The other pop-ups keep their items.
void AdvancedSettingWndController::exportParameterSpecialShow()
{
    const bool devices = _exportForiPodiPhone;
    const QString rowKey =
        devices ? FormatPageViewController::IPhoneListChooseKey : FormatPageViewController::MainListChooseKey;
    // Without a stored row this is -1, which no rule covers, so the lists stay as they are.
    const int row = _exportParameter.value(rowKey, -1).toInt();
    AdvancedSettingRules::PopUps current;
    // Has to be collected before the refilling below, which removes the Custom items and with them
    // the knowledge of where they were selected.
    QSet<QString> customShown;
    for (const Row& entry : kRows) {
        // A custom resolution goes in under its title, which is none of the fixed sizes. The rules
        // for other sizes then apply, even if the typed size is 1920*1080.
        current.insert(*entry.key, {listedItems(*entry.key), title(*entry.key)});
        if (showsCustom(*entry.key))
            customShown.insert(*entry.key);
    }
    const auto rebuilt = AdvancedSettingRules::apply(
        devices ? AdvancedSettingRules::Page::Devices : AdvancedSettingRules::Page::Formats, row, current);
    for (auto it = rebuilt.begin(); it != rebuilt.end(); ++it) {
        fillPopUp(it.key(), it.value().items);
        selectTitle(*_popUps.value(it.key()), it.value().selection);
    }
    if (devices) {
        // The Devices page takes no custom values, so their fields disappear and the window
        // returns to its narrow width.
        hideCustomEntries();
        customWindowFrameWidth(false);
    } else if (row == 0 || row == 1) {
        formatsRowsZeroAndOneAddCustom(customShown);
    } else if (row == 10) {
        formatsRowTenDropsALargeSize();
    }
}

// The rebuilt lists of Formats rows 0 and 1 offer "Custom" again, and select it where it was.
void AdvancedSettingWndController::formatsRowsZeroAndOneAddCustom(const QSet<QString>& customShown)
{
    // The rules for these rows do not rebuild the resolution list, so its Custom item may still be
    // there. addCustomMenuItem() then leaves it alone.
    addCustomMenuItem(VideoResolutionKey);
    addCustomMenuItem(VideoFrameRateKey);
    if (!AdvancedSettingRules::isIntermediateCodec(title(VideoEncodeKey)))
        addCustomMenuItem(VideoBitRateKey);
    addCustomMenuItem(AudioBitRateKey);
    for (const QString& key : {VideoResolutionKey, VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
        if (customShown.contains(key))
            _popUps.value(key)->setCurrentIndex(customIndex(*_popUps.value(key)));
}

// Formats row 10 offers neither its fourth size nor a custom one.
void AdvancedSettingWndController::formatsRowTenDropsALargeSize()
{
    const QStringList items = listedItems(VideoResolutionKey);
    if (items.size() < 4)
        return;
    // Noted before items are removed, because QComboBox moves its selection when the selected item
    // goes away.
    const QString selected = title(VideoResolutionKey);
    removeCustomMenuItem(VideoResolutionKey);
    QComboBox* popUp = _popUps.value(VideoResolutionKey);
    popUp->removeItem(popUp->findText(items.at(3)));
    // The selection was the removed size or Custom, so the first size takes its place.
    if (popUp->findText(selected) < 0)
        popUp->setCurrentIndex(0);
    // Custom can no longer be selected here, so the resolution counts as a listed one and
    // acceptSetting() skips its fields.
    _bResolution = true;
    _resolutionGroup->hide();
    _txtWidth->clear();
    _txtHeight->clear();
    updateCustomInUse();
}

void AdvancedSettingWndController::popUpActivated(const QString& key, int index)
{
    QComboBox* popUp = _popUps.value(key);
    if (index >= 0 && index == customIndex(*popUp))
        customParamer();
    else
        popupButtonSelectionDidChanged(popUp);
}

// The rules run first because the new choice can change other lists and selections. The estimate
// and the page must both see the settled values.
void AdvancedSettingWndController::popupButtonSelectionDidChanged(QComboBox* popUp)
{
    exportParameterSpecialShow();
    freshEstimatedSize();
    updatePageValue();
    if (!_exportForApple || _exportForiPodiPhone)
        return;
    const QString key = _popUps.key(popUp);
    // The rules may have put the selection back on Custom, in which case the entry stays open.
    if (showsCustom(key))
        return;
    if (key == VideoResolutionKey) {
        // The typed size is remembered before the fields are cleared, so choosing Custom again
        // brings it back through customVideoResolution().
        if (_resolutionGroup->isVisibleTo(this))
            _strResolution = resolutionText();
        _bResolution = true;
        _resolutionGroup->hide();
        _txtWidth->clear();
        _txtHeight->clear();
    } else if (CustomEntry* entry = entryFor(key)) {
        // As for the resolution, the number is kept before clearing. It is read only while the
        // field is shown, so an empty hidden field cannot overwrite a remembered value.
        if (isEntryShown(key))
            *entry->remembered = entry->field->text();
        *entry->listed = true;
        showEntry(key, false);
        entry->field->clear();
    }
    updateCustomInUse();
}

// Derives the flag from the pop-ups instead of counting openings and closings, so the window stays
// wide until the last of the four leaves Custom.
void AdvancedSettingWndController::updateCustomInUse()
{
    _bCustomInUse = false;
    for (const QString& key : {VideoResolutionKey, VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
        _bCustomInUse = _bCustomInUse || showsCustom(key);
    customWindowFrameWidth(_bCustomInUse);
}

void AdvancedSettingWndController::updatePageValue()
{
    if (_delegate)
        _delegate->updateFormatPageValue(getSetting());
}

// The titles go in first, then the typed values replace the Custom title where it is selected.
// Fields holding 640 and 480 give "640*480", and a frame rate field holding 25 gives "25 fps".
QVariantMap AdvancedSettingWndController::getSetting() const
{
    QVariantMap values;
    for (const Row& row : kRows)
        values.insert(*row.key, title(*row.key));
    if (showsCustom(VideoResolutionKey))
        values.insert(VideoResolutionKey, resolutionText());
    if (showsCustom(VideoFrameRateKey))
        values.insert(VideoFrameRateKey, _txtFrameRate->text() + QStringLiteral(" fps"));
    if (showsCustom(VideoBitRateKey))
        values.insert(VideoBitRateKey, _txtVideoBitRate->text() + QStringLiteral(" kbps"));
    if (showsCustom(AudioBitRateKey))
        values.insert(AudioBitRateKey, _txtAudioBitRate->text() + QStringLiteral(" kbps"));
    return values;
}

void AdvancedSettingWndController::freshEstimatedSize()
{
    QMap<QString, QString> values;
    for (const Row& row : kRows)
        values.insert(*row.key, title(*row.key));
    if (showsCustom(VideoResolutionKey))
        values.insert(VideoResolutionKey, resolutionText());
    // Typed numbers go to the estimate without their unit, unlike in getSetting(), so the frame
    // rate test below has to cope with both forms.
    for (const CustomEntry& entry : std::as_const(_numberEntries))
        if (showsCustom(entry.key))
            values.insert(entry.key, entry.field->text());
    const QString codec = values.value(VideoEncodeKey);
    // "Automatic" is no number to estimate with, so the codec's fixed rates stand in for it.
    if (AdvancedSettingRules::isIntermediateCodec(codec)) {
        values.insert(VideoBitRateKey, AdvancedSettingRules::intermediateVideoBitRate(codec));
        values.insert(AudioBitRateKey, AdvancedSettingRules::intermediateAudioBitRate());
    }
    // With an unselected pop-up or an empty number field no estimate is possible, and the label
    // keeps its last text.
    for (const QString& value : std::as_const(values))
        if (value.isEmpty())
            return;
    // This codec takes no rate below 24 frames a second.
    if (codec.toLower() == kHighMpeg2.toLower()) {
        const QString rate = values.value(VideoFrameRateKey);
        const int unit = rate.indexOf(QStringLiteral(" fps"));
        // "23.97 fps" is cut to "23.97", which is below 24 and raised. A custom "25" has no unit
        // to cut and passes unchanged.
        if ((unit < 0 ? rate : rate.left(unit)).toDouble() < 24) {
            values.insert(VideoFrameRateKey, QStringLiteral("24 fps"));
            // The pop-up follows only when it offers 24 fps and does not show Custom. Otherwise
            // the raised rate affects the estimate alone.
            if (!showsCustom(VideoFrameRateKey) && _popUps.value(VideoFrameRateKey)->findText("24 fps") >= 0)
                selectTitle(*_popUps.value(VideoFrameRateKey), QStringLiteral("24 fps"));
        }
    }
    const double megabytes =
        _delegate ? _delegate->estimatedSize(values.value(VideoEncodeKey), values.value(VideoResolutionKey),
                                             values.value(VideoFrameRateKey), values.value(VideoBitRateKey),
                                             values.value(AudioEncodeKey), values.value(AudioChannelKey),
                                             values.value(AudioSampleRateKey), values.value(AudioBitRateKey))
                  : 0.0;
    QString text = localized("OutputEstimatedSize", "Estimated Size: %.1f MB");
    // The placeholder is replaced as plain text, so a translation must contain exactly "%.1f" for
    // the number to appear.
    text.replace(QStringLiteral("%.1f"), QString::number(megabytes, 'f', 1));
    _lblEstimatedSize->setText(text);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void AdvancedSettingWndController::useDefaultSetting()
{
    // Runs first because it remembers the typed values and returns the window to its narrow form
    // before the lists change.
    if (_bCustomInUse)
        setHiddenCustomParameter();
    if (_delegate) {
        // The lists come before the values: setOutPutBoxValue() can select only what the pop-ups
        // already contain.
        setOutputBoxListAryValue(_delegate->outputBoxDefaultsParamertes().toMap());
        // The page answers by handing over its defaults, which the next step selects from
        // _defaultParameter.
        _delegate->currentUserDefaultSetting();
    }
    setOutPutBoxValue(_defaultParameter);
    // The default lists and values are put through the row's rules as well, before the page
    // receives the result.
    exportParameterSpecialShow();
    updatePageValue();
}

void AdvancedSettingWndController::acceptSetting()
{
    // The checks go on after a failure, so each failing field gets its earlier text back in one
    // pass.
    bool passed = true;
    // The width field stands for both: for either size field checkFinalValue() tests the whole
    // resolution.
    if (!_bResolution && !checkFinalValue(_txtWidth))
        passed = false;
    for (const CustomEntry& entry : std::as_const(_numberEntries))
        if (!*entry.listed && !checkFinalValue(entry.field))
            passed = false;
    // The window stays open with the restored texts, and the delegate is not told.
    if (!passed)
        return;
    // The checks may have rewritten the numbers, so the estimate is made again before the window
    // ends.
    freshEstimatedSize();
    if (_delegate)
        _delegate->quitAdvancedSetting(1);
}

void AdvancedSettingWndController::cancelSetting()
{
    if (_delegate)
        _delegate->quitAdvancedSetting(0);
}

// QDialog calls this for Escape. Going through the delegate ends the modal session with code 0,
// just as the Cancel button does.
void AdvancedSettingWndController::reject()
{
    cancelSetting();
}

void AdvancedSettingWndController::closeEvent(QCloseEvent* event)
{
    // The window does not close by itself. The delegate is asked to end the session, so every way
    // out goes through quitAdvancedSetting().
    event->ignore();
    cancelSetting();
}

void AdvancedSettingWndController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        acceptSetting();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A custom field's editing begins when it takes the focus; Return in a field ends its editing
// first, and OK follows only when the value passes.
bool AdvancedSettingWndController::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Notes the text that a failed check will restore. The event then goes on to the field as
    // usual.
    if (field && event->type() == QEvent::FocusIn)
        controlTextDidBeginEditing(field);
    if (field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Called directly because the key press is swallowed below, so the field never gets to
            // report the end of editing itself.
            controlTextDidEndEditing(field);
            if (!_bParameterError)
                acceptSetting();
            // Keeps the key from the field and from the dialog's keyPressEvent(), which would
            // accept a second time, even after a failed check.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Custom values

AdvancedSettingWndController::CustomEntry* AdvancedSettingWndController::entryFor(const QString& key)
{
    // Finds nothing for the resolution, whose two fields are not in the list, so callers treat
    // that key separately.
    for (CustomEntry& entry : _numberEntries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

AdvancedSettingWndController::CustomEntry* AdvancedSettingWndController::entryOfField(QObject* field)
{
    // A null result is how the editing handlers recognise the width and height fields.
    for (CustomEntry& entry : _numberEntries)
        if (entry.field == field)
            return &entry;
    return nullptr;
}

bool AdvancedSettingWndController::isEntryShown(const QString& key) const
{
    // Asks whether the group would show if the window did, so the answer is also right while the
    // window itself is hidden.
    if (key == VideoResolutionKey)
        return _resolutionGroup->isVisibleTo(this);
    for (const CustomEntry& entry : _numberEntries)
        if (entry.key == key)
            return entry.field->isVisibleTo(this);
    return false;
}

void AdvancedSettingWndController::showEntry(const QString& key, bool shown)
{
    if (key == VideoResolutionKey) {
        _resolutionGroup->setVisible(shown);
        return;
    }
    if (CustomEntry* entry = entryFor(key)) {
        entry->field->setVisible(shown);
        entry->unitLabel->setVisible(shown);
    }
}

QString AdvancedSettingWndController::resolutionText() const
{
    // With both fields empty this is "*" and not an empty text.
    return _txtWidth->text() + QLatin1Char('*') + _txtHeight->text();
}

// The default value's number: "29.97 fps" gives "29.97", "1500 kbps" gives "1500".
QString AdvancedSettingWndController::defaultNumber(const QString& key) const
{
    // "29.97 fps" becomes "29.97.fps" and is cut at its last dot. The unit is needed for this: a
    // bare "29.97" would lose its decimals and give "29".
    const QString text = _defaultParameter.value(key).toString().replace(QLatin1Char(' '), QLatin1Char('.'));
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// Opens the entry of a setting that shows Custom while its field is still empty. Fields that
// already hold text are left alone, so choosing Custom again does not overwrite what was typed.
void AdvancedSettingWndController::customParamer()
{
    if (!_exportForApple || _exportForiPodiPhone)
        return;
    if (showsCustom(VideoResolutionKey) && (_txtWidth->text().isEmpty() || _txtHeight->text().isEmpty()))
        customVideoResolution();
    if (showsCustom(VideoFrameRateKey) && _txtFrameRate->text().isEmpty())
        customVideoFrameRate();
    if (showsCustom(VideoBitRateKey) && _txtVideoBitRate->text().isEmpty())
        customVideoBitRate();
    if (showsCustom(AudioBitRateKey) && _txtAudioBitRate->text().isEmpty())
        customAudioBitRate();
}

void AdvancedSettingWndController::customVideoResolution()
{
    // The size last typed is preferred, and the page's default serves until there is one.
    const QString source =
        _strResolution.isEmpty() ? _defaultParameter.value(VideoResolutionKey).toString() : _strResolution;
    const QString width = source.section(QLatin1Char('*'), 0, 0);
    const QString height = source.section(QLatin1Char('*'), 1, 1);
    // Each half is passed as both width and height, so it is judged on its own. One unusable half
    // is left blank without losing the other.
    _txtWidth->setText(ExportControl::judgeStrForResolutionWidth(width, width) ? width : QString());
    _txtHeight->setText(ExportControl::judgeStrForResolutionWidth(height, height) ? height : QString());
    // Comes after the fields are set, because it records their text as the one to return to. It
    // covers the height field too.
    controlTextDidBeginEditing(_txtWidth);
    showEntry(VideoResolutionKey, true);
    // False means a custom size is in use, which makes acceptSetting() check it.
    _bResolution = false;
    _bCustomInUse = true;
    customWindowFrameWidth(true);
}

// Opens the field with the remembered number, or with the default's number the first time. The
// text is set before controlTextDidBeginEditing() so that a failed check can return to it.
void AdvancedSettingWndController::openNumberEntry(CustomEntry& entry)
{
    if (entry.remembered->isEmpty())
        *entry.remembered = defaultNumber(entry.key);
    entry.field->setText(*entry.remembered);
    controlTextDidBeginEditing(entry.field);
    showEntry(entry.key, true);
    *entry.listed = false;
    _bCustomInUse = true;
    customWindowFrameWidth(true);
}

void AdvancedSettingWndController::customVideoFrameRate()
{
    // The constructor enters all three numeric keys in _numberEntries, so the lookup finds an
    // entry here and in the two methods below.
    openNumberEntry(*entryFor(VideoFrameRateKey));
}

void AdvancedSettingWndController::customVideoBitRate()
{
    openNumberEntry(*entryFor(VideoBitRateKey));
}

void AdvancedSettingWndController::customAudioBitRate()
{
    openNumberEntry(*entryFor(AudioBitRateKey));
}

void AdvancedSettingWndController::customWindowFrameWidth(bool wide)
{
    const int width = wide ? kWideWidth : kNarrowWidth;
    // A fixed size cannot be changed by the user, so the width changes only here, and the bottom
    // row is laid out again for it.
    setFixedSize(width, kHeight);
    layOutBottom(width);
}

// The estimate centred, Cancel and OK at the right edge of a window `width` points wide.
void AdvancedSettingWndController::layOutBottom(int width)
{
    // Sits 12 points below the last pop-up: row 7 starts at 20 + 7 * 34 + 10 = 268, so the label's
    // top is 268 + 26 + 12 = 306.
    _lblEstimatedSize->setGeometry(kCaptionX, rowTop(7) + kPopUpHeight + 12, width - 2 * kCaptionX, 18);
    const int buttonTop = kHeight - 40;
    // Leaves room to its right for OK, 88 points wide, and a gap of 10.
    _btnCancel->setGeometry(width - kCaptionX - 2 * 88 - 10, buttonTop, 88, 25);
    _btnOK->setGeometry(width - kCaptionX - 88, buttonTop, 88, 25);
}

void AdvancedSettingWndController::saveCustomParameter()
{
    if (!_exportForApple || _exportForiPodiPhone)
        return;
    // Whether an entry is in use is read from its visibility, so this has to run before the
    // entries are hidden.
    _bResolution = !isEntryShown(VideoResolutionKey);
    if (!_bResolution)
        _strResolution =
            isFinalResolution() ? resolutionText() : _defaultParameter.value(VideoResolutionKey).toString();
    for (CustomEntry& entry : _numberEntries) {
        *entry.listed = !isEntryShown(entry.key);
        if (*entry.listed)
            continue;
        // Remembers the number in the form the check returns, or the default's number when the
        // typed one fails.
        const auto value = ExportControl::judgeStrForParameter(entry.field->text(), entry.minValue, entry.unit);
        *entry.remembered = value ? *value : defaultNumber(entry.key);
    }
}

void AdvancedSettingWndController::hideCustomEntries()
{
    for (const QString& key : {VideoResolutionKey, VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
        showEntry(key, false);
}

void AdvancedSettingWndController::setHiddenCustomParameter()
{
    // Must come first: it reads the visibility and the texts that the following lines reset.
    saveCustomParameter();
    hideCustomEntries();
    // Saving has just set the flags of the shown entries to false, so they are set back to
    // "listed" only now.
    _bResolution = _bFrameRate = _bVBitRate = _bABitRate = true;
    _bCustomInUse = false;
    _bParameterError = false;
    // customParamer() opens an entry only when its field is empty, so leftover text would keep it
    // from appearing next time.
    for (QLineEdit* field : {_txtWidth, _txtHeight, _txtFrameRate, _txtVideoBitRate, _txtAudioBitRate})
        field->clear();
    customWindowFrameWidth(false);
}

// ---------------------------------------------------------------------------------------------
// Editing the custom fields

void AdvancedSettingWndController::controlTextDidBeginEditing(QLineEdit* field)
{
    if (entryOfField(field)) {
        _beginEditing.insert(field, field->text());
        return;
    }
    // The two size fields are judged as a pair, so both keep the whole size as their starting
    // text, whichever one gets the focus.
    _beginEditing.insert(_txtWidth, resolutionText());
    _beginEditing.insert(_txtHeight, resolutionText());
}

void AdvancedSettingWndController::controlTextDidChange(QLineEdit* field)
{
    const CustomEntry* entry = entryOfField(field);
    const QString text = entry ? field->text() : resolutionText();
    // Tests text that is still being typed, a number against its upper limit and a size as a
    // whole. The final form is left to checkFinalValue().
    const bool passes = entry ? ExportControl::changeStrForParameter(text, entry->unit, entry->maxValue)
                              : ExportControl::changeStrForResolution(text).has_value();
    // Returns to the text from the start of editing, not to the one before the last key, so one
    // rejected character undoes the whole edit.
    if (!passes)
        restoreStartText(field);
}

void AdvancedSettingWndController::controlTextDidEndEditing(QLineEdit* field)
{
    // The result is not needed here. eventFilter() reads the outcome from _bParameterError.
    checkFinalValue(field);
    freshEstimatedSize();
}

bool AdvancedSettingWndController::isFinalResolution() const
{
    return ExportControl::judgeStrForResolutionWidth(_txtWidth->text(), _txtHeight->text());
}

// Checks a field's final form (a number is rewritten in it); a failing one gets back its text
// from the start of editing. Sets or clears the parameter-error flag.
bool AdvancedSettingWndController::checkFinalValue(QLineEdit* field)
{
    bool passes = false;
    if (const CustomEntry* entry = entryOfField(field)) {
        const auto value = ExportControl::judgeStrForParameter(field->text(), entry->minValue, entry->unit);
        // Puts the checked form of the number into the field, so that getSetting() and the
        // estimate use the same text.
        if (value)
            field->setText(*value);
        passes = value.has_value();
    } else {
        passes = isFinalResolution();
    }
    if (!passes)
        restoreStartText(field);
    // Holds the outcome of the latest check only, so it must be read right after the check it is
    // meant for.
    _bParameterError = !passes;
    return passes;
}

void AdvancedSettingWndController::restoreStartText(QLineEdit* field)
{
    // Empty when editing of this field never began, which leaves the field blank.
    const QString start = _beginEditing.value(field);
    if (entryOfField(field)) {
        field->setText(start);
        return;
    }
    // Both halves go back together: a start text of "640*480" restores 640 and 480 even if only
    // one field was edited.
    _txtWidth->setText(start.section(QLatin1Char('*'), 0, 0));
    _txtHeight->setText(start.section(QLatin1Char('*'), 1, 1));
}
