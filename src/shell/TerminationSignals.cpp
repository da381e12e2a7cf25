// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TerminationSignals.h"

#include "model/core/GlobalData.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Carries SIGTERM and SIGINT out of the signal handler into Qt's event loop: the handler writes to
// one end of a socket pair, and a notifier on the other end runs readSignals(). The pair is global
// because a signal handler is given no object. A second instance finds it in use and installs
// nothing.
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already says enough.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        WriteLog(QStringLiteral("the program's termination signals could not be handled"));
        return;
    }
    _notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!_notifier)
        return;
    // The default actions come back before the sockets are closed, so that the handler can't write
    // to a closed descriptor.
    for (int signal : kSignals)
        ::signal(signal, SIG_DFL);
    delete _notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readSignals()
{
    char bytes[16];
    // Reads until the socket is empty, so several signals may end in one request.
    while (::read(g_pipe[1], bytes, sizeof bytes) > 0) {
    }
    emit terminationRequested();
}
