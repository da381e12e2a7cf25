#pragma once

#include "engine/ComObject.h"

#include <QString>

#include <atomic>
#include <memory>

class INLEResource;

// Resource type numbers (CommonResource::type()), the numbering the model uses to ask for
// resources. 8, 9 and 12 only come from setType(), given by whoever lists that category.
enum ResourceType : int {
    ResourceTypeUnknown = 0,
    ResourceTypeVideo = 1,          // media file with pictures
    ResourceTypeAudio = 4,          // audio file (also one with cover art)
    ResourceTypeImage = 5,
    ResourceTypeTransition = 6,
    ResourceTypeTitle = 7,
    ResourceTypeCaptionStyle = 8,
    ResourceTypeTextAnimation = 9,
    ResourceTypeEffect = 10,
    ResourceTypeMotion = 11,
    ResourceTypeIntroCredit = 12,
    ResourceTypePIPObject = 13,
    ResourceTypeMask = 14,
};

// One item of the resource library (an imported media file or a built-in transition, title,
// effect, motion, mask or picture-in-picture object) over one engine resource. Resources
// live in std::shared_ptr; identity is the engine resource (isSameResource).
class CommonResource : public ComObject, public std::enable_shared_from_this<CommonResource> {
public:
    explicit CommonResource(INLEResource* resource);
    // A wrapper of `resource`; a wrapper without a resource stands for the "Download More" cell.
    static std::shared_ptr<CommonResource> resourceWithPointer(INLEResource* resource);

    INLEResource* resource() const;
    bool isSameResource(const CommonResource* other) const;

    // The resource type: a number set with setType() above 1 is kept; otherwise it is derived
    // from the engine's resource kind (and cached).
    int type() const;
    void setType(int type);
    // The engine's resource kind, -1 without a resource.
    int engineKind() const;

    // The display name: the localized "Download More" without a resource, a mask's file stem,
    // otherwise the engine's name.
    QString name() const;
    void setName(const QString& name);
    // The file of a media resource (video, audio, image); empty for every other kind.
    QString filePath() const;

private:
    mutable std::atomic<int> _type{ResourceTypeUnknown};
};
