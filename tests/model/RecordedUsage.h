// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UsageStatistics.h"

#include <QStringList>

// Counts what is reported to the usage statistics, as "category/key", while it lives.
struct RecordedUsage : platform::UsageStatistics {
    RecordedUsage() { install(this); }
    ~RecordedUsage() override { install(nullptr); }
    void commIncreaseDataCollect(const QString& item, const QString& key) override { counted << item + '/' + key; }
    void autoCreatedIncreaseDataCollect(const QString&, const QString&) override {}
    QStringList counted;
};
