#include "engine/library/LibraryFolder.h"

#include "engine/library/DescriptorReader.h"
#include "engine/library/LibraryResourceFactory.h"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace engine::LibraryFolder {

bool load(const QString& folder, int32_t kind, std::vector<ComPtr<INLEResource>>* resources)
{
    resources->clear();
    if (!QFileInfo(folder).isDir()) {
        qWarning().noquote() << "library folder not found:" << folder;
        return false;
    }
    std::vector<std::shared_ptr<const ResourceDescriptor>> descriptors;
    QDirIterator files(folder, {QString::fromLatin1(kDescriptorName)}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QString error;
        auto descriptor = DescriptorReader::read(path, &error);
        if (descriptor && descriptor->kind != kind)
            error = QStringLiteral("an item of another kind");
        if (!error.isEmpty()) {
            qWarning().noquote() << "library item skipped:" << path << "-" << error;
            continue;
        }
        descriptors.push_back(std::make_shared<const ResourceDescriptor>(std::move(*descriptor)));
    }
    std::sort(descriptors.begin(), descriptors.end(), [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->folder < b->folder;
    });
    QSet<QString> identifiers;
    for (const auto& descriptor : descriptors) {
        if (identifiers.contains(descriptor->identifier)) {
            qWarning().noquote() << "library item skipped:" << descriptor->folder << "- its identifier"
                                 << descriptor->identifier << "is taken";
            continue;
        }
        identifiers.insert(descriptor->identifier);
        resources->push_back(makeLibraryResource(descriptor));
    }
    return true;
}

}  // namespace engine::LibraryFolder
