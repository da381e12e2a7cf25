/*
 * Answers questions about a library item by asking its engine resource on demand, keeping only a
 * type number beside the pointer. The engine's kind is turned into that number, which in turn
 * decides how the display name is found. A failed engine call or an absent resource yields a
 * fallback value instead of an error.
 */
#include "model/CommonResource.h"

#include "engine/ComPtr.h"
#include "engine/INLEResource.h"
#include "engine/WideString.h"
#include "platform/Bundle.h"

#include <QFileInfo>

namespace {

int typeOfKind(int kind)
{
    switch (kind) {
    case NLE_RESOURCE_VIDEO: return ResourceTypeVideo;
    case NLE_RESOURCE_AUDIO: return ResourceTypeAudio;
    case NLE_RESOURCE_IMAGE: return ResourceTypeImage;
    case NLE_RESOURCE_TRANSITION: return ResourceTypeTransition;
    case NLE_RESOURCE_TITLE: return ResourceTypeTitle;
    case NLE_RESOURCE_EFFECT: return ResourceTypeEffect;
    case NLE_RESOURCE_MOTION: return ResourceTypeMotion;
    case NLE_RESOURCE_MASK: return ResourceTypeMask;
    case NLE_RESOURCE_PIP_OBJECT:
    case NLE_RESOURCE_PIP_IMAGE_OBJECT: return ResourceTypePIPObject;
    default: return ResourceTypeUnknown;
    }
}

QString enginePath(INLEResource* resource)
{
    const wchar_t* path = nullptr;
    if (!resource || resource->GetFilePath(&path) != NLE_OK)
        return {};
    return stringWithWCharString(path);
}

}  // namespace

CommonResource::CommonResource(INLEResource* resource) : ComObject(resource) {}

std::shared_ptr<CommonResource> CommonResource::resourceWithPointer(INLEResource* resource)
{
    return std::make_shared<CommonResource>(resource);
}

INLEResource* CommonResource::resource() const
{
    return pointerValueAs<INLEResource>();
}

bool CommonResource::isSameResource(const CommonResource* other) const
{
    // Two separate wrappers without a resource do not match; such a wrapper is the same only as
    // itself.
    return other && (other == this || (resource() && other->resource() == resource()));
}

int CommonResource::engineKind() const
{
    int32_t kind = -1;
    if (!resource() || resource()->GetKind(&kind) != NLE_OK)
        return -1;
    return kind;
}

int CommonResource::type() const
{
    const int cached = _type.load();
    // Only numbers above 1 count as settled. Unknown and video are derived afresh on each call, so
    // setType(12) lasts, while after setType(1) an audio resource still answers 4.
    if (cached > ResourceTypeVideo)
        return cached;
    const int derived = typeOfKind(engineKind());
    _type.store(derived);
    return derived;
}

void CommonResource::setType(int type)
{
    _type.store(type);
}

QString CommonResource::name() const
{
    if (!resource())
        return platform::Bundle::mainBundle().localizedString(QStringLiteral("Download More"),
                                                              QStringLiteral("Download More"));
    // filePath() is empty for masks, so the path is taken straight from the engine. Only the last
    // suffix is cut: "a.b.png" gives "a.b".
    if (type() == ResourceTypeMask)
        return QFileInfo(enginePath(resource())).completeBaseName();
    const wchar_t* text = nullptr;
    if (resource()->GetName(&text) != NLE_OK)
        text = nullptr;
    return stringWithWCharString(text);
}

void CommonResource::setName(const QString& name)
{
    if (resource())
        resource()->SetName(getWCharString(name).c_str());
}

QString CommonResource::filePath() const
{
    const int kind = engineKind();
    if (kind != NLE_RESOURCE_VIDEO && kind != NLE_RESOURCE_AUDIO && kind != NLE_RESOURCE_IMAGE)
        return {};
    return enginePath(resource());
}
