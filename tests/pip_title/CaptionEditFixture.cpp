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

void CaptionEditFixture::SetUp()
{
    TimelineFixture::SetUp();
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;
    _host = std::make_unique<QWidget>();
    _host->resize(544, 306);
    _player = std::make_unique<MyPlayer>();
    _viewId = _player->createOriginPlayer(QRect(0, 0, 544, 306), _host.get());
    ASSERT_NE(_viewId, 0u);
    _host->show();

    _panel = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(_panel.get());
    _controls.text = new CustomTextView;
    _controls.fontFamily = new CustomPopUpButton;
    _controls.fontSize = new CustomPopUpButton;
    _controls.textColor = new ColorWell;
    _controls.borderColor = new ColorWell;
    QAbstractButton** buttons[] = {&_controls.bold, &_controls.italic, &_controls.alignment[0], &_controls.alignment[1],
                                   &_controls.alignment[2]};
    for (QAbstractButton** button : buttons) {
        auto* made = new ImageButton;
        made->setCheckable(true);
        made->setTitle(QStringLiteral("B"));
        *button = made;
    }
    for (QWidget* control : std::initializer_list<QWidget*>{_controls.text, _controls.fontFamily, _controls.fontSize,
                                                            _controls.textColor, _controls.borderColor, _controls.bold,
                                                            _controls.italic, _controls.alignment[0],
                                                            _controls.alignment[1], _controls.alignment[2]})
        row->addWidget(control);
    _panel->show();
}

void CaptionEditFixture::TearDown()
{
    ColorWell::closeSharedPanel();
    _lines.clear();
    _controls.unbind();
    _panel.reset();
    _player.reset();
    _host.reset();
    _clip.reset();
    CaptionTilteClip::setFontLibrarySource(nullptr);
    TimelineFixture::TearDown();
}

engine::CaptionTitleData CaptionEditFixture::line(const QString& text, int size, int x, int y)
{
    return enginetest::captionTitle(text, size, x, y);
}

void CaptionEditFixture::openTitle(const std::vector<engine::CaptionTitleData>& lines, bool canMove,
                                   bool canChangeColors, bool selectFirst)
{
    placeTitle(lines, canMove, canChangeColors);
    makeLineEditors(selectFirst);
}

void CaptionEditFixture::placeTitle(const std::vector<engine::CaptionTitleData>& lines, bool canMove, bool canChangeColors)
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

QWidget* CaptionEditFixture::playerSurface() const
{
    return _player->playerView(_viewId);
}

CaptionEditView& CaptionEditFixture::overlay(int index)
{
    return *lineEditor(index).captionEditView();
}

void CaptionEditFixture::clickOverlay(int index)
{
    QTest::mouseClick(&overlay(index), Qt::LeftButton, {}, overlay(index).rect().center());
}

void CaptionEditFixture::dragOverlay(int index, const std::vector<QPoint>& steps)
{
    CaptionEditView& view = overlay(index);
    QWidget* surface = playerSurface();
    QPoint pointer = view.geometry().center();
    QTest::mousePress(&view, Qt::LeftButton, {}, view.mapFrom(surface, pointer));
    for (const QPoint& step : steps) {
        pointer += step;
        QTest::mouseMove(&view, view.mapFrom(surface, pointer));
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, view.mapFrom(surface, pointer));
}

QPointF CaptionEditFixture::overlayCentre(int index)
{
    return QRectF(overlay(index).geometry()).center();
}

void CaptionEditFixture::pickColour(ColorWell& well, const QColor& colour)
{
    QTest::mouseClick(&well, Qt::LeftButton);
    ASSERT_TRUE(well.isActive());
    ColorWell::sharedPanel()->setCurrentColor(colour);
}

void CaptionEditFixture::chooseItem(QComboBox& popUp, const QString& title)
{
    const int target = popUp.findText(title);
    ASSERT_GE(target, 0) << title.toStdString();
    popUp.setFocus();
    popUp.showPopup();
    QWidget* list = popUp.view();
    QTest::qWait(1);
    const int from = popUp.view()->currentIndex().row();
    const int moves = target - from;
    for (int i = 0; i < std::abs(moves); ++i)
        QTest::keyClick(list, moves > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
}

void CaptionEditFixture::didSelectedChanged(CaptionTilteClip* chosen)
{
    for (const auto& other : _lines)
        if (other.get() != chosen)
            other->setSeleted(false);
}
