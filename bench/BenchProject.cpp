// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchProject.h"

#include "BenchMemory.h"

#include "engine/library/CaptionResource.h"
#include "engine/EngineFactories.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/program/ClipSettings.h"
#include "engine/program/MediaResource.h"
#include "engine/program/PipSettings.h"
#include "engine/program/Program.h"
#include "engine/com/WideString.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <vector>

namespace bench {

namespace {

// Builds the projects the benchmarks work on and times other programs. mediaFile() makes
// test-pattern movies in the scratch folder or finds them there; a Project opens an engine service
// with its program and track groups, and its track(), clip() and caption() fill them.
// overlayProject(), exportProject() and powerToolProject() compose these into fixed scenes, with
// positions and lengths in milliseconds. A call to useScratchFolder() belongs before the first
// path is asked for, or the files end up in two folders.
QTemporaryDir& temporaryFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// BENCH_SCRATCH_FOLDER, when set, keeps the media and projects for the next run (made when
// it does not exist yet).
QString& chosenFolder()
{
    // The environment is read once, on the first use, even when that use is useScratchFolder(),
    // whose own value then replaces what was read.
    static QString path = [] {
        QString folder = qEnvironmentVariable("BENCH_SCRATCH_FOLDER");
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        return folder;
    }();
    return path;
}

}  // namespace

QString scratchPath(const QString& name)
{
    // The temporary folder is made only when a path is needed and no folder is chosen; it is
    // removed with its files when the process ends.
    return chosenFolder().isEmpty() ? temporaryFolder().filePath(name) : QDir(chosenFolder()).filePath(name);
}

void useScratchFolder(const QString& folder)
{
    // Only the environment's folder is created on the way; this one is taken as given. An empty
    // name brings back the temporary folder.
    chosenFolder() = folder;
}

namespace {

double seconds(const timeval& time)
{
    return double(time.tv_sec) + time.tv_usec / 1e6;
}

// Runs `program` to its end with its output thrown away; `environment` holds NAME=value
// entries added to this process's own.
Timing run(const QString& program, const QStringList& arguments, const QStringList& environment = {})
{
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> variables;  // the added ones first: they are the ones found
    for (const QString& variable : environment)
        variables.push_back(variable.toLocal8Bit());
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    // Builds the null-ended list posix_spawnp() takes. The pointers lead into the given byte
    // arrays, so `texts` and `variables` must stay alive and unchanged until the child is spawned.
    const auto pointers = [](std::vector<QByteArray>& from) {
        std::vector<char*> made;
        made.reserve(from.size() + 1);
        for (QByteArray& text : from)
            made.push_back(text.data());
        made.push_back(nullptr);
        return made;
    };
    std::vector<char*> argv = pointers(texts);
    std::vector<char*> envp = pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    // Started before the spawn, so that the child's own start-up is part of its time.
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A time of -1 marks a run that could not be started or waited for.
    if (spawned != 0)
        return {-1.0, 0.0, 0.0};
    // The child's own peak is read while it runs: the peak wait4 reports includes this
    // process's, which the child shared until its exec.
    double peakMb = 0;
    rusage usage{};
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which leaves room to sample its memory.
        // Once the child has ended, the same call reaps it and fills `usage` with its processor
        // times.
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child)
            break;
        if (ended < 0)
            return {-1.0, 0.0, 0.0};
        // The kernel's peak only rises while a program runs, so each look covers all that came
        // before it, and only growth after the last look is missed. A child that has just ended
        // reads as 0, which max() ignores.
        peakMb = std::max(peakMb, peakResidentMegabytes(child));
        // The pause keeps the sampling from taking a core from the child. The end is noticed on
        // waking, so the elapsed time can be about 20 ms too long; the processor times do not
        // depend on it.
        usleep(20'000);
    }
    return {timer.nsecsElapsed() / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime), peakMb};
}

}  // namespace

double ownCpuSeconds()
{
    // Counts user and system time of all threads of this process, but not of the children run()
    // starts. The difference between two calls is the cost of the work between them.
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + time.tv_nsec / 1e9;
}

Timing runProgram(const QString& program, const QStringList& arguments)
{
    return run(program, arguments);
}

Timing runMelt(const QStringList& arguments)
{
    // The entry comes before the inherited variables, so the repository set at build time wins
    // over one already in the environment.
    return run(QStringLiteral("melt"), arguments, {QStringLiteral("MLT_REPOSITORY=" EDITOR_MLT_REPOSITORY)});
}

QString mediaFile(const QString& pattern, int seconds, QSize size)
{
    // The name carries the pattern, length and size, so an existing file can be reused: testsrc2
    // for 11 s at 1920x1080 is testsrc2-11-1920x1080.mp4. The encoder's settings are not in the
    // name: after changing them, a kept scratch folder must be emptied to have the files made
    // anew.
    QString path =
        scratchPath(QStringLiteral("%1-%2-%3x%4.mp4").arg(pattern).arg(seconds).arg(size.width()).arg(size.height()));
    if (!QFile::exists(path))
        QProcess::execute(
            QStringLiteral("ffmpeg"),
            {"-v",
             "error",
             "-y",
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("%1=s=%2x%3:r=25:d=%4").arg(pattern).arg(size.width()).arg(size.height()).arg(seconds),
             "-f",
             "lavfi",
             "-i",
             QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
             "-ac",
             "2",
             "-c:v",
             "libx264",
             "-preset",
             "veryfast",
             "-g",
             "25",
             "-pix_fmt",
             "yuv420p",
             "-c:a",
             "aac",
             path});
    return path;
}

// A library caption of two white lines with a border and a shadow, `duration` ms long.
ComPtr<INLEResource> captionResource(int64_t duration)
{
    engine::CaptionTitleData title;
    title.text = QStringLiteral("Benchmark title\nsecond line");
    title.font = {28, 1, 0, {}};
    // std::size gives the array's capacity in characters; sizeof would give bytes, which is more
    // for wide characters.
    getWCharString(QStringLiteral("DejaVu Sans"), title.font.name, std::size(title.font.name));
    title.face = {1, 0xFFFFFF, 0xC0C0FF, {0, 255, 0}};
    title.shadow = {1, 0x202020, {200, 3, 3, 3}};
    title.border = {1, 2, 0x000000, 0x303030, {0, 255, 0}};
    title.y = 80;
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_TITLE;
    descriptor->identifier = QStringLiteral("caption.bench");
    descriptor->name = QStringLiteral("Bench");
    descriptor->duration = duration;
    descriptor->caption.titles = {title};
    return ComPtr<INLEResource>(makeCom<engine::CaptionResource>(std::move(descriptor)));
}

Project::Project()
{
    // The order is fixed: the service gives the program, and the program gives the two track
    // groups.
    CreateServiceInstance(service.put());
    service->GetProgram(program.put());
    program->GetVideoTrackGroup(videoGroup.put());
    program->GetAudioTrackGroup(audioGroup.put());
}

ComPtr<ITrack> Project::track(bool video, int32_t kind, int32_t level)
{
    ComPtr<ITrack> made;
    // The service only creates the track; it becomes part of the program when the group chosen by
    // `video` takes it.
    service->CreateTrack(NLETrackDescriptor{kind, level, 64, 48}, made.put());
    (video ? videoGroup : audioGroup)->AddTrack(made.get());
    return made;
}

ComPtr<IClip> Project::clip(ITrack* track, int32_t kind, const QString& path, int32_t resourceKind, Span span)
{
    // The resource describes the whole medium and the clip the part in use: exportProject() takes
    // 10200 ms of media 11000 ms long.
    const auto resource = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{resourceKind, QString(), path, QString(), span.mediaLength});
    ComPtr<IClip> made;
    service->CreateClip(NLEClipDescriptor{kind, resource.get()}, made.put());
    // Set before AddClip(), so the track receives the clip at its final length.
    made->SetSourceEnd(span.length);
    track->AddClip(made.get(), span.position);
    return made;
}

void Project::caption(ITrack* track, int64_t length)
{
    ComPtr<IClip> made;
    // Resource and clip get the same length, and the caption starts at 0, so it covers the track's
    // first `length` milliseconds.
    service->CreateClip(NLEClipDescriptor{NLE_CLIP_TITLE, captionResource(length).get()}, made.put());
    made->SetSourceEnd(length);
    track->AddClip(made.get(), 0);
}

engine::Program& Project::own()
{
    // Reaches the engine's class behind the interface. The reference adds no ownership, so it must
    // not be used after the Project is gone.
    return *dynamic_cast<engine::Program*>(program.get());
}

void placeOverlay(IClip* clip, NLEPointF center, NLESizeF size, int32_t angle)
{
    // The clip has to offer ISubPicResource, as the picture-in-picture clips made here do.
    const ComPtr<ISubPicResource> overlay = ComPtr<IClip>(clip).as<ISubPicResource>();
    ComPtr<IMotion> motion;
    overlay->GetMotion(motion.put());
    // A still placement is a motion too: its first segment takes the place of segment 0.
    motion->SetSegment(0, engine::PipSettings::stillMotion(center, size, angle).front());
}

namespace {

// The main track of `project` over the test patterns `a` and `b`: one 10 s clip of `a`, or
// with `dissolve` 6 s of `a` and 6 s of `b` joined by a 0.4 s dissolve.
void layMainTrack(Project& project, const QString& a, const QString& b, bool dissolve)
{
    ComPtr<ITrack> main = project.track(true, NLE_TRACK_VIDEO, 0);
    if (dissolve) {
        project.clip(main.get(), NLE_CLIP_VIDEO, a, NLE_RESOURCE_VIDEO, {.position = 0, .length = 6000});
        // The transition and the second clip both start at 5600, 400 ms before the first clip ends
        // at 6000, so the dissolve lies exactly over their overlap. The track then ends at 5600 +
        // 6000 = 11600 ms.
        project.clip(main.get(), NLE_CLIP_TRANSITION, QString(), NLE_RESOURCE_TRANSITION,
                     {.position = 5600, .length = 400});
        project.clip(main.get(), NLE_CLIP_VIDEO, b, NLE_RESOURCE_VIDEO, {.position = 5600, .length = 6000});
    } else {
        project.clip(main.get(), NLE_CLIP_VIDEO, a, NLE_RESOURCE_VIDEO, {.position = 0, .length = 10'000});
    }
}

}  // namespace

std::unique_ptr<Project> overlayProject(bool dissolve)
{
    auto project = std::make_unique<Project>();
    const QString a = mediaFile(QStringLiteral("testsrc2"), 10);
    const QString b = mediaFile(QStringLiteral("smptebars"), 10);
    layMainTrack(*project, a, b, dissolve);
    ComPtr<ITrack> pipA = project->track(true, NLE_TRACK_PIP, 2);
    ComPtr<ITrack> pipB = project->track(true, NLE_TRACK_PIP, 3);
    ComPtr<ITrack> title = project->track(true, NLE_TRACK_TITLE, 100);
    // The lower overlay shows `b` and the upper one `a`. Both end at 10000 ms, so with the
    // dissolve the main track runs on alone for its last 1600 ms.
    ComPtr<IClip> first =
        project->clip(pipA.get(), NLE_CLIP_PIP_VIDEO, b, NLE_RESOURCE_VIDEO, {.position = 0, .length = 10'000});
    ComPtr<IClip> second =
        project->clip(pipB.get(), NLE_CLIP_PIP_VIDEO, a, NLE_RESOURCE_VIDEO, {.position = 0, .length = 10'000});
    placeOverlay(first.get(), {0.25f, 0.3f}, {0.4f, 0.4f});
    placeOverlay(second.get(), {0.7f, 0.6f}, {0.4f, 0.4f}, 10);
    project->caption(title.get(), 10'000);
    return project;
}

QStringList exportMedia()
{
    constexpr QSize kFullHd(1920, 1080);
    // Called ahead of a measurement, this has the files made, so that exportProject() finds them
    // ready.
    return {mediaFile(QStringLiteral("testsrc2"), 11, kFullHd), mediaFile(QStringLiteral("smptebars"), 11, kFullHd)};
}

std::unique_ptr<Project> exportProject(bool overlays)
{
    // The lengths fit together: the second clip starts at 10200 - 400 = 9800 and ends at 9800 +
    // 10200 = 20000 ms, which is also the end of two overlays of 10000 ms laid end to end. A
    // change to one value needs the others adjusted to keep the common end.
    constexpr int64_t kMedia = 11'000, kClip = 10'200, kDissolve = 400, kOverlay = 10'000;
    auto project = std::make_unique<Project>();
    ComPtr<ITrack> main = project->track(true, NLE_TRACK_VIDEO, 0);
    const QStringList media = exportMedia();
    project->clip(main.get(), NLE_CLIP_VIDEO, media[0], NLE_RESOURCE_VIDEO,
                  {.position = 0, .length = kClip, .mediaLength = kMedia});
    project->clip(main.get(), NLE_CLIP_TRANSITION, QString(), NLE_RESOURCE_TRANSITION,
                  {.position = kClip - kDissolve, .length = kDissolve});
    project->clip(main.get(), NLE_CLIP_VIDEO, media[1], NLE_RESOURCE_VIDEO,
                  {.position = kClip - kDissolve, .length = kClip, .mediaLength = kMedia});
    if (!overlays)
        return project;
    ComPtr<ITrack> pipA = project->track(true, NLE_TRACK_PIP, 2);
    ComPtr<ITrack> pipB = project->track(true, NLE_TRACK_PIP, 3);
    ComPtr<ITrack> title = project->track(true, NLE_TRACK_TITLE, 100);
    // Each overlay track gets one clip from 0 and one from 10000 ms, both taken from the start of
    // their medium. The cast gives the list a single element type, which the loop needs.
    for (int64_t position : {int64_t(0), kOverlay}) {
        ComPtr<IClip> first = project->clip(pipA.get(), NLE_CLIP_PIP_VIDEO, media[1], NLE_RESOURCE_VIDEO,
                                            {.position = position, .length = kOverlay, .mediaLength = kMedia});
        ComPtr<IClip> second = project->clip(pipB.get(), NLE_CLIP_PIP_VIDEO, media[0], NLE_RESOURCE_VIDEO,
                                             {.position = position, .length = kOverlay, .mediaLength = kMedia});
        placeOverlay(first.get(), {0.25f, 0.3f}, {0.4f, 0.4f});
        placeOverlay(second.get(), {0.7f, 0.6f}, {0.4f, 0.4f}, 10);
    }
    project->caption(title.get(), 2 * kOverlay);
    return project;
}

std::unique_ptr<Project> powerToolProject(bool tools)
{
    auto project = std::make_unique<Project>();
    ComPtr<ITrack> main = project->track(true, NLE_TRACK_VIDEO, 0);
    ComPtr<IClip> clip = project->clip(main.get(), NLE_CLIP_VIDEO, mediaFile(QStringLiteral("testsrc2"), 10),
                                       NLE_RESOURCE_VIDEO, {.position = 0, .length = 10'000});
    // Without the tools the same clip stays plain, so the difference between the two projects is
    // the cost of the tools.
    if (!tools)
        return project;
    const ComPtr<IVideoClipProcessor> picture = clip.as<IVideoClipProcessor>();
    const tagTiltShiftStruct band{50, 45, 25, 20, 0};
    picture->SetTiltShift(true, &band);
    // Starting from the defaults gives a set value to the fields that are not assigned below.
    NLEStaticMosaic mosaic = engine::ClipSettings::defaultStaticMosaic();
    mosaic.enabled = 1;
    // Lays ten areas in two rows of five: the third value steps through 0.1, 0.3, 0.5, 0.7 and
    // 0.9, and the fourth is 0.2 for the first five and 0.8 for the rest. Area 7 gets 0.1 + 0.2 *
    // 2 = 0.5 and 0.8.
    for (int i = 0; i < 10; ++i)
        mosaic.areas[i] = {20, 1, 0.1 + 0.2 * (i % 5), i < 5 ? 0.2 : 0.8, 0.12, 0.15};
    picture->SetStaticMosaic(&mosaic);
    picture->SetFaceOff(engine::ClipSettings::kFaceOffMosaic, 20, L"");
    return project;
}

}  // namespace bench
