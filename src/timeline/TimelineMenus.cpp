// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineMenus.h"

#include "model/clips/PIPClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "platform/Bundle.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"

#include <QList>

#include <optional>

namespace {

// A row: its title (a key of the strings table) and the controller's method it calls; a
// null title is a separator.
struct Row {
    const char* title;
    const char* action;
};

constexpr Row kSeparator{nullptr, nullptr};
constexpr Row kShowInspector{"Show Inspector", "editSelectedClip"};
constexpr Row kCut{"Cut", "cutClips"};
constexpr Row kCopy{"Copy", "copyClips"};
constexpr Row kPaste{"Paste", "pasteClips"};
constexpr Row kDelete{"Delete", "deleteClips"};
constexpr Row kSplit{"Split", "splitClips"};
constexpr Row kTrimToPlayhead{"Trim to Playhead", "trimToPlayhead"};
constexpr Row kCrop{"Crop", "cropClip"};
constexpr Row kRotate{"Rotate", "rotateClip"};
constexpr Row kPowerTool{"Power Tool", "powerToolEdit"};
constexpr Row kDetachAudio{"Detach Audio", "detachAudio"};
constexpr Row kMute{"Mute", "muteClip"};
constexpr Row kAdjustVolume{"Adjust Volume", "adjustAudioVolume"};
constexpr Row kDeleteMotion{"Delete Motion", "deleteMotion"};
constexpr Row kDuration{"Duration", "editDuration"};
constexpr Row kGreenScreen{"Green Screen", "editGreenScreen"};

const QList<Row> kCommonRows = {kShowInspector, kSeparator, kCut,   kCopy,          kPaste,
                                kDelete,        kSeparator, kSplit, kTrimToPlayhead};

void addRows(EditMenu& menu, const QList<Row>& rows, QObject* target)
{
    for (const Row& row : rows) {
        if (row.title)
            menu.addItemWithTitle(TimelineMenus::title(row.title), target, row.action);
        else
            menu.addSeparator();
    }
}

// The row titled `key`, or none.
EditMenuItem* row(const EditMenu& menu, const char* key)
{
    return menu.menuItemWithTitle(TimelineMenus::title(key));
}

void enableRow(const EditMenu& menu, const char* key, bool enable)
{
    if (EditMenuItem* item = row(menu, key))
        item->setIsEnable(enable);
}

// The library's still motion counts as none.
bool hasRealMotion(const std::shared_ptr<CommonResource>& motion)
{
    return motion && !motion->isNoMotion();
}

}  // namespace

TimelineMenus::TimelineMenus(TimelineViewController& controller) : _controller(controller) {}

TimelineMenus::~TimelineMenus() = default;

QString TimelineMenus::title(const char* key)
{
    return platform::localized(key);
}

void TimelineMenus::addCommonMenuItemsToMenu(EditMenu& menu) const
{
    addRows(menu, kCommonRows, &_controller);
}

void TimelineMenus::setupMenus()
{
    for (std::unique_ptr<EditMenu>& menu : _menus)
        menu.reset();
    QObject* target = &_controller;
    const auto make = [this](Kind kind, bool common) -> EditMenu& {
        _menus[kind] = std::make_unique<EditMenu>();
        if (common)
            addCommonMenuItemsToMenu(*_menus[kind]);
        return *_menus[kind];
    };
    addRows(make(VideoMenu, true), {kCrop, kRotate, kPowerTool, kSeparator, kDetachAudio, kMute}, target);
    addRows(make(AudioMenu, true), {kAdjustVolume}, target);
    addRows(make(PhotoMenu, true), {kCrop, kRotate, kDeleteMotion, kPowerTool, kSeparator, kDuration}, target);
    addRows(make(TransitionMenu, false),
            {kShowInspector, kSeparator, kPaste, kDelete, kSeparator, kTrimToPlayhead, kDuration}, target);
    make(OtherMenu, true);
    addRows(make(PIPMenu, true), {kDeleteMotion, kGreenScreen}, target);
    addRows(make(MultiMenu, false), {kCut, kCopy, kPaste, kDelete, kSeparator, kSplit}, target);
}

EditMenu* TimelineMenus::menuForClipView(const ClipView* view) const
{
    if (!_controller.isAcceptKeyDown())
        return nullptr;
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    const std::shared_ptr<CommonClip> selected = timeline.selectedClip();
    std::optional<Kind> kind = MultiMenu;
    // Nothing selected at all: the multi menu, as for empty track space.
    if (view && selected) {
        if (!selected->focus()) {
            kind = TransitionMenu;
        } else {
            switch (view->clipType()) {
            case ClipTypeVideo: kind = VideoMenu; break;
            case ClipTypeAudio:
            case ClipTypeRecord:
            case ClipTypeMusic: kind = AudioMenu; break;
            case ClipTypeImage: kind = PhotoMenu; break;
            case ClipTypeEffect:
            case ClipTypeTitle: kind = OtherMenu; break;
            case ClipTypePIPVideo:
            case ClipTypePIPImage: kind = PIPMenu; break;
            default: kind = std::nullopt; break;
            }
        }
    }
    if (!kind)
        return nullptr;
    updateClipRows(*kind);
    EditMenu* chosen = menu(*kind);
    updateCommonMenuItemsStates(chosen);
    return chosen;
}

void TimelineMenus::updateClipRows(Kind kind) const
{
    const std::shared_ptr<CommonClip> selected = CommonTimeline::defaultCommonTimeline().selectedClip();
    const EditMenu& chosen = *menu(kind);
    switch (kind) {
    case VideoMenu: {
        const auto video = std::dynamic_pointer_cast<VideoClip>(selected);
        const bool hasSound = video && video->audioClip();
        enableRow(chosen, kDetachAudio.title, hasSound);
        EditMenuItem* mute = row(chosen, kMute.title);
        if (!mute)
            mute = row(chosen, "Unmute");
        if (mute) {
            mute->setTitle(title(hasSound && video->getAudioVolume() < 1 ? "Unmute" : "Mute"));
            mute->setIsEnable(hasSound);
        }
        break;
    }
    case PhotoMenu: {
        const auto image = std::dynamic_pointer_cast<VideoClip>(selected);
        enableRow(chosen, kDeleteMotion.title, image && hasRealMotion(image->motion()));
        break;
    }
    case PIPMenu: {
        const auto pip = std::dynamic_pointer_cast<PIPClip>(selected);
        enableRow(chosen, kDeleteMotion.title, pip && hasRealMotion(pip->getMotionResource()));
        break;
    }
    default: break;
    }
}

void TimelineMenus::updateCommonMenuItemsStates(EditMenu* menu) const
{
    if (!menu)
        return;
    enableRow(*menu, kCut.title, _controller.isPermitCut());
    enableRow(*menu, kCopy.title, _controller.isPermitCopy());
    enableRow(*menu, kPaste.title, _controller.isPermitPaste());
    enableRow(*menu, kDelete.title, _controller.isPermitDelete());
    enableRow(*menu, kSplit.title, _controller.isPermitSplit());
    enableRow(*menu, kTrimToPlayhead.title, _controller.isPermitTrimToHead());
}
