// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/resources/DownloadResInfo.h"

#include "model/core/GlobalData.h"
#include "platform/PropertyList.h"

// Stays empty until InitDownloadResInfo fills it, and an empty map answers false for every flag.
QVariantMap g_DownloadResInfo;

namespace {

QString recordPath()
{
    return ApplicationSupportFolder() + QStringLiteral("/pelvaroRes.plist");
}

}  // namespace

void InitDownloadResInfo()
{
    g_DownloadResInfo = platform::PropertyList::readUserDictionary(recordPath());
}

bool IsDownloadResFlagSet(const QString& key)
{
    return g_DownloadResInfo.value(key).toBool();
}

bool SetDownloadResFlag(const QString& key)
{
    // Memory is set before the file is touched, so a failed write still leaves the flag on for
    // this run.
    g_DownloadResInfo.insert(key, true);
    // What the file holds now, with the flags of this run over it.
    QVariantMap record = platform::PropertyList::readUserDictionary(recordPath());
    // Only booleans go from memory into the file's record. Another entry, such as a library
    // version the library copy wrote after this map was read, keeps the value on disk instead of
    // being overwritten by the older one held here.
    for (auto it = g_DownloadResInfo.cbegin(); it != g_DownloadResInfo.cend(); ++it) {
        if (it.value().typeId() == QMetaType::Bool)
            record.insert(it.key(), it.value());
    }
    if (platform::PropertyList::write(record, recordPath()))
        return true;
    WriteLog(QStringLiteral("%1 could not be written; the downloaded pack %2 is recorded for this run only")
                 .arg(recordPath(), key));
    return false;
}
