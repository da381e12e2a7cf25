// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QStringList>

// The files the media browser shows for one source: name, thumbnail (a placeholder until one
// is given) and path. Dragged files leave as local file URLs, so they drop wherever files do.
class MediaBrowserFileModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1 };

    explicit MediaBrowserFileModel(QObject* parent = nullptr);

    void setFiles(const QStringList& paths, const QImage& placeholder);
    const QStringList& files() const { return _paths; }
    QString pathAt(int row) const { return _paths.value(row); }
    // Shows `thumbnail` for the file at `path` when it is listed.
    void setThumbnail(const QString& path, const QImage& thumbnail);
    bool hasThumbnail(const QString& path) const { return _thumbnails.contains(path); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    QStringList _paths;
    QImage _placeholder;
    QHash<QString, QImage> _thumbnails;
};
