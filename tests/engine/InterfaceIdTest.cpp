// Every engine interface header compiles, and every interface identifier is unique.
#include "engine/IAVFileResourceMgr.h"
#include "engine/IAudioClipProcessor.h"
#include "engine/IAudioSampleSource.h"
#include "engine/ICaptionResource.h"
#include "engine/IClip.h"
#include "engine/IEffectResource.h"
#include "engine/IEventListener.h"
#include "engine/IFontLibrary.h"
#include "engine/IIFOInfo.h"
#include "engine/IImageClipProcessor.h"
#include "engine/IImageFileResource.h"
#include "engine/ILibraryResource.h"
#include "engine/IMaskResource.h"
#include "engine/IMediaInfo.h"
#include "engine/IMediaInfoList.h"
#include "engine/IMediaProgramInfo.h"
#include "engine/IMediaStream.h"
#include "engine/IMotion.h"
#include "engine/INLEResource.h"
#include "engine/INLEResourceLib.h"
#include "engine/INLEResourceMgr.h"
#include "engine/INLEResourceResolver.h"
#include "engine/INLEService.h"
#include "engine/INLETextBlock.h"
#include "engine/INLETextItem.h"
#include "engine/INLETitle.h"
#include "engine/IProgram.h"
#include "engine/IRenderRecipe.h"
#include "engine/ISerialize.h"
#include "engine/IStreamInfo.h"
#include "engine/ISubPicResource.h"
#include "engine/ISubPicResourceMgr.h"
#include "engine/IThumbnail.h"
#include "engine/ITrack.h"
#include "engine/ITrackGroup.h"
#include "engine/IVideoClipProcessor.h"
#include "engine/IVideoFrameSource.h"

#include <gtest/gtest.h>

#include <vector>

TEST(InterfaceIds, AreAllDifferent)
{
    const std::vector<GUID> ids = {
        IID_IUnknown, IID_IAVFileResourceMgr, IID_IAudioClipProcessor, IID_ICaptionResource,
        IID_IClip, IID_IEffectResource, IID_IEventListener, IID_IFontLibrary, IID_IIFOInfo,
        IID_IImageClipProcessor, IID_IImageFileResource, IID_ILibraryResource, IID_IMaskResource, IID_IMediaInfo,
        IID_IMediaInfoList, IID_IMediaProgramInfo, IID_IMediaStream, IID_IMotion,
        IID_INLEResource, IID_INLEResourceLib, IID_INLEResourceMgr, IID_INLEResourceResolver,
        IID_INLEService, IID_INLETextBlock, IID_INLETextItem, IID_INLETitle, IID_IProgram,
        IID_ISerialize, IID_IStreamInfo, IID_ISubPicResource, IID_ISubPicResourceMgr,
        IID_IThumbnail, IID_ITrack, IID_ITrackGroup, IID_IVideoClipProcessor, IID_IVideoFrameSource,
        IID_IAudioSampleSource, IID_IRenderRecipe,
    };
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_FALSE(ids[i] == ids[j]) << i << " and " << j;
    }
    EXPECT_TRUE(IID_IImageClip == IID_IImageClipProcessor);
}
