// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ProfileList.h"

#include "export/ExportControl.h"
#include "export/ExportKeys.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// Finds and loads the export profile list and checks it at two levels. A wrong type in one of the
// three top-level parts makes read return an empty map, whereas a faulty row is only logged and
// stays in the result. The row check, missingKeys, is public so that it can be repeated on a
// single row, and codecCode works on the map that read returned.
const QString kFileName = QStringLiteral("ListDataForType.plist");
const QString kFormatsKey = QStringLiteral("ListData");
const QString kDevicesKey = QStringLiteral("EquipmentData");
const QString kCodesKey = QStringLiteral("Fcc");
const QString kSubListKey = QStringLiteral("SonData");

bool isText(const QVariant& value)
{
    // The stored type is compared first because toString would also turn a number into text and
    // let it pass.
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

bool isTextList(const QVariant& value)
{
    // An empty list has to be refused here, since all_of is true for an empty range.
    if (value.typeId() != QMetaType::QVariantList || value.toList().isEmpty())
        return false;
    const QVariantList items = value.toList();
    return std::all_of(items.begin(), items.end(), isText);
}

// A dictionary holding each export setting key, its values passing `valid`.
template <class Check>
bool isSettingMap(const QVariant& value, Check valid)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    // An absent key yields an invalid value, which fails the check just as a wrong type does;
    // extra keys are ignored.
    return std::all_of(exportSettingKeys().begin(), exportSettingKeys().end(),
                       [&](const QString& key) { return valid(map.value(key)); });
}

// Calls itself for a row's sub-list with a longer list name, so a nested problem is logged as,
// say, row 2 of "ListData sub-list". Rows are counted from 0.
void logRowProblems(const QVariantList& rows, const QString& list)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A row that is not a dictionary becomes an empty map here and is reported as lacking
        // every required key.
        const QVariantMap row = rows[i].toMap();
        if (const QStringList missing = ProfileList::missingKeys(row); !missing.isEmpty())
            WriteLog(QStringLiteral("profile list: row %1 of %2 lacks %3")
                         .arg(i)
                         .arg(list, missing.join(QStringLiteral(", "))));
        if (row.contains(kSubListKey))
            logRowProblems(row.value(kSubListKey).toList(), list + QStringLiteral(" sub-list"));
    }
}

}  // namespace

QString ProfileList::defaultPath()
{
    QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kFileName;
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    const QString inBundle = platform::Bundle::mainBundle().pathForResource(kFileName);
    // With neither copy present the path beside the program is returned, so the caller never gets
    // an empty path.
    return inBundle.isEmpty() ? besideProgram : inBundle;
}

QVariantMap ProfileList::read(const QString& path)
{
    const QVariant root = platform::PropertyList::read(path);
    if (!root.isValid())
        return {};  // missing or damaged: the reader has logged why
    QVariantMap list = root.toMap();
    // A root that is not a dictionary has become an empty map and fails here too. Only the types
    // count: an empty "ListData" passes.
    const bool shaped = list.value(kFormatsKey).typeId() == QMetaType::QVariantList
                        && list.value(kDevicesKey).typeId() == QMetaType::QVariantList
                        && list.value(kCodesKey).typeId() == QMetaType::QVariantMap;
    if (!shaped) {
        WriteLog(QStringLiteral("profile list %1 has no \"ListData\", \"EquipmentData\" and \"Fcc\"").arg(path));
        return {};
    }
    logRowProblems(list.value(kFormatsKey).toList(), kFormatsKey);
    logRowProblems(list.value(kDevicesKey).toList(), kDevicesKey);
    return list;
}

QStringList ProfileList::missingKeys(const QVariantMap& row)
{
    QStringList missing;
    const auto require = [&](const char* key, bool present) {
        if (!present)
            missing.append(QLatin1String(key));
    };
    require("Text", isTextList(row.value(QStringLiteral("Text"))));
    require("Image", isText(row.value(QStringLiteral("Image"))));
    require("ShowImage", isText(row.value(QStringLiteral("ShowImage"))));
    // toInt gives 0 for a missing or unreadable value, so one comparison covers absent, malformed
    // and non-positive heights.
    require("Hight", row.value(QStringLiteral("Hight")).toInt() > 0);
    require("Type", isText(row.value(QStringLiteral("Type"))));
    require("Fcc", isText(row.value(QStringLiteral("Fcc"))));
    require("DefaultParameter", isSettingMap(row.value(QStringLiteral("DefaultParameter")), isText));
    require("ListParameter", isSettingMap(row.value(QStringLiteral("ListParameter")), isTextList));
    require("ListParameterDefault", isSettingMap(row.value(QStringLiteral("ListParameterDefault")), isTextList));
    return missing;
}

FourCC ProfileList::codecCode(const QVariantMap& list, const QString& name)
{
    return ExportControl::stringToDWORD(list.value(kCodesKey).toMap().value(name).toString());
}
