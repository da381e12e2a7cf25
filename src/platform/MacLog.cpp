// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MacLog.h"

#include <QDateTime>
#include <QDir>

#include <atomic>

namespace platform {
namespace {

// A log past this size is moved aside, keeping one older file.
constexpr qint64 kMaxLogBytes = qint64{4} * 1024 * 1024;

std::atomic<MacLog*> g_sink{nullptr};
QtMessageHandler g_previousHandler = nullptr;

// Information (the steps of imports and exports) goes to the log alone, so that normal use
// writes nothing to the terminal; warnings and errors go to both, debugging lines to the
// terminal alone.
void forwardMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    MacLog* log = type != QtDebugMsg ? g_sink.load() : nullptr;
    if (log)
        log->writeLog(message, 1);
    if (g_previousHandler && !(log && type == QtInfoMsg))
        g_previousHandler(type, context, message);
}

}  // namespace

MacLog::MacLog(const QString& folder, const Owner& owner) : _brand(owner.brand)
{
    const QString logFolder = QDir(folder).filePath(QStringLiteral("Logs"));
    QDir().mkpath(logFolder);
    _file.setFileName(QDir(logFolder).filePath(owner.product + QStringLiteral(".log")));
    if (_file.size() > kMaxLogBytes) {
        const QString older = _file.fileName() + QStringLiteral(".old");
        QFile::remove(older);
        QFile::rename(_file.fileName(), older);
    }
    // A log that cannot be opened stays silent; the program runs on.
    _file.open(QIODevice::Append | QIODevice::Text);
}

MacLog::~MacLog()
{
    if (_installed) {
        MacLog* self = this;
        g_sink.compare_exchange_strong(self, nullptr);
    }
}

void MacLog::installAsMessageSink()
{
    _installed = true;
    g_sink.store(this);
    static const bool handlerInstalled = [] {
        g_previousHandler = qInstallMessageHandler(forwardMessage);
        return true;
    }();
    Q_UNUSED(handlerInstalled);
}

void MacLog::setRate(int rate)
{
    QMutexLocker lock(&_mutex);
    _rate = rate;
}

void MacLog::writeLog(const QString& text, int logRate)
{
    QMutexLocker lock(&_mutex);
    if (logRate > _rate)
        return;
    appendLine(text);
}

void MacLog::appendLine(const QString& text)
{
    if (!_file.isOpen())
        return;
    const QString line =
        QStringLiteral("%1 [%2] %3\n").arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), _brand, text);
    _file.write(line.toUtf8());
    _file.flush();
}

}  // namespace platform
