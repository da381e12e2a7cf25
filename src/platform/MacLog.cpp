// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MacLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// A log past this size is moved aside, keeping one older file.
constexpr qint64 kMaxLogBytes = qint64{4} * 1024 * 1024;

std::atomic<MacLog*> g_sink{nullptr};
QtMessageHandler g_previousHandler = nullptr;

void forwardMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg) {
        if (MacLog* log = g_sink.load())
            log->writeLog(message, 1);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

}  // namespace

MacLog::MacLog(const QString& folder, const QString& productBrand, const QString& productName) : _brand(productBrand)
{
    const QString logFolder = QDir(folder).filePath(QStringLiteral("Logs"));
    QDir().mkpath(logFolder);
    _path = QDir(logFolder).filePath(productName + QStringLiteral(".log"));
    if (QFileInfo(_path).size() > kMaxLogBytes) {
        const QString older = _path + QStringLiteral(".old");
        QFile::remove(older);
        QFile::rename(_path, older);
    }
    // A log that cannot be opened stays silent; the program runs on.
    _fd = ::open(QFile::encodeName(_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

MacLog::~MacLog()
{
    if (_installed) {
        MacLog* self = this;
        g_sink.compare_exchange_strong(self, nullptr);
    }
    if (_fd >= 0)
        ::close(_fd);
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
    if (_fd < 0)
        return;
    const QByteArray line = QStringLiteral("%1 [%2] %3\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), _brand, text)
                                .toUtf8();
    // A short or interrupted write goes on where it stopped; an error drops the line.
    for (qsizetype written = 0; written < line.size();) {
        const ssize_t n = ::write(_fd, line.constData() + written, size_t(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

}  // namespace platform
