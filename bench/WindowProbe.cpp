// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's program (runEditorProgram, all that main() runs) with a probe in its process that
// watches what the window paints, for window_bench (WindowBench.cpp), which starts it. It notes
// the first paint of the main window, the moment its title names the project of the command line
// (the project taken over), and after that the first paint of a clip box on the timeline and of a
// picture on the preview's surface (a picture shown before it is the empty project's), each as
// the monotonic clock read then. With WINDOW_PROBE_EDIT set it goes
// on, once the window has been quiet for a while (thumbnails filled in), to make that edit of a
// main-track clip through the window as a user makes it, mouse and keys sent to the window,
// and its undo (Ctrl+Z), WINDOW_PROBE_ROUNDS times, timing each from the gesture's last event
// to the next paint of the timeline and the next picture on the preview.
//
//   WINDOW_PROBE_REPORT   the file the probe writes its lines to ("name value")
//   WINDOW_PROBE_EDIT     delete, move, trim or split; unset: the opening alone
//   WINDOW_PROBE_ROUNDS   edits and undos made (3 unless told)
//
// Once it has written its report the process ends at once (_Exit): the project is edited and
// the quit would ask whether to save it.

#include "EditorProgram.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kQuietMs = 1500;           // the window counts as settled after so long without a paint
constexpr int kSettleLimitMs = 180'000;  // thumbnails of 3,000 clips on a loaded machine
constexpr int kAnswerLimitMs = 30'000;   // the longest wait for an edit's paints
constexpr int kEditQuietMs = 1000;       // after an edit: longer than any merging of requests
constexpr qint64 kOnScreenSoon = -1;     // painted during the window's update, not yet on the screen

// The monotonic clock in nanoseconds, the clock window_bench reads too.
qint64 monotonicNs()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The processor time the process has used so far.
double processCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

bool isA(const QObject* object, const char* className)
{
    return object && object->inherits(className);
}

class Probe : public QObject {
public:
    Probe() : _report(qEnvironmentVariable("WINDOW_PROBE_REPORT")), _edit(qEnvironmentVariable("WINDOW_PROBE_EDIT"))
    {
        _rounds =
            qEnvironmentVariableIsSet("WINDOW_PROBE_ROUNDS") ? qEnvironmentVariableIntValue("WINDOW_PROBE_ROUNDS") : 3;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted(static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::WindowTitleChange && !_project && isA(watched, "MainWindow"))
            titled(static_cast<QWidget*>(watched));
        else if (!_syncing && isWindowUpdate(watched, event))
            return deliverUpdate(watched, event);
        return false;
    }

private:
    // The main window's update: its widgets paint into its backing store, which is then put on
    // the screen, all within the one event.
    bool isWindowUpdate(QObject* watched, QEvent* event) const
    {
        const QEvent::Type type = event->type();
        return _mainWindow && (type == QEvent::UpdateRequest || type == QEvent::Expose)
               && (watched == _mainWindow || watched == _mainWindow->windowHandle());
    }

    // Delivers the window's update here, so that what it painted counts from the moment the
    // painted pixels reached the screen rather than from the start of each paint.
    bool deliverUpdate(QObject* watched, QEvent* event)
    {
        _syncing = true;
        QCoreApplication::sendEvent(watched, event);
        _syncing = false;
        const qint64 now = monotonicNs();
        for (qint64* stamp : {&_lastPaint, &_window, &_timeline, &_picture}) {
            if (*stamp == kOnScreenSoon)
                *stamp = now;
        }
        for (auto& shown : _pictures) {
            if (shown.first == kOnScreenSoon)
                shown.first = now;
        }
        noteOpened();
        return true;
    }

    // The project of the command line is the editor's once the window's title names it.
    void titled(const QWidget* window)
    {
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() < 2 || !window->windowTitle().contains(QFileInfo(arguments.last()).completeBaseName()))
            return;
        _project = monotonicNs();
        for (const QWidget* surface : window->findChildren<QWidget*>()) {
            if (isA(surface, "playback::PlayerSurface"))
                _picturesShown[surface] = surface->property("picturesShown").toInt();
        }
    }

    void painted(QWidget* widget)
    {
        const qint64 now = _syncing ? kOnScreenSoon : monotonicNs();
        _lastPaint = now;
        if (!isA(widget->window(), "MainWindow"))
            return;
        if (!_window) {
            _window = now;
            _mainWindow = widget->window();
        }
        if (!_project)
            return;
        if (isA(widget, "ClipView") && !_timeline)
            _timeline = now;
        if (isA(widget, "playback::PlayerSurface")) {
            const int shown = widget->property("picturesShown").toInt();
            if (shown > _picturesShown.value(widget)) {
                _picturesShown[widget] = shown;
                if (!_picture)
                    _picture = now;
                _pictures.append({now, widget->property("picture").value<QImage>()});
            }
        }
        if (!_syncing)
            noteOpened();
    }

    // Once the timeline and the preview have painted: the opening's times, then the edits.
    void noteOpened()
    {
        if (!_opened && _timeline && _picture) {
            _opened = true;
            write(QStringLiteral("window_at"), double(_window));
            write(QStringLiteral("project_at"), double(_project));
            write(QStringLiteral("timeline_at"), double(_timeline));
            write(QStringLiteral("picture_at"), double(_picture));
            write(QStringLiteral("cpu_ms"), processCpuMs());
            QTimer::singleShot(0, this, [this] { _edit.isEmpty() ? finish() : editRounds(); });
        }
    }

    void write(const QString& name, double value)
    {
        QFile file(_report);
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << name << ' ' << QString::number(value, 'f', 3) << '\n';
    }

    [[noreturn]] void finish()
    {
        write(QStringLiteral("end"), 1);
        std::_Exit(0);
    }
    [[noreturn]] void fail(const QString& why)
    {
        write(QStringLiteral("failed:") + QString(why).replace(QLatin1Char(' '), QLatin1Char('_')), 1);
        std::_Exit(1);
    }

    // Runs the event loop, asleep between events, until `done()` or `limitMs` passed.
    static bool runUntil(const std::function<bool()>& done, int limitMs)
    {
        QElapsedTimer clock;
        clock.start();
        QTimer wake;
        wake.start(2);
        while (!done()) {
            if (clock.elapsed() > limitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    void settle(int quietMs = kQuietMs)
    {
        if (!runUntil([&] { return monotonicNs() - _lastPaint > qint64(quietMs) * 1'000'000; }, kSettleLimitMs))
            fail(QStringLiteral("the window never settled"));
    }

    // The main-track clip box `index` places from the left of those shown.
    QWidget* mainTrackClip(int index) const
    {
        QList<QWidget*> shown;
        for (QWidget* view : _mainWindow->findChildren<QWidget*>()) {
            if (isA(view, "VideoClipView") && view->isVisible() && !view->visibleRegion().isEmpty())
                shown << view;
        }
        std::sort(shown.begin(), shown.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(_mainWindow, QPoint()).x() < b->mapTo(_mainWindow, QPoint()).x();
        });
        return shown.value(index);
    }

    QWidget* firstOf(const char* className) const
    {
        for (QWidget* view : _mainWindow->findChildren<QWidget*>()) {
            if (isA(view, className))
                return view;
        }
        return nullptr;
    }

    QPoint inWindow(const QWidget* view, QPoint local) const { return view->mapTo(_mainWindow, local); }
    QWindow* handle() const { return _mainWindow->windowHandle(); }

    void hover(QPoint at) { QTest::mouseMove(handle(), at); }
    void click(QPoint at)
    {
        hover(at);
        QTest::mouseClick(handle(), Qt::LeftButton, {}, at);
    }
    // Presses at `from` and drags to `to` in steps; the release is left to the caller.
    void pressAndDrag(QPoint from, QPoint to)
    {
        hover(from);
        QTest::mousePress(handle(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(handle(), from + (to - from) * step / 8);
    }

    QAction* menuAction(const QString& text) const
    {
        for (QAction* action : _mainWindow->findChildren<QAction*>()) {
            if (QString(action->text()).remove(QLatin1Char('&')) == text)
                return action;
        }
        return nullptr;
    }

    // The clip to edit selected, and the window settled after the preview followed.
    QWidget* selectedClip()
    {
        QWidget* clip = mainTrackClip(2);
        if (!clip)
            fail(QStringLiteral("no clip shown on the main track"));
        click(inWindow(clip, clip->rect().center()));
        settle(600);
        return mainTrackClip(2);
    }

    // Makes the edit and times it: `act` runs its last step (the release, the key or the menu).
    // The edit's picture is the one the preview shows once the window has settled: it counts
    // from the first time the preview showed it (an earlier picture may still show the project
    // before the edit).
    void timeEdit(const QString& name, const std::function<void()>& act)
    {
        const qint64 start = monotonicNs();
        _timeline = 0;
        _picture = 0;
        _pictures.clear();
        act();
        const qint64 acted = monotonicNs();
        if (!runUntil([&] { return _timeline && _picture; }, kAnswerLimitMs))
            fail(name + QStringLiteral(" got no answer"));
        settle(kEditQuietMs);
        const QImage last = _pictures.last().second;
        const auto same =
            std::find_if(_pictures.begin(), _pictures.end(), [&](const auto& shown) { return shown.second == last; });
        write(name + QStringLiteral("_call_ms"), double(acted - start) / 1e6);
        write(name + QStringLiteral("_timeline_ms"), double(_timeline - start) / 1e6);
        write(name + QStringLiteral("_first_picture_ms"), double(_picture - start) / 1e6);
        write(name + QStringLiteral("_picture_ms"), double(same->first - start) / 1e6);
        write(name + QStringLiteral("_pictures"), double(_pictures.size()));
    }

    void edit()
    {
        if (_edit == QLatin1String("delete")) {
            selectedClip();
            timeEdit(_edit, [this] { QTest::keyClick(handle(), Qt::Key_Delete); });
        } else if (_edit == QLatin1String("move")) {
            QWidget* clip = mainTrackClip(1);
            const QPoint from = inWindow(clip, clip->rect().center());
            const QPoint to = from + QPoint(clip->width() * 5 / 2, 0);
            pressAndDrag(from, to);
            timeEdit(_edit, [&] { QTest::mouseRelease(handle(), Qt::LeftButton, {}, to); });
        } else if (_edit == QLatin1String("trim")) {
            QWidget* clip = mainTrackClip(2);
            const QPoint from = inWindow(clip, QPoint(1, clip->height() / 2));
            const QPoint to = from + QPoint(clip->width() / 4, 0);
            pressAndDrag(from, to);
            timeEdit(_edit, [&] { QTest::mouseRelease(handle(), Qt::LeftButton, {}, to); });
        } else if (_edit == QLatin1String("split")) {
            QWidget* clip = selectedClip();
            QWidget* ruler = firstOf("ScaleAndVernierView");
            const QPoint middle = inWindow(clip, clip->rect().center());
            const QPoint onRuler =
                inWindow(ruler, QPoint(ruler->mapFrom(_mainWindow, middle).x(), ruler->height() / 2));
            click(onRuler);
            settle(600);
            QAction* split = menuAction(QStringLiteral("Split"));
            if (!split || !split->isEnabled())
                fail(QStringLiteral("split is not available"));
            timeEdit(_edit, [split] { split->trigger(); });
        } else {
            fail(QStringLiteral("unknown edit ") + _edit);
        }
    }

    void editRounds()
    {
        settle();
        _mainWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(handle()))
            fail(QStringLiteral("the main window is not active"));
        for (int round = 0; round < _rounds; ++round) {
            edit();
            timeEdit(QStringLiteral("undo"), [this] { QTest::keyClick(handle(), Qt::Key_Z, Qt::ControlModifier); });
        }
        finish();
    }

    const QString _report;
    const QString _edit;
    int _rounds = 3;
    QPointer<QWidget> _mainWindow;
    qint64 _lastPaint = 0;
    qint64 _window = 0;
    qint64 _project = 0;  // when the window's title named the project
    qint64 _timeline = 0;
    qint64 _picture = 0;
    QHash<const QWidget*, int> _picturesShown;   // each surface's count of pictures noted
    QList<std::pair<qint64, QImage>> _pictures;  // since the last edit: when shown, and what
    bool _opened = false;
    bool _syncing = false;  // inside the main window's update (deliverUpdate)
};

// Made as soon as the program has made its application.
void startProbe()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        new Probe;
}
Q_COREAPP_STARTUP_FUNCTION(startProbe)

}  // namespace

int main(int argc, char** argv)
{
    return runEditorProgram(argc, argv);
}
