// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a web page's sign-in tells its delegate (the Share window): the sign-in state of a
// service changed, and the pages are to be enabled or disabled while the sheet is up.
class ShareAuthorDelegate {
public:
    virtual ~ShareAuthorDelegate() = default;

    virtual void youtubeAuthrizeDidChanged(bool signedIn) { (void)signedIn; }
    virtual void facebookAuthrizeDidChanged(bool signedIn) { (void)signedIn; }
    virtual void setPageEnable(bool enable) { (void)enable; }
};
