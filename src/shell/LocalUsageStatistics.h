// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UsageStatistics.h"

#include <QHash>
#include <QMutex>
#include <QString>

// The program's usage-statistics client: counts each (category, item) pair and keeps the
// counts in a property list on this computer; nothing is ever sent anywhere. The shell
// installs it at launch (startHelper() reads the counts of earlier runs) and stops it when
// the program ends (stopHelper() saves them). Safe on any thread.
class LocalUsageStatistics : public platform::UsageStatistics {
public:
    // Counts kept in the property list at `file`.
    explicit LocalUsageStatistics(const QString& file);

    void commIncreaseDataCollect(const QString& category, const QString& item) override;
    void autoCreatedIncreaseDataCollect(const QString& category, const QString& item) override;
    // Adds the counts saved by earlier runs; a missing file counts as none, an unreadable
    // one is logged and counts as none.
    void startHelper() override;
    // Saves the counts (atomically); a failure is logged and the counts stay in memory.
    void stopHelper() override;
    void setDataCollectPID(const QString& pid) override;

    // How often `item` of `category` was counted.
    int count(const QString& category, const QString& item) const;

private:
    void increase(const QString& category, const QString& item, int by = 1);

    mutable QMutex _mutex;
    const QString _file;
    QString _pid;
    QHash<QString, QHash<QString, int>> _counts;
};
