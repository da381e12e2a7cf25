// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>

namespace librarytest {

// Answers HTTP requests on the loopback address from scripts kept by path, and holds two helpers
// that build a zip archive in memory and list a folder with digests. A request passes from the
// accepted socket to answer(), which gathers its bytes, looks up the script, writes the head and
// then picks one way of sending the body: endless, stalled, or whole or cut in pieces. The sending
// goes on in timers, so the thread's event loop must run for an answer to progress. A path has to
// be scripted before its request arrives, otherwise it gets a 404.
PackServer::PackServer()
{
    // No port is given, so the system picks a free one; url() reads it back from the socket.
    _server.listen(QHostAddress::LocalHost);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

QString PackServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
}

void PackServer::answer(QTcpSocket* socket)
{
    // A request may arrive in parts, so the bytes so far are kept on the socket until the blank
    // line that ends the head. The second mark stops late bytes from starting another answer.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // "GET /a.zip HTTP/1.1" gives "/a.zip"; a line without spaces gives an empty path instead of a
    // failure.
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    log << QStringLiteral("request ") + path;
    const Script script = _scripts.value(path, Script{404, "no such file"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(script.status) + " Scripted\r\nConnection: close\r\n";
    if (script.statesLength)
        head += "Content-Length: "
                + QByteArray::number(script.statedLength >= 0 ? script.statedLength : script.body.size()) + "\r\n";
    socket->write(head + "\r\n");
    QByteArray body = script.body;
    // The first setting that applies wins: repeatUpTo, then stallAfter, then cutAfter, which is
    // the one that combines with pieces.
    if (script.repeatUpTo >= 0) {
        sendAgainAndAgain(socket, path, body, script.repeatUpTo);
        return;
    }
    if (script.stallAfter >= 0) {
        socket->write(body.left(script.stallAfter));
        _stalled.push_back(socket);
        return;
    }
    if (script.cutAfter >= 0)
        body = body.left(script.cutAfter);
    // Rounded up: 10 bytes in 3 pieces go as 4, 4 and 2. A short body may need fewer pieces: 5
    // bytes in 4 go as 2, 2 and 1. An empty body still gets a piece size of 1.
    const qint64 pieceSize = (body.size() + script.pieces - 1) / qMax(1, script.pieces);
    sendPieces(socket, path, body, script.pieces, qMax<qint64>(1, pieceSize));
}

void PackServer::sendPieces(QTcpSocket* socket, const QString& path, QByteArray rest, int pieces, qint64 pieceSize)
{
    socket->write(rest.left(pieceSize));
    rest = rest.mid(pieceSize);
    if (pieces > 1 && !rest.isEmpty()) {
        // The socket is the timer's context, so a socket deleted meanwhile cancels the remaining
        // pieces.
        QTimer::singleShot(40, socket, [this, socket, path, rest, pieces, pieceSize] {
            sendPieces(socket, path, rest, pieces - 1, pieceSize);
        });
        return;
    }
    socket->write(rest);
    socket->flush();
    socket->disconnectFromHost();
    log << QStringLiteral("done ") + path;
}

void PackServer::sendAgainAndAgain(QTcpSocket* socket, const QString& path, const QByteArray& block, qint64 upTo)
{
    auto* pump = new QTimer(socket);
    connect(pump, &QTimer::timeout, socket, [this, socket, path, block, upTo, pump] {
        // The count belongs to the path, not the connection, so a repeated request goes on from
        // the old total. Whole blocks are sent: with 1000-byte blocks and a limit of 2500, it
        // stops at 3000.
        if (socket->state() != QAbstractSocket::ConnectedState || sent.value(path) >= upTo) {
            pump->stop();
            socket->disconnectFromHost();
            return;
        }
        // Holding back at four unsent blocks keeps memory bounded and ties `sent` to the client's
        // pace.
        if (socket->bytesToWrite() < 4 * block.size())
            sent[path] += socket->write(block);
    });
    pump->start(1);
}

QByteArray makeZip(const std::vector<ZipEntry>& entries)
{
    // The whole archive, headers included, has to fit in this 1 MiB; the writer keeps a pointer
    // into it, so it must not be resized before the close.
    QByteArray zip(1 << 20, '\0');
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_set_format_option(writer, "zip", "compression", "store");  // contents can be found and changed
    archive_write_open_memory(writer, zip.data(), size_t(zip.size()), &used);
    for (const ZipEntry& source : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, source.path.toUtf8().constData());
        archive_entry_set_perm(entry, 0644);
        if (source.kind == ZipEntry::Folder) {
            archive_entry_set_filetype(entry, AE_IFDIR);
        } else if (source.kind == ZipEntry::Link) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, source.content.constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, source.content.size());
        }
        archive_write_header(writer, entry);
        if (source.kind == ZipEntry::File)
            archive_write_data(writer, source.content.constData(), size_t(source.content.size()));
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, so `used` is final only after it.
    archive_write_close(writer);
    archive_write_free(writer);
    zip.truncate(qsizetype(used));
    return zip;
}

QStringList listingWithDigests(const QString& folder)
{
    QStringList listing;
    const QDir root(folder);
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString relative = root.relativeFilePath(path);
        // isDir() follows links, so a link to a folder needs the second test to be listed as an
        // entry of its own, without the slash.
        if (entries.fileInfo().isDir() && !entries.fileInfo().isSymLink()) {
            listing << relative + QLatin1Char('/');
            continue;
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        listing << relative + QLatin1Char(' ')
                       + QString::fromLatin1(
                           QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    listing.sort();
    return listing;
}

}  // namespace librarytest
