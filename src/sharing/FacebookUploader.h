// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/FacebookUploadSession.h"
#include "sharing/IUploader.h"

#include <QThread>

#include <memory>
#include <string>

namespace sharing {

// The uploader FBCreateUploader makes: each upload is a FacebookUploadSession on the
// uploader's own thread, which reports through the callback from there. Its operations are
// called from one thread (the main thread).
class FacebookUploader : public IUploader {
public:
    FacebookUploader();
    ~FacebookUploader() override;

    void setAccessToken(const std::string& token) override { _accessToken = token; }
    void setFile(const std::string& path, const std::string& description, const std::string& title, int flags) override;
    void setCallBack(void* context, UploadCallBack callback) override;
    int start() override;
    void stop() override;
    const char* resourceId() override;
    void setUploadUrl(const std::string& url) override { _uploadUrl = url; }
    void setRetryDelayMs(int delay) override { _retryDelayMs = delay; }

private:
    QThread _thread;
    std::shared_ptr<FacebookUploadSession::Shared> _shared;
    FacebookUploadSession* _session = nullptr;
    void* _context = nullptr;
    UploadCallBack _callback = nullptr;
    std::string _accessToken;
    std::string _path;
    std::string _description;
    std::string _title;
    std::string _uploadUrl;
    std::string _resourceId;
    int _retryDelayMs = 1000;
};

}  // namespace sharing
