// SPDX-License-Identifier: GPL-3.0-or-later
#include "RichProject.h"

#include "BenchProject.h"
#include "engine/EngineFactories.h"
#include "model/clips/AudioClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/import/ResourceClips.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ProjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <map>
#include <vector>

namespace bench {
namespace {

// A 1280 by 720 picture of coloured bands.
QString pictureFile()
{
    QString path = scratchPath(QStringLiteral("bands.png"));
    // The picture is made only when the scratch folder lacks it, so later calls reuse the same
    // file.
    if (!QFile::exists(path)) {
        QImage image(1280, 720, QImage::Format_RGB32);
        QPainter painter(&image);
        // Eight bands of 160 pixels fill the width of 1280, and the hue steps by 45 degrees, from
        // 0 to 315.
        for (int band = 0; band < 8; ++band)
            painter.fillRect(band * 160, 0, 160, 720, QColor::fromHsv(band * 45, 180, 220));
        // The painter lets go of the image before it is written.
        painter.end();
        image.save(path);
    }
    return path;
}

// A 10 s tone in AAC.
QString soundFile()
{
    QString path = scratchPath(QStringLiteral("tone.m4a"));
    if (!QFile::exists(path))
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=10",
                           "-ac", "2", "-c:a", "aac", path});
    return path;
}

// The file imported as an import does it: a resource that joins the media list.
std::shared_ptr<CommonResource> imported(const QString& path, ResourceType type = ResourceType::Unknown)
{
    std::shared_ptr<CommonResource> resource = CommonTimeline::defaultCommonTimeline().createMediaResourceByFile(path);
    if (!resource)
        return nullptr;
    // The type is set before the resource joins the media list, so the list receives it under its
    // final type. This is how one tone file serves as a song in one import and as a sound in
    // another.
    if (type != ResourceType::Unknown)
        resource->setType(type);
    CommonTimeline::defaultCommonTimeline().addCommonResourceToFileResourceManager(resource);
    return resource;
}

// `count` files of their own, copies of `sources` in turn, imported; each named `name` with
// its number.
std::vector<std::shared_ptr<CommonResource>> importedCopies(const QStringList& sources, const QString& name, int count,
                                                            ResourceType type = ResourceType::Unknown)
{
    // May end up shorter than `count`, since a file that fails to import is left out.
    std::vector<std::shared_ptr<CommonResource>> resources;
    for (int i = 0; i < count; ++i) {
        // `sources` must not be empty. With two sources, even numbers copy the first and odd
        // numbers the second.
        const QString& source = sources[i % sources.size()];
        // Number 7 of "song%1" made from tone.m4a becomes song7.m4a. The separate names give each
        // copy its own path to import.
        const QString path = scratchPath(name.arg(i) + QLatin1Char('.') + QFileInfo(source).suffix());
        if (!QFile::exists(path))
            QFile::copy(source, path);
        if (std::shared_ptr<CommonResource> resource = imported(path, type))
            resources.push_back(std::move(resource));
    }
    return resources;
}

// The library's resources of `type`, taken in turn.
class Cycle {
public:
    // The list is taken once, here; resources added to the library later are not in the cycle.
    explicit Cycle(ResourceType type) : _resources(CommonTimeline::defaultCommonTimeline().allResourcesByType(type)) {}
    std::shared_ptr<CommonResource> next()
    {
        // Null when the library has none of the type; otherwise the index wraps, so three
        // resources come as 0, 1, 2, 0.
        return _resources.isEmpty() ? nullptr : _resources[_next++ % _resources.size()];
    }

private:
    CommonResourceList _resources;
    qsizetype _next = 0;
};

// Puts the first clip made from the resource on the given track and returns it, or null when no
// clip was made or the track did not take it. Callers cast the result and skip a null.
std::shared_ptr<CommonClip> place(const std::shared_ptr<CommonResource>& resource, TrackType trackType, int trackIndex,
                                  int64_t position)
{
    const ClipList clips = ResourceClips::createClipsByResource(resource, trackType);
    if (clips.isEmpty()
        || !CommonTimeline::defaultCommonTimeline().addClip(clips.first(), {trackType, trackIndex}, position))
        return nullptr;
    return clips.first();
}

void setSound(AudioClip& sound, int index)
{
    // The index varies the values from clip to clip: volume 70 to 129, fade-in 300 to 700. Index 7
    // gives 77 and 500.
    sound.setAudioVolume(70 + index % 60);
    sound.setFadeIn(300 + index % 5 * 100);
    sound.setFadeOut(500);
}

constexpr int64_t kMainClip = 4000;
constexpr int64_t kTransition = 800;

}  // namespace

bool startRichLibrary()
{
    // The static runs the start once; later calls return the first result, also when it was false.
    // The factory is set before the library is initialised.
    static const bool started = [] {
        InitGlobalData();
        CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
        CommonTimeline::defaultCommonTimeline().initNLEResourceLib();
        return CommonTimeline::defaultCommonTimeline().resource() != nullptr;
    }();
    return started;
}

void fillRichProject(int clips)
{
    CommonTimeline::defaultCommonTimeline().clearTimeline(0);
    // Whole thousands scale all the counts below: 3000 clips give 3, hence 300 videos and 1500
    // main-track clips.
    const int thousands = clips / 1000;
    const auto videos =
        importedCopies({mediaFile(QStringLiteral("testsrc2"), 10), mediaFile(QStringLiteral("smptebars"), 10)},
                       QStringLiteral("video%1"), 100 * thousands);
    const auto pictures = importedCopies({pictureFile()}, QStringLiteral("picture%1"), 20 * thousands);
    const auto songs = importedCopies({soundFile()}, QStringLiteral("song%1"), 5 * thousands);
    const auto sounds = importedCopies({soundFile()}, QStringLiteral("sound%1"), 5 * thousands, ResourceType::Sound);
    // Wraps around the list, which must hold at least one resource.
    const auto next = [](const std::vector<std::shared_ptr<CommonResource>>& resources, int i) {
        return resources[std::size_t(i) % resources.size()];
    };
    Cycle transitions(ResourceType::Transition), motions(ResourceType::Motion), effects(ResourceType::Effect),
        titles(ResourceType::Title), animations(ResourceType::TextAnimation);

    // The main track, clip after clip at its end; each fifth clip a picture.
    const int mainClips = 500 * thousands;
    int64_t end = 0;
    for (int i = 0; i < mainClips; ++i) {
        const bool still = i % 5 == 4;
        const auto clip = std::dynamic_pointer_cast<VideoClip>(
            place(still ? next(pictures, i / 5) : next(videos, i), TrackType::Video, 0, end));
        // `end` stays as it was, so the next clip takes the free place.
        if (!clip)
            continue;
        if (still) {
            // The trim takes a difference, not a length: it is negative when the picture lasts
            // longer than 4000.
            clip->rightTrimTime(kMainClip - clip->duration());
            clip->setMotion(motions.next());
        } else {
            // The 4 s excerpt starts elsewhere in the file for neighbouring clips: clip 20 starts
            // at 5600 % 5000 = 600 and ends at 4600. A start below 5000 keeps the end below 9000,
            // inside the 10 s file.
            clip->setClipTimes({(i * 280) % 5000, (i * 280) % 5000 + kMainClip, clip->position()});
            setSound(*clip->audioClip(), i);
        }
        if (i % 4 == 3) {
            clip->setTransitionResource(transitions.next());
            clip->setTransitionDuration(kTransition);
        }
        // Asked of the track rather than summed, so that it reflects the trims and the transition
        // just set.
        end = CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0})->lastClipEnd();
    }

    // Everything else spread along it: per step an effect, a title, two overlays, and a sound
    // or a song.
    const int steps = 100 * thousands;
    // Needs at least one step, so `clips` must be 1000 or more.
    const int64_t step = end / steps;
    for (int i = 0; i < steps; ++i) {
        const int64_t at = i * step;
        place(effects.next(), TrackType::Effect, 0, at + step / 10);
        if (const auto title =
                std::dynamic_pointer_cast<TitleClip>(place(titles.next(), TrackType::Title, 0, at + step / 3))) {
            title->setString(QStringLiteral("Chapter %1").arg(i + 1), 0);
            if (const std::shared_ptr<CommonResource> animation = animations.next())
                title->setTextAnimation(animation.get(), 0);
        }
        for (int track = 0; track < 2; ++track) {
            // The second track's overlay starts half a step after the first's and uses the next
            // video in the list.
            const auto overlay = std::dynamic_pointer_cast<PIPClip>(
                place(next(videos, 3 * i + track), TrackType::PIP, track, at + step / 20 + track * step / 2));
            if (overlay)
                overlay->setMotionResource(motions.next());
        }
        // Even steps place a sound and odd ones a song. Halving i pairs them: steps 6 and 7 both
        // take number 3 and start at 6 * step, on different tracks.
        const bool music = i % 2 == 1;
        if (const auto audio = std::dynamic_pointer_cast<AudioClip>(place(next(music ? songs : sounds, i / 2),
                                                                          music ? TrackType::Music : TrackType::Audio,
                                                                          0, int64_t{i / 2} * 2 * step)))
            setSound(*audio, i);
    }
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
}

QString richProjectDocument(int clips)
{
    static std::map<int, QString> documents;
    // The reference stays valid because a map does not move its entries.
    QString& document = documents[clips];
    // An empty path means not made yet or not saved, so a failed save is tried again at the next
    // call.
    if (document.isEmpty()) {
        const QString path = scratchPath(QStringLiteral("rich-%1.dvproj").arg(clips));
        if (QFile::exists(ProjectFile::projectFilePath(path)))
            return document = path;  // a kept scratch folder's (useScratchFolder)
        // Replaces the project in memory, whereas a path already known or found on disk leaves it
        // untouched; callers open the document to have its clips.
        fillRichProject(clips);
        QDir().mkpath(path);
        if (CommonTimeline::defaultCommonTimeline().saveToFile(path))
            document = path;
    }
    return document;
}

}  // namespace bench
