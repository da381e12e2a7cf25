// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ConvertedFilesList.h"

#include "model/core/FileHelpers.h"
#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QVariantList>
#include <QtDebug>

// Keeps a list of file paths in a property-list file and nothing in memory: each call reads the
// file afresh, and adding a path writes the whole list back.
QStringList ConvertedFilesList::read() const
{
    if (!QFileInfo::exists(_listPath))
        return {};
    const QVariant root = platform::PropertyList::read(_listPath);
    if (root.typeId() != QMetaType::QVariantList) {
        platform::PropertyList::setAside(_listPath, QStringLiteral("not a list of converted files"));
        return {};
    }
    QStringList paths;
    for (const QVariant& entry : root.toList()) {
        // Entries that are not strings are skipped, so the next add that writes drops them from
        // the file.
        if (entry.typeId() == QMetaType::QString)
            paths.append(entry.toString());
    }
    return paths;
}

bool ConvertedFilesList::add(const QString& path) const
{
    QStringList paths = read();
    // A listed path counts as success and leaves the file untouched.
    if (paths.contains(path))
        return true;
    paths.append(path);
    MakeSureFolderExist(QFileInfo(_listPath).absolutePath());
    if (!platform::PropertyList::write(QVariantList(paths.cbegin(), paths.cend()), _listPath)) {
        qWarning().noquote() << QStringLiteral("Can't write the converted files list %1").arg(_listPath);
        return false;
    }
    return true;
}
