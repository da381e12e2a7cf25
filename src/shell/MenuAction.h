// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Every item of the main menu, named by what it does. Items are registered, asked and run by
// these values (MainMenu::setTarget, MenuResponder::validateMenuItem), so an item that is not
// here does not compile.
enum class MenuAction {
    // File
    NewWidescreenProject,
    NewStandardProject,
    Open,
    Save,
    SaveAs,
    AddVideoFiles,
    AddAudioFiles,
    ExportVideo,
    ExportToDevice,
    UploadToYouTube,
    ShareOnFacebook,
    BurnDVD,
    Quit,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Preferences,
    // Tool
    Split,
    TrimToPlayhead,
    DetachAudio,
    Mute,
    AdjustSpeed,
    AdjustVolume,
    EditDuration,
    Crop,
    Rotate,
    PowerTool,
    RecordVideo,
    RecordVoiceOver,
    MediaBrowser,
    // Help
    OnlineHelp,
    Guide,
    CustomerService,
    Survey,
    CheckForUpdates,
    About,
};

inline constexpr std::size_t kMenuActionCount = static_cast<std::size_t>(MenuAction::About) + 1;
