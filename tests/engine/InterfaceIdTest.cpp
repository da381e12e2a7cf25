// SPDX-License-Identifier: GPL-3.0-or-later
// Every engine interface header compiles, and every interface identifier is unique.
#include "engine/interfaces/IAVFileResourceMgr.h"
#include "engine/interfaces/IAudioClipProcessor.h"
#include "engine/interfaces/IAudioSampleSource.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/IEffectResource.h"
#include "engine/interfaces/IEventListener.h"
#include "engine/interfaces/IFontLibrary.h"
#include "engine/interfaces/IIFOInfo.h"
#include "engine/interfaces/IImageClipProcessor.h"
#include "engine/interfaces/IImageFileResource.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/interfaces/IMaskResource.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/IMediaInfoList.h"
#include "engine/interfaces/IMediaProgramInfo.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/INLEResourceResolver.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/interfaces/INLETextItem.h"
#include "engine/interfaces/INLETitle.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/IProtectionInfo.h"
#include "engine/interfaces/IRenderRecipe.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/interfaces/ISubPicResourceMgr.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/ITrackGroup.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/interfaces/IVideoFrameSource.h"

#include <gtest/gtest.h>

#include <vector>

// Puts the interface identifiers into one list and compares them pair by pair, so a GUID copied
// from one header into another fails the test. The includes do work of their own, since a header
// that does not compile breaks the build of this test. The one intended duplicate is checked
// separately at the end.
TEST(InterfaceIds, AreAllDifferent)
{
    // The list is kept by hand: a new interface is compared only once its identifier is added
    // here. Order does not matter, except that the failure message gives positions in it.
    const std::vector<GUID> ids = {
        IID_IUnknown,
        IID_IAVFileResourceMgr,
        IID_IAudioClipProcessor,
        IID_ICaptionResource,
        IID_IClip,
        IID_IEffectResource,
        IID_IEventListener,
        IID_IFontLibrary,
        IID_IIFOInfo,
        IID_IImageClipProcessor,
        IID_IImageFileResource,
        IID_ILibraryResource,
        IID_IMaskResource,
        IID_IMediaInfo,
        IID_IMediaInfoList,
        IID_IMediaProgramInfo,
        IID_IMediaStream,
        IID_IMotion,
        IID_INLEResource,
        IID_INLEResourceLib,
        IID_INLEResourceMgr,
        IID_INLEResourceResolver,
        IID_INLEService,
        IID_INLETextBlock,
        IID_INLETextItem,
        IID_INLETitle,
        IID_IProgram,
        IID_ISerialize,
        IID_IStreamInfo,
        IID_ISubPicResource,
        IID_ISubPicResourceMgr,
        IID_IThumbnail,
        IID_ITrack,
        IID_ITrackGroup,
        IID_IVideoClipProcessor,
        IID_IVideoFrameSource,
        IID_IAudioSampleSource,
        IID_IRenderRecipe,
        IID_IProtectionInfo,
    };
    // Starting the inner loop at i + 1 visits each pair once and never compares an entry with
    // itself; 39 entries make 741 comparisons. EXPECT lets the loops go on after a clash, so one
    // run reports them all. The numbers printed count from zero: "9 and 12" would mean
    // IID_IImageClipProcessor and IID_IMaskResource.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_FALSE(ids[i] == ids[j]) << i << " and " << j;
    }
    // These two names must stand for the same identifier, so only one of them is in the list
    // above; adding the other would make the loop fail.
    EXPECT_TRUE(IID_IImageClip == IID_IImageClipProcessor);
}
