// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopBusFakes.h"

#include <QMutexLocker>

namespace testsupport {
namespace {

// Answers the desktop's file manager and screen saver calls on a bus. The two slot objects hold no
// state of their own: they pass each call to the DesktopBusFakes that made them, which logs it and
// hands out inhibition cookies under one mutex. The slots run on the fakes' thread while a test
// reads the results from its own.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FakeFileManager(DesktopBusFakes& fakes) : _fakes(fakes) {}

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) { _fakes.record("ShowItems", {uris, startupId}); }

private:
    DesktopBusFakes& _fakes;
};

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(DesktopBusFakes& fakes) : _fakes(fakes) {}

public slots:
    uint Inhibit(const QString& application, const QString& reason) { return _fakes.inhibit(application, reason); }
    void UnInhibit(uint cookie) { _fakes.unInhibit(cookie); }

private:
    DesktopBusFakes& _fakes;
};

}  // namespace

DesktopBusFakes::DesktopBusFakes(const QDBusConnection& bus)
    : _bus(bus), _fileManager(new FakeFileManager(*this)), _screenSaver(new FakeScreenSaver(*this))
{
    _thread.start();
    // Qt D-Bus delivers a call in the thread its object lives in, so the move comes before
    // registration.
    _fileManager->moveToThread(&_thread);
    _screenSaver->moveToThread(&_thread);
    // The chain stops at the first failure. The names come last, so a caller that finds one also
    // finds its object.
    _registered =
        _bus.registerObject("/org/freedesktop/FileManager1", _fileManager.get(), QDBusConnection::ExportAllSlots)
        && _bus.registerObject("/org/freedesktop/ScreenSaver", _screenSaver.get(), QDBusConnection::ExportAllSlots)
        && _bus.registerService("org.freedesktop.FileManager1") && _bus.registerService("org.freedesktop.ScreenSaver");
}

DesktopBusFakes::~DesktopBusFakes()
{
    _bus.unregisterService("org.freedesktop.FileManager1");
    _bus.unregisterService("org.freedesktop.ScreenSaver");
    _bus.unregisterObject("/org/freedesktop/FileManager1");
    _bus.unregisterObject("/org/freedesktop/ScreenSaver");
    // The thread must have ended before the members go, since a slot still running would use the
    // mutex and lists.
    _thread.quit();
    _thread.wait();
}

QList<DesktopBusFakes::Call> DesktopBusFakes::calls() const
{
    QMutexLocker lock(&_mutex);
    return _calls;
}

int DesktopBusFakes::heldInhibitions() const
{
    QMutexLocker lock(&_mutex);
    return _held.size();
}

void DesktopBusFakes::record(const QString& method, const QVariantList& arguments)
{
    QMutexLocker lock(&_mutex);
    _calls.append({method, arguments});
}

uint DesktopBusFakes::inhibit(const QString& application, const QString& reason)
{
    record("Inhibit", {application, reason});
    // Taken only after record() has released it: the mutex is not recursive, and holding it across
    // that call would deadlock.
    QMutexLocker lock(&_mutex);
    _held.append(_nextCookie);
    return _nextCookie++;
}

void DesktopBusFakes::unInhibit(uint cookie)
{
    record("UnInhibit", {cookie});
    QMutexLocker lock(&_mutex);
    // An unknown or already released cookie changes nothing here, though its call is still logged.
    _held.removeAll(cookie);
}

}  // namespace testsupport

#include "DesktopBusFakes.moc"
