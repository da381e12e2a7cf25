// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecodeOrder.h"

#include <algorithm>
#include <chrono>

namespace mltservices {
namespace {

// How long a ticket waits for the one below it to come.
constexpr std::chrono::milliseconds kGrace{2};

}  // namespace

void DecodeOrder::enter(int64_t ticket)
{
    std::unique_lock lock(_mutex);
    _asking.insert(ticket);
    const auto deadline = std::chrono::steady_clock::now() + kGrace;
    for (;;) {
        if (*_asking.begin() != ticket)
            _changed.wait(lock);  // a lower ticket is being asked: it goes first
        else if (_done < ticket - 1 && std::chrono::steady_clock::now() < deadline)
            _changed.wait_until(lock, deadline);
        else
            break;
    }
}

void DecodeOrder::leave(int64_t ticket)
{
    {
        std::lock_guard lock(_mutex);
        _asking.erase(ticket);
        _done = std::max(_done, ticket);
    }
    _changed.notify_all();
}

}  // namespace mltservices
