// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the library item descriptor ("resource.json"), as a downloaded pack
// brings it: any input is either refused or read, and every file a read descriptor names lies
// inside the item's folder (a link that leads out of it, and paths with "..", are there to be
// found). See src/engine/README.md for how to run it.

#include "engine/library/DescriptorReader.h"
#include "engine/library/LibraryResourceFactory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A pack folder with one item: the files the shipped descriptors name, a folder, a file
// beside the item and a link to it.
class Stage {
public:
    Stage()
    {
        QDir(_root.path()).mkpath(QStringLiteral("item/folder"));
        for (const char* name : {"item/thumbnail.png", "item/luma.pgm", "item/background.mp4", "item/Circle.png",
                                 "item/folder/thumbnail.png", "outside.png"}) {
            QFile file(_root.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
        }
        QFile::link(_root.filePath(QStringLiteral("outside.png")), _root.filePath(QStringLiteral("item/link.png")));
        _folder = QDir(_root.filePath(QStringLiteral("item"))).canonicalPath();
    }

    QString descriptor() const { return _folder + QStringLiteral("/resource.json"); }
    bool inside(const QString& path) const { return path.isEmpty() || path.startsWith(_folder + QLatin1Char('/')); }

private:
    QTemporaryDir _root;
    QString _folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Stage stage;
    QFile file(stage.descriptor());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    file.close();
    QString error;
    const auto descriptor = engine::DescriptorReader::read(stage.descriptor(), &error);
    if (!descriptor) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    for (const QString* path : {&descriptor->thumbnail, &descriptor->mainFile, &descriptor->transition.luma,
                                &descriptor->mask.image, &descriptor->caption.background}) {
        if (!stage.inside(*path))
            std::abort();
    }
    descriptor->effect.propertiesFor({});
    engine::makeLibraryResource(std::make_shared<const engine::ResourceDescriptor>(*descriptor));
    return 0;
}
