// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryWriter.h"

#include "engine/library/DescriptorReader.h"
#include "engine/library/LibraryFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

// Creates item folders, writes descriptors and pictures into them, and runs the external programs
// that makers need. A maker first calls itemFolder(), which empties the folder, then adds its own
// files, and finally calls writeItem(), which reads the descriptor back and draws the thumbnail
// from the result. Errors go to fail(), which exits the process, so callers have no results to
// check. The root is made absolute here, so later paths do not depend on the working directory.
LibraryWriter::LibraryWriter(const QString& root) : _root(QDir(root).absolutePath()) {}

void LibraryWriter::fail(const QString& message)
{
    std::fprintf(stderr, "library_maker: %s\n", qPrintable(message));
    std::exit(1);
}

// Clears what an earlier run left, so call it before writing files into the folder. Subfolders go
// too: an item folder must not be the parent of other items.
QString LibraryWriter::itemFolder(const QString& relative)
{
    QString folder = _root + QLatin1Char('/') + relative;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot make %1").arg(folder));
    return folder;
}

// The caller inserts the section for its kind afterwards. The format number comes from the
// reader's own constant, so both sides agree.
QJsonObject LibraryWriter::item(const QString& kind, const QString& identifier, const QString& name,
                                const QString& category, int order)
{
    return {
        {QStringLiteral("format"), engine::DescriptorReader::kFormat},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("id"), identifier},
        {QStringLiteral("name"), name},
        {QStringLiteral("category"), category},
        {QStringLiteral("order"), order},
        {QStringLiteral("thumbnail"), QStringLiteral("thumbnail.png")},
    };
}

QJsonArray LibraryWriter::keypoints(const std::vector<MotionKey>& keys)
{
    QJsonArray result;
    for (const MotionKey& key : keys) {
        // The single size is written twice, as width and as height, since the descriptor keeps
        // them apart.
        result.append(QJsonObject{{QStringLiteral("x"), key.x},
                                  {QStringLiteral("y"), key.y},
                                  {QStringLiteral("width"), key.size},
                                  {QStringLiteral("height"), key.size},
                                  {QStringLiteral("angle"), key.angle}});
    }
    return result;
}

void LibraryWriter::writeItem(const QString& folder, const QJsonObject& descriptor,
                              const std::function<QImage(const engine::ResourceDescriptor&)>& thumbnail)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(engine::LibraryFolder::kDescriptorName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(descriptor).toJson()) < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
    // Flushes the text to disk before the reader opens the same path.
    file.close();
    // The descriptor names its thumbnail, which must exist when the descriptor is read.
    const QString picture = folder + QStringLiteral("/thumbnail.png");
    // One black pixel stands in for the thumbnail, which cannot be drawn before the descriptor has
    // been read.
    QImage placeholder(1, 1, QImage::Format_ARGB32);
    placeholder.fill(Qt::black);
    savePng(placeholder, picture);
    QString error;
    const auto read = engine::DescriptorReader::read(path, &error);
    if (!read)
        fail(QStringLiteral("%1 is refused by the editor: %2").arg(path, error));
    savePng(thumbnail(*read), picture);
    // Reached only when the descriptor was accepted and the thumbnail saved.
    ++_items;
}

void LibraryWriter::savePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void LibraryWriter::savePgm(const QImage& grey, const QString& path)
{
    if (!grey.convertToFormat(QImage::Format_Grayscale8).save(path, "PGM"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void LibraryWriter::run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keep MLT's Qt 5 modules out, as the editor does.
    environment.insert(QStringLiteral("MLT_REPOSITORY_DENY"),
                       QStringLiteral("libmltqt:libmltglaxnimate:libmltjackrack"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program's normal output is discarded, while its error output goes through to the tool's
    // own.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        fail(QStringLiteral("cannot start %1").arg(program));
    if (!input.isEmpty())
        process.write(input);
    // Signals the end of input once the pending data is written. A program that reads until then
    // would otherwise wait forever.
    process.closeWriteChannel();
    // -1 removes the default limit of 30 seconds, as encoding can take longer. A crash counts as
    // failure just like a non-zero exit code.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 %2 failed").arg(program, arguments.join(QLatin1Char(' '))));
}
