// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaInfo.h"

#include "engine/media/MediaProgramInfo.h"
#include "engine/media/ProbedStreamInfo.h"

namespace engine {
namespace {

// Builds the tree in which a file's description is handed out: a list of one program, which holds
// one list of video streams and one of audio streams. The constructor makes it whole, so
// GetPrograms() only hands out a finished list.
ComPtr<MediaInfoList> streamList(const std::vector<StreamDescription>& streams)
{
    std::vector<ComPtr<IUnknown>> items;
    items.reserve(streams.size());
    for (const StreamDescription& stream : streams)
        items.emplace_back(makeCom<ProbedStreamInfo>(stream));
    return makeCom<MediaInfoList>(std::move(items));
}

}  // namespace

MediaInfo::MediaInfo(const MediaDescription& description) : _description(description)
{
    const ComPtr<IUnknown> program =
        makeCom<MediaProgramInfo>(streamList(description.videoStreams), streamList(description.audioStreams));
    _programs = makeCom<MediaInfoList>(std::vector<ComPtr<IUnknown>>{program});
}

bool MediaInfo::offersInterface(const GUID& iid) const
{
    // Only IIFOInfo depends on the file; other interfaces are not held back here.
    return !(iid == IID_IIFOInfo) || _description.isDvdTitle;
}

}  // namespace engine
