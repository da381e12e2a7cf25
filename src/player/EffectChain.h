// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"
#include "player/ComponentFactory.h"

#include <vector>

// A chain of effect components between a stream and its consumer, the output of one being
// the input of the next. `list` holds the one reference of each member, in processing order;
// the chains' typed members are second names for list members. `Input` and `Output` are the
// audio or the video pair of interfaces.
template <class Input, class Output>
struct EffectChain {
    EffectChain() = default;
    EffectChain(const EffectChain&) = delete;
    EffectChain& operator=(const EffectChain&) = delete;

    // Makes the component `clsid` as `Interface` into `member` when that is empty and, when
    // it could be made, appends it to the list. False when the member stays empty.
    template <class Interface>
    bool add(Interface*& member, const ClassId& clsid)
    {
        if (member)
            return true;
        void* made = nullptr;
        if (CoCreateInstance(clsid, Interface::iid(), &made) != NLE_OK || !made)
            return false;
        member = static_cast<Interface*>(made);
        list.push_back(ComPtr<IUnknown>::adopt(member));
        return true;
    }

    // Runs `input` through the members in order: each member with an input takes the stream
    // so far, and its output, when it gives one, becomes the stream so far. Returns the last
    // output, the input itself when no member gave one, or null for a null input.
    ComPtr<IMediaStream> getStream(IMediaStream* input) const
    {
        ComPtr<IMediaStream> current(input);
        if (!current)
            return current;
        for (const ComPtr<IUnknown>& member : list) {
            const ComPtr<Input> in = member.template as<Input>();
            if (!in)
                continue;
            in->SetInput(current.get());
            ComPtr<IMediaStream> out;
            if (const ComPtr<Output> output = member.template as<Output>())
                output->GetOutput(out.put());
            if (out)
                current = out;
        }
        return current;
    }

    // Sets the input of every member that has one to null.
    void detachInputs() const
    {
        for (const ComPtr<IUnknown>& member : list) {
            if (const ComPtr<Input> in = member.template as<Input>())
                in->SetInput(nullptr);
        }
    }

    std::vector<ComPtr<IUnknown>> list;
};
