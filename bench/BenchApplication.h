// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AllocatorPolicy.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

// Runs `work` inside a Qt application of class `App` on the offscreen platform, so that no
// benchmark opens a window on a real screen, with the allocator set as the editor sets it;
// returns what `work` returns.
template <class App, class Work>
int inApplication(int argc, char** argv, Work work)
{
    platform::useAllocatorPolicy();
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, {platform, offscreen});
    int count = int(arguments.size());
    App app(count, arguments.data());
    return work();
}

// Runs the benchmarks the command line names inside a Qt application of class `App` (as
// inApplication). `setUp` runs once the application exists, before the benchmarks.
template <class App, class SetUp>
int runInApplication(int argc, char** argv, SetUp setUp)
{
    return inApplication<App>(argc, argv, [&] {
        setUp();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}

}  // namespace bench
