// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/MediaBrowserFileModel.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

// Serves a flat list of file paths to a view, with thumbnails that may arrive later. The paths set
// the rows, while thumbnails are kept by path, so a picture is found without knowing its row.
// Until one is given, the shared placeholder is drawn in its place.
MediaBrowserFileModel::MediaBrowserFileModel(QObject* parent) : QAbstractListModel(parent) {}

void MediaBrowserFileModel::setFiles(const QStringList& paths, const QImage& placeholder)
{
    // The reset makes views drop their old indexes. Thumbnails go with the old list, so they have
    // to be given again even for a path that stays.
    beginResetModel();
    _paths = paths;
    _placeholder = placeholder;
    _thumbnails.clear();
    endResetModel();
}

void MediaBrowserFileModel::setThumbnail(const QString& path, const QImage& thumbnail)
{
    // A thumbnail that comes after the list has changed finds no row and is dropped. A null image
    // is dropped too, so the placeholder stays.
    const int row = int(_paths.indexOf(path));
    if (row < 0 || thumbnail.isNull())
        return;
    _thumbnails.insert(path, thumbnail);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

int MediaBrowserFileModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children; only the invisible root reports any.
    return parent.isValid() ? 0 : int(_paths.size());
}

QVariant MediaBrowserFileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _paths.size())
        return {};
    const QString& path = _paths[index.row()];
    switch (role) {
    case Qt::DisplayRole: return QFileInfo(path).fileName();
    case Qt::ToolTipRole:
    case PathRole: return path;
    case Qt::DecorationRole: return QPixmap::fromImage(_thumbnails.value(path, _placeholder));
    default: return {};
    }
}

Qt::ItemFlags MediaBrowserFileModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList MediaBrowserFileModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* MediaBrowserFileModel::mimeData(const QModelIndexList& indexes) const
{
    // Several indexes may name one row, and they come in no set order. Indexes of rows 5, 2, 5
    // become rows 2, 5, so the files leave once each and in list order.
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    for (int row : rows)
        urls.append(QUrl::fromLocalFile(_paths[row]));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}
