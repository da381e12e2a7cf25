// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchMemory.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace bench {

// Takes memory figures from /proc and glibc and gives them in MB of 1024 x 1024 bytes; a /proc
// file that cannot be opened reads as 0. Resident memory is a count of pages times the page size:
// 25600 pages of 4096 bytes are 100 MB.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = status.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double heapInUseMegabytes()
{
    const struct mallinfo2 heap = mallinfo2();
    // uordblks leaves out the blocks malloc maps one by one; hblkhd holds those.
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakResidentMegabytes(pid_t pid)
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The value is in kB: "VmHWM: 2048 kB" gives 2.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

void reportMemoryGrowth(benchmark::State& state, double before, double after, int rounds)
{
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = after;
    // Growth from 100 to 110 MB over 20 rounds is 512 KB per round; `rounds` must not be 0.
    state.counters["growth_kb_per_round"] = (after - before) * 1024.0 / rounds;
}

}  // namespace bench
