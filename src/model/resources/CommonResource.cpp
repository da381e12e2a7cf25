// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/resources/CommonResource.h"

#include "engine/com/ComPtr.h"
#include "engine/media/FourCC.h"
#include "engine/interfaces/IImageFileResource.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/IMediaInfoList.h"
#include "engine/interfaces/IMediaProgramInfo.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalFunction.h"
#include "model/core/GlobalKeys.h"
#include "model/core/StreamKind.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

// Lengths the inspector shows for resources that are not media files, in seconds.
constexpr double kPictureSeconds = 5.0;
constexpr double kTransitionSeconds = 4.0;
constexpr double kOtherSeconds = 5.0;
// The size of the library's media thumbnails.
constexpr QSize kAudioThumbnailSize{160, 120};

// These two names serve both as the returned category and, for kFashion, as the text compared with
// an effect's descriptor.
const QString kFashion = QStringLiteral("Fashion");
const QString kCommon = QStringLiteral("Common");

// Sound, Voice, CaptionStyle, TextAnimation and IntroCredit have no case here, so they can't be
// derived from an engine resource. Both picture-in-picture kinds share one type, and any kind not
// listed becomes Unknown.
ResourceType typeOfKind(int kind)
{
    switch (kind) {
    case NLE_RESOURCE_VIDEO: return ResourceType::Video;
    case NLE_RESOURCE_AUDIO: return ResourceType::Audio;
    case NLE_RESOURCE_IMAGE: return ResourceType::Image;
    case NLE_RESOURCE_TRANSITION: return ResourceType::Transition;
    case NLE_RESOURCE_TITLE: return ResourceType::Title;
    case NLE_RESOURCE_EFFECT: return ResourceType::Effect;
    case NLE_RESOURCE_MOTION: return ResourceType::Motion;
    case NLE_RESOURCE_MASK: return ResourceType::Mask;
    case NLE_RESOURCE_PIP_OBJECT:
    case NLE_RESOURCE_PIP_IMAGE_OBJECT: return ResourceType::PIPObject;
    default: return ResourceType::Unknown;
    }
}

// Gives the path for a resource of any kind, unlike filePath(), which answers for media only;
// masks and picture-in-picture objects take their names and categories from it.
QString enginePath(INLEResource* resource)
{
    return resource ? engine::resourceText(resource, &INLEResource::GetFilePath) : QString();
}

// The picture every sound file shows: a sound wave with a pair of notes in front of it.
QImage drawAudioThumbnail()
{
    QImage image(kAudioThumbnailSize, QImage::Format_ARGB32_Premultiplied);
    const qreal width = image.width();
    const qreal height = image.height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, QColor(0x2b, 0x3a, 0x55));
    background.setColorAt(1, QColor(0x16, 0x20, 0x2f));
    // QImage leaves its pixels uninitialized, so this fill must cover the whole image before the
    // translucent bars are blended over it.
    painter.fillRect(image.rect(), background);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5f, 0xb3, 0xff, 0x90));
    constexpr int kBars = 26;
    const qreal step = width / kBars;
    for (int i = 0; i < kBars; ++i) {
        // The factor runs from 0.1 to at most 0.45, so on a height of 120 a bar is between 12 and
        // 54 pixels; bar 0 has a sine of 0 and gets 12. Each bar is centred vertically and fills
        // the middle 60 percent of its step.
        const qreal bar = height * (0.1 + 0.35 * std::abs(std::sin(i * 0.7) * std::cos(i * 0.23)));
        painter.drawRoundedRect(QRectF(i * step + step * 0.2, (height - bar) / 2, step * 0.6, bar), 1.5, 1.5);
    }

    painter.setBrush(Qt::white);
    const QPointF heads[] = {{62, 84}, {100, 76}};
    for (const QPointF& head : heads) {
        // The tilt applies to the note head alone; restoring the painter keeps the stem upright
        // and in image coordinates.
        painter.save();
        painter.translate(head);
        painter.rotate(-20);
        painter.drawEllipse(QPointF(0, 0), 10, 7);
        painter.restore();
        painter.drawRect(QRectF(head.x() + 6, head.y() - 50, 3.5, 49));
    }
    // The beam joins the stems' outer edges: x runs from 62 + 6 = 68 to 100 + 9.5 = 109.5, and its
    // top slopes from y 34 to 26. Moving a head moves its stem and this beam with it.
    painter.drawPolygon(QPolygonF{{heads[0].x() + 6, heads[0].y() - 50},
                                  {heads[1].x() + 9.5, heads[1].y() - 50},
                                  {heads[1].x() + 9.5, heads[1].y() - 40},
                                  {heads[0].x() + 6, heads[0].y() - 40}});
    return image;
}

// The text ends in a space, as in "1920*1080 " or "16*9 ", so code comparing or joining these
// values has to allow for it.
QString sizeText(int32_t width, int32_t height)
{
    return QStringLiteral("%1*%2 ").arg(width).arg(height);
}

// Calls `visit` with each item of the list that answers interface T, in list order.
template <class T, class Visit>
void forEachItem(IMediaInfoList* list, Visit visit)
{
    int32_t count = 0;
    if (!list || list->GetCount(&count) != NLE_OK)
        return;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        // An item that cannot be read, or that lacks interface T, is passed over and the rest are
        // still visited.
        if (list->GetItem(i, item.put()) != NLE_OK || !item)
            continue;
        // `typed` holds the interface only during the visit, so `visit` must not keep the raw
        // pointer.
        if (const ComPtr<T> typed = item.as<T>())
            visit(typed.get());
    }
}

// Each insert replaces the value of an earlier stream, but only for the keys this stream supplies:
// without a format, the resolution and frame rate of the stream before it remain.
void addVideoStream(QVariantMap& properties, IStreamInfo* stream)
{
    properties.insert(kMediaVideoTypeKey, engine::FourCC::toText(stream->GetType()));
    properties.insert(kMediaVideoDurationKey, stream->GetDuration());
    properties.insert(kMediaVideoBitrateKey, stream->GetBitrate());
    if (const NLEVideoFormat* format = stream->GetVideoFormat()) {
        properties.insert(kMediaResolutionKey, sizeText(format->width, format->height));
        // A zero on either side means the ratio is not known, and the key is then not written.
        if (format->aspectX != 0 && format->aspectY != 0)
            properties.insert(kMediaRatioKey, sizeText(format->aspectX, format->aspectY));
        properties.insert(kMediaFrameRateKey, format->frameRate);
    }
}

// Works like addVideoStream() with its own keys, so picture and sound values can share one map
// without overwriting each other.
void addAudioStream(QVariantMap& properties, IStreamInfo* stream)
{
    properties.insert(kMediaAudioTypeKey, engine::FourCC::toText(stream->GetType()));
    properties.insert(kMediaAudioDurationKey, stream->GetDuration());
    properties.insert(kMediaAudioBitrateKey, stream->GetBitrate());
    if (const NLEAudioFormat* format = stream->GetAudioFormat()) {
        properties.insert(kMediaSampleRateKey, format->sampleRate);
        properties.insert(kMediaChannelsKey, format->channels);
    }
}

// Whether `name` is an item of the "Fashion" transitions: a path below "Transitions/Merge" of
// the built-in library or of the support folder (downloaded packs), without its extension.
bool isFashionTransition(const QString& name)
{
    // Both folder trees are walked on each call until a match turns up, so the cost grows with the
    // number of installed items, and a name that isn't there costs the full walk.
    for (const QString& library : {BuiltInLibraryFolder(), ApplicationSupportFolder()}) {
        const QDir merge(library + QStringLiteral("/Transitions/Merge"));
        QDirIterator entries(merge.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString relative = merge.relativeFilePath(entries.next());
            const QString suffix = QFileInfo(relative).suffix();
            // The extra 1 removes the dot: "Wipes/Left.abc" has the suffix "abc", loses 4
            // characters and is compared as "Wipes/Left". Folders are entries too and can match,
            // and the comparison is case-sensitive.
            if ((suffix.isEmpty() ? relative : relative.chopped(suffix.size() + 1)) == name)
                return true;
        }
    }
    return false;
}

QString effectCategory(INLEResource* resource)
{
    const auto library = ComPtr<INLEResource>(resource).as<ILibraryResource>();
    const auto descriptor = library ? library->GetDescriptor() : nullptr;
    // A resource without the library interface or without a descriptor counts as "Common", as does
    // any category other than exactly "Fashion".
    return descriptor && descriptor->category == kFashion ? kFashion : kCommon;
}

QVariantMap pictureProperty(INLEResource* resource)
{
    int32_t width = 0;
    int32_t height = 0;
    // Both sizes go back to 0 on failure, in case the call wrote one of them; the resolution then
    // reads "0*0 " and the entry is still there.
    if (const auto picture = ComPtr<INLEResource>(resource).as<IImageFileResource>();
        !picture || picture->GetImageSize(&width, &height) != NLE_OK)
        width = height = 0;
    return {{kMediaResolutionKey, sizeText(width, height)}, {kMediaDurationKey, kPictureSeconds}};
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
    // Two wrappers without a resource are not the same unless they are one object, so separate
    // "Download More" cells stay distinct.
    return other && (other == this || (resource() && other->resource() == resource()));
}

int CommonResource::engineKind() const
{
    int32_t kind = -1;
    // A failed query gives the same -1 as having no resource, so callers can't tell the two apart.
    if (!resource() || resource()->GetKind(&kind) != NLE_OK)
        return -1;
    return kind;
}

ResourceType CommonResource::type() const
{
    const ResourceType cached = _type.load();
    // Unknown and Video don't count as cached and are derived again on each call. After
    // setType(Sound) the answer stays Sound, while setType(Video) on an audio file gives Audio at
    // the next call; setType(Unknown) therefore works as a reset to the engine's kind.
    if (toStored(cached) > toStored(ResourceType::Video))
        return cached;
    const ResourceType derived = typeOfKind(engineKind());
    _type.store(derived);
    return derived;
}

void CommonResource::setType(ResourceType type)
{
    _type.store(type);
}

QString CommonResource::name() const
{
    if (!resource())
        return platform::Bundle::mainBundle().localizedString(QStringLiteral("Download More"),
                                                              QStringLiteral("Download More"));
    // completeBaseName() cuts at the last dot only, so a mask file "soft.edge.png" is named
    // "soft.edge".
    if (type() == ResourceType::Mask)
        return QFileInfo(enginePath(resource())).completeBaseName();
    return engine::resourceText(resource(), &INLEResource::GetName);
}

void CommonResource::setName(const QString& name)
{
    // Without a resource there is nothing to rename, and the call does nothing.
    if (resource())
        resource()->SetName(getWCharString(name).c_str());
}

QString CommonResource::filePath() const
{
    // The engine's kind is asked, not type(), so a file that setType() marked as Sound, Voice or
    // IntroCredit still gives its path.
    const int kind = engineKind();
    if (kind != NLE_RESOURCE_VIDEO && kind != NLE_RESOURCE_AUDIO && kind != NLE_RESOURCE_IMAGE)
        return {};
    return enginePath(resource());
}

QImage CommonResource::image() const
{
    if (!resource())
        return {};
    // Drawn for each call (a fraction of a millisecond): a picture shared between threads
    // raced with the painting Qt spreads over its own thread pool.
    if (type() == ResourceType::Audio)
        return drawAudioThumbnail();
    ComPtr<IThumbnail> thumbnail;
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    // The order of the tests matters: the bitmap is requested only from a thumbnail that exists,
    // and `header` and `bits` are used only after both are known to be set.
    if (resource()->GetThumbnail(thumbnail.put()) != NLE_OK || !thumbnail
        || thumbnail->GetBitmap(&header, &bits) != NLE_OK || !header || !bits)
        return {};
    // A copy of the pixels, which outlives the thumbnail object that owns them.
    return GlobalFunction::imageWithHeader(header, bits);
}

std::shared_ptr<ComObject> CommonResource::videoStream() const
{
    // The engine hands out both streams in one call; the one not wanted is released when the
    // function returns.
    ComPtr<IMediaStream> video, audio;
    if (!resource() || resource()->GetStreams(video.put(), audio.put()) != NLE_OK)
        return nullptr;
    return ComObject::comObjectWithPointer(video.get());
}

std::shared_ptr<ComObject> CommonResource::audioStream() const
{
    ComPtr<IMediaStream> video, audio;
    if (!resource() || resource()->GetStreams(video.put(), audio.put()) != NLE_OK)
        return nullptr;
    return ComObject::comObjectWithPointer(audio.get());
}

QVariantMap CommonResource::resourceStream() const
{
    if (!resource())
        return {};
    QVariantMap streams;
    // Read once, so the decision to leave out the picture and the type stored in the map cannot
    // disagree.
    const ResourceType resourceType = type();
    if (resourceType != ResourceType::Audio) {
        if (const auto video = videoStream())
            streams.insert(kVideoStreamKey, QVariant::fromValue(video));
    }
    // A stream that doesn't exist leaves its key out instead of storing a null holder; the two
    // kind entries below are added whenever there is a resource.
    if (const auto audio = audioStream())
        streams.insert(kAudioStreamKey, QVariant::fromValue(audio));
    streams.insert(kStreamTypeKey, toStored(StreamKind::Resource));
    streams.insert(kResourceTypeKey, toStored(resourceType));
    return streams;
}

QString CommonResource::resourceCategory() const
{
    switch (type()) {
    case ResourceType::Transition: return isFashionTransition(name()) ? kFashion : kCommon;
    case ResourceType::Effect: return effectCategory(resource());
    // The inner path() drops the file name and the outer fileName() takes the last folder:
    // "/lib/Animals/cat.png" gives "Animals".
    case ResourceType::PIPObject: return QFileInfo(QFileInfo(enginePath(resource())).path()).fileName();
    default: return {};
    }
}

bool CommonResource::isNoMotion() const
{
    // The name is compared exactly. The second test goes by the descriptor's identifier, so it
    // doesn't depend on the display name.
    if (name() == QLatin1String("No Motion"))
        return true;
    const auto library = ComPtr<INLEResource>(resource()).as<ILibraryResource>();
    const auto descriptor = library ? library->GetDescriptor() : nullptr;
    return descriptor && descriptor->identifier == QLatin1String("motion.still");
}

QVariantMap CommonResource::property() const
{
    if (!resource())
        return {};
    // The choice follows the engine's kind, so a type given with setType() doesn't change which
    // properties are shown.
    switch (engineKind()) {
    case NLE_RESOURCE_IMAGE: return pictureProperty(resource());
    case NLE_RESOURCE_VIDEO:
    case NLE_RESOURCE_AUDIO: {
        ComPtr<IMediaInfo> info;
        // Clearing the pointer sends a failed query down the null path below, which gives an empty
        // map.
        if (resource()->GetMediaInfo(info.put()) != NLE_OK)
            info.reset();
        return getPropertyByMediaInfo(info.get());
    }
    case NLE_RESOURCE_TRANSITION: return {{kMediaDurationKey, kTransitionSeconds}};
    default: return {{kMediaDurationKey, kOtherSeconds}};
    }
}

QVariantMap CommonResource::getPropertyByMediaInfo(IMediaInfo* info)
{
    QVariantMap properties;
    if (!info)
        return properties;
    // The file-level values go in before the programs are asked for, so they are returned even
    // when the program list fails.
    properties.insert(kMediaDurationKey, info->GetDuration());
    properties.insert(kMediaBitrateKey, info->GetBitrate());
    properties.insert(kMediaFileTypeKey, engine::FourCC::toText(info->GetFileType()));
    ComPtr<IMediaInfoList> programs;
    if (info->GetPrograms(programs.put()) != NLE_OK)
        return properties;
    // All programs write into the same map, so in a file with several programs the values come
    // from the last stream that supplied them, whichever program it belongs to.
    forEachItem<IMediaProgramInfo>(programs.get(), [&](IMediaProgramInfo* program) {
        ComPtr<IMediaInfoList> streams;
        if (program->GetVideoStreams(streams.put()) == NLE_OK)
            forEachItem<IStreamInfo>(streams.get(), [&](IStreamInfo* stream) { addVideoStream(properties, stream); });
        if (program->GetAudioStreams(streams.put()) == NLE_OK)
            forEachItem<IStreamInfo>(streams.get(), [&](IStreamInfo* stream) { addAudioStream(properties, stream); });
    });
    return properties;
}
