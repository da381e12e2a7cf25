// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"
#include "toolkit/LocalizableButton.h"
#include "toolkit/LocalizableButtonCell.h"
#include "toolkit/LocalizablePopupButton.h"
#include "toolkit/LocalizableTextField.h"
#include "toolkit/LocalizableWindow.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QMainWindow>

namespace {

// Log texts that the tests count to learn how often a control changed its frame. The two differ in
// the control's name, so growth of a button is never counted as growth of a field.
constexpr const char* kButtonGrew = "------One Button controller change frame, button title is:";
constexpr const char* kFieldGrew = "------One TextField controller change frame, button title is:";

// The tests read a fixture strings table in place of the bundle's own.
class Localizable : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a table
    // that was not written.
    void SetUp() override
    {
        const QString table = testsupport::makeScratchFolder("toolkit-strings") + "/Fixture.strings";
        // The lengths matter: "Open" becomes far longer than its key and "Close" shorter, so the
        // same table drives both the growing and the non-growing cases. The markup entry exists so
        // that a lookup of rich text would show.
        ASSERT_TRUE(testsupport::writeFile(table, "\"Open\" = \"Ouvrir un projet enregistré sur ce disque\";\n"
                                                  "\"Close\" = \"Fin\";\n"
                                                  "\"Hint\" = \"Astuce\";\n"
                                                  "\"<b>Open</b>\" = \"<b>Ouvrir</b>\";\n"
                                                  "\"Wide\" = \"Large\";\n"
                                                  "\"Narrow\" = \"Étroit\";\n"));
        platform::Bundle::mainBundle().useStringsTable(table);
    }
    // The main bundle is shared by the whole process, so the fixture table has to be taken out
    // again or later tests would still look their texts up in it.
    void TearDown() override { platform::Bundle::mainBundle().useStringsTable({}); }
};

// A button `width` points wide, as a window's layout would give it.
std::unique_ptr<LocalizableButton> buttonOfWidth(int width)
{
    // The button has no title yet when it gets its frame, so whatever growth a test sees comes
    // from the title it sets afterwards.
    auto button = std::make_unique<LocalizableButton>();
    button->setGeometry(10, 10, width, 24);
    return button;
}

}  // namespace

TEST_F(Localizable, TextsAreTranslatedOrShownAsGiven)
{
    struct Case {
        const char* given;
        QString shown;
    } cases[] = {{"Close", "Fin"}, {"Unlisted text", "Unlisted text"}, {"", ""}};
    // Each text goes through the constructors and the setters, since either route could miss the
    // lookup: one key in the table, one not in it, and an empty one.
    for (const Case& c : cases) {
        LocalizableButton constructed(c.given);
        EXPECT_EQ(constructed.title(), c.shown) << c.given;
        auto button = buttonOfWidth(400);
        button->setTitle(c.given);
        EXPECT_EQ(button->title(), c.shown) << c.given;
        button->setAlternateTitle(c.given);
        EXPECT_EQ(button->alternateTitle(), c.shown) << c.given;
        LocalizableTextField field(c.given);
        EXPECT_EQ(field.stringValue(), c.shown) << c.given;
        LocalizableWindow<QDialog> dialog(c.given);
        EXPECT_EQ(dialog.windowTitle(), c.shown) << c.given;
    }
    LocalizableWindow<QMainWindow> window;
    window.setTitle("Hint");
    EXPECT_EQ(window.windowTitle(), "Astuce");
}

TEST_F(Localizable, StyledAndRichTextsAreNeverTranslated)
{
    auto button = buttonOfWidth(400);
    // "Close" has an entry in the table, so reading it back unchanged shows that no lookup took
    // place.
    button->setAttributedTitle("Close", Qt::red, QFont());
    EXPECT_EQ(button->title(), "Close");
    EXPECT_EQ(button->titleColor(), QColor(Qt::red));
    button->setAttributedAlternateTitle("Close", Qt::blue, QFont());
    EXPECT_EQ(button->alternateTitle(), "Close");

    LocalizableTextField field;
    field.setAttributedStringValue("<b>Open</b>");
    EXPECT_EQ(field.text(), "<b>Open</b>");
    EXPECT_EQ(field.textFormat(), Qt::RichText);
    // A plain text after a rich one must be looked up again and must also reset the format;
    // otherwise the field would go on interpreting markup.
    field.setStringValue("Close");
    EXPECT_EQ(field.text(), "Fin");
    EXPECT_EQ(field.textFormat(), Qt::PlainText);
}

TEST_F(Localizable, ToolTipsAreTranslatedAndNameTheButton)
{
    // A title does not double as a tool tip, but its translation does become the accessible name.
    LocalizableButton noTip("Close");
    EXPECT_TRUE(noTip.toolTip().isEmpty());
    EXPECT_EQ(noTip.accessibleName(), "Fin");

    LocalizableButton pictureOnly;
    pictureOnly.setToolTip("Hint");
    EXPECT_EQ(pictureOnly.toolTip(), "Astuce");
    EXPECT_EQ(pictureOnly.accessibleName(), "Astuce") << "a button without title is named by its tool tip";
}

TEST_F(Localizable, AWiderTranslationGrowsTheButtonOnceANarrowerKeepsItsFrame)
{
    // The capture starts before the first title is set, and its count runs on over all three
    // buttons below.
    toolkittest::LogCapture log;
    auto button = buttonOfWidth(60);
    button->setTitle("Open");
    EXPECT_GT(button->width(), 60);
    // The needed width depends on the installed font, so it is checked against the font's own
    // metrics and not against a fixed number.
    EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->title()));
    EXPECT_EQ(button->pos(), QPoint(10, 10));
    EXPECT_EQ(log.count(kButtonGrew), 1);

    const QRect grown = button->geometry();
    button->setTitle("Close");
    EXPECT_EQ(button->geometry(), grown) << "a narrower translation keeps the frame";
    EXPECT_EQ(log.count(kButtonGrew), 1);

    // 400 points already hold the long translation, so neither the frame nor the log count
    // changes.
    auto roomy = buttonOfWidth(400);
    roomy->setTitle("Open");
    EXPECT_EQ(roomy->geometry(), QRect(10, 10, 400, 24));
    EXPECT_EQ(log.count(kButtonGrew), 1);

    auto styled = buttonOfWidth(30);
    // The count becomes 2: one for the first button's growth and one for this one, as the
    // 400-point button added none.
    styled->setAttributedTitle("A rather long styled title", Qt::white, QFont());
    EXPECT_GT(styled->width(), 30) << "styled titles adjust the size too";
    EXPECT_EQ(log.count(kButtonGrew), 2);
}

TEST_F(Localizable, ConstructionTranslatesWithoutResizing)
{
    toolkittest::LogCapture log;
    // This is the translation that makes a 60-point button grow when it comes through setTitle;
    // given to the constructor it must log no frame change.
    LocalizableButton button("Open");
    EXPECT_EQ(log.count(kButtonGrew), 0);
}

TEST_F(Localizable, AFieldGrowsForALongerTextAndNeverShrinks)
{
    toolkittest::LogCapture log;
    LocalizableTextField field;
    field.setGeometry(0, 0, 80, 20);
    field.setStringValue("Close");
    EXPECT_EQ(field.size(), QSize(80, 20));
    EXPECT_EQ(log.count(kFieldGrew), 0);

    field.setStringValue("Open");
    EXPECT_GT(field.width(), 80);
    EXPECT_EQ(log.count(kFieldGrew), 1);

    // The size reached with the long text is the new lower limit: going back to "Fin", which
    // fitted in 80 points, does not restore the 80.
    const QSize grown = field.size();
    field.setStringValue("Close");
    EXPECT_EQ(field.size(), grown) << "a much shorter text keeps the frame";
    EXPECT_EQ(log.count(kFieldGrew), 1);
}

TEST_F(Localizable, PopupItemsAndTitleAreTranslated)
{
    LocalizablePopupButton popup({"Wide", "Unlisted", "Narrow"});
    EXPECT_EQ(popup.itemText(0), "Large");
    EXPECT_EQ(popup.itemText(1), "Unlisted");
    EXPECT_EQ(popup.itemText(2), "Étroit");
    popup.addItemWithTitle("Close");
    // Inserting at 0 moves the rest down by one: "Fin", appended at index 3, ends at 4, and the
    // two items added last take 5 and 6.
    popup.insertItemWithTitle("Hint", 0);
    popup.addItemsWithTitles({"Open", "Other"});
    EXPECT_EQ(popup.itemText(0), "Astuce");
    EXPECT_EQ(popup.itemText(4), "Fin");
    EXPECT_EQ(popup.itemText(5), "Ouvrir un projet enregistré sur ce disque");
    EXPECT_EQ(popup.itemText(6), "Other");

    // The title is translated before it is matched with the items, whose texts are translations
    // too: "Narrow" selects the item shown as "Étroit".
    popup.setTitle("Narrow");
    EXPECT_EQ(popup.title(), "Étroit");
    popup.setTitle("Nothing of the kind");
    EXPECT_EQ(popup.title(), "Étroit") << "an unknown title selects nothing else";
}

TEST_F(Localizable, ButtonCellPlacesItsTitleSevenPointsBelowTheTop)
{
    LocalizableButtonCell cell("Close");
    QPixmap clear(1, 1);
    clear.fill(Qt::transparent);
    cell.setImage(clear);  // a picture button: no bevel, only the title shows
    cell.setTitleStyle(Qt::white, QFont(QStringLiteral("DejaVu Sans"), 14));
    cell.resize(80, 60);
    const QImage image = toolkittest::renderAlone(cell);
    int top = -1, bottom = -1;
    // Rows are scanned downwards, so top keeps the first row with a visible pixel while bottom is
    // overwritten until the last one.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    // Both stay -1 if nothing was drawn, and the upper limits below would then hold for an empty
    // picture; this check has to come first.
    ASSERT_GE(top, 0);
    EXPECT_GE(top, 7);
    EXPECT_LT(bottom, 7 + QFontMetrics(cell.font()).height());
    // A title centred in 60 points would straddle row 30, so ending above it rules centring out.
    EXPECT_LT(bottom, 30) << "not centred in the 60-point frame";
}
