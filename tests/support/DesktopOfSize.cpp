// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopOfSize.h"

#include "support/ChildProcess.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace testsupport {

namespace {

// Set in the child to the size of its desktop ("1366x768").
constexpr char kDesktopInChild[] = "EDITOR_TEST_DESKTOP";
// How long the windows keep still before they count as settled, and how long that may take.
constexpr int kStillMs = 400;
constexpr int kSettleTimeoutMs = 10000;

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The display number among the whole lines Xvfb wrote ("-displayfd 1": a line of digits once it
// listens, after what it said of the numbers it found taken); -1 before it.
int displayNumberIn(const std::string& said)
{
    const QStringList lines = QString::fromStdString(said).split(QLatin1Char('\n'));
    for (qsizetype line = 0; line + 1 < lines.size(); ++line) {
        bool isNumber = false;
        const int number = lines[line].toInt(&isNumber);
        if (isNumber)
            return number;
    }
    return -1;
}

// A virtual X display (Xvfb) of one screen of `size`, and its number (it picks a free one);
// null, with what it said in `said`, when it does not start.
std::unique_ptr<RunningProgram> startVirtualDisplay(const QSize& size, int& number, std::string& said)
{
    auto server = std::make_unique<RunningProgram>(
        QStringLiteral("Xvfb"),
        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    sizeText(size) + QStringLiteral("x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    waitUntil(
        [&] {
            said += server->output();
            number = displayNumberIn(said);
            return number >= 0 || !server->isRunning();
        },
        10000);
    return number >= 0 && server->isRunning() ? std::move(server) : nullptr;
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether a window manager has taken the display (it announces itself on the root window)
// within a few seconds.
bool windowManagerTakes(const QString& display)
{
    Connection connection(xcb_connect(display.toLocal8Bit().constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    const xcb_window_t root = rootOf(connection.get());
    const xcb_atom_t check = atomNamed(connection.get(), "_NET_SUPPORTING_WM_CHECK");
    return waitUntil(
        [&] {
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(connection.get(),
                                       xcb_get_property(connection.get(), 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                                       nullptr),
                &std::free);
            return reply && xcb_get_property_value_length(reply.get()) > 0;
        },
        10000);
}

// Counts the windows' moves, resizes and exposures while it lives.
class WindowChanges : public QObject {
public:
    WindowChanges()
    {
        qApp->installEventFilter(this);
        _sinceLast.start();
    }
    ~WindowChanges() override { qApp->removeEventFilter(this); }
    qint64 msSinceLast() const { return _sinceLast.elapsed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
            if (watched->isWindowType())
                _sinceLast.restart();
            break;
        default: break;
        }
        return false;
    }

private:
    QElapsedTimer _sinceLast;
};

// This program's connection to the X server (it runs on the desktop's display).
xcb_connection_t* ownConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

template <typename Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;

// The window of the X server's whose parent is the root that holds `window`: the window
// manager's frame around it, or `window` itself while it has none.
xcb_window_t outermostOf(xcb_connection_t* connection, xcb_window_t window)
{
    for (;;) {
        const ReplyOf<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

// Where the X server has `window` on the screen, its border included.
QRect onScreen(xcb_connection_t* connection, xcb_window_t window)
{
    const ReplyOf<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    const ReplyOf<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, rootOf(connection), 0, 0), nullptr),
        &std::free);
    if (!geometry || !origin)
        return {};
    const int border = geometry->border_width;
    return {origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
            geometry->height + 2 * border};
}

// Whether the window manager has framed every shown window that it frames: each lies in a frame
// of the window manager's, with a title bar above it.
bool allFramed()
{
    xcb_connection_t* connection = ownConnection();
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        const bool framed = !(window->flags() & Qt::FramelessWindowHint)
                            && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
        if (!window->isVisible() || !framed)
            continue;
        const auto own = xcb_window_t(window->winId());
        const QRect client = onScreen(connection, own);
        const QRect frame = onScreen(connection, outermostOf(connection, own));
        if (frame == client || !frame.contains(client) || frame.top() >= client.top())
            return false;
    }
    return true;
}

// The pointer, as the X server's test extension moves and presses it.
void pointerInput(uint8_t type, uint8_t button, QPoint at = {})
{
    xcb_connection_t* connection = ownConnection();
    xcb_test_fake_input(connection, type, button, XCB_CURRENT_TIME, rootOf(connection), int16_t(at.x()),
                        int16_t(at.y()), 0);
    xcb_flush(connection);
    QTest::qWait(30);
}

}  // namespace

bool rerunOnDesktopOfSize(const QSize& size)
{
    if (qEnvironmentVariable(kDesktopInChild) == sizeText(size))
        return false;
    for (const char* program : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            // The set-up installs both: a missing one is a broken machine, not a case to pass over.
            ADD_FAILURE() << program << " is not installed (scripts/install-deps.sh installs it)";
            return true;
        }
    }
    int number = -1;
    std::string said;
    const std::unique_ptr<RunningProgram> server = startVirtualDisplay(size, number, said);
    if (!server) {
        ADD_FAILURE() << "Xvfb did not start: " << said;
        return true;
    }
    const QString display = QStringLiteral(":%1").arg(number);
    RunningProgram windowManager(QStringLiteral("openbox"), {}, {QStringLiteral("DISPLAY=") + display});
    if (!windowManagerTakes(display)) {
        ADD_FAILURE() << "openbox did not take the display " << display.toStdString() << ": " << windowManager.output();
        return true;
    }
    rerunCurrentTest(QStringLiteral("on a desktop of ") + sizeText(size),
                     {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + display,
                      QStringLiteral("WAYLAND_DISPLAY="),
                      QString::fromLatin1(kDesktopInChild) + QLatin1Char('=') + sizeText(size)},
                     {}, 300'000);
    // Ended, not killed: the server takes its display's lock and socket away as it ends.
    for (RunningProgram* program : {&windowManager, server.get()}) {
        program->signal(SIGTERM);
        program->waitForEnd(5000);
    }
    return true;
}

void dragByTitleBar(const QWidget& window, QPoint by)
{
    constexpr int kSteps = 10;
    const QRect frame = frameOnScreen(window);
    const QPoint from(frame.center().x(), frame.top() + (window.geometry().top() - frame.top()) / 2);
    pointerInput(XCB_MOTION_NOTIFY, 0, from);
    pointerInput(XCB_BUTTON_PRESS, 1);
    for (int step = 1; step <= kSteps; ++step)
        pointerInput(XCB_MOTION_NOTIFY, 0, from + by * step / kSteps);
    pointerInput(XCB_BUTTON_RELEASE, 1);
    waitUntilWindowsSettle();
}

void maximiseByDesktop(const QWidget& window)
{
    xcb_connection_t* connection = ownConnection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atomNamed(connection, "_NET_WM_STATE");
    message.data.data32[0] = 1;  // add
    message.data.data32[1] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 2;  // from a pager or the desktop's own controls
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    waitUntil([&] { return window.isMaximized(); });
    waitUntilWindowsSettle();
}

QRect frameOnScreen(const QWidget& window)
{
    xcb_connection_t* connection = ownConnection();
    return onScreen(connection, outermostOf(connection, xcb_window_t(window.winId())));
}

void waitUntilWindowsSettle()
{
    const WindowChanges changes;
    waitUntil([&] { return changes.msSinceLast() >= kStillMs && allFramed(); }, kSettleTimeoutMs);
}

}  // namespace testsupport
