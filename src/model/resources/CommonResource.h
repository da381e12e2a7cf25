// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComObject.h"
#include "model/core/StoredKind.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>

class IMediaInfo;
class INLEResource;

// Resource type numbers (CommonResource::type()), the numbering the model uses to ask for
// resources. 2, 3, 8, 9 and 12 only come from setType(), given by whoever lists that category
// or imports the file.
enum class ResourceType : int {
    Unknown = 0,
    Video = 1,  // media file with pictures
    Sound = 2,  // audio for the audio track (given by setType())
    Voice = 3,  // audio imported onto the record track (given by setType())
    Audio = 4,  // audio file (also one with cover art)
    Image = 5,
    Transition = 6,
    Title = 7,
    CaptionStyle = 8,
    TextAnimation = 9,
    Effect = 10,
    Motion = 11,
    IntroCredit = 12,
    PIPObject = 13,
    Mask = 14,
};
constexpr ResourceType lastKind(ResourceType /*kind*/)
{
    return ResourceType::Mask;
}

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
    ResourceType type() const;
    void setType(ResourceType type);
    // The engine's resource kind, -1 without a resource.
    int engineKind() const;

    // The display name: the localized "Download More" without a resource, a mask's file stem,
    // otherwise the engine's name.
    QString name() const;
    void setName(const QString& name);
    // The file of a media resource (video, audio, image); empty for every other kind.
    QString filePath() const;

    // The thumbnail: the editor's own picture for sound files (type 4), the engine's
    // thumbnail otherwise; null without a resource or a thumbnail.
    QImage image() const;
    // The resource's picture and sound streams (holders of IMediaStream), or nullptr.
    std::shared_ptr<ComObject> videoStream() const;
    std::shared_ptr<ComObject> audioStream() const;
    // The streams for a preview player: kVideoStreamKey (left out for sound files, whose cover
    // picture is not played), kAudioStreamKey, kStreamTypeKey 0 and kResourceTypeKey (type()).
    QVariantMap resourceStream() const;
    // The group the library shows the item in: transitions "Fashion" when the name is an
    // item of "Transitions/Merge" in the built-in library or the support folder, else
    // "Common"; effects the category of their descriptor ("Fashion", else "Common");
    // picture-in-picture objects the name of the folder holding their file; "" for everything
    // else.
    QString resourceCategory() const;
    // Whether the resource is a motion that leaves the picture where it is: the library's
    // "Still" (the template of a still overlay) or a motion named "No Motion".
    bool isNoMotion() const;
    // Media properties for the inspector (keys kMedia*Key of GlobalKeys.h): pictures their
    // resolution and 5 s, video and sound files what getPropertyByMediaInfo() gives,
    // transitions 4 s, every other resource 5 s; empty without a resource.
    QVariantMap property() const;
    // The media keys of the information: the file's length, bit rate and container, and of
    // every stream its code, length and bit rate, pictures their resolution, ratio (only when
    // known) and frame rate, sound its sample rate and channels; the last stream of a kind
    // wins. Empty for null.
    static QVariantMap getPropertyByMediaInfo(IMediaInfo* info);

private:
    mutable std::atomic<ResourceType> _type{ResourceType::Unknown};
};

using CommonResourceList = QList<std::shared_ptr<CommonResource>>;
