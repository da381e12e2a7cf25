// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionEditViewDelegate.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class CaptionTilteClipDelegate;
class CommonResource;
class IFontLibrary;
class TitleClip;
struct CaptionControls;

// The editor of one line (title) of a title clip inside the title editor: it owns the line's
// overlay on the player's picture (CaptionEditView) and keeps its frame and image in step
// with the model, keeps the line's font and size lists and the values the line had when the
// editor opened (which Reset writes back), and, while its line is selected, turns the shared
// controls' actions into the clip's undoable setters for its line.
//
// The overlay's frame relates the line's centre (percent of the picture, y from the bottom)
// and image (in pixels of the preview's render size, g_PreviewVideoWidth by
// g_PreviewVideoHeight) to the player view's size. Line alignment is the model's: 0 left,
// 1 centre, 2 right.
class CaptionTilteClip : public QObject, public CaptionEditViewDelegate {
    Q_OBJECT
public:
    // The 19 sizes every line offers.
    static const QList<int>& initialFontSizes();
    // Where line editors get their font families (GetFontLibrary unless replaced; nullptr
    // brings it back).
    using FontLibrarySource = int32_t (*)(IFontLibrary** library);
    static void setFontLibrarySource(FontLibrarySource source);

    // Makes the line's lists and its overlay on `playerView`, and takes the opening values.
    CaptionTilteClip(std::shared_ptr<TitleClip> clip, int titleIndex, QWidget* playerView, QObject* parent = nullptr);
    // Removes the overlay from the player view.
    ~CaptionTilteClip() override;

    // The shared controls (not owned); bound to this line when it is selected.
    void setControls(CaptionControls* controls) { _controls = controls; }
    void setDelegate(CaptionTilteClipDelegate* delegate) { _delegate = delegate; }

    int titleIndex() const { return _titleIndex; }
    bool seleted() const { return _seleted; }
    // Selecting binds the shared controls to this line and fills them from it; deselecting
    // leaves them bound until another line binds them. The overlay's frame colour follows.
    void setSeleted(bool selected);
    void hidedCaptionClipEditor(bool hide);

    // A text animation (resource type 9) or preset style (type 8) from the editor's grids.
    void setTextAnimation(const CommonResource* animation);
    void setTextStyle(const CommonResource* style);
    // Writes the opening values back; with `show` the shared controls follow each one.
    void resetCaptionClipParamsShow(bool show);
    // The shared controls from the model, then the overlay.
    void reRefreshCaptionControls();
    // The overlay's frame and image from the model.
    void setCaptionEditorViewFrame();

    // The font families of the font library, in its order.
    const QStringList& fontFamilies() const { return _fontFamiliesArr; }
    // The sizes offered for this line, ascending.
    const QList<int>& fontSizes() const { return _fontSizeArr; }
    // The font the list shows for the line: its own when the list has it, else the list's
    // first; the empty text without fonts.
    QString captionClipFontFamilyName() const;
    CaptionEditView* captionEditView() const { return _captionEditView; }

    // The overlay's reports.
    void didSeletedCaptionEditView(CaptionEditView* view) override;
    void changeCaptionEditViewPosition(CaptionEditView* view) override;

private:
    void initFontFamilies();
    void initFontSizeArray();
    void addFontSizeArray(int size);
    void createPlayerView();
    void bindControls();
    void initFontFamilyPopupButton();
    void initFontSizePopupButton();
    void selectFontEntry(const QString& name);
    void selectSizeEntry(int size);
    void showText(const QString& text);
    void lightAlignment(int alignment);

    // The actions of the shared controls.
    void changeMenuItemFontFalimily(int item);
    void changeMenuItemFontSize(int item);
    void changeTextColor(const QColor& color);
    void changeTextBackgroudColor(const QColor& color);
    void buttonStyle1Click(bool on);
    void buttonStyle2Click(bool on);
    void buttonAlignmentClick(int alignment);
    void textDidChange();

    std::shared_ptr<TitleClip> _captionTilteClip;
    const int _titleIndex;
    QPointer<QWidget> _playerView;
    QPointer<CaptionEditView> _captionEditView;
    CaptionControls* _controls = nullptr;
    CaptionTilteClipDelegate* _delegate = nullptr;
    bool _seleted = false;
    QStringList _fontFamiliesArr;
    QList<int> _fontSizeArr;

    // The opening values.
    QString _oldCaptionText;
    QString _oldFontName;
    int _oldFontSize = 0;
    QVariantMap _oldColorText;
    QVariantMap _oldBackgroundColor;
    bool _oldBold = false;
    bool _oldItlic = false;
    int _oldAlignment = 0;
    QPointF _oldCenterPoint;
};
