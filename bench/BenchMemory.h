// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Memory figures the benchmarks report.

#include <sys/types.h>

namespace benchmark {
class State;
}

namespace bench {

// Resident memory of the process, in MB (Linux).
double residentMegabytes();
// The heap's blocks in use, in MB, by glibc's count over all its arenas: without the free
// memory the allocator keeps, but with the blocks parked in its per-thread caches.
double heapInUseMegabytes();
// Starts the process's peak resident memory afresh (Linux 4.0 and later), so that
// peakResidentMegabytes() reports the peak of what runs after it.
void resetPeakResident();
// The peak resident memory of this process since it started or resetPeakResident(), or of
// the process `pid` (0 when it cannot be read), in MB.
double peakResidentMegabytes(pid_t pid = 0);
// Reports the resident memory before and after `rounds` rounds and the growth per round.
void reportMemoryGrowth(benchmark::State& state, double before, double after, int rounds);

}  // namespace bench
