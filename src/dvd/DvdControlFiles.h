// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DFBuildTypes.h"
#include "dvd/DVDCommonFun.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The files that tell spumux and dvdauthor what to make. They name the clips only by the
// fixed names below, which the builder links to the real files in its work folder, so no
// name from outside ever reaches a control file.
namespace DvdControlFiles {

inline const QString kBlankClip = QStringLiteral("blank.mpg");
inline const QString kMenuClip = QStringLiteral("menu.mpg");
inline const QString kHighlightPicture = QStringLiteral("highlight.png");
inline const QString kSelectPicture = QStringLiteral("select.png");
inline const QString kSpumuxControl = QStringLiteral("spumux.xml");
inline const QString kAuthorControl = QStringLiteral("dvdauthor.xml");

// "title1.mpg" for the first title.
QString titleClip(int number);

struct Layout {
    DFVideoFormatType format = DFVideoFormatNTSC;
    DFVideoAspectType aspect = DFVideoAspect4x3;
    int titleCount = 0;
    bool hasMenu = false;
    bool emptyMenu = true;   // the disc starts with the first title, not the menu
    QList<tagRECT> buttons;  // one per title, in pixels of the menu picture
};

// 720 x 480 for NTSC, 720 x 576 for PAL.
QSize pictureSize(DFVideoFormatType format);
// The name dvdauthor and spumux know the standard by ("NTSC", "PAL").
QString formatName(DFVideoFormatType format);

// dvdauthor's control file: one title set whose titles play one after another; with a menu,
// the title set's menu holds one button per title over the menu clip.
QByteArray authorXml(const Layout& layout);
// spumux's control file: the buttons of the menu over its clip.
QByteArray spumuxXml(const Layout& layout);
// The menu's subpicture: a transparent picture with each button outlined in `colour`.
QImage buttonPicture(const Layout& layout, const QColor& colour);

}  // namespace DvdControlFiles
