// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

namespace mltservices {

// Keeps a producer's pictures asked in the order of its frames. A player's render threads
// take frames in order but reach the decoder in any order; a frame asked after the one behind
// it makes the decoder seek back to a key frame and decode up to it again. Each frame gets a
// ticket when it is made (in order, on one thread); a ticket waits for lower tickets that are
// being asked, and briefly for the one just below it to come (it never comes when the player
// drops that frame). A ticket never waits for a higher one, so no two wait for each other.
class DecodeOrder {
public:
    int64_t issue() { return ++_issued; }
    // Before asking the picture of `ticket`'s frame, and after.
    void enter(int64_t ticket);
    void leave(int64_t ticket);

private:
    std::atomic<int64_t> _issued{0};
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<int64_t> _asking;
    int64_t _done = 0;  // the highest ticket asked so far
};

}  // namespace mltservices
