// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UsageStatistics.h"

#include <QtDebug>

#include <atomic>

namespace platform {
namespace {

// Chooses where usage counts go: to the installed sink or, while the pointer is null, to a
// fallback that writes them to the log. The pointer is atomic and is read at each call of
// current(), so a change applies from the next call on.
class LoggedUsageStatistics : public UsageStatistics {
public:
    void commIncreaseDataCollect(const QString& item, const QString& key) override { log(item, key); }
    void autoCreatedIncreaseDataCollect(const QString& item, const QString& key) override { log(item, key); }

private:
    static void log(const QString& item, const QString& key) { qInfo().noquote() << "usage:" << item << key; }
};

std::atomic<UsageStatistics*> g_installed{nullptr};

}  // namespace

UsageStatistics& UsageStatistics::current()
{
    static LoggedUsageStatistics logged;
    UsageStatistics* installed = g_installed.load();
    return installed ? *installed : logged;
}

void UsageStatistics::install(UsageStatistics* sink)
{
    // The former sink is not deleted, and a caller may still hold a reference to it from
    // current().
    g_installed.store(sink);
}

}  // namespace platform
