// SPDX-License-Identifier: GPL-3.0-or-later
// The information alert: fitting the window to the message, the details and the support link,
// the answers of its buttons and keys, panels run from another thread, and a request made
// while the alert is on screen.

#include "dialogs/IMHostInfo.h"
#include "dialogs/InfoAlertController.h"
#include "dialogs/WindowSheet.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/PropertyList.h"
#include "support/LoggedLines.h"
#include "support/RecordingDesktop.h"
#include "support/TestEnvironment.h"
#include "toolkit/UrlLabel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace {

const QString kShort = QStringLiteral("Saved.");
// Holds no line breaks, so its height comes from word wrapping at the width of the message field.
const QString kLong = QStringLiteral(
    "Some files of the project could not be found. They were moved, renamed or deleted, or the disk that holds "
    "them is not connected. The project opens without them.");

using testsupport::RecordingDesktop;

// Passes the same details and button titles each time, so two calls differ in height just by the
// message and the support row. It doesn't show the window.
void fill(InfoAlertController& alert, const QString& message, const QString& support = {})
{
    alert.setAlertPanelMessage({.message = message,
                                .informative = QStringLiteral("informative"),
                                .details = QStringLiteral("a.mp4\nb.mp4"),
                                .detailsButton = QStringLiteral("Show details"),
                                .defaultButton = QStringLiteral("OK"),
                                .alternateButton = QStringLiteral("Cancel"),
                                .supportLink = support});
}

// How far each control of the lower part lies from the window's bottom edge.
QList<int> distancesToBottom(const InfoAlertController& alert)
{
    // Equal lists before and after a resize mean that the lower part moved as one block. If a
    // window of height 200 has a button at 150, the distance is 50; grown to 260, the button must
    // be at 210.
    QList<int> distances;
    for (const QWidget* widget :
         {static_cast<const QWidget*>(alert.btnShowDetails()), static_cast<const QWidget*>(alert.txtShowDetails()),
          static_cast<const QWidget*>(alert.scrvDetailsContainer()), static_cast<const QWidget*>(alert.btnFirst())})
        distances.append(alert.height() - widget->geometry().top());
    return distances;
}

// The height of the message field (the area the message scrolls in).
int messageFieldHeight(const InfoAlertController& alert)
{
    // The label sits in the scroll area's viewport, so the scroll area is two parents up.
    return alert.txtMessage()->parentWidget()->parentWidget()->height();
}

// Runs `answer` on the shared alert once it is on screen, from the event loop that the
// waiting panel (or the test) runs.
void whenShown(const std::function<void(InfoAlertController*)>& answer)
{
    // Must be called before the panel is run: a waiting panel blocks its caller, so the answer can
    // come just from a timer that is already ticking.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        InfoAlertController* alert = InfoAlertController::sharedAlertController();
        if (!alert->isVisible())
            return;
        // Stopped before the answer, because an answer may run an event loop itself, where a live
        // timer would fire again and answer twice. The timer is deleted later since this code runs
        // inside its own signal.
        poll->stop();
        poll->deleteLater();
        answer(alert);
    });
    poll->start();
}

// Blocks until the alert is answered and returns 1 for the default button or 0 for the alternate
// one. Call whenShown first, or nothing will answer it.
int runPanel(const QString& defaultTitle = QStringLiteral("OK"),
             const QString& alternateTitle = QStringLiteral("Cancel"))
{
    return InfoAlertController::runAlertPanel({.message = kShort,
                                               .detailsButton = QStringLiteral("Show details"),
                                               .defaultButton = defaultTitle,
                                               .alternateButton = alternateTitle});
}

class InfoAlert : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The shared alert outlives a test. Left on screen, it would satisfy the next test's
        // whenShown before that test's own panel was up.
        InfoAlertController* shared = InfoAlertController::sharedAlertController();
        if (shared->isVisible())
            shared->reject();
    }
};

}  // namespace

TEST_F(InfoAlert, ALongMessageGrowsTheWindowBelowAndAShortOneShrinksItBack)
{
    InfoAlertController alert;
    fill(alert, kShort);
    const int shortHeight = alert.height();
    const int shortField = messageFieldHeight(alert);
    const QList<int> distances = distancesToBottom(alert);
    const QPoint top = alert.pos();

    fill(alert, kLong);
    const int d = messageFieldHeight(alert) - shortField;
    // Makes sure that the long message really wraps to several more lines. With d near 0 the
    // checks below would prove nothing.
    EXPECT_GT(d, 2 * alert.txtMessage()->fontMetrics().height());
    const QWidget* field = alert.txtMessage()->parentWidget()->parentWidget();
    // The field holds the whole wrapped message at its own width, so no scrolling is needed.
    EXPECT_GE(messageFieldHeight(alert), alert.txtMessage()->heightForWidth(field->width()));
    // The window grows by exactly what the field gained, and its position stays, so the growth is
    // all at the bottom.
    EXPECT_EQ(alert.height(), shortHeight + d);
    EXPECT_EQ(alert.pos(), top);
    EXPECT_EQ(distancesToBottom(alert), distances);

    // Going back must undo the growth in full: sizes are not allowed to depend on the message
    // shown before.
    fill(alert, kShort);
    EXPECT_EQ(alert.height(), shortHeight);
    EXPECT_EQ(messageFieldHeight(alert), shortField);
    EXPECT_EQ(distancesToBottom(alert), distances);
}

TEST_F(InfoAlert, TheSameLongMessageTwiceGivesTheSameWindow)
{
    InfoAlertController alert;
    fill(alert, kLong);
    const int height = alert.height();
    // The second fill starts from a window that is already grown. Adding the growth to the current
    // height again would make it taller with each call.
    fill(alert, kLong);
    EXPECT_EQ(alert.height(), height);
}

TEST_F(InfoAlert, AMessageTallerThanTheScreenScrollsInsideIt)
{
    InfoAlertController alert;
    QStringList lines;
    // Explicit line breaks give at least 400 rows, however wide the field is.
    for (int i = 0; i < 400; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    fill(alert, lines.join(QLatin1Char('\n')));
    alert.show();
    const QRect screen = alert.screen()->availableGeometry();
    EXPECT_LE(alert.height(), screen.height());
    auto* scroller = qobject_cast<QScrollArea*>(alert.txtMessage()->parentWidget()->parentWidget());
    ASSERT_NE(scroller, nullptr);
    // A maximum above 0 means that part of the message lies outside the visible area and can be
    // reached by scrolling.
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
}

TEST_F(InfoAlert, ShowingTheDetailsTwiceChangesTheWindowOnce)
{
    InfoAlertController alert;
    fill(alert, kShort);
    alert.show();
    const int collapsed = alert.height();
    EXPECT_FALSE(alert.scrvDetailsContainer()->isVisible());

    QTest::mouseClick(alert.btnShowDetails(), Qt::LeftButton);
    // The open window adds the height of the details area and a gap of 8. The height is animated,
    // so the test waits for the final value.
    const int expanded = collapsed + alert.scrvDetailsContainer()->height() + 8;
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert.height() == expanded; }));
    // The details are already open, so this must change nothing. A second expansion would show up
    // as extra height once the animation time has passed.
    alert.setShowDetails(true);
    QTest::qWait(300);  // longer than the animation
    EXPECT_EQ(alert.height(), expanded);
    EXPECT_TRUE(alert.scrvDetailsContainer()->isVisible());
    EXPECT_TRUE(alert.btnShowDetails()->isChecked());
    EXPECT_EQ(alert.textvDetails()->toPlainText(), QStringLiteral("a.mp4\nb.mp4"));

    QTest::mouseClick(alert.btnShowDetails(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert.height() == collapsed; }));
    // Waited for separately, since the container may be hidden a little after the window reaches
    // its collapsed height.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !alert.scrvDetailsContainer()->isVisible(); }));
    EXPECT_FALSE(alert.btnShowDetails()->isChecked());
}

TEST_F(InfoAlert, WithoutDetailsTheToggleAndItsRowAreGone)
{
    InfoAlertController alert;
    fill(alert, kShort);
    alert.show();
    const int withDetails = alert.height();
    EXPECT_TRUE(alert.btnShowDetails()->isVisible());
    EXPECT_TRUE(alert.txtShowDetails()->isVisible());

    // The same request as in fill but without details, made while the window is visible, so that
    // isVisible reports the state of the controls themselves.
    alert.setAlertPanelMessage({.message = kShort,
                                .informative = QStringLiteral("informative"),
                                .detailsButton = QStringLiteral("Show details"),
                                .defaultButton = QStringLiteral("OK"),
                                .alternateButton = QStringLiteral("Cancel")});
    EXPECT_FALSE(alert.offersDetails());
    EXPECT_FALSE(alert.btnShowDetails()->isVisible());
    EXPECT_FALSE(alert.txtShowDetails()->isVisible());
    // The row that goes away is the height of the details label plus its gap of 12; the rest of
    // the layout keeps its size.
    EXPECT_EQ(alert.height(), withDetails - alert.txtShowDetails()->height() - 12);
    // The buttons move up with the shorter window but must not run into the informative text.
    EXPECT_GT(alert.btnFirst()->geometry().top(), alert.txtInformative()->geometry().bottom());

    fill(alert, kShort);
    EXPECT_TRUE(alert.btnShowDetails()->isVisible());
    EXPECT_EQ(alert.height(), withDetails);
}

TEST_F(InfoAlert, TheSupportLinkAddsItsRowAndOpensTheSupportPage)
{
    RecordingDesktop desktop;
    // Installed in place of the real desktop so that the address the link opens is recorded and
    // can be compared.
    platform::DesktopServices::install(&desktop);
    const QString folder = testsupport::makeScratchFolder("alert-bundle");
    // The link text comes from the message, but the address comes from IMHostInfo, so a bundle
    // with a SupportURL has to be set before the row can appear.
    ASSERT_TRUE(platform::PropertyList::write(QVariantMap{{"SupportURL", "https://example.com/support"}},
                                              folder + "/Info.plist"));
    platform::Bundle bundle(folder);
    IMHostInfo::setBundle(&bundle);

    InfoAlertController alert;
    fill(alert, kShort);
    const int without = alert.height();
    const QString text = QStringLiteral("For more information, please click here to contact our support team.");
    fill(alert, kShort, text);
    alert.show();
    EXPECT_TRUE(alert.supportLink()->isVisible());
    EXPECT_EQ(alert.supportLink()->stringValue(), text);
    // The row adds the height of the link and a gap of 10, and the later fill without a link must
    // take off the same amount.
    EXPECT_EQ(alert.height(), without + alert.supportLink()->height() + 10);
    // The whole sentence fits its row.
    EXPECT_LE(alert.supportLink()->fontMetrics().horizontalAdvance(text), alert.supportLink()->width());
    QTest::mouseClick(alert.supportLink(), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QStringList{"https://example.com/support"});

    fill(alert, kShort);
    EXPECT_FALSE(alert.supportLink()->isVisible());
    EXPECT_EQ(alert.height(), without);

    // A product without a support page shows no link that would lead nowhere.
    IMHostInfo::setBundle(nullptr);
    fill(alert, kShort, text);
    EXPECT_FALSE(alert.supportLink()->isVisible());
    EXPECT_EQ(alert.height(), without);
    // `desktop` is a local object, so it is uninstalled before it goes out of scope.
    platform::DesktopServices::install(nullptr);
}

TEST_F(InfoAlert, ButtonsAndKeysAnswer)
{
    struct Case {
        const char* what;
        std::function<void(InfoAlertController*)> answer;
        int expected;
    };
    // Answers are 1 for the default button and 0 for the alternate one. Escape and the close box
    // count as the alternate answer, and Enter gives the default answer even when the alternate
    // button has the focus.
    const QList<Case> cases = {
        {"default button", [](InfoAlertController* a) { QTest::mouseClick(a->btnFirst(), Qt::LeftButton); }, 1},
        {"alternate button", [](InfoAlertController* a) { QTest::mouseClick(a->btnSecond(), Qt::LeftButton); }, 0},
        {"Enter", [](InfoAlertController* a) { QTest::keyClick(a, Qt::Key_Return); }, 1},
        {"Enter with the alternate button focused",
         [](InfoAlertController* a) {
             a->btnSecond()->setFocus();
             QTest::keyClick(a->btnSecond(), Qt::Key_Return);
         },
         1},
        {"Escape", [](InfoAlertController* a) { QTest::keyClick(a, Qt::Key_Escape); }, 0},
        {"close box", [](InfoAlertController* a) { a->close(); }, 0},
    };
    for (const Case& c : cases) {
        // Set up first, because runPanel returns just after the alert has been answered.
        whenShown(c.answer);
        EXPECT_EQ(runPanel(), c.expected) << c.what;
        // The shared alert keeps its code after closing, and it must agree with what runPanel
        // returned.
        EXPECT_EQ(InfoAlertController::sharedAlertController()->returnCode(), c.expected) << c.what;
        EXPECT_FALSE(InfoAlertController::sharedAlertController()->isVisible()) << c.what;
    }
}

TEST_F(InfoAlert, EmptyTitlesHideBothButtonsAndEscapeStillCloses)
{
    // The buttons are checked inside the callback, while the panel is up. isHidden tells whether a
    // button itself was hidden, whatever the state of its window.
    whenShown([](InfoAlertController* alert) {
        EXPECT_TRUE(alert->btnFirst()->isHidden());
        EXPECT_TRUE(alert->btnSecond()->isHidden());
        QTest::keyClick(alert, Qt::Key_Escape);
    });
    EXPECT_EQ(runPanel({}, {}), 0);

    // The shared alert still has both buttons hidden from the run before, so this also checks that
    // a title brings its button back.
    whenShown([](InfoAlertController* alert) {
        EXPECT_FALSE(alert->btnFirst()->isHidden());
        EXPECT_EQ(alert->btnFirst()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(alert->btnSecond()->isHidden());
        QTest::keyClick(alert, Qt::Key_Return);
    });
    EXPECT_EQ(runPanel(QStringLiteral("OK"), {}), 1);
}

TEST_F(InfoAlert, APanelRunFromAnotherThreadAnswersItsCaller)
{
    // Written by the worker and read here, hence atomic. -1 is neither of the two answers, so
    // finding it in the callback shows that the worker is still blocked in runPanel.
    std::atomic<int> code{-1};
    bool wasWaiting = false;
    whenShown([&](InfoAlertController* alert) {
        // The callback runs on the test's thread, so the window must live there and not in the
        // worker that asked for it.
        EXPECT_EQ(alert->thread(), QThread::currentThread());
        EXPECT_EQ(alert->txtMessage()->text(), kShort);
        wasWaiting = code == -1;
        QTest::mouseClick(alert->btnFirst(), Qt::LeftButton);
    });
    std::unique_ptr<QThread> worker(QThread::create([&code] { code = runPanel(); }));
    worker->start();
    // waitUntil keeps this thread's events running, which the alert needs to appear and be
    // clicked. A plain QThread::wait would block both threads for good.
    ASSERT_TRUE(testsupport::waitUntil([&] { return worker->isFinished(); }));
    EXPECT_TRUE(wasWaiting);
    EXPECT_EQ(code, 1);
}

TEST_F(InfoAlert, ARequestWhileTheAlertIsUpGetsAWindowOfItsOwn)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    InfoAlertController* extra = nullptr;
    whenShown([&](InfoAlertController* shared) {
        // Made while the shared panel is still waiting. The call returns 0 at once, before the
        // sheet's button is clicked, and must leave the shared alert's message alone.
        EXPECT_EQ(InfoAlertController::runAlertSheet(
                      {.message = QStringLiteral("Second"), .defaultButton = QStringLiteral("OK")}, &window),
                  0);
        auto* sheet = qobject_cast<InfoAlertController*>(WindowSheet::attachedSheet(&window));
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(sheet, shared);
        EXPECT_EQ(sheet->txtMessage()->text(), QStringLiteral("Second"));
        EXPECT_EQ(shared->txtMessage()->text(), kShort);
        // Records that the callback got this far. The sheet is deleted below, so the pointer is
        // later compared with null and not followed.
        extra = sheet;
        // A QPointer turns null when its object is deleted, which is how the test sees that the
        // extra window is destroyed and not just hidden.
        QPointer<InfoAlertController> gone = sheet;
        QTest::mouseClick(sheet->btnFirst(), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return gone.isNull(); }));  // its own window goes away
        // The sheet was answered with 1 and the shared alert gets 0, so runPanel returning 0 shows
        // that the two answers don't mix.
        QTest::mouseClick(shared->btnSecond(), Qt::LeftButton);
    });
    EXPECT_EQ(runPanel(), 0);
    EXPECT_NE(extra, nullptr);
}

TEST_F(InfoAlert, TheSheetFormCoversItsWindowAndReturnsAtOnce)
{
    QWidget window;
    window.resize(700, 500);
    window.show();
    // The sheet is placed by the window's geometry, so the window has to be on screen before
    // positions are compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Leaves 1 in the shared alert as the previous answer, which the sheet form returns below
    // without waiting for its own.
    whenShown([](InfoAlertController* alert) { QTest::mouseClick(alert->btnFirst(), Qt::LeftButton); });
    ASSERT_EQ(runPanel(), 1);

    EXPECT_EQ(InfoAlertController::runAlertSheet({.message = kShort, .defaultButton = QStringLiteral("OK")}, &window),
              1)
        << "the sheet form answers the previous answer";
    // With the shared alert free, the sheet is that same object and no extra window is made.
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    EXPECT_EQ(WindowSheet::attachedSheet(&window), alert);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    // Compares the outer frame of the alert with the inner area of the window: the sheet starts
    // below the window's title bar.
    EXPECT_EQ(alert->frameGeometry().top(), window.geometry().top()) << "its frame hangs from the window's top";
    EXPECT_EQ(alert->geometry().center().x(), window.geometry().center().x());
    // Clicks a button that is on screen: the sheet was given no alternate title, and a hidden
    // button could not be used to close it.
    QTest::mouseClick(alert->btnSecond()->isHidden() ? alert->btnFirst() : alert->btnSecond(), Qt::LeftButton);
    EXPECT_EQ(WindowSheet::attachedSheet(&window), nullptr);
}

TEST_F(InfoAlert, AReturnFromSomethingElseThanAButtonIsRefused)
{
    // Created before the call so that it catches the line returnAction logs.
    testsupport::LoggedLines log;
    InfoAlertController alert;
    // A known earlier answer: if the refused call touched the code, it would no longer be 1.
    alert.setReturnCode(1);
    alert.returnAction(nullptr);
    EXPECT_EQ(alert.returnCode(), 1);
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("sender can only be a button")));
}
