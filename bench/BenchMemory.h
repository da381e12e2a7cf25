#pragma once

// Memory figures the benchmarks report.

namespace benchmark {
class State;
}

namespace bench {

// Resident memory of the process, in MB (Linux).
double residentMegabytes();
// Reports the resident memory before and after `rounds` rounds and the growth per round.
void reportMemoryGrowth(benchmark::State& state, double before, double after, int rounds);

}  // namespace bench
