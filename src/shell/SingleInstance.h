// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// Keeps one copy of the program running per user and support folder. The first copy holds a
// lock file and listens on a local socket, both in the user's runtime folder; a later start
// finds the lock, hands its documents to the first copy over the socket and ends. A lock left
// by a copy that crashed is taken over. What arrives on the socket is read as a small text
// message (a header line, one percent-encoded absolute path a line, an end line); anything
// else is dropped.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock is `basePath` + ".lock", the socket `basePath` + ".socket".
    explicit SingleInstance(const QString& basePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The base path for this user's support folder: in the runtime folder, named after the
    // program and a digest of the support folder (so copies run with another home do not meet).
    static QString defaultBasePath();

    // Becomes the first copy when no other holds the lock, or hands `paths` to the copy that
    // does (it answers once it has them). Failed when neither worked within `timeoutMs`: a
    // running copy that does not answer.
    enum class Role { First, HandedOver, Failed };
    Role claimOrHandOver(const QStringList& paths, int timeoutMs = 30000);
    bool isFirst() const { return _server != nullptr; }

    // The message that carries `paths`, and the paths read back from one (none when the
    // message is not well formed); public for tests.
    static QByteArray encode(const QStringList& paths);
    static bool decode(const QByteArray& message, QStringList* paths);

signals:
    // A later start handed over `paths` (maybe none: it was only started again).
    void pathsHandedOver(const QStringList& paths);

private:
    bool tryBecomeFirst();
    bool tryHandOver(const QByteArray& message, int timeoutMs);
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QString _basePath;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer* _server = nullptr;
};
