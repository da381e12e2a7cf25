// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SingleInstance.h"

#include "model/core/GlobalData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray kHeader = QByteArrayLiteral("dravonix-video-editor open 1");
const QByteArray kEnd = QByteArrayLiteral("end");
const QByteArray kReply = QByteArrayLiteral("ok\n");
// A message is small: a few paths. Anything longer is not ours.
constexpr qint64 kMaximumMessage = qint64{256} * 1024;
// How long a connection may take to say its message.
constexpr int kConnectionTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(const QString& basePath, QObject* parent) : QObject(parent), _basePath(basePath) {}

SingleInstance::~SingleInstance()
{
    if (_server)
        _server->close();
}

QString SingleInstance::defaultBasePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray digest =
        QCryptographicHash::hash(ApplicationSupportFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/dravonix-video-editor-") + QString::fromLatin1(digest);
}

QByteArray SingleInstance::encode(const QStringList& paths)
{
    QByteArray message = kHeader + '\n';
    for (const QString& path : paths)
        message += QUrl::toPercentEncoding(path, "/") + '\n';
    return message + kEnd + '\n';
}

bool SingleInstance::decode(const QByteArray& message, QStringList* paths)
{
    QList<QByteArray> lines = message.split('\n');
    // A whole message ends with the end line and its line break.
    if (lines.size() < 3 || lines.takeFirst() != kHeader || !lines.takeLast().isEmpty() || lines.takeLast() != kEnd)
        return false;
    QStringList decoded;
    for (const QByteArray& line : lines) {
        const QString path = QUrl::fromPercentEncoding(line);
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
            return false;
        decoded << path;
    }
    *paths = decoded;
    return true;
}

SingleInstance::Role SingleInstance::claimOrHandOver(const QStringList& paths, int timeoutMs)
{
    const QByteArray message = encode(paths);
    QElapsedTimer clock;
    clock.start();
    // The first copy may hold the lock a moment before it listens, or may be ending: try both
    // until one works.
    do {
        if (tryBecomeFirst())
            return Role::First;
        if (tryHandOver(message, qMax(0, int(timeoutMs - clock.elapsed()))))
            return Role::HandedOver;
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return Role::Failed;
}

bool SingleInstance::tryBecomeFirst()
{
    auto lock = std::make_unique<QLockFile>(_basePath + QStringLiteral(".lock"));
    // Only a lock whose copy is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    const QString socket = _basePath + QStringLiteral(".socket");
    // A socket file left by a copy that crashed: ours now, since we hold the lock.
    QLocalServer::removeServer(socket);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socket)) {
        WriteLog(QStringLiteral("cannot listen on %1: %2").arg(socket, server->errorString()));
        delete server;
        return false;
    }
    _lock = std::move(lock);
    _server = server;
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::tryHandOver(const QByteArray& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(_basePath + QStringLiteral(".socket"));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The first copy answers once its event loop runs, which may take a while at its start.
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.size() < kReply.size() && clock.elapsed() < qMax(timeoutMs, 1000)) {
        if (socket.waitForReadyRead(200))
            reply += socket.readAll();
        else if (socket.state() != QLocalSocket::ConnectedState)
            break;
    }
    return reply == kReply;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    if (received.size() > kMaximumMessage) {
        WriteLog(QStringLiteral("a message on the program's socket was too long and was dropped"));
        socket->abort();
        return;
    }
    if (!received.endsWith(kEnd + '\n')) {
        socket->setProperty("received", received);
        return;
    }
    QStringList paths;
    if (!decode(received, &paths)) {
        WriteLog(QStringLiteral("a message on the program's socket was not understood and was dropped"));
        socket->abort();
        return;
    }
    socket->write(kReply);
    socket->flush();
    socket->disconnectFromServer();
    emit pathsHandedOver(paths);
}
