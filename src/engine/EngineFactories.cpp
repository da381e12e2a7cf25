// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineFactories.h"

#include "engine/titles/FontLibrary.h"
#include "engine/media/MediaFileResource.h"
#include "engine/library/ResourceLibrary.h"
#include "engine/program/Service.h"
#include "engine/com/WideString.h"

#include <QFontDatabase>
#include <QGuiApplication>

int32_t CreateServiceInstance(INLEService** service)
{
    if (!service)
        return NLE_INVALID_ARG;
    *service = makeCom<engine::Service>().detach();
    // detach gives up the pointer's reference without releasing it, so the new service belongs to
    // the caller.
    return NLE_OK;
}

int32_t CreateNLEResourceLibInstance(INLEResourceLib** library)
{
    if (!library)
        return NLE_INVALID_ARG;
    *library = makeCom<engine::ResourceLibrary>().detach();
    return NLE_OK;
}

int32_t CreateMediaFileResource(const wchar_t* path, INLEResource** resource)
{
    if (!path || !resource)
        return NLE_INVALID_ARG;
    *resource = nullptr;
    // The probe fills a local pointer first. If it fails, its code is returned as it is and the
    // caller's pointer stays null from the line above.
    ComPtr<engine::MediaFileResource> made;
    const int32_t result = engine::MediaFileResource::create(stringWithWCharString(path), false, &made, nullptr);
    return result == NLE_OK ? handOut(made, resource) : result;
}

int32_t GetFontLibrary(IFontLibrary** library)
{
    if (!library)
        return NLE_INVALID_ARG;
    *library = nullptr;
    // QFontDatabase needs a GUI application. The cast gives null both when no application exists
    // and when it is a plain QCoreApplication, so either case fails here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return NLE_FAIL;
    *library = makeCom<engine::FontLibrary>(QFontDatabase::families()).detach();
    return NLE_OK;
}
