// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sharing {

// What an uploader hands its callback. `kind` 1 is an upload report; `status` 1 is progress
// (`done` of `total` bytes), 2 finished, 5 the access token was refused, anything else failed.
struct CallBackArgs {
    int32_t kind;
    int32_t status;
    double done;
    double total;
};
static_assert(sizeof(CallBackArgs) == 24, "CallBackArgs is the uploader's fixed record");

enum UploadReport : int32_t { UploadReportKind = 1 };
enum UploadStatus : int32_t { UploadProgress = 1, UploadFinished = 2, UploadFailed = 3, UploadTokenRefused = 5 };

using UploadCallBack = void (*)(void* context, CallBackArgs* args);

// A video uploader: one upload at a time, reporting through its callback on a thread of its
// own. Strings are UTF-8. Made by FBCreateUploader, given back to FBDestroyUploader.
class IUploader {
public:
    virtual ~IUploader() = default;
    virtual void setAccessToken(const std::string& token) = 0;
    // `flags` 1: the file is a finished movie to publish under the title and description.
    virtual void setFile(const std::string& path, const std::string& description, const std::string& title,
                         int flags) = 0;
    virtual void setCallBack(void* context, UploadCallBack callback) = 0;
    // 0 when the upload has started (its outcome comes through the callback).
    virtual int start() = 0;
    // Ends the upload; when it returns, the callback is not running and is not called again
    // for that upload.
    virtual void stop() = 0;
    // The uploaded video's id (valid until the next call), null when there is none.
    virtual const char* resourceId() = 0;
    // Where the upload goes (the service's video upload address).
    virtual void setUploadUrl(const std::string& url) = 0;
    // The wait before a part is sent again after a lost connection or a server error (it
    // doubles with each try).
    virtual void setRetryDelayMs(int delay) = 0;
};

}  // namespace sharing

// Writes a new uploader to `uploader`; 0 on success.
int FBCreateUploader(sharing::IUploader** uploader);
void FBDestroyUploader(sharing::IUploader* uploader);
