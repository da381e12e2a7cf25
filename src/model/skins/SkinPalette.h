// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace platform {
class Bundle;
}

// The skin's colours by role: the palette of resources/skins/README.md, which
// scripts/make-skins.py writes into the bundle's "skins/palette.plist" beside the pictures it
// draws with them (each role's name a key, its colour a "#RRGGBB" text). Windows and standard
// widgets take their colours from here, so that they match the skinned controls.
class SkinPalette {
public:
    enum Role {
        Canvas,        // window background
        Panel,         // track area, lists, text fields
        Raised,        // tool bar, control bar
        Control,       // control face
        ControlHover,  // control face under the pointer
        Line,          // separators, borders
        Shadow,        // shadow line
        Text,
        DimText,       // hints, secondary text
        Disabled,      // disabled glyph and text
        DisabledFace,  // disabled control face
        Accent,        // selection, focus, pressed
        Alert,         // playhead, record, errors
        RoleCount
    };

    // The palette of the main bundle, read once.
    static const SkinPalette& current();
    // The palette in the property list at `path`; roles it lacks or cannot read stay invalid
    // (a log line names them).
    static SkinPalette fromFile(const QString& path);
    // The file's path in `bundle`.
    static QString pathIn(const platform::Bundle& bundle);

    // The role's key in the file ("canvas", "controlHover", ...).
    static QString key(Role role);

    // The role's colour; invalid when the file did not give it.
    QColor color(Role role) const { return _colors[role]; }
    // True when every role has a colour.
    bool isComplete() const;

private:
    std::array<QColor, RoleCount> _colors{};
};
