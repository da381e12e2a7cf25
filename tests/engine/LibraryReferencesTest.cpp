// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the library in a project file (picture-in-picture objects, the user's downloaded
// ones included, an intro's background, a mask's picture): kept by their path below the
// library folder and found in the library of whichever installation opens the project; the
// absolute paths an older release saved mapped into that library by their components; what
// that library does not have listed with the missing files; and nothing outside the library
// taken for one of its files. The program's face-off pictures alike, below its resources folder.

#include "EngineTestSupport.h"
#include "MediaFixtures.h"

#include "engine/EngineFactories.h"
#include "engine/EngineSetup.h"
#include "engine/com/WideString.h"
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/library/ResourceText.h"
#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/program/EventWapper.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

using namespace enginetest;
using engine::resourceText;

namespace {

const QString kLibrary = QStringLiteral(EDITOR_LIBRARY_DIR);

// The library paths of the files a project takes from the library.
const QString kStill = QStringLiteral("OtherAVFiles/stills/Face/Cool.png");
const QString kPackStill = QStringLiteral("OtherAVFiles/stills/Party/Hat.png");  // downloaded: the user's folder
const QString kBackground = QStringLiteral("Captions/Intro 16x9/Opening Sky/background.mp4");
const QString kMaskPicture = QStringLiteral("Masks/Star/Star.png");

// One installation of the program below `root`: its library where the program is installed,
// the user's library folder, and the library started over both.
struct Installation {
    explicit Installation(const QString& root)
        : builtIn(root + QStringLiteral("/share/dravonix-video-editor/resources/library")),
          user(root + QStringLiteral("/home/.local/share/Dravonix Video Editor"))
    {
        for (const QString& folder : {QStringLiteral("OtherAVFiles"), QStringLiteral("Masks"),
                                      QStringLiteral("Captions/Intro 16x9/Opening Sky")})
            EXPECT_TRUE(
                testsupport::copyFolder(kLibrary + QLatin1Char('/') + folder, builtIn + QLatin1Char('/') + folder));
        EXPECT_TRUE(QDir().mkpath(user + QStringLiteral("/OtherAVFiles/stills/Party")));
        EXPECT_TRUE(QFile::copy(kLibrary + QStringLiteral("/OtherAVFiles/stills/Festival/Balloons.png"),
                                user + QLatin1Char('/') + kPackStill));
    }

    // Where this installation keeps the file of `libraryPath`.
    QString file(const QString& libraryPath) const
    {
        return (libraryPath == kPackStill ? user : builtIn) + QLatin1Char('/') + libraryPath;
    }

    ComPtr<INLEResourceResolver> start()
    {
        library.reset();
        EXPECT_EQ(CreateNLEResourceLibInstance(library.put()), NLE_OK);
        EXPECT_EQ(library->SetBuiltInFolder(getWCharString(builtIn).c_str()), NLE_OK);
        EXPECT_EQ(library->Initialize(getWCharString(user).c_str()), NLE_OK);
        return library.as<INLEResourceResolver>();
    }

    const QString builtIn;
    const QString user;
    ComPtr<INLEResourceLib> library;
};

// The library's manager of `kind` (the picture-in-picture objects with `pip`).
ComPtr<INLEResourceMgr> managerOf(INLEResourceLib* library, int32_t kind, bool pip = false)
{
    int32_t count = 0;
    library->GetManagerCount(&count);
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<INLEResourceMgr> manager;
        int32_t found = -1, flag = 0;
        library->GetManager(i, manager.put());
        manager->GetKind(&found);
        if (const auto files = manager.as<IAVFileResourceMgr>())
            files->GetPIPFlag(&flag);
        if (found == kind && (flag == 1) == pip)
            return manager;
    }
    return {};
}

// The resource of `manager` whose file is `path`.
ComPtr<INLEResource> resourceAt(INLEResourceMgr* manager, const QString& path)
{
    int32_t count = 0;
    manager->GetResourceCount(&count);
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<INLEResource> resource;
        manager->GetResource(i, resource.put());
        if (resourceText(resource.get(), &INLEResource::GetFilePath) == path)
            return resource;
    }
    return {};
}

// The clip at `position` of the program's video track `index`.
ComPtr<IClip> clipAt(IProgram* program, int32_t index, int64_t position)
{
    ComPtr<ITrackGroup> group;
    ComPtr<ITrack> track;
    program->GetVideoTrackGroup(group.put());
    group->GetTrack(index, track.put());
    ComPtr<IClip> clip;
    for (int32_t i = 0; track->GetClip(i, clip.put()) == NLE_OK; ++i) {
        int64_t at = -1;
        if (track->GetClipPosition(clip.get(), &at) == NLE_OK && at == position)
            return clip;
    }
    return {};
}

std::string filePathOf(IClip* clip)
{
    ComPtr<INLEResource> resource;
    clip->GetResource(resource.put());
    return resourceText(resource.get(), &INLEResource::GetFilePath).toStdString();
}

QString maskPictureOf(IClip* clip)
{
    return dynamic_cast<engine::Clip*>(clip)->setting(engine::kPipMaskKey).toMap().value("image").toString();
}

}  // namespace

TEST(LibraryReferences, TheLibrarysFilesOfAProjectAreThoseOfTheInstallationThatOpensIt)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("library-references"));
    Installation saving(scratch + QStringLiteral("/saving"));
    Installation opening(scratch + QStringLiteral("/opening"));
    Installation bare(scratch + QStringLiteral("/bare"));  // without any of the project's files
    for (const QString& gone : {kStill, kPackStill, kBackground, kMaskPicture})
        ASSERT_TRUE(QDir(QFileInfo(bare.file(gone)).path()).removeRecursively());

    // The main track: the intro's background; the picture-in-picture track: the still, the
    // downloaded still, and the still again under the star mask.
    Engine saved;
    saved.service->SetResourceResolver(saving.start().get());
    const ComPtr<ITrack> main = saved.addTrack(true, NLE_TRACK_VIDEO, 0);
    const ComPtr<ITrack> pip = saved.addTrack(true, NLE_TRACK_PIP, 2);
    ComPtr<INLEResource> background;
    ASSERT_EQ(managerOf(saving.library.get(), NLE_MANAGER_MEDIA_FILES)
                  ->CreateResource(getWCharString(saving.file(kBackground)).c_str(), background.put()),
              NLE_OK);
    saved.addClip(main.get(), NLE_CLIP_VIDEO, background.get(), 0);
    const ComPtr<INLEResourceMgr> overlays = managerOf(saving.library.get(), NLE_MANAGER_MEDIA_FILES, true);
    const ComPtr<INLEResource> still = resourceAt(overlays.get(), saving.file(kStill));
    ASSERT_TRUE(still);
    saved.addClip(pip.get(), NLE_CLIP_PIP_IMAGE, still.get(), 0);
    saved.addClip(pip.get(), NLE_CLIP_PIP_IMAGE, resourceAt(overlays.get(), saving.file(kPackStill)).get(), 6000);
    const ComPtr<IClip> masked = saved.addClip(pip.get(), NLE_CLIP_PIP_IMAGE, still.get(), 12'000);
    const ComPtr<INLEResource> star =
        resourceAt(managerOf(saving.library.get(), NLE_MANAGER_MASKS).get(), saving.file(kMaskPicture));
    ASSERT_TRUE(star);
    ASSERT_EQ(masked.as<ISubPicResource>()->SetMask(star.get()), NLE_OK);
    const QString savedMask = maskPictureOf(masked.get());
    ASSERT_FALSE(savedMask.isEmpty());
    const QString project = scratch + QStringLiteral("/project.nle");
    ASSERT_EQ(saveProgram(saved.program.get(), project), NLE_OK);
    const QByteArray asSaved = testsupport::readFile(project);
    for (const QString& libraryPath : {kStill, kPackStill, kBackground})
        EXPECT_TRUE(asSaved.contains(("identifier=\"" + libraryPath + '"').toUtf8())) << libraryPath.toStdString();
    // An older release saved no identifier for a file; a mask always had its own.
    const QByteArray byOlderRelease =
        QString::fromUtf8(asSaved)
            .replace(QRegularExpression(QStringLiteral("identifier=\"[^\"]+\"")), "identifier=\"\"")
            .toUtf8();
    // The saving installation is gone: nothing is left at the paths the project names.
    ASSERT_TRUE(QDir(scratch + QStringLiteral("/saving")).removeRecursively());

    const struct {
        const char* name;
        const QByteArray& text;
        Installation& installation;
        bool resolverAfterTheLoad;  // the library started after the project was opened
    } cases[] = {
        {"as saved", asSaved, opening, false},
        {"saved by an older release", byOlderRelease, opening, false},
        {"as saved, the library started after", asSaved, opening, true},
        {"saved by an older release, the library started after", byOlderRelease, opening, true},
        {"as saved, by a library without the files", asSaved, bare, false},
        {"saved by an older release, by a library without the files", byOlderRelease, bare, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(testsupport::writeFile(project, row.text));
        Engine loaded;
        QStringList missing;
        const auto listener = ComPtr<EventWapper>::adopt(new EventWapper([&](IUnknown*, const NLEEvent* event) {
            missing << stringWithWCharString(event->path);
            return 0;
        }));
        loaded.service->RegisterEventListener(listener.get());
        const ComPtr<INLEResourceResolver> resolver = row.installation.start();
        if (!row.resolverAfterTheLoad)
            loaded.service->SetResourceResolver(resolver.get());
        ASSERT_EQ(loadProgram(loaded.program.get(), project), NLE_OK);
        if (row.resolverAfterTheLoad)
            loaded.service->SetResourceResolver(resolver.get());

        const bool found = &row.installation == &opening;
        const auto expected = [&](const QString& libraryPath) {
            return (found ? row.installation : saving).file(libraryPath);
        };
        EXPECT_EQ(filePathOf(clipAt(loaded.program.get(), 0, 0).get()), expected(kBackground).toStdString());
        EXPECT_EQ(filePathOf(clipAt(loaded.program.get(), 1, 0).get()), expected(kStill).toStdString());
        EXPECT_EQ(filePathOf(clipAt(loaded.program.get(), 1, 6000).get()), expected(kPackStill).toStdString());
        const QString mask = found ? QFileInfo(expected(kMaskPicture)).canonicalFilePath() : savedMask;
        EXPECT_EQ(maskPictureOf(clipAt(loaded.program.get(), 1, 12'000).get()).toStdString(), mask.toStdString());
        if (!row.resolverAfterTheLoad) {
            QStringList lost;
            if (!found)
                lost = QStringList{expected(kBackground), expected(kStill), expected(kPackStill), mask};
            lost.sort();
            missing.sort();
            EXPECT_EQ(missing.join('\n').toStdString(), lost.join('\n').toStdString());
        }
    }
}

// Paths an older release saved are taken into the library by whole components below a folder
// named like the library's; references that only look like the library's (a file of the
// user's named or placed like one of the library's, paths that leave the library, a link that
// leads out of it) are not: a file of the user's that is there stays the user's.
TEST(LibraryReferences, ASavedPathIsTakenIntoTheLibraryByItsComponentsAndNothingOutsideIt)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("library-lookalikes"));
    Installation installation(scratch + QStringLiteral("/installed"));
    const QString outside = scratch + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::copy(mediaFile(Media::Picture), outside + QStringLiteral("/Cool.png")));
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outside).constData(),
                  QFile::encodeName(installation.user + QStringLiteral("/OtherAVFiles/stills/Linked")).constData()),
        0);
    const QString own = scratch + QStringLiteral("/me/library/OtherAVFiles/stills/Face/Cool.png");  // the user's
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    ASSERT_TRUE(QFile::copy(mediaFile(Media::Picture), own));
    const QString supportFile = installation.user + QStringLiteral("/MediaBrowser/Cool.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(supportFile).path()));
    ASSERT_TRUE(QFile::copy(mediaFile(Media::Picture), supportFile));
    // From the library folder up to the scratch folder, then into the folder outside.
    const QString climb = QStringLiteral("/../../../../../outside/Cool.png");
    const ComPtr<INLEResourceResolver> resolver = installation.start();

    const struct {
        const char* what;
        int32_t kind;
        QString path;
        QString identifier;
        QString found;  // empty: nothing
        QString libraryPath;
    } cases[] = {
        {"an installed still, saved by another installation",
         NLE_RESOURCE_PIP_IMAGE_OBJECT,
         QStringLiteral("/opt/old/share/dravonix-video-editor/resources/library/") + kStill,
         {},
         installation.file(kStill),
         kStill},
        {"a downloaded still, saved from another support folder",
         NLE_RESOURCE_PIP_IMAGE_OBJECT,
         QStringLiteral("/home/old/.local/share/Dravonix Video Editor/") + kPackStill,
         {},
         installation.file(kPackStill),
         kPackStill},
        {"an intro's background below the last folder named like the library's",
         NLE_RESOURCE_VIDEO,
         QStringLiteral("/opt/library/old/library/") + kBackground,
         {},
         installation.file(kBackground),
         kBackground},
        {"a picture of the user's where no library folder is named",
         NLE_RESOURCE_PIP_IMAGE_OBJECT,
         QStringLiteral("/home/me/Pictures/Face/Cool.png"),
         {},
         {},
         {}},
        {"a video below a folder named like the library's, outside its layout",
         NLE_RESOURCE_VIDEO,
         QStringLiteral("/opt/old/library/Videos/Opening Sky/background.mp4"),
         {},
         {},
         {}},
        {"a saved path that climbs out of the library",
         NLE_RESOURCE_PIP_IMAGE_OBJECT,
         QStringLiteral("/opt/old/library/OtherAVFiles/stills/Face/../../..") + climb,
         {},
         {},
         {}},
        {"an identifier that climbs out of the library",
         NLE_RESOURCE_PIP_IMAGE_OBJECT,
         {},
         QStringLiteral("OtherAVFiles/stills/../..") + climb,
         {},
         {}},
        {"an absolute identifier", NLE_RESOURCE_PIP_IMAGE_OBJECT, {}, installation.file(kStill), {}, {}},
        {"an identifier of a support folder file outside the library's folders",
         NLE_RESOURCE_IMAGE,
         {},
         QStringLiteral("MediaBrowser/Cool.png"),
         {},
         {}},
        {"an identifier through a link that leads out",
         NLE_RESOURCE_PIP_IMAGE_OBJECT,
         {},
         QStringLiteral("OtherAVFiles/stills/Linked/Cool.png"),
         {},
         {}},
        {"a file of the user's laid out like the library's, that is there", NLE_RESOURCE_IMAGE, own, {}, own, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const std::wstring path = getWCharString(row.path);
        const std::wstring identifier = getWCharString(row.identifier);
        ComPtr<INLEResource> resource;
        const int32_t result = resolver->Resolve({row.kind, path.c_str(), identifier.c_str(), L""}, resource.put());
        ASSERT_EQ(result == NLE_OK, !row.found.isEmpty());
        if (resource) {
            EXPECT_EQ(resourceText(resource.get(), &INLEResource::GetFilePath).toStdString(), row.found.toStdString());
            EXPECT_EQ(resourceText(resource.get(), &INLEResource::GetIdentifier).toStdString(),
                      row.libraryPath.toStdString());
        }
    }
}

// A clip's face-off picture kept by the program's resources folder: found by its identifier
// (its path below that folder) or by the components of a path another installation saved that
// follow a folder named like it; a picture of the user's, paths and identifiers that leave the
// face-off pictures' folder, and a link that leads out of it are not taken for the program's.
// A picture not found is listed missing when the face-off shows it.
TEST(LibraryReferences, AFaceOffPictureIsTheRunningProgramsByItsPathBelowTheResourcesFolder)
{
    const QString scratch = testsupport::makeScratchFolder(QStringLiteral("face-off-references"));
    const QString resources = scratch + QStringLiteral("/installed/share/dravonix-video-editor/resources");
    const QString picture = mediaFile(Media::Picture);
    const QString outside = scratch + QStringLiteral("/outside");
    const QString own = scratch + QStringLiteral("/me/resources/FaceOffImg/Half.png");  // the user's, there
    for (const QString& file :
         {resources + QStringLiteral("/FaceOffImg/Half.png"), resources + QStringLiteral("/Info.png"),
          resources + QStringLiteral("/images/Half.png"), outside + QStringLiteral("/Half.png"), own}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(QFile::copy(picture, file));
    }
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(resources + QStringLiteral("/FaceOffImg/Linked")).constData()),
              0);
    ASSERT_EQ(SetResourcePath(getWCharString(resources).c_str()), NLE_OK);
    const QString installed = resources + QStringLiteral("/FaceOffImg/Half.png");
    const QString gone = QStringLiteral("/opt/old/share/dravonix-video-editor/resources/FaceOffImg/Gone.png");
    const QString identifier = QStringLiteral("FaceOffImg/Half.png");

    const struct {
        const char* what;
        int32_t style;
        QString path;
        QString identifier;
        QString found;  // the picture shown after the load; the path saved when nothing is found
        QString foundIdentifier;
        bool missing;
    } cases[] = {
        {"saved by another installation's path alone",
         engine::ClipSettings::kFaceOffPicture,
         QStringLiteral("/opt/old/share/dravonix-video-editor/resources/") + identifier,
         {},
         installed,
         identifier,
         false},
        {"by its identifier, the path saved gone", engine::ClipSettings::kFaceOffPicture, gone, identifier, installed,
         identifier, false},
        {"a picture of the user's where no folder is named like the resources folder",
         engine::ClipSettings::kFaceOffPicture,
         QStringLiteral("/home/me/Pictures/FaceOffImg/Half.png"),
         {},
         QStringLiteral("/home/me/Pictures/FaceOffImg/Half.png"),
         {},
         true},
        {"a saved path that climbs out of the pictures' folder",
         engine::ClipSettings::kFaceOffPicture,
         QStringLiteral("/opt/old/resources/FaceOffImg/../Info.png"),
         {},
         QStringLiteral("/opt/old/resources/FaceOffImg/../Info.png"),
         {},
         true},
        {"an identifier that climbs out of the pictures' folder", engine::ClipSettings::kFaceOffPicture, gone,
         QStringLiteral("FaceOffImg/../Info.png"), gone, QStringLiteral("FaceOffImg/../Info.png"), true},
        {"an identifier of another resources folder", engine::ClipSettings::kFaceOffPicture, gone,
         QStringLiteral("images/Half.png"), gone, QStringLiteral("images/Half.png"), true},
        {"an absolute identifier", engine::ClipSettings::kFaceOffPicture, gone, installed, gone, installed, true},
        {"an identifier through a link that leads out", engine::ClipSettings::kFaceOffPicture, gone,
         QStringLiteral("FaceOffImg/Linked/Half.png"), gone, QStringLiteral("FaceOffImg/Linked/Half.png"), true},
        {"a picture of the user's laid out like the program's, that is there",
         engine::ClipSettings::kFaceOffPicture,
         own,
         {},
         own,
         {},
         false},
        {"a mosaic, its picture found", engine::ClipSettings::kFaceOffMosaic, gone, identifier, installed, identifier,
         false},
        {"a mosaic, its picture not found", engine::ClipSettings::kFaceOffMosaic, gone, {}, gone, {}, false},
    };
    const QString project = scratch + QStringLiteral("/project.nle");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        Engine saved;
        const ComPtr<ITrack> main = saved.addTrack(true, NLE_TRACK_VIDEO, 0);
        const ComPtr<IClip> clip =
            saved.addClip(main.get(), NLE_CLIP_IMAGE, makeResource(NLE_RESOURCE_IMAGE, picture).get(), 0);
        ASSERT_TRUE(dynamic_cast<engine::Clip*>(clip.get())
                        ->setSetting(QLatin1String(engine::kFaceOffKey),
                                     engine::ClipSettings::faceOffSetting({row.style, 12, row.path, row.identifier})));
        ASSERT_EQ(saveProgram(saved.program.get(), project), NLE_OK);

        Engine loaded;
        const QStringList missing = loadListingMissing(loaded.service.get(), project);
        const engine::ClipSettings::FaceOff faceOff = engine::ClipSettings::faceOffOf(
            dynamic_cast<engine::Clip*>(clipAt(loaded.program.get(), 0, 0).get())->data().settings);
        EXPECT_EQ(faceOff.imagePath.toStdString(), row.found.toStdString());
        EXPECT_EQ(faceOff.imageIdentifier.toStdString(), row.foundIdentifier.toStdString());
        EXPECT_EQ(missing.join('\n').toStdString(), (row.missing ? row.path : QString()).toStdString());
    }
}

// A clip's face-off names the program's picture by its identifier; one this installation does
// not have keeps the identifier it came with while the face-off is switched off and on, so that
// a save from here still names it for an installation that has it. A picture of the user's has
// none.
TEST(LibraryReferences, AFaceOffPictureNotFoundKeepsItsIdentifierWhileTheFaceOffIsEdited)
{
    const QString resources = testsupport::makeScratchFolder(QStringLiteral("face-off-edits"))
                              + QStringLiteral("/share/dravonix-video-editor/resources");
    const QString smile = resources + QStringLiteral("/FaceOffImg/Smile.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(smile).path()));
    ASSERT_TRUE(QFile::copy(mediaFile(Media::Picture), smile));
    ASSERT_EQ(SetResourcePath(getWCharString(resources).c_str()), NLE_OK);
    const QString gone = QStringLiteral("/opt/old/share/dravonix-video-editor/resources/FaceOffImg/Gone.png");
    Engine engine;
    const ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    const ComPtr<IClip> clip = engine.addClip(main.get(), NLE_CLIP_IMAGE,
                                              makeResource(NLE_RESOURCE_IMAGE, mediaFile(Media::Picture)).get(), 0);
    auto* own = dynamic_cast<engine::Clip*>(clip.get());
    ASSERT_TRUE(own->setSetting(QLatin1String(engine::kFaceOffKey),
                                engine::ClipSettings::faceOffSetting(
                                    {engine::ClipSettings::kFaceOffPicture, 20, gone, "FaceOffImg/Gone.png"})));
    const auto processor = clip.as<IVideoClipProcessor>();

    const struct {
        int32_t style;
        QString path;
        QString identifier;
    } steps[] = {
        {engine::ClipSettings::kFaceOffNone, gone, QStringLiteral("FaceOffImg/Gone.png")},
        {engine::ClipSettings::kFaceOffPicture, gone, QStringLiteral("FaceOffImg/Gone.png")},
        {engine::ClipSettings::kFaceOffPicture, smile, QStringLiteral("FaceOffImg/Smile.png")},
        {engine::ClipSettings::kFaceOffPicture, QStringLiteral("/home/me/Pictures/Smile.png"), {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path.toStdString());
        ASSERT_EQ(processor->SetFaceOff(step.style, 20, getWCharString(step.path).c_str()), NLE_OK);
        EXPECT_EQ(engine::ClipSettings::faceOffOf(own->data().settings).imageIdentifier.toStdString(),
                  step.identifier.toStdString());
    }
}
