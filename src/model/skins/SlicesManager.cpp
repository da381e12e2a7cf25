// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SlicesManager.h"

#include "model/skins/SkinPicture.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QXmlStreamReader>
#include <QtDebug>

#include <optional>

namespace {

// Loads skin slice configurations and hands out their pictures rendered at a device pixel ratio. A
// load goes from addConfigFiles through addConfigFile to parseConfig, whose result is merged into
// the set named after the file's base name. sliceNamed then looks a slice up by set and name and
// renders it through a cache keyed by picture path and ratio. A set must be loaded before its
// slices are asked for: until then a lookup gives a null pixmap and is noted for missingSlices.
struct ParsedConfig {
    QHash<QString, SlicesManager::Slice> slices;
    bool complete = true;
};

// Reads <slices folder="..."><slice name="..." file="..." [stretch="vertical"]/>...</slices>.
// Picture files are relative to the folder, which is relative to the configuration file. A
// malformed file gives nothing; a slice whose picture is missing is left out and makes the
// result incomplete.
std::optional<ParsedConfig> parseConfig(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "slice configuration cannot be read:" << path;
        return std::nullopt;
    }
    QXmlStreamReader xml(&file);
    ParsedConfig config;
    QDir folder = QFileInfo(path).dir();
    bool inRoot = false;
    // The first pass takes the root and the later ones its children: readNextStartElement goes
    // down into the element just read and returns false at its end tag.
    while (xml.readNextStartElement()) {
        if (!inRoot) {
            if (xml.name() != QLatin1String("slices"))
                break;
            inRoot = true;
            folder = QDir(folder.filePath(xml.attributes().value(QLatin1String("folder")).toString()));
            continue;
        }
        if (xml.name() != QLatin1String("slice")) {
            xml.raiseError(QStringLiteral("unexpected element %1").arg(xml.name().toString()));
            break;
        }
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        const QString picture = xml.attributes().value(QLatin1String("file")).toString();
        if (name.isEmpty() || picture.isEmpty()) {
            xml.raiseError(QStringLiteral("a slice needs a name and a file"));
            break;
        }
        const QStringView stretch = xml.attributes().value(QLatin1String("stretch"));
        // A missing attribute reads as empty, which passes here and becomes horizontal below.
        if (!stretch.isEmpty() && stretch != QLatin1String("horizontal") && stretch != QLatin1String("vertical")) {
            xml.raiseError(QStringLiteral("unknown stretch %1").arg(stretch.toString()));
            break;
        }
        const QString picturePath = folder.filePath(picture);
        if (QFileInfo(picturePath).isFile()) {
            config.slices.insert(name,
                                 {picturePath, stretch == QLatin1String("vertical") ? Qt::Vertical : Qt::Horizontal});
        } else {
            qWarning().noquote() << "slice" << name << "has no picture at" << picturePath;
            config.complete = false;
        }
        // Moves past the slice's end tag. Without it the next readNextStartElement would stop at
        // that tag and the loop would end after one slice.
        xml.skipCurrentElement();
    }
    // A wrong root leaves the loop without an XML error, so inRoot is checked as well.
    if (xml.hasError() || !inRoot) {
        qWarning().noquote() << "slice configuration is malformed:" << path
                             << (xml.hasError() ? xml.errorString() : QStringLiteral("no <slices> root"));
        return std::nullopt;
    }
    return config;
}

}  // namespace

SlicesManager& SlicesManager::defaultManager()
{
    static SlicesManager manager;
    return manager;
}

bool SlicesManager::addConfigFiles(const QStringList& paths)
{
    bool all = true;
    // The call stands before && so that one failed file does not keep the later ones from loading.
    for (const QString& path : paths)
        all = addConfigFile(path) && all;
    return all;
}

bool SlicesManager::addBundleConfigFiles(const platform::Bundle& bundle)
{
    const QDir resources(bundle.resourcePath());
    QStringList paths;
    for (const char* set : {"mainform", "MultiImage", "exportWnd", "EditImage"})
        paths.append(resources.filePath(QLatin1String(set) + QStringLiteral(".xml")));
    return addConfigFiles(paths);
}

bool SlicesManager::addConfigFile(const QString& path)
{
    // The canonical path makes a link, a relative path and the plain path one key. It is empty for
    // a file that does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        qWarning().noquote() << "slice configuration not found:" << path;
        return false;
    }
    const auto loaded = _loadedFiles.constFind(canonical);
    if (loaded != _loadedFiles.constEnd())
        return *loaded;
    const std::optional<ParsedConfig> config = parseConfig(canonical);
    if (!config)
        return false;
    // Reached by parsed files only: a malformed one is read again at the next call, while one that
    // lacks a picture keeps answering false.
    _loadedFiles.insert(canonical, config->complete);
    QHash<QString, Slice>& set = _sets[QFileInfo(canonical).completeBaseName()];
    // Merges into what the set holds; a name already there takes the newer slice.
    set.insert(config->slices);
    _cache.clear();
    return config->complete;
}

QPixmap SlicesManager::sliceNamed(const QString& name, const QString& configuration, qreal devicePixelRatio)
{
    const QString file = _sets.value(configuration).value(name).file;
    if (file.isEmpty()) {
        _missing.insert(configuration + QLatin1Char('/') + name);
        return {};
    }
    if (devicePixelRatio <= 0)
        devicePixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The same picture at ratios 1 and 2 gives two entries, with keys ending in "@1" and "@2".
    const QString key = file + QLatin1Char('@') + QString::number(devicePixelRatio);
    auto cached = _cache.constFind(key);
    if (cached != _cache.constEnd())
        return *cached;
    QPixmap slice = renderSkinPicture(file, devicePixelRatio);
    _cache.insert(key, slice);
    return slice;
}

QStringList SlicesManager::missingSlices() const
{
    QStringList names(_missing.cbegin(), _missing.cend());
    names.sort();
    return names;
}

QStringList SlicesManager::sliceNames(const QString& configuration) const
{
    QStringList names = _sets.value(configuration).keys();
    names.sort();
    return names;
}

Qt::Orientation SlicesManager::stretchDirection(const QString& name, const QString& configuration) const
{
    return _sets.value(configuration).value(name).stretch;
}
