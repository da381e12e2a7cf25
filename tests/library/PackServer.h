// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

#include <vector>

class QTcpSocket;

namespace librarytest {

// An HTTP server on 127.0.0.1 for the download tests, answering each path by its script.
// It writes down "request <path>" when a request arrives and "done <path>" when an answer
// was sent whole.
class PackServer : public QObject {
    Q_OBJECT
public:
    struct Script {
        int status = 200;
        QByteArray body;
        bool statesLength = true;
        // The Content-Length stated (-1: the body's size).
        qint64 statedLength = -1;
        // Bytes of the body sent before the connection is closed (-1: all).
        qint64 cutAfter = -1;
        // Bytes of the body sent before the server falls silent, the connection kept (-1: none).
        qint64 stallAfter = -1;
        // The body is sent in this many pieces, 40 ms apart.
        int pieces = 1;
        // The body is sent again and again, as fast as it is taken, up to this many bytes in
        // all (a body without end, as far as a download may go) (-1: once).
        qint64 repeatUpTo = -1;
    };

    PackServer();

    void script(const QString& path, const Script& script) { _scripts.insert(path, script); }
    // The address of a path.
    QString url(const QString& path) const;
    QStringList log;
    // The bytes of body sent for each path.
    QHash<QString, qint64> sent;

private:
    void answer(QTcpSocket* socket);
    void sendPieces(QTcpSocket* socket, const QString& path, QByteArray rest, int pieces, qint64 pieceSize);
    void sendAgainAndAgain(QTcpSocket* socket, const QString& path, const QByteArray& block, qint64 upTo);

    QTcpServer _server;
    QHash<QString, Script> _scripts;
    std::vector<QTcpSocket*> _stalled;
};

// A zip archive made with libarchive from entries (stored, not compressed): a path, a kind and
// its content (a link's target for a link).
struct ZipEntry {
    enum Kind { File, Folder, Link };
    QString path;
    QByteArray content;
    Kind kind = File;
};
QByteArray makeZip(const std::vector<ZipEntry>& entries);

// Every file below `folder` (relative path) with its SHA-256 digest, sorted; folders end in "/".
QStringList listingWithDigests(const QString& folder);

}  // namespace librarytest
