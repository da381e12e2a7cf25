// SPDX-License-Identifier: GPL-3.0-or-later
// The title line editor over a real player surface: its lists, the shared controls bound to the
// selected line, each control's write into the model, the overlay's frame both ways, and Reset.

#include "CaptionEditFixture.h"

#include "engine/com/WideString.h"
#include "engine/interfaces/IFontLibrary.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionUsageFlags.h"
#include "pip_title/ColorWell.h"
#include "support/LoggedLines.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomTextView.h"

#include <QAbstractButton>
#include <QTest>

#include <cmath>

namespace {

using testsupport::LoggedLines;

// Reads the sizes from each item's data rather than from its text, in list order; an item without
// a number would count as 0.
QList<int> itemSizes(const QComboBox& list)
{
    QList<int> sizes;
    for (int item = 0; item < list.count(); ++item)
        sizes.append(list.itemData(item).toInt());
    return sizes;
}

// The horizontal extent of the opaque pixels of rows top..bottom (exclusive).
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom)
{
    // The start values are crossed over so that the first opaque pixel replaces both. Rows without
    // such a pixel give {width, -1}, and a caller can tell by the negative second value that
    // nothing was found.
    int left = image.width(), right = -1;
    // Alpha must exceed 128, so the faint antialiased fringe of a glyph does not widen the extent.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// A library source that fails: the out pointer is cleared before the failure is returned, so no
// caller is left with an unset pointer.
int32_t noFontLibrary(IFontLibrary** library)
{
    *library = nullptr;
    return NLE_FAIL;
}

class CaptionTilteClipTest : public CaptionEditFixture {};

}  // namespace

// A line size that the default list lacks is inserted in numeric order, and only while that line
// is selected. The sizes 18, 6 and 200 cover a place in the middle, at the front and at the end.
TEST_F(CaptionTilteClipTest, SizesOutsideTheListLandInTheirPlace)
{
    openTitle({line(QStringLiteral("Eighteen"), 18, 50, 20), line(QStringLiteral("Six"), 6, 50, 50),
               line(QStringLiteral("Big"), 200, 50, 80)});
    QList<int> expected = CaptionTilteClip::initialFontSizes();
    // The count of 20 expected further down is this 19 plus one inserted size.
    ASSERT_EQ(expected.size(), 19);

    QList<int> eighteen = expected;
    // Inserting at the index of 20 puts 18 directly before it.
    eighteen.insert(eighteen.indexOf(20), 18);
    EXPECT_EQ(itemSizes(*_controls.fontSize), eighteen);
    EXPECT_EQ(_controls.fontSize->currentText(), QStringLiteral("18"));

    clickOverlay(1);
    EXPECT_TRUE(lineEditor(1).seleted());
    EXPECT_FALSE(lineEditor(0).seleted());
    EXPECT_EQ(itemSizes(*_controls.fontSize).first(), 6);
    EXPECT_EQ(_controls.fontSize->currentText(), QStringLiteral("6"));

    clickOverlay(2);
    EXPECT_EQ(itemSizes(*_controls.fontSize).last(), 200);
    // 19 defaults plus 200. A larger count would mean that 18 or 6 had stayed behind from the
    // earlier selections.
    EXPECT_EQ(itemSizes(*_controls.fontSize).size(), 20);
    EXPECT_EQ(_controls.fontSize->currentText(), QStringLiteral("200"));
}

// The pop-up must hold as many items as the editor reports families, and a choice in it must reach
// both the model and the usage flags.
TEST_F(CaptionTilteClipTest, TheFontListIsTheLibrarysAndShowsTheLinesFont)
{
    openTitle({line(QStringLiteral("Font"), 36)});
    const QStringList families = lineEditor(0).fontFamilies();
    // Without this family on the machine the expectations on the line's font below could not hold,
    // so the test stops here.
    ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    ASSERT_EQ(_controls.fontFamily->count(), families.size());
    EXPECT_EQ(_controls.fontFamily->currentText(), QStringLiteral("DejaVu Sans"));

    chooseItem(*_controls.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(_clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(CaptionUsageFlags::isSet(CaptionUsageFlags::Font));
}

// Typing changes the width of the rendered line, so the overlay has to be resized and moved with
// each key to keep its centre. The second line is there to show that the keys reach the selected
// line alone.
TEST_F(CaptionTilteClipTest, EveryKeystrokeRerendersTheLineAroundTheSameCentre)
{
    openTitle({line(QStringLiteral("A"), 36, 30, 40), line(QStringLiteral("Other"), 36, 50, 80)});
    // Taken once before typing, so that a drift adding up over the five keys would show as well.
    const QPointF centre = overlayCentre(0);
    _controls.text->setFocus();
    // The keys must append, or the model's text would not match the string built up in the loop.
    _controls.text->moveCursor(QTextCursor::End);
    QString typed = QStringLiteral("A");
    int lastWidth = overlay(0).width();
    for (const QChar key : QStringLiteral("bcdef")) {
        QTest::keyClick(_controls.text, key.toLatin1());
        typed += key;
        EXPECT_EQ(_clip->getStringAtIndex(0), typed);
        EXPECT_GT(overlay(0).width(), lastWidth) << typed.toStdString();
        EXPECT_EQ(overlay(0).size(), _clip->titleImageAtIndex(0).size());
        // One point of tolerance is needed because a widget's frame is in whole pixels: going from
        // an even to an odd width moves the centre by half a pixel.
        EXPECT_NEAR(overlayCentre(0).x(), centre.x(), 1.0);
        EXPECT_NEAR(overlayCentre(0).y(), centre.y(), 1.0);
        lastWidth = overlay(0).width();
    }
    EXPECT_EQ(_clip->getStringAtIndex(1), QStringLiteral("Other"));
}

// Picking a face colour must leave the face's enabled switch as it was, while picking a border
// colour must turn the border on.
TEST_F(CaptionTilteClipTest, ColoursKeepTheFaceSwitchAndSwitchTheBorderOn)
{
    // The title is placed without its editors first, because the switch has to be off in the model
    // before makeLineEditors() reads the line.
    placeTitle({line(QStringLiteral("Colour"), 36)});
    // A face whose gradient is off at opening.
    QVariantMap face = _clip->getColorAtIndex(0);
    face.insert(kTextColorEnabledKey, 0);
    _clip->setColor(face, 0);
    makeLineEditors();

    pickColour(*_controls.textColor, QColor(200, 30, 40));
    QVariantMap written = _clip->getColorAtIndex(0);
    // The one picked colour is written to both ends of the gradient, and the switch is still 0.
    EXPECT_EQ(written.value(kTextColorEnabledKey).toInt(), 0);
    EXPECT_EQ(written.value(kTextStartColorKey).value<QColor>(), QColor(200, 30, 40));
    EXPECT_EQ(written.value(kTextEndColorKey).value<QColor>(), QColor(200, 30, 40));

    // Checked before the pick, so that the 1 found afterwards can come from nothing but the pick.
    EXPECT_EQ(_clip->getBorderColorAtIndex(0).value(kBorderColorEnabledKey).toInt(), 0);
    pickColour(*_controls.borderColor, QColor(10, 20, 250));
    const QVariantMap border = _clip->getBorderColorAtIndex(0);
    EXPECT_EQ(border.value(kBorderColorEnabledKey).toInt(), 1);
    EXPECT_EQ(border.value(kBorderStartColorKey).value<QColor>(), QColor(10, 20, 250));
    EXPECT_TRUE(CaptionUsageFlags::isSet(CaptionUsageFlags::TextColor));
    EXPECT_TRUE(CaptionUsageFlags::isSet(CaptionUsageFlags::BorderColor));
}

TEST_F(CaptionTilteClipTest, AStyleThatForbidsColoursDisablesTheWells)
{
    // The second argument allows moving and the third allows colours; here moving stays allowed.
    openTitle({line(QStringLiteral("Fixed"), 36)}, true, false);
    EXPECT_FALSE(_controls.textColor->isEnabled());
    EXPECT_FALSE(_controls.borderColor->isEnabled());
    // A click on a disabled well must not make it the active one either.
    QTest::mouseClick(_controls.textColor, Qt::LeftButton);
    EXPECT_FALSE(_controls.textColor->isActive());
}

// Button index and model value are the same number: 0 left, 1 centre, 2 right. Each case goes from
// button to model, from model back to the buttons, and then to the rendered picture.
TEST_F(CaptionTilteClipTest, AlignmentButtonsFollowTheModelsConventionBothWays)
{
    // Two rows of very different width are needed, since alignment shows only in how the short row
    // sits against the long one.
    const QString text = QStringLiteral("A much wider first line\ni");
    openTitle({line(text, 30), line(QStringLiteral("Other"), 30, 50, 85)});
    struct Case {
        int button;
        const char* name;
    };
    for (const Case& c : {Case{0, "left"}, Case{1, "centre"}, Case{2, "right"}}) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(_controls.alignment[c.button], Qt::LeftButton);
        EXPECT_EQ(_clip->lineAlignAtIndex(0), c.button);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(_controls.alignment[other]->isChecked(), other == c.button);

        // Shown again after another line was selected.
        clickOverlay(1);
        // Coming back to the line fills the buttons from the model again, so the check below no
        // longer rests on the state the click left in them.
        clickOverlay(0);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(_controls.alignment[other]->isChecked(), other == c.button);

        // The rendered short line sits left, in the middle or right of the wide one.
        const QImage image = _clip->titleImageAtIndex(0);
        // The picture holds two rows of text, so its upper half has the wide row and its lower
        // half the single "i".
        const auto wide = inkColumns(image, 0, image.height() / 2);
        const auto narrow = inkColumns(image, image.height() / 2, image.height());
        // inkColumns() gives -1 here when the lower half has no ink, and the comparisons below
        // would then mean nothing.
        ASSERT_GE(narrow.second, 0);
        // Left edges, middles or right edges are compared, according to the case. They may differ
        // by a few pixels because letters such as "A" and "i" have different space at their sides.
        if (c.button == 0) {
            EXPECT_LT(narrow.first - wide.first, 6);
        } else if (c.button == 1) {
            EXPECT_NEAR((narrow.first + narrow.second) / 2.0, (wide.first + wide.second) / 2.0, 6);
        } else {
            EXPECT_LT(wide.second - narrow.second, 6);
        }
    }
    EXPECT_TRUE(CaptionUsageFlags::isSet(CaptionUsageFlags::Alignment));
}

// Bold is pressed twice to show that the button's current state is written: the second press
// stores false rather than true again.
TEST_F(CaptionTilteClipTest, BoldAndItalicWriteTheirButtonsState)
{
    openTitle({line(QStringLiteral("Style"), 36)});
    QTest::mouseClick(_controls.bold, Qt::LeftButton);
    EXPECT_TRUE(_clip->isBoldAtIndex(0));
    QTest::mouseClick(_controls.italic, Qt::LeftButton);
    EXPECT_TRUE(_clip->isItalicAtIndex(0));
    QTest::mouseClick(_controls.bold, Qt::LeftButton);
    EXPECT_FALSE(_clip->isBoldAtIndex(0));
    EXPECT_TRUE(CaptionUsageFlags::isSet(CaptionUsageFlags::Style));
}

// The model drops the fraction of a percent, but the overlay must not jump to the stored value.
// Stored as 25 percent, the centre would lie at 136 of 544, while the drop leaves it near 140.
TEST_F(CaptionTilteClipTest, ADropStoresWholePercentAndTheOverlayStaysWhereDropped)
{
    openTitle({line(QStringLiteral("Move me"), 30, 50, 50)});
    const QRect start = overlay(0).geometry();
    // A left edge that puts the centre between 25.5 and 26 percent of 544.
    const int left = int(std::floor(0.259 * 544 - start.width() / 2.0));
    const double centrePercent = (left + start.width() / 2.0) / 544 * 100;
    // In this range truncation gives 25 and rounding would give 26, so the expectation below can
    // tell the two apart.
    ASSERT_GE(centrePercent, 25.5);
    ASSERT_LT(centrePercent, 26.0);
    const int dx = left - start.x();
    // The second step takes what integer division left over, so the steps add up to dx even when
    // it is odd: -131 splits into -65 and -66. It also carries the whole upward move of 10.
    dragOverlay(0, {QPoint(dx / 2, 0), QPoint(dx - dx / 2, -10)});

    EXPECT_EQ(overlay(0).geometry(), start.translated(dx, -10));
    EXPECT_EQ(_clip->getCenterPointAtIndex(0).x(), 25);
    // The model keeps whole percent from the top.
    const double centreY = (306 - (start.y() - 10 + start.height() / 2.0)) / 306 * 100;
    // The fraction is dropped from the distance to the top, so the upward value goes up: 53.27 is
    // 46.73 from the top, kept as 46, which reads back as 54.
    EXPECT_EQ(_clip->getCenterPointAtIndex(0).y(), 100 - std::floor(100 - centreY));
    EXPECT_TRUE(lineEditor(0).seleted());
}

// Two moves are stored as two undo steps, so it takes two undos to return to the opening position.
TEST_F(CaptionTilteClipTest, EachDragStepIsAnUndoableStore)
{
    openTitle({line(QStringLiteral("Steps"), 30, 50, 50)});
    const QPointF before = _clip->getCenterPointAtIndex(0);
    dragOverlay(0, {QPoint(30, 0), QPoint(30, 0)});
    // The 60 pixels are 11.03 percent of 544, which is still above 10 after the fraction is
    // dropped.
    EXPECT_GT(_clip->getCenterPointAtIndex(0).x(), before.x() + 10);
    undoManager().undo();
    undoManager().undo();
    EXPECT_EQ(_clip->getCenterPointAtIndex(0), before);
}

// With moving forbidden the overlay draws no frame in either of the two frame colours and stays
// put when dragged, yet the press still selects its line.
TEST_F(CaptionTilteClipTest, AStyleThatForbidsMovingHasNoFrameIgnoresDragsButSelects)
{
    openTitle({line(QStringLiteral("Still"), 36, 50, 30), line(QStringLiteral("Fixed"), 36, 50, 70)}, false);
    EXPECT_FALSE(overlay(1).enbleMoveText());
    const QImage shown = overlay(1).grab().toImage();
    // Two opposite corners touch all four sides, where a frame would be drawn.
    for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)}) {
        const QColor pixel = shown.pixelColor(corner);
        EXPECT_NE(pixel, QColor(Qt::red));
        EXPECT_NE(pixel, QColor(Qt::blue));
    }
    const QRect frame = overlay(1).geometry();
    const QPointF centre = _clip->getCenterPointAtIndex(1);
    // The steps add up to 80 by 40 pixels, far more than any rounding could hide.
    dragOverlay(1, {QPoint(40, 20), QPoint(40, 20)});
    EXPECT_EQ(overlay(1).geometry(), frame);
    EXPECT_EQ(_clip->getCenterPointAtIndex(1), centre);
    EXPECT_TRUE(lineEditor(1).seleted());
    EXPECT_FALSE(lineEditor(0).seleted());
}

// The first line is selected on opening. Pixel (0, 0) of the grabbed overlay lies on the frame, so
// its colour tells which state is drawn.
TEST_F(CaptionTilteClipTest, TheSelectedOverlayIsFramedRedTheOthersBlue)
{
    openTitle({line(QStringLiteral("One"), 36, 50, 30), line(QStringLiteral("Two"), 36, 50, 70)});
    EXPECT_EQ(overlay(0).grab().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(overlay(1).grab().toImage().pixelColor(0, 0), QColor(Qt::blue));
    clickOverlay(1);
    EXPECT_EQ(overlay(0).grab().toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(overlay(1).grab().toImage().pixelColor(0, 0), QColor(Qt::red));
}

// Selecting a line again must not replace the opening values that Reset goes back to: after the
// round trip the control shows 60, but Reset still gives 36.
TEST_F(CaptionTilteClipTest, ResetRestoresTheOpeningSizeAfterAnotherSelection)
{
    openTitle({line(QStringLiteral("Size"), 36, 50, 30), line(QStringLiteral("Other"), 24, 50, 70)});
    chooseItem(*_controls.fontSize, QStringLiteral("60"));
    EXPECT_EQ(_clip->getFontSizeAtIndex(0), 60);
    clickOverlay(1);
    clickOverlay(0);
    EXPECT_EQ(_controls.fontSize->currentText(), QStringLiteral("60"));
    lineEditor(0).resetCaptionClipParamsShow(true);
    EXPECT_EQ(_clip->getFontSizeAtIndex(0), 36);
    EXPECT_EQ(_controls.fontSize->currentText(), QStringLiteral("36"));
}

// Every property the controls and the overlay can change is changed once, then one Reset has to
// put back the model, the overlay's frame and the controls.
TEST_F(CaptionTilteClipTest, ResetWritesEveryOpeningValueAndShowsThem)
{
    openTitle({line(QStringLiteral("Reset"), 36, 40, 30), line(QStringLiteral("Other"), 24, 50, 70)});
    const QRect frame = overlay(0).geometry();
    // The whole map is kept, so the comparison after Reset covers the switch and both gradient
    // colours.
    const QVariantMap face = _clip->getColorAtIndex(0);
    _controls.text->setFocus();
    QTest::keyClicks(_controls.text, QStringLiteral("xyz"));
    chooseItem(*_controls.fontFamily, QStringLiteral("DejaVu Serif"));
    pickColour(*_controls.textColor, QColor(Qt::green));
    pickColour(*_controls.borderColor, QColor(Qt::yellow));
    QTest::mouseClick(_controls.bold, Qt::LeftButton);
    QTest::mouseClick(_controls.italic, Qt::LeftButton);
    QTest::mouseClick(_controls.alignment[2], Qt::LeftButton);
    dragOverlay(0, {QPoint(20, 20)});

    lineEditor(0).resetCaptionClipParamsShow(true);
    EXPECT_EQ(_clip->getStringAtIndex(0), QStringLiteral("Reset"));
    EXPECT_EQ(_clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(_clip->getColorAtIndex(0), face);
    EXPECT_EQ(_clip->getBorderColorAtIndex(0).value(kBorderColorEnabledKey).toInt(), 0);
    EXPECT_FALSE(_clip->isBoldAtIndex(0));
    EXPECT_FALSE(_clip->isItalicAtIndex(0));
    // 1 is centre, the alignment the line had on opening.
    EXPECT_EQ(_clip->lineAlignAtIndex(0), 1);
    // The line was given 30 percent from the top, which the model reads back as 70 from the
    // bottom.
    EXPECT_EQ(_clip->getCenterPointAtIndex(0), QPointF(40, 70));
    EXPECT_EQ(overlay(0).geometry(), frame);

    EXPECT_EQ(_controls.text->toPlainText(), QStringLiteral("Reset"));
    EXPECT_EQ(_controls.fontFamily->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(_controls.textColor->color(), face.value(kTextStartColorKey).value<QColor>());
    EXPECT_FALSE(_controls.bold->isChecked());
    EXPECT_TRUE(_controls.alignment[1]->isChecked());
    EXPECT_FALSE(_controls.alignment[2]->isChecked());
}

// Resetting a line that is not selected restores its model values, but the shared controls belong
// to the selected line and must not change.
TEST_F(CaptionTilteClipTest, ResetOfAnUnselectedLineLeavesTheControlsAlone)
{
    openTitle({line(QStringLiteral("Shown"), 36, 50, 30), line(QStringLiteral("Hidden"), 24, 50, 70)});
    // The second line is selected just long enough to be edited, so that its Reset has something
    // to undo.
    clickOverlay(1);
    QTest::keyClicks(_controls.text, QStringLiteral("!"));
    QTest::mouseClick(_controls.bold, Qt::LeftButton);
    clickOverlay(0);
    // The controls are recorded after the selection has gone back to the first line, since it is
    // that line's values they must keep.
    const QString text = _controls.text->toPlainText();
    const QString size = _controls.fontSize->currentText();
    const bool bold = _controls.bold->isChecked();

    // False tells the editor not to show the restored values in the controls.
    lineEditor(1).resetCaptionClipParamsShow(false);
    EXPECT_EQ(_clip->getStringAtIndex(1), QStringLiteral("Hidden"));
    EXPECT_FALSE(_clip->isBoldAtIndex(1));
    EXPECT_EQ(_controls.text->toPlainText(), text);
    EXPECT_EQ(_controls.fontSize->currentText(), size);
    EXPECT_EQ(_controls.bold->isChecked(), bold);
    EXPECT_EQ(_clip->getStringAtIndex(0), QStringLiteral("Shown"));
}

// Reset takes the font from the line's opening data, not from the list, so a family that is not
// installed comes back too.
TEST_F(CaptionTilteClipTest, ResetGivesBackAFontTheListDoesNotHave)
{
    engine::CaptionTitleData missing = line(QStringLiteral("Missing"), 36);
    // The name goes into a fixed array, so its capacity is passed along with it.
    getWCharString(QStringLiteral("No Such Family"), missing.font.name, std::size(missing.font.name));
    openTitle({missing});
    // The pop-up cannot show a family it does not hold and falls back on its first item.
    EXPECT_EQ(_controls.fontFamily->currentText(), lineEditor(0).fontFamilies().first());
    chooseItem(*_controls.fontFamily, QStringLiteral("DejaVu Serif"));
    lineEditor(0).resetCaptionClipParamsShow(true);
    EXPECT_EQ(_clip->getFontNameAtIndex(0), QStringLiteral("No Such Family"));
}

TEST_F(CaptionTilteClipTest, WithoutAFontLibraryTheListIsEmptyAndResetKeepsTheFont)
{
    // The source has to be replaced before the title is opened, so that the editors already find
    // no library.
    CaptionTilteClip::setFontLibrarySource(&noFontLibrary);
    openTitle({line(QStringLiteral("No fonts"), 36)});
    EXPECT_TRUE(lineEditor(0).fontFamilies().isEmpty());
    EXPECT_EQ(lineEditor(0).captionClipFontFamilyName(), QString());
    EXPECT_EQ(_controls.fontFamily->count(), 0);
    // With no items to choose from, the font is changed in the model directly.
    _clip->setFontName(QStringLiteral("DejaVu Serif"), 0);
    lineEditor(0).resetCaptionClipParamsShow(true);
    EXPECT_EQ(_clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Sans"));
}

// A refused family leaves the model's font alone, writes a log line, and the pop-up goes back from
// the refused item to the font the line really has.
TEST_F(CaptionTilteClipTest, AFamilyNameTooLongIsRefusedAndTheListShowsTheLinesFont)
{
    openTitle({line(QStringLiteral("Long"), 36)});
    const QString tooLong = QStringLiteral("A Family Name Far Longer Than Thirty One");
    // The name of 40 characters is added to the pop-up by hand, as the choice needs an item to
    // select.
    _controls.fontFamily->addItem(tooLong);
    // Created before the choice, so that the message logged by it is among the lines searched
    // below.
    LoggedLines log;
    chooseItem(*_controls.fontFamily, tooLong);
    EXPECT_EQ(_clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(LoggedLines::lines().filter(QStringLiteral("too long")).isEmpty());
    EXPECT_EQ(_controls.fontFamily->currentText(), QStringLiteral("DejaVu Sans"));
}

// Deleting the last character leaves nothing to render, and the overlay then keeps a size of 1 by
// 1 instead of becoming empty.
TEST_F(CaptionTilteClipTest, AnEmptyLineHasAOnePointOverlay)
{
    openTitle({line(QStringLiteral("x"), 36)});
    _controls.text->setFocus();
    _controls.text->moveCursor(QTextCursor::End);
    QTest::keyClick(_controls.text, Qt::Key_Backspace);
    EXPECT_EQ(_clip->getStringAtIndex(0), QString());
    EXPECT_EQ(overlay(0).size(), QSize(1, 1));
}

TEST_F(CaptionTilteClipTest, APreviewWithoutSizeDividesByNothing)
{
    openTitle({line(QStringLiteral("Zero"), 36)});
    // Zeroed after opening, so that the frame calculation called next is the one that meets the
    // zero size.
    g_PreviewVideoWidth = 0;
    g_PreviewVideoHeight = 0;
    lineEditor(0).setCaptionEditorViewFrame();
    const QRect frame = overlay(0).geometry();
    EXPECT_GE(frame.width(), 1);
    // The bounds are loose on purpose: they separate an ordinary position from the huge number a
    // division by zero can leave in an integer.
    EXPECT_LT(std::abs(frame.x()), 10000);
    EXPECT_LT(std::abs(frame.y()), 10000);
}

TEST_F(CaptionTilteClipTest, HidingAndRemovingTheOverlay)
{
    openTitle({line(QStringLiteral("Gone"), 36)});
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // editors are gone.
    QPointer<CaptionEditView> view = &overlay(0);
    EXPECT_TRUE(view->isVisible());
    lineEditor(0).hidedCaptionClipEditor(true);
    EXPECT_FALSE(view->isVisible());
    lineEditor(0).hidedCaptionClipEditor(false);
    EXPECT_TRUE(view->isVisible());
    // Destroying the line editors must take their overlays off the player surface as well.
    _lines.clear();
    EXPECT_TRUE(view.isNull());
}
