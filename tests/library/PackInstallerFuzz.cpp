// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for a downloaded resource pack (a zip archive): whatever the archive holds,
// the pack is installed or refused whole; nothing is written outside the destination, no link
// is installed, and a refused pack leaves the destination as it was. The item descriptors an
// installed pack brings are then read as the library reads them, and every file they name lies
// inside their item's folder. See src/engine/README.md for how to run it.

#include "engine/library/DescriptorReader.h"
#include "engine/library/LibraryFolder.h"
#include "library/PackInstaller.h"
#include "support/FuzzChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using fuzzsupport::check;
using fuzzsupport::writeFile;

namespace {

const QString kKept = QStringLiteral("kept.txt");
const QByteArray kKeptText = "kept";

QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        entries.append(QDir(folder).relativeFilePath(walk.next()));
    entries.sort();
    return entries;
}

// Every file a descriptor of the installed pack names lies inside the descriptor's folder.
void checkDescriptors(const QString& destination)
{
    QDirIterator files(destination, {QString::fromLatin1(engine::LibraryFolder::kDescriptorName)}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString error;
        const auto descriptor = engine::DescriptorReader::read(files.next(), &error);
        if (!descriptor) {
            check(!error.isEmpty());
            continue;
        }
        for (const QString* path : {&descriptor->thumbnail, &descriptor->mainFile, &descriptor->transition.luma,
                                    &descriptor->mask.image, &descriptor->caption.background})
            check(path->isEmpty() || path->startsWith(descriptor->folder + QLatin1Char('/')));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir root;
    const QString archive = root.filePath(QStringLiteral("pack.zip"));
    const QString destination = root.filePath(QStringLiteral("library/packs"));
    QDir(root.filePath(QStringLiteral("library"))).removeRecursively();
    check(QDir().mkpath(destination));
    writeFile(destination + QLatin1Char('/') + kKept, kKeptText);
    writeFile(archive, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    QString error;
    const bool installed = PackInstaller(qint64{1} << 20).install(archive, destination, &error);
    check(installed == error.isEmpty());
    // Nothing beside the destination: no staging folder left, nothing written out of it.
    check(entriesBelow(root.path()).filter(QRegularExpression(QStringLiteral("^(?!library/packs(/|$))")))
          == QStringList({QStringLiteral("library"), QStringLiteral("pack.zip")}));
    if (!installed) {
        check(entriesBelow(destination) == QStringList(kKept));
        QFile kept(destination + QLatin1Char('/') + kKept);
        check(kept.open(QIODevice::ReadOnly) && kept.readAll() == kKeptText);
        return 0;
    }
    for (const QString& entry : entriesBelow(destination))
        check(!QFileInfo(destination + QLatin1Char('/') + entry).isSymLink());
    checkDescriptors(destination);
    return 0;
}
