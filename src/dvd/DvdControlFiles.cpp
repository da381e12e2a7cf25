// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DvdControlFiles.h"

#include <QPainter>
#include <QXmlStreamWriter>

namespace DvdControlFiles {
namespace {

// Turns one Layout into the control files of spumux and dvdauthor and into the picture of the
// menu's buttons. Both control files take their button names from this function, "b1" for the
// first, because dvdauthor ties its jump commands to spumux's rectangles by name. The three
// results must therefore come from the same Layout, with as many rectangles as titles. Each XML
// function writes into a byte array in memory and returns it; saving it is the caller's work.
QString buttonName(int number)
{
    return QStringLiteral("b%1").arg(number);
}

void writeVideo(QXmlStreamWriter& xml, DFVideoFormatType format, DFVideoAspectType aspect)
{
    xml.writeStartElement(QStringLiteral("video"));
    // Lower case here, "ntsc" or "pal", whereas spumuxXml() writes the same name in capitals.
    xml.writeAttribute(QStringLiteral("format"), formatName(format).toLower());
    if (aspect == DFVideoAspect16x9) {
        xml.writeAttribute(QStringLiteral("aspect"), QStringLiteral("16:9"));
        // The pictures carry no pan-scan vectors: a 4:3 set shows them letterboxed.
        xml.writeAttribute(QStringLiteral("widescreen"), QStringLiteral("nopanscan"));
    } else {
        xml.writeAttribute(QStringLiteral("aspect"), QStringLiteral("4:3"));
    }
    xml.writeEndElement();
}

void writeVob(QXmlStreamWriter& xml, const QString& file, bool pause)
{
    xml.writeStartElement(QStringLiteral("vob"));
    xml.writeAttribute(QStringLiteral("file"), file);
    // An endless pause holds the menu on the screen until a button is chosen. Titles are written
    // without it, so that they run on to their "post" command.
    if (pause)
        xml.writeAttribute(QStringLiteral("pause"), QStringLiteral("inf"));
    xml.writeEndElement();
}

// The menu keeps the blank clip's own 4:3 shape whatever the titles' shape is.
void writeMenu(QXmlStreamWriter& xml, const Layout& layout)
{
    xml.writeStartElement(QStringLiteral("menus"));
    writeVideo(xml, layout.format, DFVideoAspect4x3);
    xml.writeStartElement(QStringLiteral("pgc"));
    xml.writeAttribute(QStringLiteral("entry"), QStringLiteral("root"));
    // Titles count from 1, as in dvdauthor's commands: with two titles, "b1" jumps to title 1 and
    // "b2" to title 2.
    for (int title = 1; title <= layout.titleCount; ++title) {
        xml.writeStartElement(QStringLiteral("button"));
        xml.writeAttribute(QStringLiteral("name"), buttonName(title));
        xml.writeCharacters(QStringLiteral("jump title %1;").arg(title));
        xml.writeEndElement();
    }
    writeVob(xml, kMenuClip, true);
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeTitles(QXmlStreamWriter& xml, const Layout& layout)
{
    xml.writeStartElement(QStringLiteral("titles"));
    writeVideo(xml, layout.format, layout.aspect);
    for (int title = 1; title <= layout.titleCount; ++title) {
        xml.writeStartElement(QStringLiteral("pgc"));
        writeVob(xml, titleClip(title), false);
        // The last title gets no "post" command, since there is no title after it to jump to. With
        // three titles, 1 leads to 2, 2 leads to 3, and 3 simply ends.
        if (title < layout.titleCount)
            xml.writeTextElement(QStringLiteral("post"), QStringLiteral("jump title %1;").arg(title + 1));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}  // namespace

QString titleClip(int number)
{
    return QStringLiteral("title%1.mpg").arg(number);
}

QSize pictureSize(DFVideoFormatType format)
{
    // A format other than NTSC counts as PAL, the same rule as in formatName(), so size and name
    // agree.
    return format == DFVideoFormatNTSC ? QSize(720, 480) : QSize(720, 576);
}

QString formatName(DFVideoFormatType format)
{
    return format == DFVideoFormatNTSC ? QStringLiteral("NTSC") : QStringLiteral("PAL");
}

QByteArray authorXml(const Layout& layout)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("dvdauthor"));
    xml.writeStartElement(QStringLiteral("vmgm"));
    // A menu can be on the disc without being its start: with both hasMenu and emptyMenu set, the
    // menu is still written below, but the disc opens with title 1.
    const bool startWithMenu = layout.hasMenu && !layout.emptyMenu;
    xml.writeTextElement(QStringLiteral("fpc"),
                         startWithMenu ? QStringLiteral("jump titleset 1 menu;") : QStringLiteral("jump title 1;"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("titleset"));
    if (layout.hasMenu)
        writeMenu(xml, layout);
    writeTitles(xml, layout);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

QByteArray spumuxXml(const Layout& layout)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("subpictures"));
    xml.writeAttribute(QStringLiteral("format"), formatName(layout.format));
    xml.writeStartElement(QStringLiteral("stream"));
    xml.writeStartElement(QStringLiteral("spu"));
    xml.writeAttribute(QStringLiteral("start"), QStringLiteral("00:00:00.00"));
    // Forced, so that the highlights appear even when the player's subtitles are off.
    xml.writeAttribute(QStringLiteral("force"), QStringLiteral("yes"));
    xml.writeAttribute(QStringLiteral("highlight"), kHighlightPicture);
    xml.writeAttribute(QStringLiteral("select"), kSelectPicture);
    // Index 0 becomes "b1", matching the numbering from 1 in writeMenu().
    for (int i = 0; i < layout.buttons.size(); ++i) {
        const tagRECT& rect = layout.buttons.at(i);
        xml.writeStartElement(QStringLiteral("button"));
        xml.writeAttribute(QStringLiteral("name"), buttonName(i + 1));
        xml.writeAttribute(QStringLiteral("x0"), QString::number(rect.left));
        xml.writeAttribute(QStringLiteral("y0"), QString::number(rect.top));
        xml.writeAttribute(QStringLiteral("x1"), QString::number(rect.right));
        xml.writeAttribute(QStringLiteral("y1"), QString::number(rect.bottom));
        xml.writeEndElement();
    }
    // Also closes the spu, stream and subpictures elements, which are still open here.
    xml.writeEndDocument();
    return text;
}

QImage buttonPicture(const Layout& layout, const QColor& colour)
{
    QImage picture(pictureSize(layout.format), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Whole pixels only: a subpicture has four colours and no blending.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const tagRECT& rect : layout.buttons) {
        // The right and bottom edges lie outside the button, while QRect's corner points are
        // inside it, hence the -1: left 100 and right 200 give columns 100 to 199, a width of 100.
        const QRect frame = QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
        painter.fillRect(frame, colour);
        // Drawing a transparent colour in the normal mode would change nothing; Clear erases the
        // inside and leaves an outline two pixels wide. A 100 x 40 button gets a hole of 96 x 36.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(frame.adjusted(2, 2, -2, -2), Qt::transparent);
        // Without this, the next button's fill would erase instead of paint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return picture;
}

}  // namespace DvdControlFiles
