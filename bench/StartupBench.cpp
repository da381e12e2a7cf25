// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first window: the editor started as a user starts it, with a fresh home, on a
// virtual X display of this program's own (Xvfb), timed from the start of its process until the
// start-up window's pixels are on the screen; then it is ended with SIGTERM. `cpu_s` is the
// processor time the editor had used by then. STARTUP_PEER names another build of the editor
// (the program of another build folder) run in turn with it in every iteration, so that both
// share the machine's load: `peer_s`, `peer_cpu_s` and `vs_peer`.
// Run with --benchmark_repetitions=8 for medians.

#include "ProgramHome.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 60000;

struct Startup {
    double seconds = 0;
    double cpuSeconds = 0;
};

// The middle of the screen, where the start-up window opens.
QImage screenMiddle()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen->geometry();
    return screen->grabWindow(0, frame.center().x() - 32, frame.center().y() - 32, 64, 64).toImage();
}

// User and system time of a running process, from /proc.
double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold spaces) in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The environment of a first start: home, settings, data, cache, state and runtime folders
// empty, on this program's display.
QProcessEnvironment freshHome(const QString& home)
{
    QProcessEnvironment environment = bench::programEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Starts `program` with a fresh home, waits for its first window's pixels and ends it.
Startup timeStartup(const QString& program, benchmark::State& state)
{
    QTemporaryDir home;
    const QImage before = screenMiddle();
    QProcess editor;
    editor.setProcessEnvironment(freshHome(home.path()));
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    editor.start(program, {});
    Startup startup;
    while (screenMiddle() == before) {
        // Waiting on the process notices its end.
        if (editor.waitForFinished(2) || clock.elapsed() > kTimeoutMs) {
            state.SkipWithError("the editor showed no window");
            editor.kill();
            editor.waitForFinished();
            return startup;
        }
    }
    startup.seconds = double(clock.nsecsElapsed()) / 1e9;
    startup.cpuSeconds = cpuSecondsOf(editor.processId());
    editor.terminate();
    if (!editor.waitForFinished(20000)) {
        editor.kill();
        editor.waitForFinished();
    }
    // The screen is back to what it was before the next start.
    while (screenMiddle() != before && clock.elapsed() < kTimeoutMs)
        QThread::msleep(10);
    return startup;
}

void BM_StartupToFirstWindow(benchmark::State& state)
{
    const QString program = QStringLiteral(EDITOR_PROGRAM_PATH);
    const QString peer = qEnvironmentVariable("STARTUP_PEER");
    Startup total;
    Startup peerTotal;
    int round = 0;
    for (auto _ : state) {
        // The two take turns at going first.
        const bool peerFirst = !peer.isEmpty() && round++ % 2 == 1;
        if (peerFirst) {
            const Startup p = timeStartup(peer, state);
            peerTotal.seconds += p.seconds;
            peerTotal.cpuSeconds += p.cpuSeconds;
        }
        const Startup own = timeStartup(program, state);
        state.SetIterationTime(own.seconds);
        total.seconds += own.seconds;
        total.cpuSeconds += own.cpuSeconds;
        if (!peer.isEmpty() && !peerFirst) {
            const Startup p = timeStartup(peer, state);
            peerTotal.seconds += p.seconds;
            peerTotal.cpuSeconds += p.cpuSeconds;
        }
    }
    const double runs = double(state.iterations());
    state.counters["cpu_s"] = total.cpuSeconds / runs;
    if (!peer.isEmpty()) {
        state.counters["peer_s"] = peerTotal.seconds / runs;
        state.counters["peer_cpu_s"] = peerTotal.cpuSeconds / runs;
        state.counters["vs_peer"] = total.seconds / peerTotal.seconds;
    }
}
BENCHMARK(BM_StartupToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A virtual X display of this program's own; its number is read from Xvfb's -displayfd.
QProcess* startDisplay()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return nullptr;
    auto* xvfb = new QProcess;
    xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb->setChildProcessModifier([readFd = pipeFds[0]] { close(readFd); });
    xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QString::number(pipeFds[1]),
                                         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    close(pipeFds[1]);
    QByteArray number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    close(pipeFds[0]);
    if (number.isEmpty()) {
        delete xvfb;
        return nullptr;
    }
    qputenv("DISPLAY", ':' + number);
    return xvfb;
}

}  // namespace

int main(int argc, char** argv)
{
    QProcess* display = startDisplay();
    if (!display) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QGuiApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    display->terminate();
    display->waitForFinished();
    delete display;
    return 0;
}
