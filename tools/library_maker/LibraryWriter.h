// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/library/ResourceDescriptor.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A key point of a motion: the centre and the size (width and height alike) as fractions of
// the frame, the angle in degrees.
struct MotionKey {
    double x, y, size = 1.0;
    int angle = 0;
};

// Writes the items of the built-in library below its root folder: one folder per item with
// its descriptor ("resource.json") and files. Every descriptor is read back with the
// engine's own reader, so that the library never ships an item the editor refuses. Any
// failure ends the tool with a message.
class LibraryWriter {
public:
    explicit LibraryWriter(const QString& root);

    const QString& root() const { return _root; }

    // A new, empty folder for an item at `relative` below the root.
    QString itemFolder(const QString& relative);

    // The descriptor's common fields: format, kind, identifier, name, category, order and the
    // thumbnail "thumbnail.png" that every item has.
    static QJsonObject item(const QString& kind, const QString& identifier, const QString& name,
                            const QString& category, int order);
    // A motion's "keypoints" in a descriptor.
    static QJsonArray keypoints(const std::vector<MotionKey>& keys);

    // Writes `descriptor` into `folder`, then its thumbnail, drawn by `thumbnail` from what
    // the engine read from the descriptor.
    void writeItem(const QString& folder, const QJsonObject& descriptor,
                   const std::function<QImage(const engine::ResourceDescriptor&)>& thumbnail);

    void savePng(const QImage& image, const QString& path);
    // An 8-bit grey picture as a binary PGM file (the luma maps).
    void savePgm(const QImage& grey, const QString& path);

    // Runs a program (melt or ffmpeg) with `arguments`, feeding it `input`; ends the tool when
    // it fails.
    void run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

    int itemCount() const { return _items; }

private:
    [[noreturn]] static void fail(const QString& message);

    const QString _root;
    int _items = 0;
};
