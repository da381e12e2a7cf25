// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportComponents.h"

#include "engine/com/ComPtr.h"
#include "export/CheckEncParams.h"
#include "export/MediaConverter.h"
#include "player/ComponentFactory.h"

#include <mutex>

// Registers one maker for the parameter checker and one for the media converter, once per process.
// Each maker detaches the new object from its ComPtr, so the reference passes to the caller, who
// has to release it.
void registerExportComponents()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        registerComponentClass(CLSID_CCheckEncParams, []() -> IUnknown* {
            return static_cast<ICheckEncParams*>(makeCom<CheckEncParams>().detach());
        });
        registerComponentClass(CLSID_CMediaConverter, []() -> IUnknown* {
            return static_cast<IMediaConverter*>(makeCom<MediaConverter>().detach());
        });
    });
}
