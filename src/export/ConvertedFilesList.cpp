// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ConvertedFilesList.h"

#include "model/core/FileHelpers.h"
#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QVariantList>
#include <QtDebug>

QStringList ConvertedFilesList::read(const QString& listPath)
{
    if (!QFileInfo::exists(listPath))
        return {};
    const QVariant root = platform::PropertyList::read(listPath);
    if (root.typeId() != QMetaType::QVariantList) {
        platform::PropertyList::setAside(listPath, QStringLiteral("not a list of converted files"));
        return {};
    }
    QStringList paths;
    for (const QVariant& entry : root.toList()) {
        if (entry.typeId() == QMetaType::QString)
            paths.append(entry.toString());
    }
    return paths;
}

bool ConvertedFilesList::add(const QString& listPath, const QString& path)
{
    QStringList paths = read(listPath);
    if (paths.contains(path))
        return true;
    paths.append(path);
    MakeSureFolderExist(QFileInfo(listPath).absolutePath());
    if (!platform::PropertyList::write(QVariantList(paths.cbegin(), paths.cend()), listPath)) {
        qWarning().noquote() << QStringLiteral("Can't write the converted files list %1").arg(listPath);
        return false;
    }
    return true;
}
