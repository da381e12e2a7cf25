// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "engine/program/Clip.h"
#include "engine/EngineFactories.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/program/EventWapper.h"
#include "engine/program/MediaResource.h"
#include "engine/program/Program.h"
#include "engine/com/WideString.h"

#include <gtest/gtest.h>

#include <QXmlStreamWriter>

#include <memory>

namespace enginetest {
namespace {

// Builds small programs for the engine tests and turns a program into text lines, so that two
// programs can be compared as string lists. The dump starts with properties and render size, then
// walks the video group and the audio group, and each clip adds nested lines for its resource and
// its settings tree. Saving and loading go through the serializing interface of the program
// itself. The fixture obtains its service first, then the program from it, then both groups from
// the program; later tracks and clips are created by that same service.
QString resourceLine(INLEResource* resource)
{
    if (!resource)
        return QStringLiteral("no resource");
    // The getter results are not checked, so a kind that is never filled in shows up as -1 in the
    // line.
    int32_t kind = -1;
    const wchar_t *name = nullptr, *path = nullptr, *identifier = nullptr;
    resource->GetKind(&kind);
    resource->GetName(&name);
    resource->GetFilePath(&path);
    resource->GetIdentifier(&identifier);
    // The three texts go into one arg call, which fills their markers in a single pass. With
    // chained calls, a name that contains "%3" would have the path inserted into it.
    return QStringLiteral("resource kind=%1 name=%2 path=%3 id=%4")
        .arg(kind)
        .arg(stringWithWCharString(name), stringWithWCharString(path), stringWithWCharString(identifier));
}

// A settings tree as text that keeps the value types apart (1 and 1.0 and "1" differ).
QString settingsText(const QVariant& value)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // The lambda calls itself for nested maps and lists, so it needs a named std::function that it
    // can capture by reference.
    const std::function<void(const QVariant&)> write = [&](const QVariant& v) {
        // The type name becomes the element name, which is what separates an int 1 from a double
        // 1.0 even where their text would look alike.
        writer.writeStartElement(QString::fromLatin1(v.typeName()));
        if (v.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = v.toMap();
            // QVariantMap iterates in key order, so the order in which settings were inserted does
            // not affect the text.
            for (auto it = map.begin(); it != map.end(); ++it) {
                // Hex keeps characters that XML would escape or reject out of the output; the key
                // "ab" is written as 6162.
                writer.writeTextElement(QStringLiteral("key"), QString::fromLatin1(it.key().toUtf8().toHex()));
                write(it.value());
            }
        } else if (v.typeId() == QMetaType::QVariantList) {
            for (const QVariant& item : v.toList())
                write(item);
        } else if (v.typeId() == QMetaType::Double) {
            // Seventeen significant digits tell any two different doubles apart: 0.1 comes out as
            // 0.10000000000000001.
            writer.writeCharacters(QString::number(v.toDouble(), 'g', 17));
        } else if (v.typeId() == QMetaType::QString) {
            writer.writeCharacters(QString::fromLatin1(v.toString().toUtf8().toHex()));
        } else {
            // Other types are compared through their byte array form, so an int 1 becomes the text
            // "1" and is written as 31.
            writer.writeCharacters(QString::fromLatin1(v.toByteArray().toHex()));
        }
        writer.writeEndElement();
    };
    write(value);
    return text;
}

// Tracks and clips are listed by index, so the same content in another order gives a different
// dump. The group must not be null.
void dumpGroup(const QString& name, ITrackGroup* group, QStringList& lines)
{
    int32_t trackCount = 0;
    group->GetTrackCount(&trackCount);
    for (int32_t t = 0; t < trackCount; ++t) {
        ComPtr<ITrack> track;
        group->GetTrack(t, track.put());
        int32_t kind = 0, level = 0, clipCount = 0;
        bool enabled = false;
        track->GetKind(&kind);
        track->GetLevel(&level);
        track->GetEnabled(&enabled);
        track->GetClipCount(&clipCount);
        lines << QStringLiteral("%1 track kind=%2 level=%3 enabled=%4").arg(name).arg(kind).arg(level).arg(enabled);
        for (int32_t c = 0; c < clipCount; ++c) {
            ComPtr<IClip> clip;
            track->GetClip(c, clip.put());
            int64_t position = 0, start = 0, end = 0, original = 0;
            int32_t clipKind = 0;
            // The position is asked of the track, whereas the source range and the kind come from
            // the clip.
            track->GetClipPosition(clip.get(), &position);
            clip->GetKind(&clipKind);
            clip->GetSourceStart(&start);
            clip->GetSourceEnd(&end);
            clip->GetOriginalDuration(&original);
            // The cast result is used unchecked, so each clip in the group has to be an
            // engine::Clip.
            const engine::ClipData data = dynamic_cast<engine::Clip*>(clip.get())->data();
            lines << QStringLiteral("  clip kind=%1 at=%2 in=%3 out=%4 of=%5 speed=%6 length=%7 thumb=%8x%9")
                         .arg(clipKind)
                         .arg(position)
                         .arg(start)
                         .arg(end)
                         .arg(original)
                         .arg(QString::number(data.speed, 'g', 17))
                         .arg(clip->GetDuration())
                         .arg(data.thumbnailWidth)
                         .arg(data.thumbnailHeight);
            lines << QStringLiteral("    ") + resourceLine(data.resource.get());
            lines << QStringLiteral("    settings ") + settingsText(data.settings);
        }
    }
}

}  // namespace

// Description is filled by position and takes the name before the path, the reverse of the
// parameters here. Both are QString, so the compiler would not notice a swap.
ComPtr<INLEResource> makeResource(int32_t kind, const QString& path, int64_t duration, const QString& name)
{
    return makeCom<engine::MediaResource>(engine::MediaResource::Description{kind, name, path, QString(), duration});
}

QStringList dumpProgram(IProgram* program)
{
    QStringList lines;
    // Render size is read from the concrete class, so the program passed in must be an
    // engine::Program.
    auto* own = dynamic_cast<engine::Program*>(program);
    for (const wchar_t* name : {L"ProjectType", L"ProjectVersion", L"Other"}) {
        int32_t value = 0;
        const int32_t result = program->GetIntProperty(name, &value);
        // With the result code in the line, two programs that give the same value but different
        // codes still compare as different.
        lines << QStringLiteral("property %1 = %2 (%3)").arg(stringWithWCharString(name)).arg(value).arg(result);
    }
    lines << QStringLiteral("render %1x%2").arg(own->renderSize().width()).arg(own->renderSize().height());
    ComPtr<ITrackGroup> video, audio;
    program->GetVideoTrackGroup(video.put());
    program->GetAudioTrackGroup(audio.put());
    dumpGroup(QStringLiteral("video"), video.get(), lines);
    dumpGroup(QStringLiteral("audio"), audio.get(), lines);
    return lines;
}

int32_t saveProgram(IProgram* program, const QString& path)
{
    // The temporary wide string lives until the end of the full expression, so its pointer stays
    // valid during the call. The engine's result code is passed on unchanged for the test to
    // judge.
    return ComPtr<IProgram>(program).as<ISerialize>()->Save(getWCharString(path).c_str());
}

int32_t loadProgram(IProgram* program, const QString& path)
{
    return ComPtr<IProgram>(program).as<ISerialize>()->Load(getWCharString(path).c_str());
}

QStringList loadListingMissing(INLEService* service, const QString& path)
{
    // The service keeps its listeners: this one outlives the call.
    const auto missing = std::make_shared<QStringList>();
    // The lambda holds its own share of the list, so an event that arrives after this function has
    // returned still has somewhere to go. It records the path of each event without looking at
    // what kind of event it is.
    const auto listener = ComPtr<EventWapper>::adopt(new EventWapper([missing](IUnknown*, const NLEEvent* event) {
        *missing << stringWithWCharString(event->path);
        return 0;
    }));
    // Registration has to come before the load, or files reported during it would be missed.
    EXPECT_EQ(service->RegisterEventListener(listener.get()), NLE_OK);
    ComPtr<IProgram> program;
    EXPECT_EQ(service->GetProgram(program.put()), NLE_OK);
    EXPECT_EQ(loadProgram(program.get(), path), NLE_OK);
    return *missing;
}

// These are EXPECT checks because the fatal ASSERT macros return from the function and cannot be
// used in a constructor.
Engine::Engine()
{
    EXPECT_EQ(CreateServiceInstance(service.put()), NLE_OK);
    EXPECT_EQ(service->GetProgram(program.put()), NLE_OK);
    EXPECT_EQ(program->GetVideoTrackGroup(videoGroup.put()), NLE_OK);
    EXPECT_EQ(program->GetAudioTrackGroup(audioGroup.put()), NLE_OK);
}

// The video flag alone picks the group, and the kind is not checked against it, so callers must
// pass a matching pair.
ComPtr<ITrack> Engine::addTrack(bool video, int32_t kind, int32_t level)
{
    ComPtr<ITrack> track;
    EXPECT_EQ(service->CreateTrack(NLETrackDescriptor{kind, level, 64, 48}, track.put()), NLE_OK);
    EXPECT_EQ((video ? videoGroup : audioGroup)->AddTrack(track.get()), NLE_OK);
    return track;
}

// The position is given when the clip joins the track, not in the descriptor, which matches how
// the dump reads it back.
ComPtr<IClip> Engine::addClip(ITrack* track, int32_t kind, INLEResource* resource, int64_t position)
{
    ComPtr<IClip> clip;
    EXPECT_EQ(service->CreateClip(NLEClipDescriptor{kind, resource}, clip.put()), NLE_OK);
    EXPECT_EQ(track->AddClip(clip.get(), position), NLE_OK);
    return clip;
}

}  // namespace enginetest
