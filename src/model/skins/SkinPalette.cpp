// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SkinPalette.h"

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QStringList>
#include <QtDebug>

#include <algorithm>

namespace {

// Indexed by Role, so the order must follow the enum: index 4 is "controlHover" because
// ControlHover is the fifth role. A new role needs its key at the same position, or the names
// after it shift.
const std::array<const char*, SkinPalette::RoleCount> kKeys{
    "canvas", "panel",   "raised",   "control",      "controlHover", "line", "shadow",
    "text",   "dimText", "disabled", "disabledFace", "accent",       "alert"};

}  // namespace

const SkinPalette& SkinPalette::current()
{
    static const SkinPalette palette = fromFile(pathIn(platform::Bundle::mainBundle()));
    return palette;
}

QString SkinPalette::pathIn(const platform::Bundle& bundle)
{
    return bundle.resourcePath() + QStringLiteral("/skins/palette.plist");
}

QString SkinPalette::key(Role role)
{
    // `role` is used as an index directly, so it must be a real role and not RoleCount.
    return QLatin1String(kKeys[role]);
}

SkinPalette SkinPalette::fromFile(const QString& path)
{
    const QVariantMap colours = platform::PropertyList::readDictionary(path);
    SkinPalette palette;
    QStringList missing;
    for (int role = 0; role < RoleCount; ++role) {
        const QString text = colours.value(key(Role(role))).toString();
        const QColor colour = QColor::fromString(text);
        // QColor also understands names such as "red"; the '#' test limits the file to hexadecimal
        // values. A missing key gives an empty text and fails the same test.
        if (text.startsWith(QLatin1Char('#')) && colour.isValid())
            palette._colors[role] = colour;
        else
            missing << key(Role(role));
    }
    if (!missing.isEmpty())
        qWarning().noquote() << "the skin palette" << path << "lacks" << missing.join(QStringLiteral(", "));
    return palette;
}

bool SkinPalette::isComplete() const
{
    // Relies on a default QColor being invalid, which is how fromFile leaves the roles it could
    // not fill.
    return std::all_of(_colors.begin(), _colors.end(), [](const QColor& colour) { return colour.isValid(); });
}
