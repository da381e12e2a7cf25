// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "platform/DesktopServices.h"
#include "support/RecordingDesktop.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/TQNumberFormatter.h"
#include "toolkit/UrlLabel.h"
#include "toolkit/UrlTextField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using testsupport::RecordingDesktop;

// Exercises the controls that open links, and with them the whole-number validator and the text
// view without a context menu. The fixture puts a RecordingDesktop in place of the desktop
// services before each link test, so a link that a control opens ends up in `desktop.opened`,
// where the test compares it, and no browser starts. Refused links are recognised by their log
// message instead.
class Links : public ::testing::Test {
protected:
    void SetUp() override { platform::DesktopServices::install(&desktop); }
    // Runs before the fixture's members are destroyed, so the services never point at a recorder
    // that is gone.
    void TearDown() override { platform::DesktopServices::install(nullptr); }

    RecordingDesktop desktop;
};

// Part of the logged message; the count in the tests depends on this wording.
constexpr const char* kRefused = "refused to open a link";

}  // namespace

TEST(TQNumberFormatter, AcceptsOnlyOneWholeNumber)
{
    // White space may lead but not follow, and at most one sign may stand before at least one
    // digit. Nothing at all is accepted, yet a lone space or sign is not. The 30 digits are far
    // beyond a 64-bit integer, so the text is judged by its form and not by converting it.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"", true},
        {"0", true},
        {"1234", true},
        {"-12", true},
        {"+7", true},
        {"  42", true},
        {"\t-3", true},
        {"12a", false},
        {"a", false},
        {"1.5", false},
        {"--1", false},
        {"+-1", false},
        {"-", false},
        {" ", false},
        {"12 ", false},
        {"1 2", false},
        {"123456789012345678901234567890", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQNumberFormatter::stringIsNumber(QString::fromUtf8(c.text)), c.accepted) << '"' << c.text << '"';
}

TEST(TQNumberFormatter, TypingIntoAFieldKeepsOnlyWholeNumbers)
{
    QLineEdit field;
    field.setValidator(new TQNumberFormatter(&field));
    // Each key is judged against the text so far: the letter, the point and the minus after the
    // digits are dropped, leaving 123.
    QTest::keyClicks(&field, "12a.3-");
    EXPECT_EQ(field.text(), "123");
    // A sign goes in only before the digits, and only one.
    QTest::keyClick(&field, Qt::Key_Home);
    // The minus goes in at the front; the plus would then make "-+123" and is refused.
    QTest::keyClicks(&field, "-+");
    EXPECT_EQ(field.text(), "-123");
    // All of it may be deleted.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "");
    // Empty text has to count as acceptable, or the field could not be left cleared.
    EXPECT_TRUE(field.hasAcceptableInput());
}

TEST_F(Links, UrlLabelHandsOnlyWebLinksToTheBrowser)
{
    const struct {
        const char* text;
        bool opens;
    } cases[] = {
        {"https://example.com/help", true}, {"http://example.com", true}, {"file:///etc/passwd", false},
        {"editor-helper://run", false},     {"support", false},
    };
    for (const auto& c : cases) {
        // The recorder is shared by all the rounds, so the link of the round before is cleared
        // first.
        desktop.opened.clear();
        toolkittest::LogCapture log;
        UrlLabel label;
        // With no URL set, the label takes its text as the link. Only http and https get through;
        // "support" has no scheme and is refused like the others, with one message each.
        label.setStringValue(c.text);
        label.resize(300, 20);
        label.show();
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(desktop.opened, c.opens ? QStringList{QString::fromUtf8(c.text)} : QStringList{}) << c.text;
        EXPECT_EQ(log.count(kRefused), c.opens ? 0 : 1) << c.text;
    }
}

TEST_F(Links, UrlLabelOpensItsUrlInPlaceOfItsText)
{
    UrlLabel label;
    label.setStringValue("Contact support");
    // Once set, the URL is what opens, query included; the text, which is no link, is only shown.
    label.setUrl(QUrl("https://example.com/support?lang=en"));
    label.resize(200, 20);
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QStringList{"https://example.com/support?lang=en"});
    EXPECT_TRUE(label.font().bold());
    EXPECT_TRUE(label.font().underline());
}

TEST_F(Links, UrlLabelReleasedOutsideOpensNothing)
{
    UrlLabel label;
    label.setStringValue("https://example.com");
    label.resize(200, 20);
    label.show();
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    // The label is 200 wide, so x = 210 is outside: a left press counts only if it is also
    // released on the label. The right button opens nothing even when it stays inside.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(210, 10));
    QTest::mousePress(&label, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&label, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(Links, UrlTextFieldOpensOnThePressAndUnderlinesWhileHovered)
{
    QWidget window;
    window.resize(300, 100);
    auto* field = new UrlTextField(&window);
    field->setLinkString({.link = "https://example.com/about", .title = "Visit our site"});
    field->setGeometry(10, 40, 200, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(field->font().underline());
    // The field covers x 10 to 209 and y 40 to 59, so this point is over it and the later (50, 10)
    // is above it.
    QTest::mouseMove(&window, QPoint(50, 50));
    EXPECT_TRUE(field->font().underline());
    QTest::mouseMove(&window, QPoint(50, 10));
    EXPECT_FALSE(field->font().underline());
    QTest::mousePress(field, Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QStringList{"https://example.com/about"});
    QTest::mouseRelease(field, Qt::LeftButton);
    // The press has already opened the link; the release must not open it a second time.
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(Links, TabReachesBothLinksAndEnterOpensThem)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* label = new UrlLabel;
    label->setStringValue("https://example.com/label");
    auto* field = new UrlTextField;
    field->setLinkString({.link = "https://example.com/field", .title = "Field"});
    // Tab follows the order in which the widgets are added to the window, so this order is part of
    // the test.
    layout->addWidget(edit);
    layout->addWidget(label);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    // Only an active window gives its widgets the keyboard focus that the checks below rely on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(label->hasFocus());
    QTest::keyClick(label, Qt::Key_Return);
    QTest::keyClick(label, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    // Enter is the key on the number pad and Return the main one; between them the two links cover
    // both.
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(desktop.opened, (QStringList{"https://example.com/label", "https://example.com/field"}));
}

TEST(CustomTextView, RightClickShowsNoMenuAndReachesNoParent)
{
    // Qt passes a mouse or context menu event that a child ignores on to its parent. This parent
    // counts what arrives, so both counts stay at 0 only if the view keeps the events to itself.
    struct Parent : QWidget {
        int contextRequests = 0;
        int rightPresses = 0;
        void contextMenuEvent(QContextMenuEvent*) override { ++contextRequests; }
        void mousePressEvent(QMouseEvent*) override { ++rightPresses; }
    } parent;
    parent.resize(300, 200);
    auto* view = new CustomTextView(&parent);
    view->setPlainText("Some notes");
    view->setGeometry(0, 0, 300, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    // A simulated click brings no context menu request with it, so one is sent by hand, to the
    // viewport, where a text view receives its mouse input.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 10), view->viewport()->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(view->viewport(), &request);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(parent.contextRequests, 0);
    EXPECT_EQ(parent.rightPresses, 0);
    // The left button still works as in any text view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(view->textCursor().position(), 0);
}
