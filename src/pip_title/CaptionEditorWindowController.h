// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/VEResourceBrowserViewDataSource.h"
#include "library/VEResourceBrowserViewDelegate.h"
#include "model/resources/CommonResource.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionTilteClipDelegate.h"
#include "timeline/TimelineUndoGroup.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CaptionTilteClip;
class CommonClip;
class MyCustomButton;
class QLabel;
class QScrollArea;
class QStackedWidget;
class TitleClip;
class VEResourceBrowserView;

// The "Title Inspector": a child window of the main window in which the user edits the lines
// of one title clip. One line editor per line (CaptionTilteClip) puts its overlay on the main
// player's picture; the window's one set of controls (text, font, size, text and border
// colour, bold, italic, alignment) is bound to the selected line. Two pages of library grids
// apply a text animation (resource type 9) or a preset style (type 8) to the selected line;
// Reset gives every line back the values it had when the window opened; Done closes it.
//
// Everything done while the window is open is one undo step: the group opens when the window
// is made and closes when it closes. Closing also tells the owner (captionEditorOver), closes
// the shared colour panel and counts each kind of control the user touched under
// "title_edit".
class CaptionEditorWindowController : public QWidget,
                                      public CaptionTilteClipDelegate,
                                      public VEResourceBrowserViewDataSource,
                                      public VEResourceBrowserViewDelegate {
    Q_OBJECT
public:
    // The window for `clip` with its overlays on `playerView`; nullptr when there is no title
    // clip or no player view (nothing is shown and nothing changed then).
    static CaptionEditorWindowController* create(const std::shared_ptr<CommonClip>& clip, QWidget* playerView,
                                                 QWidget* parent);
    ~CaptionEditorWindowController() override;

    // Hides (while the main player plays) or shows every line's overlay.
    void hidedCaptionClipsEditor(bool hide);
    // The selected line's editor, or nullptr.
    CaptionTilteClip* seletedCaptionTilteClip() const;
    const std::vector<std::unique_ptr<CaptionTilteClip>>& lineEditors() const { return _captionTilteClipArr; }

    void didSelectedChanged(CaptionTilteClip* line) override;

    // The two pages: each shows its grid, reloaded from the library.
    void clickAnimationBrowserView();
    void clickPresetStyleBrowserView();
    void animationReloadData();
    void presetStyleReloadData();
    void clickResetButton();
    void clickClose();

    // The controls, for tests and pictures.
    const CaptionControls& controls() const { return _controls; }
    VEResourceBrowserView* animationBrowserView() const { return _animationBrowserView; }
    VEResourceBrowserView* presetStyleBrowserView() const { return _presetStyleBrowserView; }
    QWidget* shownPage() const;
    MyCustomButton* animationButton() const { return _animationButton; }
    MyCustomButton* presetStyleButton() const { return _presetStyleButton; }
    MyCustomButton* resetButton() const { return _resetButton; }
    MyCustomButton* doneButton() const { return _doneButton; }

    // The grids' data source and delegate.
    int numberOfRowsInBrowserView(VEResourceBrowserView* view) override;
    std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView* view, int row) override;
    void mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView* view, int index) override;
    void mediaBrowserStartPlayRect(VEResourceBrowserView* view, const QRect& rect, int index) override;
    void mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView* view, int index) override;

signals:
    // The window is closing: the owner switches the title track back on.
    void captionEditorOver(CaptionEditorWindowController* editor);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The title clip edited and the preview picture its overlays lie on.
    struct EditedTitle {
        std::shared_ptr<TitleClip> clip;
        QWidget* playerView;
    };
    CaptionEditorWindowController(EditedTitle title, QWidget* parent);

    void buildControls();
    QWidget* buildForm();
    QWidget* buildPages();
    void buildLineEditors();
    void showPage(bool animation);
    // The resources of the page of `view`; nullptr for any other grid.
    CommonResourceList* resourcesOf(VEResourceBrowserView* view);
    void stopTilePreview();
    // The closing steps, once.
    void windowWillClose();

    std::shared_ptr<TitleClip> _captionClip;
    QPointer<QWidget> _playerView;
    CaptionControls _controls;
    std::vector<std::unique_ptr<CaptionTilteClip>> _captionTilteClipArr;
    CommonResourceList _captionAnimateArr;
    CommonResourceList _presetStyleArr;

    std::vector<QLabel*> _labels;
    MyCustomButton* _animationButton = nullptr;
    MyCustomButton* _presetStyleButton = nullptr;
    MyCustomButton* _resetButton = nullptr;
    MyCustomButton* _doneButton = nullptr;
    QStackedWidget* _captionViewBox = nullptr;
    QScrollArea* _animationView = nullptr;
    QScrollArea* _presetStyleView = nullptr;
    VEResourceBrowserView* _animationBrowserView = nullptr;
    VEResourceBrowserView* _presetStyleBrowserView = nullptr;
    QColor _greyText;
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;
    bool _closed = false;
};
