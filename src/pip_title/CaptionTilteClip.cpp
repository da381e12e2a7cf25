// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/CaptionTilteClip.h"

#include "engine/EngineFactories.h"
#include "engine/com/ComPtr.h"
#include "engine/com/WideString.h"
#include "engine/interfaces/IFontLibrary.h"
#include "model/clips/TitleClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionTilteClipDelegate.h"
#include "pip_title/CaptionUsageFlags.h"
#include "pip_title/ColorWell.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomTextView.h"

#include <QAbstractButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

namespace {

// Edits one line of a title clip, addressed by its index, between three places: the clip, an
// overlay on the player view and a set of controls shared with other lines. The constructor takes
// a snapshot of the line's values, which reset later writes back. Selecting the line connects the
// controls to it and fills them from the clip. From then on each control action writes to the clip
// first and then measures the overlay again from the newly rendered image. Dragging goes the other
// way, from the overlay's frame to a centre in percent.
constexpr int kFontNameCapacity = 512;

CaptionTilteClip::FontLibrarySource& fontLibrarySource()
{
    // One source shared by all editors, returned by reference so that setFontLibrarySource can
    // assign to it.
    static CaptionTilteClip::FontLibrarySource source = &GetFontLibrary;
    return source;
}

// The preview's render size over the player view's size, per axis; 1 while the preview has
// no size yet.
QPointF renderToView(const QSize& view)
{
    // The factor turns render pixels into view pixels: a view 640 wide for a preview 1280 wide
    // gives 0.5. The test for a positive size also keeps the division away from zero.
    return {g_PreviewVideoWidth > 0 ? double(view.width()) / g_PreviewVideoWidth : 1.0,
            g_PreviewVideoHeight > 0 ? double(view.height()) / g_PreviewVideoHeight : 1.0};
}

// The overlay's frame in the player view (top-left origin): the image scaled to the view and
// centred on `centre` (percent, y from the bottom).
QRect overlayFrame(QPointF centre, QSize image, QSize view)
{
    // With a 1280x720 preview, a 640x360 view, a 400x100 image and centre (50, 25), the scale is
    // 0.5 and the size 200x50. Left is 320 - 100 = 220 and bottom is 90 - 25 = 65, so the top
    // edge, counted downwards as Qt does, is 360 - 65 - 50 = 245.
    const QPointF scale = renderToView(view);
    const double width = image.width() * scale.x();
    const double height = image.height() * scale.y();
    const double left = centre.x() / 100.0 * view.width() - width / 2;
    const double bottom = centre.y() / 100.0 * view.height() - height / 2;
    return QRect(qRound(left), qRound(view.height() - bottom - height), qRound(width), qRound(height));
}

// The centre (percent, y from the bottom) of an overlay frame in the player view.
QPointF centreOfFrame(const QRect& frame, QSize view)
{
    // The inverse of overlayFrame, apart from rounding: frame (220, 245, 200, 50) in a 640x360
    // view has its centre at x 320 and 360 - 270 = 90 from the bottom, which gives (50, 25). The
    // view must have a size above zero; the caller checks that.
    const double centreX = frame.x() + frame.width() / 2.0;
    const double centreFromBottom = view.height() - (frame.y() + frame.height() / 2.0);
    return {centreX / view.width() * 100.0, centreFromBottom / view.height() * 100.0};
}

// The last item of `popUp` titled `title`, else the first.
int lastItemTitled(const CustomPopUpButton& popUp, const QString& title)
{
    // Searching from the end settles duplicates: for the titles A, B, A the name A gives 2.
    for (int item = popUp.count() - 1; item >= 0; --item)
        if (popUp.itemText(item) == title)
            return item;
    return 0;
}

}  // namespace

const QList<int>& CaptionTilteClip::initialFontSizes()
{
    // Keep these ascending, because addFontSizeArray finds its place by binary search.
    static const QList<int> sizes{8, 9, 10, 11, 12, 13, 14, 16, 20, 24, 30, 36, 42, 50, 60, 80, 100, 120, 150};
    return sizes;
}

void CaptionTilteClip::setFontLibrarySource(FontLibrarySource source)
{
    // Null brings back the default library. A new source counts from the next initFontFamilies
    // call; families already read stay as they are.
    fontLibrarySource() = source ? source : &GetFontLibrary;
}

CaptionTilteClip::CaptionTilteClip(std::shared_ptr<TitleClip> clip, int titleIndex, QWidget* playerView,
                                   QObject* parent)
    : QObject(parent), _captionTilteClip(std::move(clip)), _titleIndex(titleIndex), _playerView(playerView)
{
    initFontFamilies();
    // Must come before addFontSizeArray below, since it replaces the whole list and would drop the
    // line's own size.
    initFontSizeArray();
    // Runs before the test for a clip, so a player view gets its overlay even without one; that
    // overlay cannot be moved and is given no frame here.
    createPlayerView();
    if (!_captionTilteClip)
        return;
    const TitleClip& line = *_captionTilteClip;
    // The line's own font name, also when the font library does not list it, so that Reset
    // gives the line back the font it had.
    _oldFontName = line.getFontNameAtIndex(_titleIndex);
    // Taken once: Reset restores the size of the opening, whatever was selected since.
    _oldFontSize = line.getFontSizeAtIndex(_titleIndex);
    addFontSizeArray(_oldFontSize);
    _oldCaptionText = line.getStringAtIndex(_titleIndex);
    _oldColorText = line.getColorAtIndex(_titleIndex);
    _oldBackgroundColor = line.getBorderColorAtIndex(_titleIndex);
    _oldBold = line.isBoldAtIndex(_titleIndex);
    _oldItlic = line.isItalicAtIndex(_titleIndex);
    _oldAlignment = line.lineAlignAtIndex(_titleIndex);
    _oldCenterPoint = line.getCenterPointAtIndex(_titleIndex);
}

CaptionTilteClip::~CaptionTilteClip()
{
    // The overlay is created on the player view, not on this object, so it has to be deleted here.
    // Deleting null does nothing, which covers an editor that never had an overlay.
    delete _captionEditView.data();
}

// ---- lists -----------------------------------------------------------------------------------

void CaptionTilteClip::initFontFamilies()
{
    _fontFamiliesArr.clear();
    ComPtr<IFontLibrary> library;
    // On failure the family list stays empty, and captionClipFontFamilyName then returns an empty
    // name.
    if (fontLibrarySource()(library.put()) != NLE_OK || !library)
        return;
    for (int32_t index = 0; index < library->GetFamilyCount(); ++index) {
        // A fresh zeroed buffer for each family, so no characters of a longer previous name can
        // remain.
        std::array<wchar_t, kFontNameCapacity> name{};
        library->GetFamilyName(index, name.data(), int32_t(name.size()));
        _fontFamiliesArr.append(stringWithWCharString(name.data(), name.size()));
    }
}

QString CaptionTilteClip::captionClipFontFamilyName() const
{
    if (_fontFamiliesArr.isEmpty() || !_captionTilteClip)
        return {};
    const QString own = _captionTilteClip->getFontNameAtIndex(_titleIndex);
    // A font the library does not list is shown as the first family. This only affects the
    // display: the clip keeps its own name.
    return _fontFamiliesArr.contains(own) ? own : _fontFamiliesArr.first();
}

void CaptionTilteClip::initFontSizeArray()
{
    _fontSizeArr = initialFontSizes();
}

void CaptionTilteClip::addFontSizeArray(int size)
{
    if (_fontSizeArr.contains(size))
        return;
    // lower_bound gives the first entry not below the size, so 18 goes in before 20, after 16, and
    // the list stays sorted. Sizes already present were turned away above, so there are no
    // duplicates.
    _fontSizeArr.insert(std::lower_bound(_fontSizeArr.begin(), _fontSizeArr.end(), size), size);
}

void CaptionTilteClip::initFontFamilyPopupButton()
{
    CustomPopUpButton& list = *_controls->fontFamily;
    // Clearing and refilling change the current item, and listeners must not take that for a
    // choice. The blocker inside selectFontEntry restores the state it found, so signals stay
    // blocked until this one ends.
    const QSignalBlocker quiet(list);
    list.clear();
    list.addItems(_fontFamiliesArr);
    selectFontEntry(captionClipFontFamilyName());
}

void CaptionTilteClip::initFontSizePopupButton()
{
    const int size = _captionTilteClip->getFontSizeAtIndex(_titleIndex);
    // The line's size must be in the list before the entries are built, or selectSizeEntry could
    // not find it.
    addFontSizeArray(size);
    CustomPopUpButton& list = *_controls->fontSize;
    const QSignalBlocker quiet(list);
    list.clear();
    // The number is stored as item data as well as text; selectSizeEntry searches by it and
    // changeMenuItemFontSize reads it back.
    for (int offered : _fontSizeArr)
        list.addItem(QString::number(offered), offered);
    selectSizeEntry(size);
}

void CaptionTilteClip::selectFontEntry(const QString& name)
{
    CustomPopUpButton& list = *_controls->fontFamily;
    const QSignalBlocker quiet(list);
    list.setCurrentIndex(lastItemTitled(list, name));
    list.update();
}

void CaptionTilteClip::selectSizeEntry(int size)
{
    CustomPopUpButton& list = *_controls->fontSize;
    const QSignalBlocker quiet(list);
    // findData gives -1 for a size that is not listed, which max turns into the first entry.
    list.setCurrentIndex(std::max(0, list.findData(size)));
    list.update();
}

void CaptionTilteClip::showText(const QString& text)
{
    // setPlainText puts the cursor back at the start and clears the undo history, so text that
    // already matches is left alone.
    if (_controls->text->toPlainText() == text)
        return;
    // Without the blocker textChanged would reach textDidChange, which would write the text back
    // into the clip as if the user had typed it.
    const QSignalBlocker quiet(_controls->text);
    _controls->text->setPlainText(text);
}

void CaptionTilteClip::lightAlignment(int alignment)
{
    // Checks the one button whose index equals the alignment and unchecks the others. setChecked
    // does not emit clicked, so buttonAlignmentClick is not called again from here.
    for (int button = 0; button < int(_controls->alignment.size()); ++button)
        _controls->alignment[button]->setChecked(button == alignment);
}

// ---- overlay ---------------------------------------------------------------------------------

void CaptionTilteClip::createPlayerView()
{
    // An existing overlay is kept, so a second call does nothing.
    if (_captionEditView || !_playerView)
        return;
    _captionEditView = new CaptionEditView(_playerView);
    _captionEditView->setEnbleMoveText(_captionTilteClip && _captionTilteClip->canMoveTextPosition());
    _captionEditView->setDelegate(this);
    setCaptionEditorViewFrame();
    _captionEditView->show();
    // Puts the overlay above its sibling widgets in the player view.
    _captionEditView->raise();
}

void CaptionTilteClip::setCaptionEditorViewFrame()
{
    if (!_captionEditView || !_playerView || !_captionTilteClip)
        return;
    const QImage image = _captionTilteClip->titleImageAtIndex(_titleIndex);
    // A line without an image still gets a tiny frame at its centre, so the overlay's position
    // stays valid until there is something to draw.
    const QSize imageSize = image.isNull() ? QSize(1, 1) : image.size();
    _captionEditView->setGeometry(
        overlayFrame(_captionTilteClip->getCenterPointAtIndex(_titleIndex), imageSize, _playerView->size()));
    _captionEditView->setCaptionImage(image);
}

void CaptionTilteClip::hidedCaptionClipEditor(bool hide)
{
    if (_captionEditView)
        _captionEditView->setHidden(hide);
}

void CaptionTilteClip::didSeletedCaptionEditView(CaptionEditView*)
{
    // The delegate hears of the click before this line marks itself. If it has already selected
    // this line, the call below returns at once because the state is equal.
    if (_delegate)
        _delegate->didSelectedChanged(this);
    setSeleted(true);
}

// The overlay's frame is kept as the pointer put it: the model keeps whole percent only.
void CaptionTilteClip::changeCaptionEditViewPosition(CaptionEditView* view)
{
    // A view without width or height would make centreOfFrame divide by zero.
    if (!view || !_playerView || !_captionTilteClip || _playerView->width() <= 0 || _playerView->height() <= 0)
        return;
    _captionTilteClip->setCenterPoint(centreOfFrame(view->geometry(), _playerView->size()), _titleIndex);
}

// ---- selection and the shared controls -------------------------------------------------------

void CaptionTilteClip::setSeleted(bool selected)
{
    // A repeated call with the same state must not connect and fill the controls again.
    if (selected == _seleted)
        return;
    _seleted = selected;
    if (_captionEditView)
        _captionEditView->setIsSeleted(selected);
    // Deselecting ends here, with only the overlay updated; the shared controls are left as they
    // are.
    if (!selected || !_controls || !_controls->isComplete() || !_captionTilteClip)
        return;
    // The connections are live while the lists and values below are filled in, so the filling
    // relies on signal blockers and on signals that only user actions emit.
    bindControls();
    initFontFamilyPopupButton();
    initFontSizePopupButton();
    reRefreshCaptionControls();
}

void CaptionTilteClip::bindControls()
{
    CaptionControls& c = *_controls;
    // QComboBox::activated and clicked come from user actions, not from setCurrentIndex or
    // setChecked. textChanged also fires when code sets the text, which is why showText blocks it.
    std::vector<QMetaObject::Connection> bound{
        connect(c.fontFamily, &QComboBox::activated, this, &CaptionTilteClip::changeMenuItemFontFalimily),
        connect(c.fontSize, &QComboBox::activated, this, &CaptionTilteClip::changeMenuItemFontSize),
        connect(c.textColor, &ColorWell::colorPicked, this, &CaptionTilteClip::changeTextColor),
        connect(c.borderColor, &ColorWell::colorPicked, this, &CaptionTilteClip::changeTextBackgroudColor),
        connect(c.bold, &QAbstractButton::clicked, this, &CaptionTilteClip::buttonStyle1Click),
        connect(c.italic, &QAbstractButton::clicked, this, &CaptionTilteClip::buttonStyle2Click),
        connect(c.text, &QTextEdit::textChanged, this, &CaptionTilteClip::textDidChange),
    };
    // The index is captured by value, so each button keeps its own number. It is later cast to
    // LineAlign, so the order of the buttons must match the values of that enum.
    for (int alignment = 0; alignment < int(c.alignment.size()); ++alignment)
        bound.push_back(connect(c.alignment[alignment], &QAbstractButton::clicked, this,
                                [this, alignment] { buttonAlignmentClick(alignment); }));
    // The connections are handed to the controls rather than kept here, because the controls are
    // shared between lines.
    c.bind(std::move(bound));
}

void CaptionTilteClip::reRefreshCaptionControls()
{
    if (!_controls || !_controls->isComplete() || !_captionTilteClip)
        return;
    const TitleClip& line = *_captionTilteClip;
    selectFontEntry(captionClipFontFamilyName());
    selectSizeEntry(line.getFontSizeAtIndex(_titleIndex));
    showText(line.getStringAtIndex(_titleIndex));
    _controls->textColor->setColor(line.getColorAtIndex(_titleIndex).value(kTextStartColorKey).value<QColor>());
    _controls->borderColor->setColor(
        line.getBorderColorAtIndex(_titleIndex).value(kBorderStartColorKey).value<QColor>());
    // Nothing in the editor enables them again: the style's permissions do not change.
    if (!line.canChangeFaceColor())
        _controls->textColor->setEnabled(false);
    if (!line.canChangeBorderColor())
        _controls->borderColor->setEnabled(false);
    _controls->bold->setChecked(line.isBoldAtIndex(_titleIndex));
    _controls->italic->setChecked(line.isItalicAtIndex(_titleIndex));
    lightAlignment(line.lineAlignAtIndex(_titleIndex));
    setCaptionEditorViewFrame();
}

// ---- the controls' actions -------------------------------------------------------------------

void CaptionTilteClip::changeMenuItemFontFalimily(int item)
{
    // This and the following actions use the clip and controls without testing them: setSeleted
    // checks both before bindControls connects anything.
    CaptionUsageFlags::set(CaptionUsageFlags::Font);
    _captionTilteClip->setFontName(_controls->fontFamily->itemText(item), _titleIndex);
    // A name the model refused leaves the line's font: the list shows it again.
    if (_captionTilteClip->getFontNameAtIndex(_titleIndex) != _controls->fontFamily->itemText(item))
        selectFontEntry(captionClipFontFamilyName());
    setCaptionEditorViewFrame();
}

void CaptionTilteClip::changeMenuItemFontSize(int item)
{
    CaptionUsageFlags::set(CaptionUsageFlags::Size);
    _captionTilteClip->setFontSize(TitleFontSize{_controls->fontSize->itemData(item).toInt()}, _titleIndex);
    setCaptionEditorViewFrame();
}

// The opening face colours with both ends the picked colour: the line's "TextColorEnabled"
// stays as it was.
void CaptionTilteClip::changeTextColor(const QColor& color)
{
    CaptionUsageFlags::set(CaptionUsageFlags::TextColor);
    QVariantMap face = _oldColorText;
    // Start and end get the same colour, so the face becomes one plain colour instead of a
    // gradient.
    face.insert(kTextStartColorKey, color);
    face.insert(kTextEndColorKey, color);
    _captionTilteClip->setColor(face, _titleIndex);
    setCaptionEditorViewFrame();
}

// A border colour always switches the border on.
void CaptionTilteClip::changeTextBackgroudColor(const QColor& color)
{
    CaptionUsageFlags::set(CaptionUsageFlags::BorderColor);
    const QVariantMap border{{kBorderStartColorKey, color}, {kBorderEndColorKey, color}, {kBorderColorEnabledKey, 1}};
    _captionTilteClip->setBorderColor(border, _titleIndex);
    setCaptionEditorViewFrame();
}

void CaptionTilteClip::buttonStyle1Click(bool on)
{
    CaptionUsageFlags::set(CaptionUsageFlags::Style);
    _captionTilteClip->setBold(on, _titleIndex);
    setCaptionEditorViewFrame();
}

void CaptionTilteClip::buttonStyle2Click(bool on)
{
    CaptionUsageFlags::set(CaptionUsageFlags::Style);
    _captionTilteClip->setItalic(on, _titleIndex);
    setCaptionEditorViewFrame();
}

void CaptionTilteClip::buttonAlignmentClick(int alignment)
{
    CaptionUsageFlags::set(CaptionUsageFlags::Alignment);
    // Lights the buttons explicitly, so exactly the clicked one ends up checked, even when it was
    // checked before and the click switched it off.
    lightAlignment(alignment);
    _captionTilteClip->setLineAlign(static_cast<LineAlign>(alignment), _titleIndex);
    setCaptionEditorViewFrame();
}

void CaptionTilteClip::textDidChange()
{
    _captionTilteClip->setString(_controls->text->toPlainText(), _titleIndex);
    setCaptionEditorViewFrame();
}

// ---- resources and Reset ---------------------------------------------------------------------

void CaptionTilteClip::setTextAnimation(const CommonResource* animation)
{
    if (_captionTilteClip)
        _captionTilteClip->setTextAnimation(animation, _titleIndex);
}

void CaptionTilteClip::setTextStyle(const CommonResource* style)
{
    if (!_captionTilteClip)
        return;
    _captionTilteClip->setTextStyle(style, _titleIndex);
    // Needed although reRefreshCaptionControls also updates the frame: that method returns early
    // when there are no complete controls, and the overlay would keep the old look.
    setCaptionEditorViewFrame();
    reRefreshCaptionControls();
}

void CaptionTilteClip::resetCaptionClipParamsShow(bool show)
{
    if (!_captionTilteClip)
        return;
    TitleClip& line = *_captionTilteClip;
    // The controls are touched only if the caller asks for it and they are complete. The clip and
    // the overlay are restored in either case, so a line that is not shown in the controls can be
    // reset with false.
    show = show && _controls && _controls->isComplete();
    if (show)
        selectFontEntry(_oldFontName);
    line.setFontName(_oldFontName, _titleIndex);
    if (show) {
        selectSizeEntry(_oldFontSize);
        showText(_oldCaptionText);
    }
    line.setFontSize(TitleFontSize{_oldFontSize}, _titleIndex);
    // Has to be written explicitly, because showText blocks the signal that would otherwise carry
    // the text to the clip.
    line.setString(_oldCaptionText, _titleIndex);
    if (show) {
        _controls->textColor->setColor(_oldColorText.value(kTextStartColorKey).value<QColor>());
        _controls->borderColor->setColor(_oldBackgroundColor.value(kBorderStartColorKey).value<QColor>());
    }
    line.setColor(_oldColorText, _titleIndex);
    line.setBorderColor(_oldBackgroundColor, _titleIndex);
    if (show) {
        _controls->bold->setChecked(_oldBold);
        _controls->italic->setChecked(_oldItlic);
    }
    line.setBold(_oldBold, _titleIndex);
    line.setItalic(_oldItlic, _titleIndex);
    if (show)
        lightAlignment(_oldAlignment);
    line.setLineAlign(static_cast<LineAlign>(_oldAlignment), _titleIndex);
    line.setCenterPoint(_oldCenterPoint, _titleIndex);
    // Comes last, so that the overlay is measured with all restored values, including the centre.
    setCaptionEditorViewFrame();
}
