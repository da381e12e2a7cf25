// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// Where the editor counts what users do (which formats they import, how often an import
// fails). Counts are kept locally and sent nowhere: until another sink is installed they only
// go to the log. Safe on any thread.
class UsageStatistics {
public:
    virtual ~UsageStatistics() = default;

    // Counts one `key` under a fixed item (such as "import_fail_rate" / "import_fail_count").
    virtual void commIncreaseDataCollect(const QString& item, const QString& key) = 0;
    // Counts one `key` under an item whose keys are made as they come (a file extension, a
    // codec name).
    virtual void autoCreatedIncreaseDataCollect(const QString& item, const QString& key) = 0;

    // The client's start at launch and its stop when the program ends (a sink that keeps
    // its counts reads and saves them then), and the product identifier the counts are kept
    // under. The sink that writes to the log needs none of them.
    virtual void startHelper() {}
    virtual void stopHelper() {}
    virtual void setDataCollectPID(const QString& pid) {}

    // The installed sink, or the one that writes each count to the log.
    static UsageStatistics& current();
    // Installs `sink` (not owned; it must outlive its use); nullptr goes back to the log.
    static void install(UsageStatistics* sink);
};

}  // namespace platform
