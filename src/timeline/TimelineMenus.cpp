// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineMenus.h"

#include "model/clips/PIPClip.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTimeline.h"
#include "platform/Bundle.h"
#include "timeline/ClipView.h"
#include "timeline/MuteAction.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"

#include <QList>

#include <optional>

namespace {

using Action = TimelineMenus::Action;
using Row = TimelineMenus::Row;

// The rows the menus are put together from. A null title makes addRows() append a separator and
// ignore the action, which is 0 here and matches no enumerator. A row used in several menus has
// the same id in each, so one lookup by action serves them all.
constexpr Row kSeparator{nullptr, {}};
constexpr Row kShowInspector{"Show Inspector", Action::ShowInspector};
constexpr Row kCut{"Cut", Action::Cut};
constexpr Row kCopy{"Copy", Action::Copy};
constexpr Row kPaste{"Paste", Action::Paste};
constexpr Row kDelete{"Delete", Action::Delete};
constexpr Row kSplit{"Split", Action::Split};
constexpr Row kTrimToPlayhead{"Trim to Playhead", Action::TrimToPlayhead};
constexpr Row kCrop{"Crop", Action::Crop};
constexpr Row kRotate{"Rotate", Action::Rotate};
constexpr Row kPowerTool{"Power Tool", Action::PowerTool};
constexpr Row kDetachAudio{"Detach Audio", Action::DetachAudio};
constexpr Row kMute{"Mute", Action::Mute};
constexpr Row kAdjustVolume{"Adjust Volume", Action::AdjustVolume};
constexpr Row kDeleteMotion{"Delete Motion", Action::DeleteMotion};
constexpr Row kDuration{"Duration", Action::Duration};
constexpr Row kGreenScreen{"Green Screen", Action::GreenScreen};

// The menu's row of `action`, or none.
EditMenuItem* row(const EditMenu& menu, Action action)
{
    // Works because addRows() gives each titled row int(action) as its id.
    return menu.menuItemWithId(int(action));
}

void enableRow(const EditMenu& menu, Action action, bool enable)
{
    // A menu without the row is left as it is, so callers can go through a fixed list of actions
    // for menus that have only some of them.
    if (EditMenuItem* item = row(menu, action))
        item->setIsEnable(enable);
}

// The library's still motion counts as none.
bool hasRealMotion(const std::shared_ptr<CommonResource>& motion)
{
    // A clip without a motion resource counts as having no motion too.
    return motion && !motion->isNoMotion();
}

}  // namespace

TimelineMenus::TimelineMenus(TimelineViewController& controller) : _controller(controller) {}

TimelineMenus::~TimelineMenus() = default;

QString TimelineMenus::title(const char* key)
{
    return platform::localized(key);
}

void TimelineMenus::addRows(EditMenu& menu, std::initializer_list<Row> rows) const
{
    for (const Row& row : rows) {
        if (!row.title) {
            menu.addSeparator();
            continue;
        }
        // Copied out of the row because the click comes long after the initializer list has gone.
        // The callback also keeps `this`, so a menu filled here must not be used after this object
        // is destroyed.
        const Action action = row.action;
        menu.addItemWithTitle(
            title(row.title), [this, action](EditMenuItem* item) { run(action, item); }, int(action));
    }
}

void TimelineMenus::run(Action action, EditMenuItem* row) const
{
    TimelineViewController& controller = _controller;
    // There is no default case, so a compiler can warn when a new Action has no call here.
    switch (action) {
    case Action::ShowInspector: controller.editSelectedClip(); break;
    case Action::Cut: controller.cutClips(); break;
    case Action::Copy: controller.copyClips(); break;
    case Action::Paste: controller.pasteClips(); break;
    case Action::Delete: controller.deleteClips(); break;
    case Action::Split: controller.splitClips(); break;
    case Action::TrimToPlayhead: controller.trimToPlayhead(); break;
    case Action::Crop: controller.cropClip(); break;
    case Action::Rotate: controller.rotateClip(); break;
    case Action::PowerTool: controller.powerToolEdit(); break;
    case Action::DetachAudio: controller.detachAudio(); break;
    // The only action that needs its row: updateClipRows() has stored in the row's tag whether it
    // stands for Mute or Unmute.
    case Action::Mute: controller.muteClip(row); break;
    case Action::AdjustVolume: controller.adjustAudioVolume(); break;
    case Action::DeleteMotion: controller.deleteMotion(); break;
    case Action::Duration: controller.editDuration(); break;
    case Action::GreenScreen: controller.editGreenScreen(); break;
    }
}

void TimelineMenus::addCommonMenuItemsToMenu(EditMenu& menu) const
{
    addRows(menu, {kShowInspector, kSeparator, kCut, kCopy, kPaste, kDelete, kSeparator, kSplit, kTrimToPlayhead});
}

void TimelineMenus::setupMenus()
{
    // Pointers handed out earlier by menu() or menuForClipView() are invalid from here on.
    for (std::unique_ptr<EditMenu>& menu : _menus)
        menu.reset();
    // Puts a fresh menu into its slot, with the common rows first if asked, and returns it so that
    // the rows of its kind are appended after Trim to Playhead.
    const auto make = [this](Kind kind, bool common) -> EditMenu& {
        _menus[kind] = std::make_unique<EditMenu>();
        if (common)
            addCommonMenuItemsToMenu(*_menus[kind]);
        return *_menus[kind];
    };
    addRows(make(VideoMenu, true), {kCrop, kRotate, kPowerTool, kSeparator, kDetachAudio, kMute});
    addRows(make(AudioMenu, true), {kAdjustVolume});
    addRows(make(PhotoMenu, true), {kCrop, kRotate, kDeleteMotion, kPowerTool, kSeparator, kDuration});
    // Has no Cut, Copy or Split row; updateCommonMenuItemsStates() passes over those when this
    // menu is chosen.
    addRows(make(TransitionMenu, false),
            {kShowInspector, kSeparator, kPaste, kDelete, kSeparator, kTrimToPlayhead, kDuration});
    // The common rows are the whole menu.
    make(OtherMenu, true);
    addRows(make(PIPMenu, true), {kDeleteMotion, kGreenScreen});
    addRows(make(MultiMenu, false), {kCut, kCopy, kPaste, kDelete, kSeparator, kSplit});
}

// Chooses a kind, then sets the states of that menu's rows just before it is handed out, so they
// are as fresh as the click. setupMenus() must have run before, since updateClipRows()
// dereferences the chosen menu.
EditMenu* TimelineMenus::menuForClipView(const ClipView* view) const
{
    if (!_controller.isAcceptKeyDown())
        return nullptr;
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    const std::shared_ptr<CommonClip> selected = timeline.selectedClip();
    // An empty value is kept for clip types without a menu; the multi menu is the answer unless a
    // clicked view and a selected clip lead to another.
    std::optional<Kind> kind = MultiMenu;
    // Nothing selected at all: the multi menu, as for empty track space.
    if (view && selected) {
        // A selected clip that does not have the focus itself means its transition is what is
        // selected, so the type of the clicked view does not matter.
        if (!selected->focus()) {
            kind = TransitionMenu;
        } else {
            // The menu follows the type of the clicked view, while updateClipRows() takes the row
            // states from the model's selected clip.
            switch (view->clipType()) {
            case ClipType::Video: kind = VideoMenu; break;
            case ClipType::Audio:
            case ClipType::Record:
            case ClipType::Music: kind = AudioMenu; break;
            case ClipType::Image: kind = PhotoMenu; break;
            case ClipType::Effect:
            case ClipType::Title: kind = OtherMenu; break;
            case ClipType::PIPVideo:
            case ClipType::PIPImage: kind = PIPMenu; break;
            default: kind = std::nullopt; break;
            }
        }
    }
    if (!kind)
        return nullptr;
    // This and the common update set different rows, so neither overwrites the other's result.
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
        // The cast gives null for no selection or another class of clip, and the rows that depend
        // on it are then disabled.
        const auto video = std::dynamic_pointer_cast<VideoClip>(selected);
        const bool hasSound = video && video->audioClip();
        enableRow(chosen, Action::DetachAudio, hasSound);
        if (EditMenuItem* mute = row(chosen, Action::Mute)) {
            // Any volume below 1 counts as muted: 0 offers Unmute, 1 offers Mute. A clip without
            // sound shows Mute, disabled. The hasSound test comes first and also guards the use of
            // `video`, which may be null.
            const MuteAction action = hasSound && video->getAudioVolume() < 1 ? MuteAction::Unmute : MuteAction::Mute;
            mute->setTitle(title(action == MuteAction::Unmute ? "Unmute" : "Mute"));
            // Title and tag are set from the same value, so what the row says and what it hands to
            // muteClip() agree.
            mute->setTag(static_cast<int>(action));
            mute->setIsEnable(hasSound);
        }
        break;
    }
    case PhotoMenu: {
        // Photos on the track are VideoClip objects as well, and their motion is read from there.
        const auto image = std::dynamic_pointer_cast<VideoClip>(selected);
        enableRow(chosen, Action::DeleteMotion, image && hasRealMotion(image->motion()));
        break;
    }
    case PIPMenu: {
        const auto pip = std::dynamic_pointer_cast<PIPClip>(selected);
        enableRow(chosen, Action::DeleteMotion, pip && hasRealMotion(pip->getMotionResource()));
        break;
    }
    // The other menus have no rows that depend on properties of the clip.
    default: break;
    }
}

void TimelineMenus::updateCommonMenuItemsStates(EditMenu* menu) const
{
    if (!menu)
        return;
    // The permissions are asked for again at each call, because the rows keep their last state
    // between two openings of the menu.
    enableRow(*menu, Action::Cut, _controller.isPermitCut());
    enableRow(*menu, Action::Copy, _controller.isPermitCopy());
    enableRow(*menu, Action::Paste, _controller.isPermitPaste());
    enableRow(*menu, Action::Delete, _controller.isPermitDelete());
    enableRow(*menu, Action::Split, _controller.isPermitSplit());
    enableRow(*menu, Action::TrimToPlayhead, _controller.isPermitTrimToHead());
}
