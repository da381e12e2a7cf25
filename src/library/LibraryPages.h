// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <QColor>
#include <optional>

class CustomPopUpButton;

// What the library's category pages share.
namespace LibraryPages {

// The filter pop-up's text colour of the application settings ("ResourceListTextColors"),
// when they give one.
std::optional<QColor> filterTextColour();
// The captions' and page titles' grey of the application settings
// ("ResourceViewItemTitleColor"), when they give one.
std::optional<QColor> captionColour();
// Posts ResourceDidSelectedToPlayNotification for the resource (null: nothing), with the
// start-playback information when `startPlay`.
void postSelectedToPlay(const std::shared_ptr<CommonResource>& resource, bool startPlay = false);

}  // namespace LibraryPages
