// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the YouTube page asks of the Share window: the category list again (the refresh
// button, while the pop-up is empty), and that the start button follows the page's state.
class YoutubePageDelegate {
public:
    virtual ~YoutubePageDelegate() = default;

    virtual void requestYoutubeVideoCategory() {}
    virtual void freshCanStartExport() {}
};
