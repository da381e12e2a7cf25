// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LocalUsageStatistics.h"

#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QtDebug>

namespace {

// The saved dictionary has these two keys at its top; under Counts each category maps to a
// dictionary of items, such as Counts / export / mp4 = 3.
const QString kPIDKey = QStringLiteral("PID");
const QString kCountsKey = QStringLiteral("Counts");

}  // namespace

LocalUsageStatistics::LocalUsageStatistics(const QString& file) : _file(file) {}

void LocalUsageStatistics::commIncreaseDataCollect(const QString& category, const QString& item)
{
    increase(category, item);
}

// Adds to the same table as commIncreaseDataCollect(), so a pair reported once through each has a
// count of 2.
void LocalUsageStatistics::autoCreatedIncreaseDataCollect(const QString& category, const QString& item)
{
    increase(category, item);
}

void LocalUsageStatistics::increase(const QString& category, const QString& item, int by)
{
    QMutexLocker lock(&_mutex);
    _counts[category][item] += by;
}

int LocalUsageStatistics::count(const QString& category, const QString& item) const
{
    QMutexLocker lock(&_mutex);
    // value() gives 0 for an unknown pair and inserts nothing, whereas the subscript in increase()
    // creates the entry at 0 before adding.
    return _counts.value(category).value(item);
}

void LocalUsageStatistics::setDataCollectPID(const QString& pid)
{
    QMutexLocker lock(&_mutex);
    _pid = pid;
}

void LocalUsageStatistics::startHelper()
{
    if (!QFileInfo::exists(_file))
        return;
    const QVariantMap saved = platform::PropertyList::readDictionary(_file);
    // An empty dictionary is taken as a failed read; the loops below then have nothing to add.
    if (saved.isEmpty())
        qWarning().noquote() << "usage counts could not be read from" << _file;
    const QVariantMap categories = saved.value(kCountsKey).toMap();
    for (auto category = categories.begin(); category != categories.end(); ++category) {
        const QVariantMap items = category.value().toMap();
        // Saved counts are added, not assigned, so what was counted before this call is kept: 3
        // saved and 2 counted give 5. Calling it twice would add them twice. Negative or
        // non-numeric values count as 0. increase() takes the non-recursive mutex itself, so it
        // must not be held here.
        for (auto item = items.begin(); item != items.end(); ++item)
            increase(category.key(), item.key(), qMax(0, item.value().toInt()));
    }
}

void LocalUsageStatistics::stopHelper()
{
    QVariantMap categories;
    QString pid;
    {
        // The lock covers only the copying; the file is written after it is released, so threads
        // that count do not wait for the disk.
        QMutexLocker lock(&_mutex);
        pid = _pid;
        for (auto category = _counts.begin(); category != _counts.end(); ++category) {
            QVariantMap items;
            for (auto item = category->begin(); item != category->end(); ++item)
                items.insert(item.key(), item.value());
            categories.insert(category.key(), items);
        }
    }
    if (!platform::PropertyList::write(QVariantMap{{kPIDKey, pid}, {kCountsKey, categories}}, _file))
        qWarning().noquote() << "usage counts could not be saved to" << _file;
}
