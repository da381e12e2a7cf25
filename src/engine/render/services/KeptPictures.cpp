// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptPictures.h"

#include <algorithm>
#include <cstring>

namespace mltservices {

// Holds copies of finished pictures in one process-wide list, ordered from last used to longest
// unused, with _bytes the sum of their sizes. keep() adds at the front and drops from the back
// until the budget holds; copy() moves what it finds to the front. Both, like holdsFrame(), search
// the whole list under one mutex, which copy() also holds while it copies the bytes.
KeptPictures& KeptPictures::shared()
{
    static KeptPictures kept;
    return kept;
}

bool KeptPictures::copy(const Key& key, uint8_t* picture, int size)
{
    std::lock_guard guard(_mutex);
    const auto found = std::find_if(_kept.begin(), _kept.end(), [&](const Kept& kept) { return kept.key == key; });
    // A kept picture of another size counts as not found, so the memcpy stays within the caller's
    // `size` bytes.
    if (found == _kept.end() || found->picture.size() != std::size_t(size))
        return false;
    std::memcpy(picture, found->picture.data(), found->picture.size());
    // Relinks the list node; the picture's bytes are not copied again.
    _kept.splice(_kept.begin(), _kept, found);
    return true;
}

bool KeptPictures::holdsFrame(const Key& key)
{
    std::lock_guard guard(_mutex);
    return std::any_of(_kept.begin(), _kept.end(), [&](const Kept& kept) {
        return kept.key.scaler == key.scaler && kept.key.originalPosition == key.originalPosition;
    });
}

void KeptPictures::keep(const Key& key, const uint8_t* picture, int size)
{
    if (size <= 0 || std::size_t(size) > kBudget)
        return;
    std::lock_guard guard(_mutex);
    std::erase_if(_kept, [&](const Kept& kept) {
        const bool same = kept.key == key;
        _bytes -= same ? kept.picture.size() : 0;
        return same;
    });
    // The buffer of the longest unused picture is taken for this one: a player keeps one
    // picture a frame, of the same size, and allocates nothing for it.
    std::vector<uint8_t> buffer;
    // With 1280x720 RGBA pictures (3686400 bytes each) six fit into the 25165824 bytes, and the
    // seventh drops the last.
    while (!_kept.empty() && _bytes + std::size_t(size) > kBudget) {
        _bytes -= _kept.back().picture.size();
        buffer = std::move(_kept.back().picture);
        _kept.pop_back();
    }
    buffer.assign(picture, picture + size);
    _bytes += buffer.size();
    _kept.push_front({key, std::move(buffer)});
}

}  // namespace mltservices
