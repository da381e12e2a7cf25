// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/titles/TitleBase.h"

#include <mutex>

namespace engine {

// One title of a library caption, kept in memory. Library captions are shared by every clip
// made from them: title clips copy their titles (ClipCaption) and never write into these.
class CaptionTitle final : public TitleBase {
public:
    explicit CaptionTitle(TitleData data) : _data(std::move(data)) {}

protected:
    TitleData load() const override;
    bool store(const TitleData& title) override;

private:
    mutable std::mutex _mutex;
    TitleData _data;
};

}  // namespace engine
