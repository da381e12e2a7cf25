// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/MediaProtection.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/IProtectionInfo.h"

namespace MediaProtection {

bool isProtected(IMediaInfo* info)
{
    const auto protection = ComPtr<IMediaInfo>(info).as<IProtectionInfo>();
    return protection && protection->IsProtected() == 1;
}

}  // namespace MediaProtection
