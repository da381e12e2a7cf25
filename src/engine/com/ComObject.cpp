// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/com/ComObject.h"

#include <utility>

ComObject::~ComObject()
{
    releasePointer();
}

std::shared_ptr<ComObject> ComObject::comObjectWithPointer(IUnknown* pointer)
{
    if (!pointer)
        return nullptr;
    return std::make_shared<ComObject>(pointer);
}

void ComObject::releasePointer()
{
    // The member is cleared before Release runs, so a repeated call, or the destructor after an
    // explicit call, releases nothing twice.
    if (IUnknown* old = std::exchange(_pointer, nullptr))
        old->Release();
}
