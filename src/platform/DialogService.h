// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PanelStart.h"

#include <QString>

namespace platform {

// The texts of an alert with one button: the message, the smaller informative text under it
// (may be empty) and the button's title.
struct AlertText {
    QString message{};
    QString informative{};
    QString button{};
};

// What the non-widget layers ask of the user: an alert with one button and a folder chooser.
// The program installs a widget implementation at start; until one is installed, alerts only
// go to the log and every chooser counts as cancelled. Tests install a fake.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows the alert; returns when the user has dismissed it.
    virtual void showAlert(const AlertText& alert) = 0;
    // Lets the user pick one folder (creating folders allowed), opening as `start` says. An
    // empty result means the user cancelled.
    virtual QString chooseFolder(const PanelStart& start) = 0;

    // The installed service, or the headless one.
    static DialogService& current();
    // Installs `service` (not owned); nullptr goes back to the headless service.
    static void install(DialogService* service);
};

}  // namespace platform
