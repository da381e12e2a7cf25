// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

#include <cstdlib>

namespace mltservices {

// A new MLT producer that `GetFrame` makes the frames of; null when MLT cannot make one.
// MLT frees a producer's own memory at its last close only for cuts, so the producer closes
// itself: its close drops what its properties own, then frees it.
template <int (*GetFrame)(mlt_producer, mlt_frame_ptr, int)>
mlt_producer newProducer(mlt_profile profile)
{
    mlt_producer producer = mlt_producer_new(profile);
    if (producer) {
        producer->get_frame = GetFrame;
        producer->close_object = producer;
        producer->close = [](void* self) {
            auto* closing = static_cast<mlt_producer>(self);
            closing->close = nullptr;
            mlt_producer_close(closing);
            std::free(closing);
        };
    }
    return producer;
}

}  // namespace mltservices
