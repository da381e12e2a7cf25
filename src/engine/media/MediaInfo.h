// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IIFOInfo.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/interfaces/IProtectionInfo.h"
#include "engine/media/MediaDescription.h"
#include "engine/media/MediaInfoList.h"

namespace engine {

// The media information of a media file: container, length, bit rate and one program with
// its streams, and whether it is locked (IProtectionInfo). A DVD title (MPEG program stream)
// also answers IIFOInfo.
class MediaInfo final : public ComBase<IMediaInfo, IIFOInfo, IProtectionInfo> {
public:
    explicit MediaInfo(const MediaDescription& description);

    uint32_t GetFileType() override { return _description.fileType; }
    double GetDuration() override { return _description.duration; }
    int32_t GetBitrate() override { return _description.bitrate; }
    int32_t GetPrograms(IMediaInfoList** programs) override { return handOut(_programs, programs); }
    int32_t IsCopyProtected() override { return _description.isCopyProtected ? 1 : 0; }
    int32_t IsProtected() override { return _description.isCopyProtected || _description.isEncrypted ? 1 : 0; }

protected:
    bool offersInterface(const GUID& iid) const override;

private:
    const MediaDescription _description;
    ComPtr<MediaInfoList> _programs;
};

}  // namespace engine
