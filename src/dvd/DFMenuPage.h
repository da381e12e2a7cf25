// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DVDCommonFun.h"

#include <QList>
#include <QString>

// One menu page of a disc: the clip shown under it (none: the disc has no menu) and one
// frame per title, in title order, each the button that plays its title.
class DFMenuPage {
public:
    struct Frame {
        QString videoPath;
        tagRECT rect;
    };

    void setMenuVob(const QString& path) { _menuVob = path; }
    QString menuVob() const { return _menuVob; }

    void addFrame(const QString& videoPath, const tagRECT& rect) { _frames.append({videoPath, rect}); }
    const QList<Frame>& frames() const { return _frames; }

private:
    QString _menuVob;
    QList<Frame> _frames;
};
