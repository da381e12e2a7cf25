// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/LibraryFolder.h"

#include "engine/library/DescriptorReader.h"
#include "engine/library/LibraryResourceFactory.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace engine::LibraryFolder {

namespace {

// An item's descriptor with where it was found: its folder below the folder searched, and
// that folder's place in the list.
struct Found {
    std::shared_ptr<const ResourceDescriptor> descriptor;
    QString relativeFolder;
    // Index into the list given to load; it breaks ties between items with the same order and the
    // same relative folder.
    qsizetype root = 0;
};

// Adds the readable descriptors of kind `kind` found below `folder`, the `root`th folder searched.
void collect(int32_t kind, const QString& folder, qsizetype root, std::vector<Found>* found)
{
    const QDir base(folder);
    QDirIterator files(folder, {QString::fromLatin1(kDescriptorName)}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QString error;
        auto descriptor = DescriptorReader::read(path, &error);
        // A descriptor of another kind is turned into an error as well, so the one test below
        // covers both cases. Dereferencing the descriptor further down relies on read leaving a
        // non-empty error whenever it returns nothing.
        if (descriptor && descriptor->kind != kind)
            error = QStringLiteral("an item of another kind");
        if (!error.isEmpty()) {
            qWarning().noquote() << "library item skipped:" << path << "-" << error;
            continue;
        }
        // The item's folder relative to the folder searched, so that equal layouts compare alike:
        // for a search in "/lib/Masks", "/lib/Masks/Basic/Circle/resource.json" gives
        // "Basic/Circle".
        const QString relative = base.relativeFilePath(QFileInfo(path).path());
        found->push_back({std::make_shared<const ResourceDescriptor>(std::move(*descriptor)), relative, root});
    }
}

}  // namespace

bool load(const QStringList& folders, int32_t kind, std::vector<ComPtr<INLEResource>>* resources)
{
    resources->clear();
    std::vector<Found> found;
    bool anyFolder = false;
    for (qsizetype root = 0; root < folders.size(); ++root) {
        if (!QFileInfo(folders[root]).isDir())
            continue;  // a user without downloaded packs has no folder of their own
        // Set for an existing folder even if no item is found in it, so load then returns true
        // with an empty list.
        anyFolder = true;
        collect(kind, folders[root], root, &found);
    }
    if (!anyFolder)
        qWarning().noquote() << "library folder not found:" << folders.join(QStringLiteral(", "));
    // The directory iterator promises no particular order, so the sort is what makes the result
    // repeatable. A folder holds one descriptor, so relative folder and root together tell any two
    // items apart and no tie is left open.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.descriptor->order, a.relativeFolder, a.root)
               < std::tie(b.descriptor->order, b.relativeFolder, b.root);
    });
    QSet<QString> identifiers;
    for (const Found& item : found) {
        const auto& descriptor = item.descriptor;
        // The first item in sorted order keeps the identifier. The position in the folder list
        // counts only when order and relative folder are equal: an item of order 1 from the second
        // folder wins over one of order 5 from the first.
        if (identifiers.contains(descriptor->identifier)) {
            qWarning().noquote() << "library item skipped:" << descriptor->folder << "- its identifier"
                                 << descriptor->identifier << "is taken";
            continue;
        }
        identifiers.insert(descriptor->identifier);
        resources->push_back(makeLibraryResource(descriptor));
    }
    return anyFolder;
}

}  // namespace engine::LibraryFolder
