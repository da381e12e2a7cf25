// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {
class Bundle;
}

// The store of skin slices: named pictures grouped in sets ("mainform", "EditImage",
// "exportWnd", "MultiImage"), each set described by a slice configuration file of the same
// base name (see resources/skins/README.md for the format). Vector slices are rendered at the
// device pixel ratio they are asked for, so they stay sharp on any screen. Main thread only.
class SlicesManager {
public:
    // The shared store, made on first use.
    static SlicesManager& defaultManager();

    // Loads each configuration file; true when all of them loaded completely. A file that is
    // already loaded is not read again (the answer of its first load is repeated).
    bool addConfigFiles(const QStringList& paths);
    bool addConfigFile(const QString& path);
    // Loads the sets the bundle ships ("mainform", "MultiImage", "exportWnd", "EditImage") from
    // its resources folder; true when all of them loaded completely.
    bool addBundleConfigFiles(const platform::Bundle& bundle);

    // The slice `name` of the set `configuration`, rendered for `devicePixelRatio` (0: the
    // highest ratio of the application's screens); its size in points is the size of its
    // picture. A null pixmap when the set holds no such slice.
    QPixmap sliceNamed(const QString& name, const QString& configuration, qreal devicePixelRatio = 0);
    // "<set>/<name>" of every slice asked for that its set did not hold, sorted: the control
    // gallery fails on them.
    QStringList missingSlices() const;
    // The names of the set's slices, sorted.
    QStringList sliceNames(const QString& configuration) const;
    // The direction a three-part drawing stretches the slice in (horizontal unless its
    // configuration says "vertical").
    Qt::Orientation stretchDirection(const QString& name, const QString& configuration) const;

    struct Slice {
        QString file;
        Qt::Orientation stretch = Qt::Horizontal;
    };

private:
    // set name -> slice name -> slice
    QHash<QString, QHash<QString, Slice>> _sets;
    QHash<QString, bool> _loadedFiles;  // canonical path -> loaded completely
    QHash<QString, QPixmap> _cache;
    QSet<QString> _missing;
};
