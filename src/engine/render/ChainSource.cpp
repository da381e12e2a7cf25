// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/ChainSource.h"

#include <framework/mlt.h>

namespace render {
namespace {

// The first MLT whose chain lets its source go when it closes (7.20.0).
constexpr int kChainLetsSourceGo = (7 << 16) | (20 << 8);

constexpr const char* kHeldSource = "_editor_chain_source";

// A chain's reference to its source, let go when the chain's properties close.
struct HeldSource {
    mlt_chain chain;
    mlt_producer source;
};

void letGo(void* data)
{
    const auto* held = static_cast<HeldSource*>(data);
    // The chain listens to its source's changes, and its own state is freed by now: a change
    // while the source closes must not reach it.
    mlt_events_disconnect(MLT_PRODUCER_PROPERTIES(held->source), held->chain);
    mlt_producer_close(held->source);
    delete held;
}

}  // namespace

void setChainSource(mlt_chain chain, mlt_producer source)
{
    mlt_chain_set_source(chain, source);
    if (source && mlt_chain_get_source(chain) == source && mlt_version_get_int() < kChainLetsSourceGo)
        mlt_properties_set_data(MLT_CHAIN_PROPERTIES(chain), kHeldSource, new HeldSource{chain, source}, 0, letGo,
                                nullptr);
}

}  // namespace render
