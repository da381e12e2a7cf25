// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Facebook client reports to the Share window, on the main thread (every call has
// an empty default). Nothing is reported for an upload after its stopUpload.
class FacebookControlDelegate {
public:
    virtual ~FacebookControlDelegate() = default;

    // The part sent, 0 to 100 (reports that pile up arrive as one, the latest).
    virtual void upLoadFacebookProcess(int percent) { (void)percent; }
    // Published; the video's id is FacebookControl::resourceID().
    virtual void uploadFacebookSuccess() {}
    virtual void uploadFacebookFailed() {}
    // The service refused the access token.
    virtual void uploadFacebookAccessTokenExpired() {}
};
