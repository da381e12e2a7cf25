// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt_types.h>

namespace render {

// Makes `source` the source of `chain`, which has none yet: the chain takes a reference of its
// own to it (mlt_chain_set_source). MLT before 7.20 closes a chain without letting that
// reference go, and the source stays until the program ends with all it holds: the stream the
// chain was built over, the filters on it, a media file's open reader. On such an MLT, as the
// program finds it at run time (a program built on one MLT 7 runs on any later one, whose chain
// lets the source go itself), the chain is given a property whose destructor lets the source go
// once, as the chain's close ends: after the chain's links, the source's only readers, are
// closed.
void setChainSource(mlt_chain chain, mlt_producer source);

}  // namespace render
