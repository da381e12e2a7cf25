// SPDX-License-Identifier: GPL-3.0-or-later
// The rich projects (RichProject.h) in the real program, timed by what its window paints: the
// program (window_probe: the program's own start-up, runEditorProgram, with a probe that
// watches the paints; WindowProbe.cpp) started as a user starts it, on the offscreen platform
// with a screen of 1920 x 1080, in a home of its own where it has started once before.
//
//   BM_OpenInWindow   the saved project of 1,000 and 3,000 clips named on the command line:
//                     from the start of the process to the first paint of the main window
//                     (`window_ms`), to the project taken over (`project_ms`, the window's title
//                     names it), and from then on to the first paint of a clip box on its
//                     timeline (`timeline_ms`) and of the project's first picture on the preview
//                     (`picture_ms`; pictures before are the empty project's); the time is the
//                     later of the last two (targets 1.0 s and 2.0 s). `cpu_ms` is the
//                     processor time the program had used by then.
//   BM_EditInWindow   in that window, once it has settled (the thumbnails filled in), an edit
//                     of a main-track clip through the mouse, the keys and the menus, and its
//                     undo with Ctrl+Z, five times: `delete` (a clip clicked, then the Delete
//                     key), `move` (a clip dragged two and a half clips on), `trim` (a clip's
//                     start dragged a quarter of its length on), `split` (a clip clicked, the
//                     ruler clicked in its middle, then Tool ▸ Split). Each is timed from its
//                     last event (the key, the release, the menu command) to the next paint of
//                     the timeline's clip boxes (`timeline_ms`) and to the next picture on the
//                     preview that shows what the preview shows once the window has settled
//                     (`picture_ms`, the time; target 100 ms at 3,000 clips; an earlier picture
//                     may still show the project before the edit: `first_picture_ms`), the
//                     undo likewise (`undo_timeline_ms`, `undo_picture_ms`); `call_ms` is the
//                     time the event itself took on the main thread, `worst_picture_ms` the
//                     longest wait of the five.
//
//   build/bench/window_bench       (media are made with ffmpeg; on a busy machine pin it, for
//                                    example taskset -c 4-7 build/bench/window_bench;
//                                    BENCH_SCRATCH_FOLDER=<folder> keeps the media, the projects
//                                    and the program's home there for the next run)

#include "BenchApplication.h"
#include "BenchProject.h"
#include "ProgramHome.h"
#include "RichProject.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kProgramLimitMs = 600'000;
constexpr int kEditRounds = 5;
const char* const kEdits[] = {"delete", "move", "trim", "split"};

qint64 monotonicNs()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The folder the programs' home, screen description and reports live in.
QDir programFolder()
{
    const QString folder = bench::scratchPath(QStringLiteral("window-program"));
    QDir().mkpath(folder);
    return QDir(folder);
}

// An offscreen screen of 1920 x 1080 at 96 dots an inch; the platform setting naming it.
QString offscreenPlatform()
{
    const QString path = programFolder().filePath(QStringLiteral("screen.json"));
    if (!QFile::exists(path)) {
        const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("bench screen")},
                                 {QStringLiteral("x"), 0},
                                 {QStringLiteral("y"), 0},
                                 {QStringLiteral("width"), 1920},
                                 {QStringLiteral("height"), 1080},
                                 {QStringLiteral("logicalDpi"), 96},
                                 {QStringLiteral("logicalBaseDpi"), 96},
                                 {QStringLiteral("dpr"), 1.0}};
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
    }
    return QStringLiteral("offscreen:configfile=") + path;
}

struct Run {
    qint64 startNs = 0;
    QMap<QString, QList<double>> values;  // each name's values in the order written
    QString failure;

    double first(const QString& name) const { return values.value(name).value(0); }
    double mean(const QString& name) const
    {
        const QList<double> list = values.value(name);
        double sum = 0;
        for (double value : list)
            sum += value;
        return list.isEmpty() ? 0 : sum / double(list.size());
    }
    double worst(const QString& name) const
    {
        const QList<double> list = values.value(name);
        return list.isEmpty() ? 0 : *std::max_element(list.begin(), list.end());
    }
    // A time the probe noted, in milliseconds from the program's start.
    double sinceStart(const QString& name) const { return (first(name) - double(startNs)) / 1e6; }
};

// Starts the program with `document` (the probe making `edit` when not empty) and reads what
// the probe wrote.
Run runProgram(const QString& document, const QString& edit)
{
    const QString report = programFolder().filePath(QStringLiteral("report.txt"));
    QFile::remove(report);
    QProcessEnvironment environment = bench::programEnvironment(programFolder().filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), offscreenPlatform());
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("WINDOW_PROBE_REPORT"), report);
    environment.insert(QStringLiteral("WINDOW_PROBE_ROUNDS"), QString::number(kEditRounds));
    if (!edit.isEmpty())
        environment.insert(QStringLiteral("WINDOW_PROBE_EDIT"), edit);
    QProcess program;
    program.setProcessEnvironment(environment);
    const QString errors = programFolder().filePath(QStringLiteral("errors.txt"));
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(errors);
    Run run;
    run.startNs = monotonicNs();
    program.start(QStringLiteral(EDITOR_WINDOW_PROBE), {document});
    if (!program.waitForFinished(kProgramLimitMs)) {
        program.kill();
        program.waitForFinished();
    }
    QFile lines(report);
    if (!lines.open(QIODevice::ReadOnly | QIODevice::Text)) {
        run.failure = QStringLiteral("the program wrote no report");
        return run;
    }
    while (!lines.atEnd()) {
        const QList<QByteArray> fields = lines.readLine().trimmed().split(' ');
        if (fields.size() != 2)
            continue;
        const QString name = QString::fromUtf8(fields[0]);
        if (name.startsWith(QLatin1String("failed:")))
            run.failure = name;
        run.values[name] << fields[1].toDouble();
    }
    if (run.failure.isEmpty() && !run.values.contains(QStringLiteral("end")))
        run.failure = QStringLiteral("the program ended before its report did");
    if (!run.failure.isEmpty()) {
        QFile said(errors);
        if (said.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", said.readAll().right(4000).constData());
    }
    return run;
}

// The program's home, where it has started once already: its first start (the library copied
// into the home) is not what these benchmarks time.
bool warmedUp()
{
    static const bool warm = runProgram(bench::richProjectDocument(1000), {}).failure.isEmpty();
    return warm;
}

void BM_OpenInWindow(benchmark::State& state)
{
    const QString document = bench::richProjectDocument(int(state.range(0)));
    if (!warmedUp()) {
        state.SkipWithError("the program did not start");
        return;
    }
    double window = 0, project = 0, timeline = 0, picture = 0, cpu = 0;
    for (auto _ : state) {
        const Run run = runProgram(document, {});
        if (!run.failure.isEmpty()) {
            state.SkipWithError(qPrintable(run.failure));
            return;
        }
        window += run.sinceStart(QStringLiteral("window_at"));
        project += run.sinceStart(QStringLiteral("project_at"));
        timeline += run.sinceStart(QStringLiteral("timeline_at"));
        picture += run.sinceStart(QStringLiteral("picture_at"));
        cpu += run.first(QStringLiteral("cpu_ms"));
        state.SetIterationTime(
            std::max(run.sinceStart(QStringLiteral("timeline_at")), run.sinceStart(QStringLiteral("picture_at")))
            / 1000);
    }
    const double rounds = double(state.iterations());
    state.counters["window_ms"] = window / rounds;
    state.counters["project_ms"] = project / rounds;
    state.counters["timeline_ms"] = timeline / rounds;
    state.counters["picture_ms"] = picture / rounds;
    state.counters["cpu_ms"] = cpu / rounds;
}
BENCHMARK(BM_OpenInWindow)
    ->ArgName("clips")
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_EditInWindow(benchmark::State& state)
{
    const QString document = bench::richProjectDocument(int(state.range(0)));
    const QString edit = QLatin1String(kEdits[state.range(1)]);
    state.SetLabel(edit.toStdString());
    if (!warmedUp()) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        const Run run = runProgram(document, edit);
        if (!run.failure.isEmpty()) {
            state.SkipWithError(qPrintable(run.failure));
            return;
        }
        state.SetIterationTime(run.mean(edit + QStringLiteral("_picture_ms")) / 1000);
        state.counters["call_ms"] = run.mean(edit + QStringLiteral("_call_ms"));
        state.counters["timeline_ms"] = run.mean(edit + QStringLiteral("_timeline_ms"));
        state.counters["first_picture_ms"] = run.mean(edit + QStringLiteral("_first_picture_ms"));
        state.counters["picture_ms"] = run.mean(edit + QStringLiteral("_picture_ms"));
        state.counters["worst_picture_ms"] = run.worst(edit + QStringLiteral("_picture_ms"));
        state.counters["undo_timeline_ms"] = run.mean(QStringLiteral("undo_timeline_ms"));
        state.counters["undo_picture_ms"] = run.mean(QStringLiteral("undo_picture_ms"));
    }
}
BENCHMARK(BM_EditInWindow)
    ->ArgNames({"clips", "edit"})
    ->ArgsProduct({{1000, 3000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir home;  // the library made for the projects goes here, not to the user's home
    testsupport::usePrivateHome(home.path());
    return bench::runInApplication<QApplication>(argc, argv, [] {
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
        if (!bench::startRichLibrary())
            std::abort();
    });
}
