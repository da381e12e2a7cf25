// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <type_traits>

// The editor's kinds (TrackType, ClipType, ResourceType, StreamKind, TrackGroup) are scoped
// enums numbered from 0 without gaps. Project files, property lists and the engine keep their
// numbers: these two functions are the one place a kind becomes a number and back. Each kind's
// header declares its last value as lastKind(Kind), found by argument-dependent lookup.
template <typename Kind>
requires std::is_enum_v<Kind>
constexpr int toStored(Kind kind)
{
    return static_cast<int>(kind);
}

// The kind stored as `stored`; nullopt for a number that is none of Kind's values.
template <typename Kind>
requires std::is_enum_v<Kind>
constexpr std::optional<Kind> fromStored(int stored)
{
    if (stored < 0 || stored > toStored(lastKind(Kind{})))
        return std::nullopt;
    return static_cast<Kind>(stored);
}
