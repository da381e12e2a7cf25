// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <QString>
#include <QVariantMap>

// How a library resource is rendered: one MLT service, its argument and its properties.
// The renderer knows media files (video, audio and image resources) by their file path; every
// other resource that should show or sound offers IRenderRecipe (QueryInterface on its
// INLEResource). Property values are text, numbers or booleans; numbers are handed to MLT
// in the C locale.
struct NLERenderRecipe {
    enum class Role { Producer, Filter, Transition };

    Role role = Role::Producer;
    QString service;         // an MLT service: "color", "tone", "luma", "brightness", ...
    QString resource;        // its argument: a file path, a colour, "wipe:<direction>" for luma
    QVariantMap properties;  // further service properties
};

inline constexpr GUID IID_IRenderRecipe = {
    0xefae7160, 0xea57, 0x4358, {0x94, 0x3e, 0xc7, 0x17, 0x76, 0x90, 0xe1, 0xbc}};

class IRenderRecipe : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IRenderRecipe; }

    virtual int32_t GetRenderRecipe(NLERenderRecipe* recipe) = 0;

protected:
    ~IRenderRecipe() = default;
};
