// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AllocatorPolicy.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>

namespace platform {

namespace {

// The processors this process may run on.
int processors()
{
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

}  // namespace

void useAllocatorPolicy()
{
    // One arena per processor instead of glibc's eight: the blocks that the player's, decoders'
    // and encoder's short-lived threads freed stayed spread over dozens of arenas, and the
    // resident size grew with every edit and playback although the heap in use did not.
    mallopt(M_ARENA_MAX, std::max(2, processors()));
}

}  // namespace platform
