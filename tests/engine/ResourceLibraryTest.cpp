// SPDX-License-Identifier: GPL-3.0-or-later
// The resource library: the built-in library's managers, library items, the media list, the
// picture-in-picture objects, bad folders and items, and the resolver of saved projects.

#include "EngineTestSupport.h"
#include "MediaFixtures.h"

#include "engine/library/EffectResource.h"
#include "engine/EngineFactories.h"
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/IEffectResource.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/interfaces/IMaskResource.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/interfaces/INLETextItem.h"
#include "engine/interfaces/INLETitle.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/ISubPicResourceMgr.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/library/LibraryFolder.h"
#include "engine/library/MediaFileManager.h"
#include "engine/library/ResourceText.h"
#include "engine/media/MediaThumbnails.h"
#include "engine/com/WideString.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <atomic>
#include <map>

using namespace enginetest;
using engine::resourceText;

namespace {

// These tests drive the resource library through its interfaces, partly on the built-in folder
// that the build passes in as EDITOR_LIBRARY_DIR and partly on scratch folders that a test fills
// itself. The helpers lead from a folder to an initialized library, from there to a manager by
// kind, and on to its resources by index or name. Loading happens inside Initialize, so files, the
// built-in folder and the log capture have to be in place before it. Tests that change files
// afterwards call LoadFolder or open a new library on the same folder.
const QString kLibrary = QStringLiteral(EDITOR_LIBRARY_DIR);

using testsupport::copyFolder;
using testsupport::LoggedLines;

// Returns a library whose managers have already loaded from `folder`. A failing Initialize is
// recorded by EXPECT and the library is still returned, so tests that expect a failure, or that
// must call SetBuiltInFolder first, create and initialize their library themselves.
ComPtr<INLEResourceLib> library(const QString& folder)
{
    ComPtr<INLEResourceLib> lib;
    EXPECT_EQ(CreateNLEResourceLibInstance(lib.put()), NLE_OK);
    // The temporary wide string lives until the end of this full expression, so the pointer is
    // valid throughout the call.
    EXPECT_EQ(lib->Initialize(getWCharString(folder).c_str()), NLE_OK);
    return lib;
}

// The managers in the library's order.
std::vector<ComPtr<INLEResourceMgr>> managers(INLEResourceLib* lib)
{
    int32_t count = 0;
    lib->GetManagerCount(&count);
    std::vector<ComPtr<INLEResourceMgr>> result;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<INLEResourceMgr> manager;
        EXPECT_EQ(lib->GetManager(i, manager.put()), NLE_OK);
        result.push_back(manager);
    }
    return result;
}

// The manager of `kind` (with the picture-in-picture flag for kind 0), found as the model
// finds it.
ComPtr<INLEResourceMgr> manager(INLEResourceLib* lib, int32_t kind, int32_t flag = 0)
{
    for (const ComPtr<INLEResourceMgr>& candidate : managers(lib)) {
        // Both values are reset for each candidate. `pip` stays 0 for a manager without the media
        // file interface, which is why the default flag of 0 matches the other kinds.
        int32_t found = -1, pip = 0;
        candidate->GetKind(&found);
        if (const auto list = candidate.as<IAVFileResourceMgr>())
            list->GetPIPFlag(&pip);
        // Kind 0 occurs twice, so the kind alone is not enough: flag 0 selects the media list and
        // flag 1 the picture-in-picture objects.
        if (found == kind && pip == flag)
            return candidate;
    }
    // A kind that is not there gives an empty pointer; callers that go straight on with `->` rely
    // on the library having that manager.
    return {};
}

// Takes the resources out in the manager's order. The vector holds its own references, so a
// resource can still be used after its manager has dropped it, as the media list test does when it
// removes the same item twice.
std::vector<ComPtr<INLEResource>> resources(INLEResourceMgr* manager)
{
    int32_t count = 0;
    manager->GetResourceCount(&count);
    std::vector<ComPtr<INLEResource>> result;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<INLEResource> resource;
        EXPECT_EQ(manager->GetResource(i, resource.put()), NLE_OK);
        result.push_back(resource);
    }
    return result;
}

// Keeps the manager's order, so tests can compare whole lists or look at the first name; value(0)
// then gives an empty string for an empty list instead of failing.
QStringList names(INLEResourceMgr* manager)
{
    QStringList result;
    for (const ComPtr<INLEResource>& resource : resources(manager))
        result.append(resourceText(resource.get(), &INLEResource::GetName));
    return result;
}

// Counts files at any depth whose names match one of the patterns. This gives the tests an
// expected number taken from the disk, independent of the library's own loading.
int filesBelow(const QString& folder, const QStringList& patterns)
{
    int count = 0;
    // The iterator starts before the first file, and each pass counts one file and then steps over
    // it: with three matches the body runs three times.
    for (QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

// Compares the exact name and returns the first match in the manager's order, or an empty pointer
// when no resource has that name.
ComPtr<INLEResource> byName(INLEResourceMgr* manager, const QString& name)
{
    for (const ComPtr<INLEResource>& resource : resources(manager)) {
        if (resourceText(resource.get(), &INLEResource::GetName) == name)
            return resource;
    }
    return {};
}

// Writes each manager down as a pair of kind and picture-in-picture flag and compares the whole
// sequence, so a change in order fails as much as a missing manager does.
TEST(ResourceLibrary, ManagersComeInKindsAndTheMaskManagerThroughTheOverlayManager)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    std::vector<std::pair<int32_t, int32_t>> kinds;
    for (const ComPtr<INLEResourceMgr>& each : managers(lib.get())) {
        int32_t kind = -1, flag = -1;
        each->GetKind(&kind);
        const auto list = each.as<IAVFileResourceMgr>();
        if (list)
            list->GetPIPFlag(&flag);
        kinds.emplace_back(kind, flag);
        // Checks both directions: the mask kind has to offer this interface and the other kinds
        // must not.
        EXPECT_EQ(bool(each.as<ISubPicResourceMgr>()), kind == NLE_MANAGER_MASKS);
    }
    // A flag of -1 means that the manager has no media file interface and the starting value was
    // left alone. The two entries of kind 0 are told apart by their flags 0 and 1.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0},  {0, 1},  {1, -1}, {2, -1},
                                                               {3, -1}, {4, -1}, {5, -1}};
    EXPECT_EQ(kinds, expected);
    ComPtr<INLEResourceMgr> masks;
    ASSERT_EQ(manager(lib.get(), NLE_MANAGER_MASKS).as<ISubPicResourceMgr>()->GetMaskManager(masks.put()), NLE_OK);
    EXPECT_EQ(names(masks.get()).value(0), QStringLiteral("Rectangle"));
    ComPtr<INLEResourceMgr> none;
    // The seven managers have the indices 0 to 6, so 7 is the first index past the end.
    EXPECT_EQ(lib->GetManager(7, none.put()), NLE_OUT_OF_RANGE);
}

// Compares each manager with the number of descriptor files on disk. A new built-in item therefore
// needs no change here, while an item that is skipped on loading shows up as a difference.
TEST(ResourceLibrary, EachBuiltInManagerListsWhatItsFolderHolds)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    const QStringList descriptor = {QString::fromLatin1(engine::LibraryFolder::kDescriptorName)};
    const std::map<int32_t, QString> folders = {{NLE_MANAGER_TRANSITIONS, QStringLiteral("Transitions")},
                                                {NLE_MANAGER_CAPTIONS, QStringLiteral("Captions")},
                                                {NLE_MANAGER_EFFECTS, QStringLiteral("EffectPlug")},
                                                {NLE_MANAGER_MOTIONS, QStringLiteral("Path")},
                                                {NLE_MANAGER_MASKS, QStringLiteral("Masks")}};
    // One set serves all the kinds, so a transition and an effect may not share an identifier
    // either.
    QSet<QString> identifiers;
    for (const auto& [kind, folder] : folders) {
        const auto items = resources(manager(lib.get(), kind).get());
        EXPECT_EQ(int(items.size()), filesBelow(kLibrary + QLatin1Char('/') + folder, descriptor))
            << folder.toStdString();
        // Without a lower bound, an empty folder would pass the comparison above with 0 equal to
        // 0.
        EXPECT_GE(items.size(), 8u) << folder.toStdString();
        for (const ComPtr<INLEResource>& item : items) {
            const QString identifier = resourceText(item.get(), &INLEResource::GetIdentifier);
            EXPECT_FALSE(identifiers.contains(identifier)) << identifier.toStdString();
            identifiers.insert(identifier);
            EXPECT_FALSE(resourceText(item.get(), &INLEResource::GetName).isEmpty());
            ComPtr<IThumbnail> thumbnail;
            EXPECT_EQ(item->GetThumbnail(thumbnail.put()), NLE_OK) << identifier.toStdString();
            ASSERT_TRUE(item.as<ILibraryResource>());
            EXPECT_EQ(item.as<ILibraryResource>()->GetDescriptor()->identifier, identifier);
        }
    }
    // These objects are bare pictures without a descriptor, so the expected number comes from the
    // PNG files.
    const auto overlays = resources(manager(lib.get(), NLE_MANAGER_MEDIA_FILES, 1).get());
    EXPECT_EQ(int(overlays.size()),
              filesBelow(kLibrary + QStringLiteral("/OtherAVFiles/stills"), {QStringLiteral("*.png")}));
    QSet<QString> categories;
    for (const ComPtr<INLEResource>& overlay : overlays) {
        int32_t kind = -1;
        overlay->GetKind(&kind);
        EXPECT_EQ(kind, NLE_RESOURCE_PIP_IMAGE_OBJECT);
        // The category is the name of the folder that directly holds the picture:
        // ".../stills/Festival/Balloons.png" gives "Festival".
        categories.insert(QFileInfo(resourceText(overlay.get(), &INLEResource::GetFilePath)).dir().dirName());
    }
    EXPECT_EQ(categories, (QSet<QString>{"Decoration", "Face", "Festival", "Frame"}));
}

// Goes through the built-in captions once, checks what depends on the subtype for each, and counts
// the subtypes for the checks after the loop.
TEST(ResourceLibrary, CaptionsComeInSubtypesAndIntrosHaveTheirBackground)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    std::map<int32_t, int> subtypes;
    const auto mediaList = manager(lib.get(), NLE_MANAGER_MEDIA_FILES);
    for (const ComPtr<INLEResource>& item : resources(manager(lib.get(), NLE_MANAGER_CAPTIONS).get())) {
        const auto caption = item.as<ICaptionResource>();
        ASSERT_TRUE(caption);
        int32_t subtype = -1;
        caption->GetSubtype(&subtype);
        // The map creates a missing counter as 0, so a subtype that does not occur is reported by
        // the loop below as 0 rather than left out.
        ++subtypes[subtype];
        ComPtr<INLETitle> title;
        ASSERT_EQ(caption->GetFirstTitle(title.put()), NLE_OK);
        ComPtr<INLETextBlock> block;
        ComPtr<INLETextItem> text;
        ASSERT_EQ(title->GetTextBlock(block.put()), NLE_OK);
        ASSERT_EQ(block->GetItem(0, text.put()), NLE_OK);
        const wchar_t* words = nullptr;
        text->GetText(&words);
        EXPECT_FALSE(stringWithWCharString(words).isEmpty());
        const wchar_t* background = nullptr;
        const bool intro = subtype == 3 || subtype == 4;
        // Tests both sides: subtypes 3 and 4 must return a background, and the others must return
        // something other than NLE_OK.
        EXPECT_EQ(caption->GetBackgroundMediaPath(&background) == NLE_OK, intro);
        if (intro) {
            ComPtr<INLEResource> media;
            // Making a resource from the path shows that it leads to usable media. The media list
            // does not grow by this, because listing is the separate step AddResource.
            EXPECT_EQ(mediaList->CreateResource(background, media.put()), NLE_OK);
        }
        if (subtype == 1) {
            ComPtr<INLEResource> motion;
            ASSERT_EQ(title->GetMotion(motion.put()), NLE_OK);
            int32_t points = 0;
            motion.as<IMotion>()->GetKeyPointCount(&points);
            // Movement needs a start and an end, so a caption of subtype 1 has at least two key
            // points.
            EXPECT_GE(points, 2);
        }
    }
    for (int32_t subtype = 0; subtype <= 4; ++subtype)
        EXPECT_GE(subtypes[subtype], 4) << subtype;
    // The two intro subtypes must come in equal numbers, beyond the minimum of four each.
    EXPECT_EQ(subtypes[3], subtypes[4]);
}

// Follows the title chain of one caption to its end, then changes the second title and reads the
// changes back, both as data and as a rendered picture.
TEST(ResourceLibrary, CaptionTitlesChainAndKeepWhatIsWrittenIntoThem)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    const auto caption =
        byName(manager(lib.get(), NLE_MANAGER_CAPTIONS).get(), QStringLiteral("Two Lines")).as<ICaptionResource>();
    ASSERT_TRUE(caption);
    ComPtr<INLETitle> first, second, third;
    ASSERT_EQ(caption->GetFirstTitle(first.put()), NLE_OK);
    ASSERT_EQ(caption->GetNextTitle(first.get(), second.put()), NLE_OK);
    // GetNextTitle takes the title before the wanted one. After the last title it answers
    // NLE_NOT_FOUND, which is how a caller knows that the chain has ended.
    EXPECT_EQ(caption->GetNextTitle(second.get(), third.put()), NLE_NOT_FOUND);
    NLETitleEffectParam place{};
    second->GetEffectParam(&place);
    // The place belongs to the built-in item "Two Lines", as does the font size 20 below, so
    // editing that item means changing these numbers too.
    EXPECT_EQ(std::pair(place.x, place.y), std::pair(50, 60));
    // The title itself also answers to the text item interface, so the detour over GetTextBlock
    // and GetItem is not needed here.
    const auto text = second.as<INLETextItem>();
    sVanFont font{};
    text->GetFont(0, 0, &font);
    EXPECT_EQ(font.size, 20);
    // The font was read first and one field is changed, so SetFont writes the remaining fields
    // back as they were.
    font.size = 31;
    text->SetFont(font);
    text->SetText(L"changed");
    // Starts zeroed, so the 31 checked below can come from GetFont alone and not from the
    // structure that was passed to SetFont.
    sVanFont back{};
    text->GetFont(0, 0, &back);
    EXPECT_EQ(back.size, 31);
    const wchar_t* words = nullptr;
    text->GetText(&words);
    EXPECT_EQ(stringWithWCharString(words), QStringLiteral("changed"));
    ComPtr<IThumbnail> image;
    ASSERT_EQ(second->RenderImage(544, 306, image.put()), NLE_OK);
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    ASSERT_EQ(image->GetBitmap(&header, &bits), NLE_OK);
    // A lower bound, because the exact width depends on the font that is found on the machine.
    EXPECT_GT(header->width, 50);  // "changed" at 31 pixels
}

// The loop holds for every built-in effect; the second half follows one effect from the values set
// to the properties used for rendering.
TEST(ResourceLibrary, EffectsDescribeTheirParametersAndKeepValuesInRange)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    const auto effects = manager(lib.get(), NLE_MANAGER_EFFECTS);
    for (const ComPtr<INLEResource>& item : resources(effects.get())) {
        const auto effect = item.as<IEffectResource>();
        ASSERT_TRUE(effect);
        int32_t count = -1;
        effect->GetParamCount(&count);
        EXPECT_LE(count, 12);
        // The interface and the descriptor have to agree on the number, since both describe the
        // same parameters by index.
        EXPECT_EQ(count, int32_t(item.as<ILibraryResource>()->GetDescriptor()->effect.parameters.size()));
        for (int32_t i = 0; i < count; ++i) {
            NLEEffectParamInfo info{};
            ASSERT_EQ(effect->GetParamInfo(i, &info), NLE_OK);
            EXPECT_FALSE(stringWithWCharString(info.name, 32).isEmpty());
            // With the next line this checks minimum <= value <= maximum, so the value an effect
            // starts with is itself a permitted one.
            EXPECT_LE(info.minimum, info.value);
            EXPECT_LE(info.value, info.maximum);
        }
        NLEEffectParamInfo past{};
        // Valid indices run from 0 to count - 1, so `count` is the first one refused; for an
        // effect without parameters that is index 0.
        EXPECT_EQ(effect->GetParamInfo(count, &past), NLE_OUT_OF_RANGE);
    }

    const auto blackAndWhite = byName(effects.get(), QStringLiteral("Black and White"));
    const auto effect = blackAndWhite.as<IEffectResource>();
    NLEEffectValueBlock block{};
    // SetValues takes the whole block, so it is filled with the current values first; entries that
    // are not overwritten below then keep what they had.
    effect->GetValues(&block);
    block.values[0] = 50.4;   // brightness, a whole number from -100 to 100
    block.values[1] = 400.0;  // contrast, above its maximum
    // Finite values that do not fit are accepted and adjusted: 50.4 becomes the whole number 50,
    // and 400 becomes the maximum, 100.
    ASSERT_EQ(effect->SetValues(block), NLE_OK);
    NLEEffectParamInfo info{};
    effect->GetParamInfo(0, &info);
    EXPECT_EQ(info.value, 50.0);
    effect->GetParamInfo(1, &info);
    EXPECT_EQ(info.value, 100.0);
    block.values[0] = std::nan("");
    // NaN compares as false with both limits and has no nearest permitted value, so the block is
    // refused instead of adjusted.
    EXPECT_EQ(effect->SetValues(block), NLE_INVALID_ARG);
    // values() belongs to the implementing class and not to the interface. The cast is unchecked
    // and relies on the library's effects being EffectResource objects.
    const auto* own = static_cast<engine::EffectResource*>(effect.get());
    const auto properties = blackAndWhite.as<ILibraryResource>()->GetDescriptor()->effect.propertiesFor(own->values());
    // The numbers also show that the refused block changed nothing: brightness is still 50 and
    // gives 0.25, contrast is still 100 and gives 2. The saturation of 0 takes the colour out.
    const engine::EffectRender::Properties expected = {
        {"av.saturation", "0"}, {"av.brightness", "0.25"}, {"av.contrast", "2"}};
    EXPECT_EQ(properties, expected);
}

// Uses a motion with two key points to check a state between them, then changes its single segment
// and reads it back.
TEST(ResourceLibrary, MotionsStartWithTheStillTemplateAndMoveAlongTheirSegments)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    const auto motions = manager(lib.get(), NLE_MANAGER_MOTIONS);
    EXPECT_EQ(names(motions.get()).value(0), QStringLiteral("Still"));
    const auto slide = byName(motions.get(), QStringLiteral("Slide In Left")).as<IMotion>();
    ASSERT_TRUE(slide);
    int32_t points = 0;
    slide->GetKeyPointCount(&points);
    EXPECT_EQ(points, 2);
    NLEPointF centre{};
    NLESizeF size{};
    // A starting value that differs from the expected 0, so the check fails if GetStateAt leaves
    // the angle unwritten.
    double angle = -1;
    // Of 101 steps numbered 0 to 100, step 50 is the exact middle. There the centre is at x = 0
    // with a width of 1, so the picture reaches from -0.5 to 0.5 and is half in view.
    ASSERT_EQ(slide->GetStateAt(50, 101, &centre, &size, &angle), NLE_OK);
    // EXPECT_FLOAT_EQ allows a few units in the last place, which is next to nothing around zero;
    // an absolute tolerance suits this value better.
    EXPECT_NEAR(centre.x, 0.0f, 1e-6);
    EXPECT_NEAR(centre.y, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(size.width, 1.0f);
    EXPECT_EQ(angle, 0.0);

    NLEMotionSegment segment{};
    // The segment is read before it is changed, so SetSegment gets valid values in the fields that
    // this test does not touch.
    ASSERT_EQ(slide->GetSegment(0, &segment), NLE_OK);
    segment.startWidth = 0.25f;
    ASSERT_EQ(slide->SetSegment(0, segment), NLE_OK);
    NLEMotionSegment back{};
    slide->GetSegment(0, &back);
    EXPECT_FLOAT_EQ(back.startWidth, 0.25f);
    // Two key points enclose one segment, so index 0 is the only valid one.
    EXPECT_EQ(slide->GetSegment(1, &back), NLE_OUT_OF_RANGE);
    segment.points[0].x = std::nanf("");
    // A coordinate that is no number cannot be placed on a path, and one such value is enough to
    // refuse the whole segment.
    EXPECT_EQ(slide->SetSegment(0, segment), NLE_INVALID_ARG);
}

// For each built-in mask, checks the name against its picture and then writes a placement, reads
// it back and tries an invalid one.
TEST(ResourceLibrary, MasksAreNamedAfterTheirPicturesAndKeepTheirPlacement)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    for (const ComPtr<INLEResource>& mask : resources(manager(lib.get(), NLE_MANAGER_MASKS).get())) {
        // completeBaseName removes just the last suffix, so a name that itself contains a dot
        // would stay whole: "a.b.png" gives "a.b".
        EXPECT_EQ(QFileInfo(resourceText(mask.get(), &INLEResource::GetFilePath)).completeBaseName(),
                  resourceText(mask.get(), &INLEResource::GetName));
        const auto placement = mask.as<IMaskResource>();
        ASSERT_TRUE(placement);
        NLEMaskRecord record{};
        placement->GetMaskRecord(&record);
        EXPECT_FLOAT_EQ(record.width, 1.0f);
        record.width = 0.4f;
        record.centerX = 0.3f;
        EXPECT_EQ(placement->SetMaskRecord(record), NLE_OK);
        NLEMaskRecord back{};
        placement->GetMaskRecord(&back);
        EXPECT_FLOAT_EQ(back.width, 0.4f);
        // The other fields still hold the values accepted a moment ago, so the negative width is
        // the one reason for the refusal.
        record.width = -1;
        EXPECT_EQ(placement->SetMaskRecord(record), NLE_INVALID_ARG);
    }
}

// Looks at one transition without a map and one with a map, then at the streams that a transition
// offers although it has no media file to play.
TEST(ResourceLibrary, TransitionsTellHowTheyRender)
{
    const ComPtr<INLEResourceLib> lib = library(kLibrary);
    const auto transitions = manager(lib.get(), NLE_MANAGER_TRANSITIONS);
    const auto dissolve = byName(transitions.get(), QStringLiteral("Dissolve")).as<ILibraryResource>()->GetDescriptor();
    EXPECT_EQ(dissolve->transition.type, engine::TransitionRender::Type::Dissolve);
    const auto heart = byName(transitions.get(), QStringLiteral("Heart"));
    const auto wipe = heart.as<ILibraryResource>()->GetDescriptor();
    EXPECT_EQ(wipe->transition.type, engine::TransitionRender::Type::Wipe);
    // QFileInfo looks up a relative name from the working directory, so this passes because
    // loading has turned the map's name into a full path.
    EXPECT_TRUE(QFileInfo(wipe->transition.luma).isFile());
    EXPECT_EQ(wipe->category, QStringLiteral("Fashion"));
    // The model files a transition as "Fashion" when its name is a folder of "Transitions/Merge".
    EXPECT_TRUE(QFileInfo(kLibrary + QStringLiteral("/Transitions/Merge/Heart")).isDir());
    ComPtr<IMediaStream> video, audio;
    // The call succeeds although there is no sound: a missing stream is reported by leaving
    // `audio` empty, as checked at the end, and not by an error.
    ASSERT_EQ(heart->GetStreams(video.put(), audio.put()), NLE_OK);
    ComPtr<IStreamInfo> info;
    video->GetStreamInfo(info.put());
    EXPECT_EQ(info->GetDuration(), 4.0);
    EXPECT_FALSE(audio);
}

// Puts two unusable folders' worth of cases side by side: items that are wrong in one respect
// each, and subfolders that do not exist. Neither may keep the good items from loading.
TEST(ResourceLibrary, BadItemsAndMissingFoldersAreSkippedWithALogLineWhileTheRestLoads)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("bad-library"));
    copyFolder(kLibrary + QStringLiteral("/Masks"), root + QStringLiteral("/Masks"));
    copyFolder(kLibrary + QStringLiteral("/Transitions/Wipe Left"), root + QStringLiteral("/Transitions/Wipe Left"));
    const QString bad = root + QStringLiteral("/Transitions/");
    // The marker stands in both the identifier and the name, and a single arg() call replaces
    // both.
    const QByteArray good =
        R"({"format": 1, "kind": "transition", "id": "t.%1", "name": "%1", "transition": {"type": "dissolve"}})";
    testsupport::writeFile(bad + QStringLiteral("Broken/resource.json"), "{ not json");
    testsupport::writeFile(
        bad + QStringLiteral("Nameless/resource.json"),
        R"({"format": 1, "kind": "transition", "id": "t.nameless", "transition": {"type": "dissolve"}})");
    // The map's path leaves the item's own folder through "..", which is a reason to skip the
    // item.
    testsupport::writeFile(bad + QStringLiteral("Escaping/resource.json"),
                           R"({"format": 1, "kind": "transition", "id": "t.escape", "name": "Escape",
                               "transition": {"type": "wipe", "luma": "../Wipe Left/luma.pgm"}})");
    // Here the path stays inside the folder but no such file is written, a case of its own beside
    // the one above.
    testsupport::writeFile(bad + QStringLiteral("No Map/resource.json"),
                           R"({"format": 1, "kind": "transition", "id": "t.nomap", "name": "No Map",
                               "transition": {"type": "wipe", "luma": "missing.pgm"}})");
    // Complete but for its format number, which is 2 where the items that load have 1.
    testsupport::writeFile(
        bad + QStringLiteral("Future/resource.json"),
        R"({"format": 2, "kind": "transition", "id": "t.future", "name": "Future", "transition": {"type": "dissolve"}})");
    // A complete descriptor of another kind: it is in the folder of the transitions, whose manager
    // has to skip it.
    testsupport::writeFile(bad + QStringLiteral("Motion/resource.json"),
                           R"({"format": 1, "kind": "motion", "id": "m", "name": "Motion",
                               "motion": {"keypoints": [{"x": 0, "y": 0}, {"x": 1, "y": 1}]}})");
    testsupport::writeFile(bad + QStringLiteral("Empty/resource.json"), {});
    testsupport::writeFile(bad + QStringLiteral("A/resource.json"),
                           QString::fromLatin1(good).arg(QStringLiteral("A")).toUtf8());
    // The argument is "A" here too, so this folder carries the identifier "t.A" a second time. One
    // of the two loads, and the name "A" appears once in the list below.
    testsupport::writeFile(bad + QStringLiteral("B/resource.json"),
                           QString::fromLatin1(good).arg(QStringLiteral("A")).toUtf8());  // the same identifier

    // Has to exist before the library is made, because the lines are logged during Initialize.
    const LoggedLines warnings;
    const ComPtr<INLEResourceLib> lib = library(root);
    EXPECT_EQ(names(manager(lib.get(), NLE_MANAGER_TRANSITIONS).get()),
              (QStringList{QStringLiteral("A"), QStringLiteral("Wipe Left")}));
    EXPECT_EQ(names(manager(lib.get(), NLE_MANAGER_MASKS).get()).size(),
              filesBelow(root + QStringLiteral("/Masks"), {"*.json"}));
    const QStringList logged = LoggedLines::lines();
    // Nine descriptors were written by hand. Seven are unusable in themselves and one of the pair
    // with the same identifier is dropped, which makes eight.
    EXPECT_EQ(logged.filter(QStringLiteral("library item skipped")).size(), 8) << logged.join('\n').toStdString();
    // Captions, effects, motions and the overlays' folder are missing.
    EXPECT_EQ(logged.filter(QStringLiteral("folder not found")).size(), 4) << logged.join('\n').toStdString();
    // A manager whose folder is missing still exists and is simply empty, so callers find it by
    // kind as usual.
    EXPECT_TRUE(resources(manager(lib.get(), NLE_MANAGER_CAPTIONS).get()).empty());
    // Asked directly, LoadFolder returns an error for the missing folder, whereas Initialize above
    // succeeded and left it at a log line.
    EXPECT_EQ(manager(lib.get(), NLE_MANAGER_MOTIONS)->LoadFolder(getWCharString(root + "/Path").c_str()),
              NLE_FILE_ERROR);

    ComPtr<INLEResourceLib> nowhere;
    CreateNLEResourceLibInstance(nowhere.put());
    // A missing root is different from a missing subfolder: here Initialize itself fails. The
    // library() helper would record that as a test failure, so it is not used.
    EXPECT_EQ(nowhere->Initialize(getWCharString(root + QStringLiteral("/none")).c_str()), NLE_FILE_ERROR);
}

// Adds an item to the folder of a library already loaded, as a download would, and follows what
// the manager lists and what the resolver finds before, between and after Unload and LoadFolder.
TEST(ResourceLibrary, ManagersReloadAfterADownload)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("reload-library"));
    copyFolder(kLibrary + QStringLiteral("/Transitions"), root + QStringLiteral("/Transitions"));
    const ComPtr<INLEResourceLib> lib = library(root);
    const auto transitions = manager(lib.get(), NLE_MANAGER_TRANSITIONS);
    const int before = int(resources(transitions.get()).size());
    // What a saved clip's transition of that identifier resolves to: the identifier of the item
    // found, empty when none is.
    const auto resolved = [resolver = lib.as<INLEResourceResolver>()](const char* identifier) {
        // The request holds plain pointers, so this named string keeps the identifier's characters
        // alive during the call.
        const std::wstring wide = getWCharString(QString::fromLatin1(identifier));
        ComPtr<INLEResource> found;
        resolver->Resolve({NLE_RESOURCE_TRANSITION, L"", wide.c_str(), L""}, found.put());
        // The result code of Resolve is not looked at; whether `found` was filled decides, and an
        // empty pointer becomes an empty string.
        return found ? resourceText(found.get(), &INLEResource::GetIdentifier).toStdString() : std::string();
    };
    EXPECT_EQ(resolved("transition.heart"), "transition.heart");
    EXPECT_EQ(resolved("transition.heart-2"), "");
    copyFolder(kLibrary + QStringLiteral("/Transitions/Merge/Heart"),
               root + QStringLiteral("/Transitions/Merge/Heart 2"));
    QFile descriptor(root + QStringLiteral("/Transitions/Merge/Heart 2/resource.json"));
    descriptor.open(QIODevice::ReadOnly);
    // The copy needs an identifier of its own, since a repeated one would be skipped on loading.
    // Its name stays as it was, so from here on the items are told apart by identifier.
    const QByteArray renamed = descriptor.readAll().replace("transition.heart", "transition.heart-2");
    descriptor.close();
    testsupport::writeFile(descriptor.fileName(), renamed);
    transitions->Unload();
    EXPECT_TRUE(resources(transitions.get()).empty());
    EXPECT_EQ(resolved("transition.heart"), "") << "an unloaded manager finds nothing";
    EXPECT_EQ(transitions->LoadFolder(getWCharString(root + QStringLiteral("/Transitions")).c_str()), NLE_OK);
    // Exactly one more than before: the earlier items are back once each and the new one has
    // joined them.
    EXPECT_EQ(int(resources(transitions.get()).size()), before + 1);
    EXPECT_EQ(resolved("transition.heart"), "transition.heart");
    EXPECT_EQ(resolved("transition.heart-2"), "transition.heart-2") << "the downloaded item is found";
}

// A library item to copy: the folder at `source`, put at `target` with `identifier` and `name`.
struct CopiedItem {
    QString source;
    QString target;
    QString identifier;
    QString name;
};

// A copy of the library item `item.source` as `item` says.
void copyItem(const CopiedItem& item)
{
    // The whole folder is copied, so files the descriptor names relative to itself are found
    // beside the copy as well.
    copyFolder(item.source, item.target);
    const QString file = item.target + QStringLiteral("/resource.json");
    // Everything but the identifier and the name is carried over. If the file could not be parsed,
    // the object would be empty and the new descriptor would hold those two entries alone.
    QJsonObject descriptor = QJsonDocument::fromJson(testsupport::readFile(file)).object();
    descriptor.insert(QStringLiteral("id"), item.identifier);
    descriptor.insert(QStringLiteral("name"), item.name);
    // A failed ASSERT leaves just this function; the calling test records the failure and runs on.
    ASSERT_TRUE(testsupport::writeFile(file, QJsonDocument(descriptor).toJson()));
}

// Loads two folders into one library, the installed one first. The user's folder holds one new
// item of each sort and one that clashes with an installed item, so each sum below grows by one
// and not by two.
TEST(ResourceLibrary, TheBuiltInFolderIsReadFirstAndTheUsersItemsJoinIt)
{
    const QString builtIn = testsupport::makeScratchFolder(QStringLiteral("installed-library"));
    const QString user = testsupport::makeScratchFolder(QStringLiteral("users-library"));
    for (const char* folder : {"/Transitions", "/OtherAVFiles"})
        copyFolder(kLibrary + QLatin1String(folder), builtIn + QLatin1String(folder));
    // A new identifier, so this item joins the installed ones.
    copyItem({.source = kLibrary + QStringLiteral("/Transitions/Merge/Heart"),
              .target = user + QStringLiteral("/Transitions/Merge/Comet"),
              .identifier = QStringLiteral("transition.comet"),
              .name = QStringLiteral("Comet")});
    // A new name and folder but an installed item's identifier; the identifier decides, so this
    // item is left out.
    copyItem({.source = kLibrary + QStringLiteral("/Transitions/Dissolve"),
              .target = user + QStringLiteral("/Transitions/Imposter"),
              .identifier = QStringLiteral("transition.dissolve"),
              .name = QStringLiteral("Imposter")});
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/OtherAVFiles/stills/Festival")));
    // Pictures have no identifier. The same image under a new file name counts as a new object,
    // while the copy below, with the same relative path as an installed picture, does not.
    ASSERT_TRUE(QFile::copy(kLibrary + QStringLiteral("/OtherAVFiles/stills/Festival/Balloons.png"),
                            user + QStringLiteral("/OtherAVFiles/stills/Festival/Kites.png")));
    // What an older release copied of the library into the user's folder.
    ASSERT_TRUE(QFile::copy(kLibrary + QStringLiteral("/OtherAVFiles/stills/Festival/Balloons.png"),
                            user + QStringLiteral("/OtherAVFiles/stills/Festival/Balloons.png")));

    const LoggedLines warnings;
    ComPtr<INLEResourceLib> lib;
    ASSERT_EQ(CreateNLEResourceLibInstance(lib.put()), NLE_OK);
    // Has to come before Initialize, which does the loading and needs to know both folders by
    // then.
    ASSERT_EQ(lib->SetBuiltInFolder(getWCharString(builtIn).c_str()), NLE_OK);
    ASSERT_EQ(lib->Initialize(getWCharString(user).c_str()), NLE_OK);

    const auto transitions = manager(lib.get(), NLE_MANAGER_TRANSITIONS);
    const QStringList listed = names(transitions.get());
    EXPECT_EQ(listed.size(), filesBelow(builtIn + QStringLiteral("/Transitions"), {"resource.json"}) + 1);
    EXPECT_TRUE(listed.contains(QStringLiteral("Comet")) && listed.contains(QStringLiteral("Dissolve")))
        << listed.join(',').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("Imposter"))) << "the installed item keeps its identifier";
    // The dropped item leaves a line in the log, so the user can find out why it does not appear.
    EXPECT_FALSE(LoggedLines::lines().filter(QStringLiteral("is taken")).isEmpty());
    const auto overlays = manager(lib.get(), NLE_MANAGER_MEDIA_FILES, 1);
    EXPECT_EQ(int(resources(overlays.get()).size()),
              filesBelow(builtIn + QStringLiteral("/OtherAVFiles/stills"), {"*.png"}) + 1);
    // Collecting the full paths checks two things at once: a second copy would add a line to the
    // joined text, and the user's copy would show a different folder.
    QStringList balloons;
    for (const ComPtr<INLEResource>& overlay : resources(overlays.get())) {
        if (const QString path = resourceText(overlay.get(), &INLEResource::GetFilePath);
            path.endsWith(QStringLiteral("/Balloons.png")))
            balloons.append(path);
    }
    EXPECT_EQ(balloons.join(QLatin1Char('\n')), builtIn + QStringLiteral("/OtherAVFiles/stills/Festival/Balloons.png"));

    // Loading the user's folder again (after a download) takes the installed items again too.
    transitions->Unload();
    EXPECT_EQ(transitions->LoadFolder(getWCharString(user + QStringLiteral("/Transitions")).c_str()), NLE_OK);
    // Comparing with the first list covers the order as well, and shows that the items did not
    // double on the second load.
    EXPECT_EQ(names(transitions.get()), listed);
    // A user's folder without picture-in-picture objects still has the installed ones.
    QDir(user + QStringLiteral("/OtherAVFiles")).removeRecursively();
    // The same call on a missing folder fails in the test with bad items, where no installed
    // folder was set. Here the installed pictures are enough for success.
    EXPECT_EQ(overlays->LoadFolder(getWCharString(user + QStringLiteral("/OtherAVFiles/stills")).c_str()), NLE_OK);
    // The user's picture is gone from the count, so loading replaced the former list and did not
    // add to it.
    EXPECT_EQ(int(resources(overlays.get()).size()),
              filesBelow(builtIn + QStringLiteral("/OtherAVFiles/stills"), {"*.png"}));
}

// Edits a media list, saves it and opens it twice with new libraries on the same folder, once
// while one of its files is missing and once when it is back.
TEST(ResourceLibrary, MediaListAddsOncePerPathAndSurvivesSaveAndReload)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("media-list"));
    const QString vanished = root + QStringLiteral("/vanished.mp4");
    // A copy of its own, because this file is deleted later and the shared test media have to
    // stay.
    QFile::copy(mediaFile(Media::Movie), vanished);
    ComPtr<INLEResourceLib> lib = library(root);
    auto list = manager(lib.get(), NLE_MANAGER_MEDIA_FILES);
    const auto media = list.as<IAVFileResourceMgr>();
    // Makes a new resource object on each call, so a second attempt with the same path can be
    // recognised by the path alone.
    const auto add = [&](const QString& path) {
        ComPtr<INLEResource> resource;
        EXPECT_EQ(list->CreateResource(getWCharString(path).c_str(), resource.put()), NLE_OK);
        return media->AddResource(resource.get());
    };
    EXPECT_EQ(add(mediaFile(Media::Movie)), NLE_OK);
    EXPECT_EQ(add(mediaFile(Media::Movie)), NLE_FAIL);
    EXPECT_EQ(add(mediaFile(Media::SongWithCover)), NLE_OK);
    EXPECT_EQ(add(mediaFile(Media::Picture)), NLE_OK);
    EXPECT_EQ(add(vanished), NLE_OK);
    auto items = resources(list.get());
    ASSERT_EQ(items.size(), 4u);
    // The items are in the order they were added, so index 2 is the picture. The accented letters
    // also test the encoding of the saved list.
    items[2]->SetName(L"Holiday \u00e9t\u00e9");
    EXPECT_EQ(media->RemoveResource(items[1].get()), NLE_OK);
    // The vector still holds the removed resource, so it is a valid object that the list no longer
    // knows; that gives NLE_NOT_FOUND, while null and other kinds below give NLE_INVALID_ARG.
    EXPECT_EQ(media->RemoveResource(items[1].get()), NLE_NOT_FOUND);
    EXPECT_EQ(media->AddResource(nullptr), NLE_INVALID_ARG);
    EXPECT_EQ(media->AddResource(makeResource(NLE_RESOURCE_TRANSITION, QStringLiteral("x")).get()), NLE_INVALID_ARG);
    ASSERT_EQ(media->SaveList(), NLE_OK);

    // A file that went away stays in the list for when it comes back.
    QFile::remove(vanished);
    lib = library(root);
    list = manager(lib.get(), NLE_MANAGER_MEDIA_FILES);
    // The song was removed and the vanished file is not shown, so two of the four remain; the
    // changed name was saved with its entry.
    EXPECT_EQ(names(list.get()), (QStringList{QStringLiteral("movie.mp4"), QStringLiteral("Holiday \u00e9t\u00e9")}));
    // Saving while the file is missing has to write its entry again, although names() does not
    // show it. Otherwise the next library could not bring it back.
    ASSERT_EQ(list.as<IAVFileResourceMgr>()->SaveList(), NLE_OK);
    QFile::copy(mediaFile(Media::Movie), vanished);
    lib = library(root);
    // The movie, the renamed picture and the file that has returned.
    EXPECT_EQ(names(manager(lib.get(), NLE_MANAGER_MEDIA_FILES).get()).size(), 3);
}

// A list that cannot be read must neither stop the library from loading nor be lost when the next
// save writes a new one.
TEST(ResourceLibrary, DamagedMediaListIsKeptAsideAndTheListStartsEmpty)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("damaged-list"));
    const QString file = root + QLatin1Char('/') + QLatin1String(engine::MediaFileManager::kListFileName);
    // Stops right after an attribute's equals sign, so no entry can be read from it.
    testsupport::writeFile(file, "<media-list version=\"1\"><media path=");
    const ComPtr<INLEResourceLib> lib = library(root);
    const auto list = manager(lib.get(), NLE_MANAGER_MEDIA_FILES);
    EXPECT_TRUE(resources(list.get()).empty());
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".damaged")));
    EXPECT_EQ(list.as<IAVFileResourceMgr>()->SaveList(), NLE_OK);
    // Checked again after SaveList, which writes the list anew and has to leave the copy alone.
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".damaged")));
}

// Mixes two usable files with two unusable ones and places them at different depths below the
// overlays' folder.
TEST(ResourceLibrary, OverlaysLoadEveryMediaFileBelowTheirFolderAndSkipTheRest)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("overlays"));
    const QString stills = root + QStringLiteral("/OtherAVFiles/stills");
    QDir().mkpath(stills + QStringLiteral("/Face"));
    QFile::copy(mediaFile(Media::Picture), stills + QStringLiteral("/Face/Grin.png"));
    // A movie directly in the top folder: neither a picture format nor a category folder is
    // required.
    QFile::copy(mediaFile(Media::Movie), stills + QStringLiteral("/Moving.mp4"));
    testsupport::writeFile(stills + QStringLiteral("/Face/broken.png"), "not a picture");
    // A readable media file, but with sound alone there is no picture to show, so it is skipped
    // like the broken one.
    QFile::copy(mediaFile(Media::Tone), stills + QStringLiteral("/tone.wav"));
    const LoggedLines warnings;
    const ComPtr<INLEResourceLib> lib = library(root);
    // These names come without a suffix, unlike those in the media list, where the same kind of
    // file appears as "movie.mp4".
    EXPECT_EQ(names(manager(lib.get(), NLE_MANAGER_MEDIA_FILES, 1).get()),
              (QStringList{QStringLiteral("Grin"), QStringLiteral("Moving")}));
    EXPECT_EQ(LoggedLines::lines().filter(QStringLiteral("picture-in-picture object skipped")).size(), 2);
    // This manager's content is whatever its folder holds, so there is no list to save, although
    // it shares the interface with the media list.
    EXPECT_EQ(manager(lib.get(), NLE_MANAGER_MEDIA_FILES, 1).as<IAVFileResourceMgr>()->SaveList(), NLE_NOT_IMPLEMENTED);
}

// Saves a program whose five clips cover the different origins of a resource, loads it into a
// second engine with the same resolver, and compares both the programs and the identity of the
// resource objects.
TEST(ResourceLibrary, ResolverRecreatesTheResourcesOfASavedProject)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("resolver"));
    copyFolder(kLibrary + QStringLiteral("/Transitions"), root + QStringLiteral("/Transitions"));
    copyFolder(kLibrary + QStringLiteral("/EffectPlug"), root + QStringLiteral("/EffectPlug"));
    const ComPtr<INLEResourceLib> lib = library(root);
    const auto resolver = lib.as<INLEResourceResolver>();
    ASSERT_TRUE(resolver);
    const auto list = manager(lib.get(), NLE_MANAGER_MEDIA_FILES);
    ComPtr<INLEResource> movie;
    list->CreateResource(getWCharString(mediaFile(Media::Movie)).c_str(), movie.put());
    // Being in the media list is what sets the movie apart from the song below, which is made
    // directly and not added.
    list.as<IAVFileResourceMgr>()->AddResource(movie.get());
    const ComPtr<INLEResource> dissolve =
        byName(manager(lib.get(), NLE_MANAGER_TRANSITIONS).get(), QStringLiteral("Dissolve"));
    const ComPtr<INLEResource> sepia = byName(manager(lib.get(), NLE_MANAGER_EFFECTS).get(), QStringLiteral("Sepia"));
    const ComPtr<INLEResource> song =
        makeResource(NLE_RESOURCE_AUDIO, mediaFile(Media::SongWithCover), 2000, QStringLiteral("Tune"));
    // With no path and a name that the library does not have, nothing can be found for this one on
    // loading.
    const ComPtr<INLEResource> gone = makeResource(NLE_RESOURCE_TRANSITION, QString(), 0, QStringLiteral("Gone"));

    Engine saved;
    saved.service->SetResourceResolver(resolver.get());
    const auto main = saved.addTrack(true, NLE_TRACK_VIDEO, 0);
    saved.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    saved.addClip(main.get(), NLE_CLIP_TRANSITION, dissolve.get(), 2000);
    saved.addClip(saved.addTrack(true, NLE_TRACK_EFFECT, 1).get(), NLE_CLIP_EFFECT, sepia.get(), 0);
    saved.addClip(saved.addTrack(false, NLE_TRACK_AUDIO, 1).get(), NLE_CLIP_AUDIO, song.get(), 0);
    saved.addClip(main.get(), NLE_CLIP_TRANSITION, gone.get(), 9000);
    const QString project = root + QStringLiteral("/project.xml");
    ASSERT_EQ(saved.program.as<ISerialize>()->Save(getWCharString(project).c_str()), NLE_OK);

    Engine loaded;
    // Has to be set before Load, which is when the saved references are turned into resources
    // again.
    loaded.service->SetResourceResolver(resolver.get());
    ASSERT_EQ(loaded.program.as<ISerialize>()->Load(getWCharString(project).c_str()), NLE_OK);
    // The dumps compare what the programs contain; whether two resources are the same object is
    // left to the pointer checks below.
    EXPECT_EQ(dumpProgram(loaded.program.get()), dumpProgram(saved.program.get()));
    // Plain addresses for comparison; the vector holds no references, and the pointers are not
    // followed.
    std::vector<INLEResource*> found;
    ComPtr<ITrackGroup> video, audio;
    loaded.program->GetVideoTrackGroup(video.put());
    loaded.program->GetAudioTrackGroup(audio.put());
    for (const auto& group : {video, audio}) {
        int32_t tracks = 0;
        group->GetTrackCount(&tracks);
        for (int32_t t = 0; t < tracks; ++t) {
            ComPtr<ITrack> track;
            group->GetTrack(t, track.put());
            int32_t clips = 0;
            track->GetClipCount(&clips);
            for (int32_t c = 0; c < clips; ++c) {
                ComPtr<IClip> clip;
                ComPtr<INLEResource> resource;
                track->GetClip(c, clip.put());
                clip->GetResource(resource.put());
                found.push_back(resource.get());
            }
        }
    }
    // Library items and listed media come back as the library's own objects; a file outside
    // the list is made anew; an item the library no longer has keeps a stand-in.
    EXPECT_NE(std::find(found.begin(), found.end(), dissolve.get()), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), sepia.get()), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), movie.get()), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), song.get()), found.end());
    // One for each saved clip, so the clip whose item is gone was kept and not dropped.
    EXPECT_EQ(found.size(), 5u);
}

// A media file a project names (outside the media list) is found described at once; its
// thumbnail is made after it, on a maker's thread, which says so, and is the one a file made a
// resource now has.
TEST(ResourceLibrary, AProjectsMediaComeDescribedAndTheirThumbnailsAfter)
{
    const QString root = testsupport::makeScratchFolder(QStringLiteral("resolver-thumbnails"));
    const ComPtr<INLEResourceLib> lib = library(root);
    const auto resolver = lib.as<INLEResourceResolver>();
    ASSERT_TRUE(resolver);
    engine::MediaThumbnails::waitForAll();  // thumbnails an earlier test asked for are not counted
    // Atomic because the callback adds to it on another thread while this function is running.
    std::atomic<int> made = 0;
    // The callback refers to a local variable, so it has to be taken off again before the test
    // ends; waiting first makes sure that no thumbnail is still on its way.
    engine::MediaThumbnails::whenMade([&made] { ++made; });
    const std::wstring path = getWCharString(mediaFile(Media::Movie));
    ComPtr<INLEResource> found;
    // The path belongs to the named string above, and this is the first and only resolve, so one
    // thumbnail is expected.
    ASSERT_EQ(resolver->Resolve({NLE_RESOURCE_VIDEO, path.c_str(), L"", L"movie"}, found.put()), NLE_OK);
    ComPtr<IMediaInfo> info;
    // Asked for before the wait, since the description has to be there as soon as Resolve returns.
    ASSERT_EQ(found->GetMediaInfo(info.put()), NLE_OK);
    EXPECT_NEAR(info->GetDuration(), 2.0, 0.1);

    engine::MediaThumbnails::waitForAll();
    engine::MediaThumbnails::whenMade(nullptr);
    EXPECT_EQ(made.load(), 1);
    ComPtr<IThumbnail> later;
    ASSERT_EQ(found->GetThumbnail(later.put()), NLE_OK);
    ComPtr<INLEResource> now;
    // The second way to a resource, through the media list's manager, with no wait before its
    // thumbnail is read.
    ASSERT_EQ(manager(lib.get(), NLE_MANAGER_MEDIA_FILES)->CreateResource(path.c_str(), now.put()), NLE_OK);
    ComPtr<IThumbnail> atOnce;
    ASSERT_EQ(now->GetThumbnail(atOnce.put()), NLE_OK);
    const BitmapInfoHeader *laterHeader = nullptr, *atOnceHeader = nullptr;
    const uint8_t *laterBits = nullptr, *atOnceBits = nullptr;
    later->GetBitmap(&laterHeader, &laterBits);
    atOnce->GetBitmap(&atOnceHeader, &atOnceBits);
    // An ASSERT, so that the byte comparison below runs on two buffers of equal length.
    ASSERT_EQ(laterHeader->sizeImage, atOnceHeader->sizeImage);
    // Copies both pictures into byte arrays, which compare by content; comparing the pointers
    // would tell nothing.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(laterBits), int(laterHeader->sizeImage)),
              QByteArray(reinterpret_cast<const char*>(atOnceBits), int(atOnceHeader->sizeImage)));
}

}  // namespace
