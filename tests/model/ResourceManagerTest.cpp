// SPDX-License-Identifier: GPL-3.0-or-later
// The project object's resource managers: managers by type, resources by type with the
// caption subtypes and the project's shape, the media list, the installed library read in
// place, reloading after a download, the resolver of loaded projects, and a library that is
// not loaded.

#include "MediaFixtures.h"
#include "TimelineFixture.h"

#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/library/MediaListFile.h"
#include "engine/library/ResourceDescriptor.h"
#include "engine/com/WideString.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace enginetest;

namespace {

// The helpers are static and work on the support folder and the built-in library on disk, while
// the tests ask the timeline what it made of those files.
class ResourceManagers : public LibraryFixture {
protected:
    static QString supportPath(const QString& relative)
    {
        return ApplicationSupportFolder() + QLatin1Char('/') + relative;
    }

    // Where a downloaded item comes from and goes: the built-in item at `from` (a path below
    // the library), put at `to` (a path below the support folder) and called `name`.
    struct DownloadedItem {
        // For example "Transitions/Merge/Heart" copied to "Transitions/Merge/Comet" and called
        // "Comet".
        QString from;
        QString to;
        QString name;
    };

    // A downloaded pack's item in the support folder: a copy of the built-in item at
    // `placed.from` put at `placed.to`, under a new identifier and `placed.name`.
    static void placeDownloadedItem(const DownloadedItem& placed)
    {
        // Takes the files directly in the item's folder; subfolders are not copied.
        const QDir item(BuiltInLibraryFolder() + QLatin1Char('/') + placed.from);
        for (const QString& file : item.entryList(QDir::Files))
            ASSERT_TRUE(testsupport::writeFile(supportPath(placed.to + QLatin1Char('/') + file),
                                               testsupport::readFile(item.filePath(file))));
        // The descriptor is read from the built-in item and then written over the copy made above,
        // so the order of the two steps matters.
        QJsonObject descriptor =
            QJsonDocument::fromJson(testsupport::readFile(item.filePath("resource.json"))).object();
        // Without a new identifier the copy and the built-in item would share one, and the tests
        // could not expect both to be listed.
        descriptor.insert("id", descriptor.value("id").toString() + ".downloaded");
        descriptor.insert("name", placed.name);
        ASSERT_TRUE(
            testsupport::writeFile(supportPath(placed.to + "/resource.json"), QJsonDocument(descriptor).toJson()));
    }

    // Keeps the order of the list, so callers may check which item comes first.
    static QStringList names(const CommonResourceList& resources)
    {
        QStringList result;
        for (const auto& resource : resources)
            result.append(resource->name());
        return result;
    }

    // The resource must offer ICaptionResource, as the result of the cast is used directly. The
    // starting value -1 remains if the engine writes no subtype.
    static int32_t subtypeOf(const CommonResource& resource)
    {
        int32_t subtype = -1;
        ComPtr<INLEResource>(resource.resource()).as<ICaptionResource>()->GetSubtype(&subtype);
        return subtype;
    }

    // Reads the saved list from disk rather than asking the manager, so tests can tell a change in
    // memory from one that was saved. A list that cannot be read counts as empty.
    static QStringList listedFiles()
    {
        QString error;
        const auto entries = engine::MediaListFile::read(supportPath(QStringLiteral("AVFileResource.xml")), &error);
        QStringList paths;
        for (const auto& entry : entries.value_or(std::vector<engine::MediaListFile::Entry>{}))
            paths.append(entry.path);
        return paths;
    }
};

}  // namespace

TEST_F(ResourceManagers, EachTypeHasItsManager)
{
    // Several types share a kind. The four caption types all map to the captions manager, and
    // Video and PIPObject both map to media files, where the flag tells the two apart: 0 for
    // Video, 1 for PIPObject.
    const struct {
        ResourceType type;
        int32_t kind;
        int32_t pipFlag;
    } cases[] = {
        {ResourceType::Video, NLE_MANAGER_MEDIA_FILES, 0},      {ResourceType::Transition, NLE_MANAGER_TRANSITIONS, 0},
        {ResourceType::Title, NLE_MANAGER_CAPTIONS, 0},         {ResourceType::CaptionStyle, NLE_MANAGER_CAPTIONS, 0},
        {ResourceType::TextAnimation, NLE_MANAGER_CAPTIONS, 0}, {ResourceType::IntroCredit, NLE_MANAGER_CAPTIONS, 0},
        {ResourceType::Effect, NLE_MANAGER_EFFECTS, 0},         {ResourceType::Motion, NLE_MANAGER_MOTIONS, 0},
        {ResourceType::PIPObject, NLE_MANAGER_MEDIA_FILES, 1},  {ResourceType::Mask, NLE_MANAGER_MASKS, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toStored(c.type));
        const ComPtr<INLEResourceMgr> manager = timeline().getResourceMgrByType(c.type);
        ASSERT_TRUE(manager);
        // The kind starts at -1 so that a manager which fails to answer is not mistaken for a
        // match. The flag starts at 0 and stays so for managers without IAVFileResourceMgr, which
        // is what the table expects of them.
        int32_t kind = -1;
        int32_t flag = 0;
        manager->GetKind(&kind);
        if (const auto list = manager.as<IAVFileResourceMgr>())
            list->GetPIPFlag(&flag);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(flag, c.pipFlag);
    }
    // Reaches through the manager to its contents: the masks are loaded and "Rectangle" leads the
    // list.
    EXPECT_EQ(names(timeline().allResourcesByType(ResourceType::Mask)).first(), "Rectangle");
    // Types without a manager of their own, sound and picture files among them.
    for (const int stored : {0, 2, 3, 4, 5, 15, -1})
        EXPECT_FALSE(timeline().getResourceMgrByType(static_cast<ResourceType>(stored))) << stored;
    // A type without a manager gives an empty list.
    EXPECT_TRUE(timeline().allResourcesByType(ResourceType::Audio).isEmpty());
}

TEST_F(ResourceManagers, TitlesStylesAndAnimationsAreDisjointListsOfTheirType)
{
    // Declared outside the loop, so an item is caught when it appears under two types as well as
    // twice under one. Engine objects are compared, not names, which could be equal for different
    // items.
    QSet<INLEResource*> seen;
    for (const ResourceType type : {ResourceType::Title, ResourceType::CaptionStyle, ResourceType::TextAnimation}) {
        SCOPED_TRACE(toStored(type));
        const CommonResourceList resources = timeline().allResourcesByType(type);
        EXPECT_FALSE(resources.isEmpty());
        for (const auto& resource : resources) {
            EXPECT_EQ(resource->type(), type);
            EXPECT_FALSE(seen.contains(resource->resource())) << resource->name().toStdString();
            seen.insert(resource->resource());
        }
    }
}

TEST_F(ResourceManagers, IntrosAndCreditsFollowTheProjectShape)
{
    for (const int shape : {0, 1}) {
        SCOPED_TRACE(shape);
        // The shape must be set before the list is asked for, because the same request gives
        // different items for each shape.
        timeline().setCurProjectType(shape);
        const CommonResourceList intros = timeline().allResourcesByType(ResourceType::IntroCredit);
        EXPECT_FALSE(intros.isEmpty());
        for (const auto& intro : intros) {
            // Shape 0 expects the wide intros and shape 1 the standard ones. The model type is
            // IntroCredit in both cases, so only the engine's subtype shows the difference.
            EXPECT_EQ(subtypeOf(*intro), shape == 0 ? engine::CAPTION_INTRO_WIDE : engine::CAPTION_INTRO_STANDARD);
            EXPECT_EQ(intro->type(), ResourceType::IntroCredit);
        }
    }
}

TEST_F(ResourceManagers, AFileJoinsTheMediaListOnceAndIsCounted)
{
    const QString path = mediaFile(Media::Movie);
    // Counted beforehand, so the check below does not depend on records that are already there.
    const qsizetype records = timeline().autoCollectMediaFilesData().size();
    const auto movie = mediaResource(path);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(timeline().addCommonResourceToFileResourceManager(movie));
    // The file is refused when a resource is requested again for the same path, and also when the
    // very same object is added twice.
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(mediaResource(path)));
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(movie));

    const CommonResourceList listed = timeline().allResourcesByType(ResourceType::Video);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.first()->isSameResource(movie.get()));
    const QList<QVariantMap> collected = timeline().autoCollectMediaFilesData();
    // Three attempts were made and one succeeded, so exactly one record is added. Refused files
    // leave none.
    ASSERT_EQ(collected.size(), records + 1);
    // The record holds the very object that was added, while the listed resource above is compared
    // with isSameResource.
    EXPECT_EQ(collected.last().value(ResourceObjectKey).value<std::shared_ptr<CommonResource>>(), movie);
    EXPECT_EQ(collected.last().value(FilePathKey), path);
    // A library item is no media file.
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(resourceNamed(ResourceType::Effect, "Sepia")));
}

TEST_F(ResourceManagers, DeletingSavesTheListWhenAskedEvenWithNothingToDelete)
{
    const auto movie = mediaResource(mediaFile(Media::Movie));
    const auto song = mediaResource(mediaFile(Media::SongWithCover));
    ASSERT_TRUE(timeline().addCommonResourceToFileResourceManager(movie));
    ASSERT_TRUE(timeline().addCommonResourceToFileResourceManager(song));
    // Adding alone is not relied on to write the file; this call does, and the entries follow the
    // order in which the files were added.
    EXPECT_TRUE(timeline().saveAVFileResources());
    EXPECT_EQ(listedFiles(), (QStringList{movie->filePath(), song->filePath()}));

    // With false the movie leaves the manager but not the file: one resource is listed in memory
    // while two entries remain on disk.
    timeline().deleteResourcesFromResourceManager({movie}, false);
    EXPECT_EQ(listedFiles().size(), 2);
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Video).size(), 1);
    // With true the whole current list is written, so the earlier removal of the movie reaches the
    // file together with that of the song.
    timeline().deleteResourcesFromResourceManager({song}, true);
    EXPECT_TRUE(listedFiles().isEmpty());

    // The file is deleted so that its return proves that a save took place even for an empty list.
    QFile::remove(supportPath(QStringLiteral("AVFileResource.xml")));
    timeline().deleteResourcesFromResourceManager({}, true);
    EXPECT_TRUE(QFile::exists(supportPath(QStringLiteral("AVFileResource.xml"))));
}

TEST_F(ResourceManagers, DownloadedPacksAreLoadedAgainByTypeBesideTheInstalledLibrary)
{
    // Sizes are compared with these starting counts, so the test does not depend on how many items
    // the installed library has.
    const int transitions = timeline().allResourcesByType(ResourceType::Transition).size();
    const int effects = timeline().allResourcesByType(ResourceType::Effect).size();
    const int pictures = timeline().allResourcesByType(ResourceType::PIPObject).size();
    const int titles = timeline().allResourcesByType(ResourceType::Title).size();
    // Files placed in the support folder are looked for only after this has run. Title is reloaded
    // as well although no title is added, to show that loading again does not double the installed
    // items.
    const auto reload = [] {
        for (const ResourceType type :
             {ResourceType::Transition, ResourceType::Effect, ResourceType::PIPObject, ResourceType::Title})
            timeline().reInitResourceWithResourceType(type);
    };

    // The new items are copies of installed ones, so their descriptors and files are known to
    // load.
    placeDownloadedItem({.from = "Transitions/Merge/Heart", .to = "Transitions/Merge/Comet", .name = "Comet"});
    placeDownloadedItem({.from = "EffectPlug/Merge/Charcoal", .to = "EffectPlug/Merge/Chalk", .name = "Chalk"});
    ASSERT_TRUE(testsupport::writeFile(
        supportPath("OtherAVFiles/stills/Festival/Kites.png"),
        testsupport::readFile(BuiltInLibraryFolder() + "/OtherAVFiles/stills/Festival/Balloons.png")));
    reload();
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Transition).size(), transitions + 1);
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Effect).size(), effects + 1);
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::PIPObject).size(), pictures + 1);
    ASSERT_TRUE(resourceNamed(ResourceType::Transition, QStringLiteral("Comet")));
    // The category is not the name of the parent folder, which is "Merge". The picture below has
    // no descriptor beside it and shows its file name as its name and its folder, "Festival", as
    // its category.
    EXPECT_EQ(resourceNamed(ResourceType::Transition, QStringLiteral("Comet"))->resourceCategory(), "Fashion");
    EXPECT_TRUE(resourceNamed(ResourceType::Transition, QStringLiteral("Heart"))) << "the installed item stays";
    EXPECT_TRUE(resourceNamed(ResourceType::Effect, QStringLiteral("Chalk")));
    ASSERT_TRUE(resourceNamed(ResourceType::PIPObject, QStringLiteral("Kites")));
    EXPECT_EQ(resourceNamed(ResourceType::PIPObject, QStringLiteral("Kites"))->resourceCategory(), "Festival");
    // No title pack was placed, so the count must be what it was before the reload.
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Title).size(), titles);

    // A pack removed from the folders is gone once its type is loaded again.
    for (const char* folder : {"Transitions", "EffectPlug", "OtherAVFiles"})
        QDir(supportPath(QString::fromLatin1(folder))).removeRecursively();
    // The same calls must also forget items: Comet, Chalk and Kites are gone, and the counts
    // return to those of the installed library.
    reload();
    EXPECT_FALSE(resourceNamed(ResourceType::Transition, QStringLiteral("Comet")));
    EXPECT_FALSE(resourceNamed(ResourceType::Effect, QStringLiteral("Chalk")));
    EXPECT_FALSE(resourceNamed(ResourceType::PIPObject, QStringLiteral("Kites")));
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Transition).size(), transitions);
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::PIPObject).size(), pictures);
}

TEST_F(ResourceManagers, TheInstalledLibraryIsReadWhereItIsAndNothingIsCopied)
{
    // The items are found first, which shows that the library is loaded; the missing support
    // folders then mean that it was read from its own place.
    EXPECT_TRUE(resourceNamed(ResourceType::Effect, QStringLiteral("Sepia")));
    EXPECT_TRUE(resourceNamed(ResourceType::PIPObject, QStringLiteral("Balloons")));
    for (const char* folder : {"Transitions", "EffectPlug", "Path", "Captions", "Masks", "OtherAVFiles"})
        EXPECT_FALSE(QFileInfo::exists(supportPath(QString::fromLatin1(folder)))) << folder;
}

TEST_F(ResourceManagers, ALoadedProjectGetsTheLibrarysOwnResourcesBack)
{
    // Kept to the end, where the resource of the loaded clip is compared with this very object.
    const auto sepia = resourceNamed(ResourceType::Effect, QStringLiteral("Sepia"));
    ASSERT_TRUE(sepia);
    ComPtr<IClip> clip;
    // The clip is built through the engine directly, so the test covers the engine's saving and
    // loading without the model's editing calls.
    ASSERT_EQ(timeline().service()->CreateClip({NLE_CLIP_EFFECT, sepia->resource()}, clip.put()), NLE_OK);
    // Set before the clip is added, so that it enters the track with a source range up to 3000.
    clip->SetSourceEnd(3000);
    ASSERT_EQ(track(TrackType::Effect)->trackPointerValue()->AddClip(clip.get(), 0), NLE_OK);
    const QString file = testsupport::makeScratchFolder(QStringLiteral("resolver")) + QStringLiteral("/project.dvproj");
    ASSERT_EQ(ComPtr<IProgram>(timeline().program()).as<ISerialize>()->Save(getWCharString(file).c_str()), NLE_OK);

    // A new service, as a new project has, learns of the library too.
    timeline().initService();
    ASSERT_EQ(ComPtr<IProgram>(timeline().program()).as<ISerialize>()->Load(getWCharString(file).c_str()), NLE_OK);
    // The file was loaded straight into the engine, so the model has to be filled from it before
    // its tracks are asked for clips.
    timeline().initDatasFromNLESevice();
    const ClipList clips = track(TrackType::Effect)->getAllClips();
    ASSERT_EQ(clips.size(), 1);
    ComPtr<INLEResource> loaded;
    clips.first()->clipPointerValue()->GetResource(loaded.put());
    // Compares addresses: the clip must refer to the library's own object, not to an equal one
    // made from the file.
    EXPECT_EQ(loaded.get(), sepia->resource());
}

TEST_F(ResourceManagers, WithoutALoadedLibraryNothingIsAnswered)
{
    // With an empty factory the next call leaves the timeline without a library. The assertion
    // below makes sure of that before anything is tested.
    CommonTimeline::setResourceLibFactory({});
    timeline().initNLEResourceLib();
    ASSERT_FALSE(timeline().resource());
    // Made straight from an engine resource, so there is something to pass in although no library
    // is loaded.
    const auto movie = CommonResource::resourceWithPointer(media(NLE_RESOURCE_VIDEO, 1000).get());
    // Runs over all stored numbers from 0 up to Mask, including those that stand for no manager
    // even when a library is loaded.
    for (int stored = 0; stored <= toStored(ResourceType::Mask); ++stored) {
        const auto type = static_cast<ResourceType>(stored);
        EXPECT_FALSE(timeline().getResourceMgrByType(type));
        EXPECT_TRUE(timeline().allResourcesByType(type).isEmpty());
        // Has no result to check; it must simply return without a library.
        timeline().reInitResourceWithResourceType(type);
    }
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(movie));
    EXPECT_FALSE(timeline().saveAVFileResources());
    // A save is asked for here, yet without a library no list file may appear, as the last line
    // checks.
    timeline().deleteResourcesFromResourceManager({movie}, true);
    timeline().initPIPResources();
    EXPECT_FALSE(QFile::exists(supportPath(QStringLiteral("AVFileResource.xml"))));
}
