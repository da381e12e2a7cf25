// SPDX-License-Identifier: GPL-3.0-or-later
// The application-wide close notice: posted for a closed window, not for a refused close.

#include "platform/NotificationCenter.h"
#include "shell/WindowWillCloseFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Ignoring the close event makes close() return false and leaves the window open.
class Refusing : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST(WindowWillCloseFilterTest, PostsForClosedWindowsOnly)
{
    WindowWillCloseFilter filter;
    // Installed on the application, the filter sees the events of every widget, so the test needs
    // no hook on each window.
    qApp->installEventFilter(&filter);
    QList<QVariant> closed;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        WindowWillCloseFilter::WindowWillCloseNotification, {},
        [&closed](const platform::Notification& notification) { closed.append(notification.object); }, &context);

    QWidget window;
    Refusing refusing;
    QWidget child(&window);
    window.show();
    refusing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(refusing.close());
    // A child widget can be closed as well, but it is not a window and must post nothing.
    child.close();
    window.hide();  // hidden, not closed
    window.show();
    EXPECT_TRUE(closed.isEmpty());
    QTest::qWait(1);  // the refused close's mark is gone
    // Hiding the window after its refusal must not be taken for that close going through late.
    refusing.hide();
    EXPECT_TRUE(closed.isEmpty());

    EXPECT_TRUE(window.close());
    // Exactly one notice is expected, and it has to name the window that closed.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.first(), platform::notificationObject(&window));
    qApp->removeEventFilter(&filter);
}

}  // namespace
