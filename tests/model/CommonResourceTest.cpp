#include "model/CommonResource.h"

#include "engine/ComPtr.h"
#include "engine/MediaResource.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CommonResource> resourceOf(int32_t kind, const QString& path = QStringLiteral("/media/Star.png"))
{
    engine::MediaResource::Description description;
    description.kind = kind;
    description.name = QStringLiteral("engine name");
    description.path = path;
    description.duration = 1000;
    return CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
}

}  // namespace

TEST(CommonResource, TypeFollowsTheEngineKind)
{
    const struct {
        int32_t kind;
        int type;
        bool hasPath;
    } cases[] = {
        {NLE_RESOURCE_VIDEO, ResourceTypeVideo, true},       {NLE_RESOURCE_AUDIO, ResourceTypeAudio, true},
        {NLE_RESOURCE_IMAGE, ResourceTypeImage, true},       {NLE_RESOURCE_TRANSITION, ResourceTypeTransition, false},
        {NLE_RESOURCE_TITLE, ResourceTypeTitle, false},      {NLE_RESOURCE_EFFECT, ResourceTypeEffect, false},
        {NLE_RESOURCE_MOTION, ResourceTypeMotion, false},    {NLE_RESOURCE_MASK, ResourceTypeMask, false},
        {NLE_RESOURCE_PIP_OBJECT, ResourceTypePIPObject, false}, {NLE_RESOURCE_PIP_IMAGE_OBJECT, ResourceTypePIPObject, false},
        {42, ResourceTypeUnknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto resource = resourceOf(c.kind);
        EXPECT_EQ(resource->type(), c.type);
        EXPECT_EQ(resource->filePath().isEmpty(), !c.hasPath);
    }
}

TEST(CommonResource, AGivenCategoryIsKeptAndALowOneDerivedAgain)
{
    const auto title = resourceOf(NLE_RESOURCE_TITLE);
    title->setType(ResourceTypeIntroCredit);
    EXPECT_EQ(title->type(), ResourceTypeIntroCredit);
    title->setType(ResourceTypeVideo);
    EXPECT_EQ(title->type(), ResourceTypeTitle);
}

TEST(CommonResource, Names)
{
    EXPECT_EQ(CommonResource::resourceWithPointer(nullptr)->name(), "Download More");
    EXPECT_EQ(resourceOf(NLE_RESOURCE_MASK, "/library/Masks/Star.png")->name(), "Star");
    const auto effect = resourceOf(NLE_RESOURCE_EFFECT);
    EXPECT_EQ(effect->name(), "engine name");
    effect->setName("Sepia");
    EXPECT_EQ(effect->name(), "Sepia");
}

TEST(CommonResource, WithoutAResourceEverythingIsEmpty)
{
    const auto none = CommonResource::resourceWithPointer(nullptr);
    EXPECT_EQ(none->type(), ResourceTypeUnknown);
    EXPECT_EQ(none->engineKind(), -1);
    EXPECT_TRUE(none->filePath().isEmpty());
    EXPECT_FALSE(none->isSameResource(resourceOf(NLE_RESOURCE_VIDEO).get()));
}
