// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionEditFixture.h"

#include "CaptionFixtures.h"
#include "TitleClipFixture.h"

#include "model/core/GlobalData.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/ColorWell.h"
#include "player/PlayerSurface.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/ImageButton.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QTest>

namespace titletest {

// Builds the on-screen setting of the title tests and drives it with simulated mouse and key
// events. PreviewStage supplies the player surface the overlays lie on, SetUp adds one shared set
// of controls, and makeLineEditors ties an editor for each line of the clip to both. The clip has
// to be placed before the editors are made, because their number comes from it. The free functions
// act on an overlay, a colour well or a pop-up, and didSelectedChanged leaves only the chosen
// editor selected.
PreviewStage::PreviewStage() : host(std::make_unique<QWidget>()), player(std::make_unique<MyPlayer>())
{
    // The preview size equals the view's rectangle below, so one pixel of a rendered picture
    // matches one point of the surface.
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;
    host->resize(544, 306);
    viewId = player->createOriginPlayer(QRect(0, 0, 544, 306), host.get());
    EXPECT_NE(viewId, 0u);
    host->show();
}

PreviewStage::~PreviewStage()
{
    // The view was created inside host, so the player goes while host still exists.
    player.reset();
    host.reset();
}

QWidget* PreviewStage::surface() const
{
    return player->playerView(viewId);
}

engine::CaptionTitleData line(const QString& text, int size, int x, int y)
{
    return enginetest::captionTitle(text, size, x, y);
}

void clickOverlay(CaptionEditView& overlay)
{
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, overlay.rect().center());
}

void dragOverlay(CaptionEditView& view, const std::vector<QPoint>& steps)
{
    QWidget* surface = view.parentWidget();
    // The pointer is tracked in the parent's points because the overlay itself moves during the
    // drag. A 100 x 40 overlay at (0, 100) has its centre at (49, 119); a step of (-7, 3) leads to
    // (42, 122), mapped afresh into the overlay for each event.
    QPoint pointer = view.geometry().center();
    QTest::mousePress(&view, Qt::LeftButton, {}, view.mapFrom(surface, pointer));
    for (const QPoint& step : steps) {
        pointer += step;
        QTest::mouseMove(&view, view.mapFrom(surface, pointer));
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, view.mapFrom(surface, pointer));
}

void pickColour(ColorWell& well, const QColor& colour)
{
    QTest::mouseClick(&well, Qt::LeftButton);
    // The panel is shared by the wells, so this one must be active before the colour is set. A
    // failure returns from this helper only.
    ASSERT_TRUE(well.isActive());
    ColorWell::sharedPanel()->setCurrentColor(colour);
}

void chooseItem(QComboBox& popUp, const QString& title)
{
    const int target = popUp.findText(title);
    ASSERT_GE(target, 0) << title.toStdString();
    popUp.setFocus();
    popUp.showPopup();
    QWidget* list = popUp.view();
    // Lets the pop-up's pending events run before its current row is read.
    QTest::qWait(1);
    const int from = popUp.view()->currentIndex().row();
    // From row 2 to row 5 gives 3, three presses of Down; from row 4 to row 1 gives -3, three of
    // Up. With 0 only Return is sent.
    const int moves = target - from;
    for (int i = 0; i < std::abs(moves); ++i)
        QTest::keyClick(list, moves > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
}

}  // namespace titletest

void CaptionEditFixture::SetUp()
{
    TimelineFixture::SetUp();
    _stage = std::make_unique<titletest::PreviewStage>();

    _panel = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(_panel.get());
    _controls.text = new CustomTextView;
    _controls.fontFamily = new CustomPopUpButton;
    _controls.fontSize = new CustomPopUpButton;
    _controls.textColor = new ColorWell;
    _controls.borderColor = new ColorWell;
    // Addresses of the pointers, so that the loop can fill in the controls themselves.
    QAbstractButton** buttons[] = {&_controls.bold, &_controls.italic, &_controls.alignment[0], &_controls.alignment[1],
                                   &_controls.alignment[2]};
    for (QAbstractButton** button : buttons) {
        auto* made = new ImageButton;
        made->setCheckable(true);
        made->setTitle(QStringLiteral("B"));
        *button = made;
    }
    // Adding a control to the row makes the panel its parent, so resetting the panel deletes it.
    for (QWidget* control : std::initializer_list<QWidget*>{
             _controls.text, _controls.fontFamily, _controls.fontSize, _controls.textColor, _controls.borderColor,
             _controls.bold, _controls.italic, _controls.alignment[0], _controls.alignment[1], _controls.alignment[2]})
        row->addWidget(control);
    _panel->show();
}

void CaptionEditFixture::TearDown()
{
    ColorWell::closeSharedPanel();
    // The editors refer to the controls, the player surface and the clip, so they go before all
    // three.
    _lines.clear();
    _controls.unbind();
    _panel.reset();
    _stage.reset();
    _clip.reset();
    CaptionTilteClip::setFontLibrarySource(nullptr);
    TimelineFixture::TearDown();
}

void CaptionEditFixture::openTitle(const std::vector<engine::CaptionTitleData>& lines, bool canMove,
                                   bool canChangeColors, bool selectFirst)
{
    placeTitle(lines, canMove, canChangeColors);
    makeLineEditors(selectFirst);
}

void CaptionEditFixture::placeTitle(const std::vector<engine::CaptionTitleData>& lines, bool canMove,
                                    bool canChangeColors)
{
    _clip = placeTitleClip(
        enginetest::makeCaption(engine::CAPTION_TITLE, lines, QStringLiteral("Title"), canMove, canChangeColors).get());
}

void CaptionEditFixture::makeLineEditors(bool selectFirst)
{
    for (int index = 0; index < _clip->titleCount(); ++index) {
        _lines.push_back(std::make_unique<CaptionTilteClip>(_clip, index, playerSurface()));
        _lines.back()->setControls(&_controls);
        _lines.back()->setDelegate(this);
    }
    if (selectFirst && !_lines.empty())
        _lines.front()->setSeleted(true);
}

CaptionEditView& CaptionEditFixture::overlay(int index)
{
    return *lineEditor(index).captionEditView();
}

QPointF CaptionEditFixture::overlayCentre(int index)
{
    // QRectF keeps the true middle: a width of 100 from x = 0 gives 50, where QRect::center()
    // would give 49.
    return QRectF(overlay(index).geometry()).center();
}

void CaptionEditFixture::didSelectedChanged(CaptionTilteClip* chosen)
{
    for (const auto& other : _lines)
        if (other.get() != chosen)
            other->setSeleted(false);
}
