// SPDX-License-Identifier: GPL-3.0-or-later
// Resources of a loaded project resolved again when the resource library's resolver comes
// after the load, or while it runs.

#include "EngineTestSupport.h"

#include "engine/com/WideString.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MediaResource.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace enginetest;

namespace {

// Knows the library wipe by its identifier (unless `knows` is false); `onResolve` runs before
// each answer.
class LibraryResolver final : public INLEResourceResolver {
public:
    int32_t QueryInterface(const GUID&, void** object) override
    {
        *object = nullptr;
        return NLE_NO_INTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }  // lives on the test's stack

    int32_t Resolve(const NLEResourceReference& reference, INLEResource** resource) override
    {
        if (onResolve)
            onResolve(reference);
        if (!knows || stringWithWCharString(reference.identifier) != QLatin1String("transitions/wipe"))
            return NLE_FAIL;
        *resource = wipe.get();
        wipe->AddRef();
        return NLE_OK;
    }

    // The library's own wipe, as the project file describes it.
    ComPtr<INLEResource> wipe = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_TRANSITION, "Wipe", QString(), "transitions/wipe", 0});
    bool knows = true;
    std::function<void(const NLEResourceReference&)> onResolve;
};

class ResourceResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::makeScratchFolder(QStringLiteral("resolution"));
        Engine source;
        const ComPtr<ITrack> main = source.addTrack(true, NLE_TRACK_VIDEO, 0);
        const QString movie = folder + QStringLiteral("/movie.mov");
        ASSERT_TRUE(testsupport::writeFile(movie, "media"));
        source.addClip(main.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, movie, 8000, "Movie").get(), 0);
        const auto wipe = makeCom<engine::MediaResource>(
            engine::MediaResource::Description{NLE_RESOURCE_TRANSITION, "Wipe", QString(), "transitions/wipe", 0});
        source.addClip(main.get(), NLE_CLIP_TRANSITION, wipe.get(), 6000);
        project = folder + QStringLiteral("/project.nle");
        ASSERT_EQ(saveProgram(source.program.get(), project), NLE_OK);
    }

    // The resource of the transition clip of the loaded program.
    static ComPtr<INLEResource> transitionOf(IProgram* program)
    {
        ComPtr<ITrackGroup> group;
        ComPtr<ITrack> main;
        ComPtr<IClip> clip;
        program->GetVideoTrackGroup(group.put());
        group->GetTrack(0, main.put());
        ComPtr<INLEResource> resource;
        for (int32_t i = 0; main->GetClip(i, clip.put()) == NLE_OK; ++i) {
            int32_t kind = -1;
            clip->GetKind(&kind);
            if (kind == NLE_CLIP_TRANSITION)
                clip->GetResource(resource.put());
        }
        return resource;
    }

    QString folder, project;
};

}  // namespace

TEST_F(ResourceResolution, AResolverThatComesAfterTheLoadResolvesTheStandInsAndTheFileStaysTheSame)
{
    LibraryResolver library;  // outlives the reader, which releases it
    Engine reader;
    ASSERT_EQ(loadProgram(reader.program.get(), project), NLE_OK);
    ASSERT_TRUE(dynamic_cast<engine::MediaResource*>(transitionOf(reader.program.get()).get()));

    const QStringList before = dumpProgram(reader.program.get());
    reader.service->SetResourceResolver(&library);
    EXPECT_EQ(transitionOf(reader.program.get()).get(), library.wipe.get());
    EXPECT_EQ(dumpProgram(reader.program.get()), before);
    const QString again = folder + QStringLiteral("/again.nle");
    ASSERT_EQ(saveProgram(reader.program.get(), again), NLE_OK);
    QFile saved(project), resaved(again);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && resaved.open(QIODevice::ReadOnly));
    EXPECT_EQ(resaved.readAll(), saved.readAll());
}

TEST_F(ResourceResolution, AResolverThatComesWhileTheFileIsReadResolvesWhatCameBefore)
{
    LibraryResolver early, library;  // outlive the reader, which releases them
    Engine reader;
    early.knows = false;  // answers as a service without a library does
    early.onResolve = [&](const NLEResourceReference& reference) {
        if (reference.kind == NLE_RESOURCE_TRANSITION)  // the library starts meanwhile
            reader.service->SetResourceResolver(&library);
    };
    reader.service->SetResourceResolver(&early);
    ASSERT_EQ(loadProgram(reader.program.get(), project), NLE_OK);
    EXPECT_EQ(transitionOf(reader.program.get()).get(), library.wipe.get());
}
