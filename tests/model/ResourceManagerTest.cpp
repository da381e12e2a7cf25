// The project object's resource managers: managers by type, resources by type with the
// caption subtypes and the project's shape, the media list, reloading after a download, the
// resolver of loaded projects, and a library that is not loaded.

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
#include "model/resources/ResourceFolderCopy.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace enginetest;

namespace {

class ResourceManagers : public LibraryFixture {
protected:
    static QString supportPath(const QString& relative) { return ApplicationSupportFolder() + QLatin1Char('/') + relative; }

    // The library folder as the bundle has it again.
    static void restoreFolder(const QString& folder)
    {
        QDir(supportPath(folder)).removeRecursively();
        EXPECT_TRUE(CopyNLEPlatformResourceToResFolder());
    }

    static QStringList names(const CommonResourceList& resources)
    {
        QStringList result;
        for (const auto& resource : resources)
            result.append(resource->name());
        return result;
    }

    static int32_t subtypeOf(const CommonResource& resource)
    {
        int32_t subtype = -1;
        ComPtr<INLEResource>(resource.resource()).as<ICaptionResource>()->GetSubtype(&subtype);
        return subtype;
    }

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
    const struct {
        int type;
        int32_t kind;
        int32_t pipFlag;
    } cases[] = {
        {ResourceTypeVideo, NLE_MANAGER_MEDIA_FILES, 0}, {ResourceTypeTransition, NLE_MANAGER_TRANSITIONS, 0},
        {ResourceTypeTitle, NLE_MANAGER_CAPTIONS, 0},    {ResourceTypeCaptionStyle, NLE_MANAGER_CAPTIONS, 0},
        {ResourceTypeTextAnimation, NLE_MANAGER_CAPTIONS, 0}, {ResourceTypeIntroCredit, NLE_MANAGER_CAPTIONS, 0},
        {ResourceTypeEffect, NLE_MANAGER_EFFECTS, 0},    {ResourceTypeMotion, NLE_MANAGER_MOTIONS, 0},
        {ResourceTypePIPObject, NLE_MANAGER_MEDIA_FILES, 1}, {ResourceTypeMask, NLE_MANAGER_MASKS, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ComPtr<INLEResourceMgr> manager = timeline().getResourceMgrByType(c.type);
        ASSERT_TRUE(manager);
        int32_t kind = -1;
        int32_t flag = 0;
        manager->GetKind(&kind);
        if (const auto list = manager.as<IAVFileResourceMgr>())
            list->GetPIPFlag(&flag);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(flag, c.pipFlag);
    }
    EXPECT_EQ(names(timeline().allResourcesByType(ResourceTypeMask)).first(), "Rectangle");
    // Types without a manager of their own, sound and picture files among them.
    for (const int type : {0, 2, 3, 4, 5, 15, -1})
        EXPECT_FALSE(timeline().getResourceMgrByType(type)) << type;
    EXPECT_TRUE(timeline().allResourcesByType(ResourceTypeAudio).isEmpty());
}

TEST_F(ResourceManagers, TitlesStylesAndAnimationsAreDisjointListsOfTheirType)
{
    QSet<INLEResource*> seen;
    for (const int type : {ResourceTypeTitle, ResourceTypeCaptionStyle, ResourceTypeTextAnimation}) {
        SCOPED_TRACE(type);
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
        timeline().setCurProjectType(shape);
        const CommonResourceList intros = timeline().allResourcesByType(ResourceTypeIntroCredit);
        EXPECT_FALSE(intros.isEmpty());
        for (const auto& intro : intros) {
            EXPECT_EQ(subtypeOf(*intro), shape == 0 ? engine::CAPTION_INTRO_WIDE : engine::CAPTION_INTRO_STANDARD);
            EXPECT_EQ(intro->type(), ResourceTypeIntroCredit);
        }
    }
}

TEST_F(ResourceManagers, AFileJoinsTheMediaListOnceAndIsCounted)
{
    const QString path = mediaFile(Media::Movie);
    const qsizetype records = timeline().autoCollectMediaFilesData().size();
    const auto movie = mediaResource(path);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(timeline().addCommonResourceToFileResourceManager(movie));
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(mediaResource(path)));
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(movie));

    const CommonResourceList listed = timeline().allResourcesByType(ResourceTypeVideo);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.first()->isSameResource(movie.get()));
    const QList<QVariantMap> collected = timeline().autoCollectMediaFilesData();
    ASSERT_EQ(collected.size(), records + 1);
    EXPECT_EQ(collected.last().value(ResourceObjectKey).value<std::shared_ptr<CommonResource>>(), movie);
    EXPECT_EQ(collected.last().value(FilePathKey), path);
    // A library item is no media file.
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(resourceNamed(ResourceTypeEffect, "Sepia")));
}

TEST_F(ResourceManagers, DeletingSavesTheListWhenAskedEvenWithNothingToDelete)
{
    const auto movie = mediaResource(mediaFile(Media::Movie));
    const auto song = mediaResource(mediaFile(Media::SongWithCover));
    ASSERT_TRUE(timeline().addCommonResourceToFileResourceManager(movie));
    ASSERT_TRUE(timeline().addCommonResourceToFileResourceManager(song));
    EXPECT_TRUE(timeline().saveAVFileResources());
    EXPECT_EQ(listedFiles(), (QStringList{movie->filePath(), song->filePath()}));

    timeline().deleteResourcesFromResourceManager({movie}, false);
    EXPECT_EQ(listedFiles().size(), 2);
    EXPECT_EQ(timeline().allResourcesByType(ResourceTypeVideo).size(), 1);
    timeline().deleteResourcesFromResourceManager({song}, true);
    EXPECT_TRUE(listedFiles().isEmpty());

    QFile::remove(supportPath(QStringLiteral("AVFileResource.xml")));
    timeline().deleteResourcesFromResourceManager({}, true);
    EXPECT_TRUE(QFile::exists(supportPath(QStringLiteral("AVFileResource.xml"))));
}

TEST_F(ResourceManagers, DownloadsAreLoadedAgainByType)
{
    // A pack removed from the folders is gone once its type is loaded again.
    QDir(supportPath(QStringLiteral("Transitions/Merge/Heart"))).removeRecursively();
    QDir(supportPath(QStringLiteral("EffectPlug/Merge/Charcoal"))).removeRecursively();
    QDir(supportPath(QStringLiteral("OtherAVFiles/stills/Festival"))).removeRecursively();
    const int transitions = timeline().allResourcesByType(ResourceTypeTransition).size();
    const int titles = timeline().allResourcesByType(ResourceTypeTitle).size();
    for (const int type : {ResourceTypeTransition, ResourceTypeEffect, ResourceTypePIPObject, ResourceTypeTitle})
        timeline().reInitResourceWithResourceType(type);
    EXPECT_EQ(timeline().allResourcesByType(ResourceTypeTransition).size(), transitions - 1);
    EXPECT_FALSE(resourceNamed(ResourceTypeTransition, QStringLiteral("Heart")));
    EXPECT_FALSE(resourceNamed(ResourceTypeEffect, QStringLiteral("Charcoal")));
    EXPECT_FALSE(resourceNamed(ResourceTypePIPObject, QStringLiteral("Balloons")));
    EXPECT_EQ(timeline().allResourcesByType(ResourceTypeTitle).size(), titles);

    for (const char* folder : {"Transitions", "EffectPlug", "OtherAVFiles"})
        restoreFolder(QString::fromLatin1(folder));
    timeline().initPIPResources();
    EXPECT_TRUE(resourceNamed(ResourceTypePIPObject, QStringLiteral("Balloons")));
}

TEST_F(ResourceManagers, ALoadedProjectGetsTheLibrarysOwnResourcesBack)
{
    const auto sepia = resourceNamed(ResourceTypeEffect, QStringLiteral("Sepia"));
    ASSERT_TRUE(sepia);
    ComPtr<IClip> clip;
    ASSERT_EQ(timeline().service()->CreateClip({NLE_CLIP_EFFECT, sepia->resource()}, clip.put()), NLE_OK);
    clip->SetSourceEnd(3000);
    ASSERT_EQ(track(TrackTypeEffect)->trackPointerValue()->AddClip(clip.get(), 0), NLE_OK);
    const QString file = testsupport::makeScratchFolder(QStringLiteral("resolver")) + QStringLiteral("/project.dvproj");
    ASSERT_EQ(ComPtr<IProgram>(timeline().program()).as<ISerialize>()->Save(getWCharString(file).c_str()), NLE_OK);

    // A new service, as a new project has, learns of the library too.
    timeline().initService();
    ASSERT_EQ(ComPtr<IProgram>(timeline().program()).as<ISerialize>()->Load(getWCharString(file).c_str()), NLE_OK);
    timeline().initDatasFromNLESevice();
    const ClipList clips = track(TrackTypeEffect)->getAllClips();
    ASSERT_EQ(clips.size(), 1);
    ComPtr<INLEResource> loaded;
    clips.first()->clipPointerValue()->GetResource(loaded.put());
    EXPECT_EQ(loaded.get(), sepia->resource());
}

TEST_F(ResourceManagers, WithoutALoadedLibraryNothingIsAnswered)
{
    CommonTimeline::setResourceLibFactory({});
    timeline().initNLEResourceLib();
    ASSERT_FALSE(timeline().resource());
    const auto movie = CommonResource::resourceWithPointer(media(NLE_RESOURCE_VIDEO, 1000).get());
    for (int type = 0; type <= ResourceTypeMask; ++type) {
        EXPECT_FALSE(timeline().getResourceMgrByType(type));
        EXPECT_TRUE(timeline().allResourcesByType(type).isEmpty());
        timeline().reInitResourceWithResourceType(type);
    }
    EXPECT_FALSE(timeline().addCommonResourceToFileResourceManager(movie));
    EXPECT_FALSE(timeline().saveAVFileResources());
    timeline().deleteResourcesFromResourceManager({movie}, true);
    timeline().initPIPResources();
    EXPECT_FALSE(QFile::exists(supportPath(QStringLiteral("AVFileResource.xml"))));
}
