// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ApplicationLook.h"

#include "model/skins/SkinPalette.h"
#include "toolkit/ScreenFitFilter.h"

#include <QApplication>
#include <QStyleFactory>

// Turns the skin's colour roles into a Qt palette and installs it for the whole application along
// with the style and the screen filter. The palette is built without touching the application, so
// it can be made on its own. Installing checks the skin first and then applies style, palette and
// filter in that order.
QPalette ApplicationLook::palette(const SkinPalette& skin)
{
    const auto colour = [&skin](SkinPalette::Role role) { return skin.color(role); };
    QPalette palette;
    // Without a colour group, setColor() fills the active, inactive and disabled groups alike, so
    // the disabled colours must be set after these or they would be overwritten.
    palette.setColor(QPalette::Window, colour(SkinPalette::Canvas));
    palette.setColor(QPalette::WindowText, colour(SkinPalette::Text));
    palette.setColor(QPalette::Base, colour(SkinPalette::Panel));
    palette.setColor(QPalette::AlternateBase, colour(SkinPalette::Raised));
    palette.setColor(QPalette::Text, colour(SkinPalette::Text));
    palette.setColor(QPalette::PlaceholderText, colour(SkinPalette::DimText));
    palette.setColor(QPalette::Button, colour(SkinPalette::Control));
    palette.setColor(QPalette::ButtonText, colour(SkinPalette::Text));
    // Fixed white, like the highlighted text below, whatever the skin.
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, colour(SkinPalette::ControlHover));
    palette.setColor(QPalette::Midlight, colour(SkinPalette::Control));
    palette.setColor(QPalette::Mid, colour(SkinPalette::Line));
    palette.setColor(QPalette::Dark, colour(SkinPalette::Shadow));
    palette.setColor(QPalette::Shadow, colour(SkinPalette::Shadow));
    palette.setColor(QPalette::Highlight, colour(SkinPalette::Accent));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, colour(SkinPalette::Accent));
    palette.setColor(QPalette::LinkVisited, colour(SkinPalette::Accent));
    palette.setColor(QPalette::ToolTipBase, colour(SkinPalette::Raised));
    palette.setColor(QPalette::ToolTipText, colour(SkinPalette::Text));
    // Only these text roles and the three faces below differ when disabled; other roles keep the
    // colours set above.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::PlaceholderText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, colour(SkinPalette::Disabled));
    palette.setColor(QPalette::Disabled, QPalette::Button, colour(SkinPalette::DisabledFace));
    palette.setColor(QPalette::Disabled, QPalette::Base, colour(SkinPalette::Canvas));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, colour(SkinPalette::Line));
    return palette;
}

bool ApplicationLook::install(const SkinPalette& skin)
{
    // Checked before anything is changed, so a refusal leaves the running look as it was.
    if (!skin.isComplete())
        return false;
    // The factory returns null when it has no such style; the present style then stays and the
    // rest is still installed. setStyle() takes ownership of the new style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Comes after the style, since switching styles can reset the application's palette.
    QApplication::setPalette(palette(skin));
    ScreenFitFilter::install();
    return true;
}

bool ApplicationLook::install()
{
    return install(SkinPalette::current());
}
