#include "BenchMemory.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <unistd.h>

namespace bench {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = status.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void reportMemoryGrowth(benchmark::State& state, double before, double after, int rounds)
{
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = after;
    state.counters["growth_kb_per_round"] = (after - before) * 1024.0 / rounds;
}

}  // namespace bench
