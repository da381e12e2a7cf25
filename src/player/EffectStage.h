// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <atomic>
#include <cstdint>
#include <memory>

namespace playback {

class EffectBuild;

// What one effect of a chain does to the stream that passes through it, as the graph of the
// chain's output builds it (EffectGraph). An effect component keeps its values in its stage;
// every output stream it gives carries the stage, so a graph sees the values as they are now.
// Values change on any thread. A change the filters already built can follow moves values()
// (the graph sets their properties again, EffectBuild::follow); a change that needs another
// graph (a layer more or less, another length) moves layout() (the graph is built again).
// Stages are made shared (std::make_shared): a graph keeps the stages it was built from alive.
class EffectStage : public std::enable_shared_from_this<EffectStage> {
public:
    enum class Kind { Picture, Sound };

    virtual ~EffectStage() = default;

    virtual Kind kind() const = 0;
    // Adds the effect over the stream built so far.
    virtual void apply(EffectBuild& build) const = 0;
    // The stream's length in milliseconds after the effect, of `input` before it.
    virtual int64_t lengthAfter(int64_t input) const { return input; }
    // True when the effect changes the stream's timing (so its sound and another chain's
    // pictures cannot come from one producer).
    virtual bool retimes() const { return false; }
    // The sound format the stream is to leave the chain in, 0 for the input's: what a
    // consumer (the player's, an export's) is set to.
    virtual int sampleRate() const { return 0; }
    virtual int channels() const { return 0; }
    // The size the pictures are to leave the chain at, empty for the size a reader asks.
    virtual QSize pictureSize() const { return {}; }

    uint64_t values() const { return _values.load(std::memory_order_acquire); }
    uint64_t layout() const { return _layout.load(std::memory_order_acquire); }

protected:
    void valuesChanged() { _values.fetch_add(1, std::memory_order_acq_rel); }
    void layoutChanged() { _layout.fetch_add(1, std::memory_order_acq_rel); }

private:
    std::atomic<uint64_t> _values{0};
    std::atomic<uint64_t> _layout{0};
};

}  // namespace playback
