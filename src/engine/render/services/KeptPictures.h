// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

namespace mltservices {

// The last pictures the players' scalers made, by the scaler, the frame and the size, a few
// megabytes in all. A graph rebuilt after an edit asks its media for the frames it showed just
// before (the edit changed something else, or was undone); without them the decoder would seek
// back to a key frame, up to seconds before, and decode its way to the frame again.
class KeptPictures {
public:
    struct Key {
        int64_t scaler;  // a number of the scaler's own, never given to another
        int64_t position;
        int64_t originalPosition;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };

    static KeptPictures& shared();

    // Copies the picture kept under `key` into `picture` (`size` bytes); false when none is.
    bool copy(const Key& key, uint8_t* picture, int size);
    // True when a picture of `key`'s scaler and media frame (originalPosition) is kept, at any
    // size and wherever a graph showed it.
    bool holdsFrame(const Key& key);
    // Keeps `size` bytes of `picture` under `key`, in place of the longest unused ones.
    void keep(const Key& key, const uint8_t* picture, int size);

private:
    static constexpr std::size_t kBudget = 24u << 20;  // bytes

    struct Kept {
        Key key;
        std::vector<uint8_t> picture;
    };
    std::mutex _mutex;
    std::list<Kept> _kept;  // the last used first
    std::size_t _bytes = 0;
};

}  // namespace mltservices
