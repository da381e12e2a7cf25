// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/FourCC.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The export profiles, "ListDataForType.plist": the Formats page's rows under "ListData", the
// Devices page's under "EquipmentData" (the pages' particular rules name rows by index, so
// rows are never dropped or moved), and the codes of the codec names under "Fcc". A row holds
// "Text" (name, then description lines), "Image", "ShowImage", "Hight", "Type" (the file
// extension), "Fcc" (the container), "DefaultParameter" (the eight export setting strings)
// and "ListParameter" and "ListParameterDefault" (the choices for each of the eight); row 13
// of "ListData" holds its sub-list's rows, shaped alike, under "SonData".
class ProfileList {
public:
    ProfileList() = delete;

    // "ListDataForType.plist" beside the executable, or the bundle's copy when there is none.
    static QString defaultPath();

    // The profile list at `path`. Empty, with a log line, when the file is missing, is not a
    // property list, or lacks "ListData", "EquipmentData" or "Fcc"; each row that lacks keys
    // is logged, and the page that shows it refuses it (missingKeys).
    static QVariantMap read(const QString& path = defaultPath());

    // The keys of a row that are missing or of the wrong shape; empty for a usable row.
    static QStringList missingKeys(const QVariantMap& row);

    // The code of a codec name through the list's "Fcc"; four spaces for a name it lacks.
    static FourCC codecCode(const QVariantMap& list, const QString& name);
};
