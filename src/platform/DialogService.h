// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// What the non-widget layers ask of the user: an alert with one button and a folder chooser.
// The program installs a widget implementation at start; until one is installed, alerts only
// go to the log and every chooser counts as cancelled. Tests install a fake.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows `message` with the smaller `informative` text and one button; returns when the
    // user has dismissed it.
    virtual void showAlert(const QString& message, const QString& informative, const QString& button) = 0;
    // Lets the user pick one folder (creating folders allowed), opening in `folder` with
    // `selected` (may be empty) selected. An empty result means the user cancelled.
    virtual QString chooseFolder(const QString& folder, const QString& selected) = 0;

    // The installed service, or the headless one.
    static DialogService& current();
    // Installs `service` (not owned); nullptr goes back to the headless service.
    static void install(DialogService* service);
};

}  // namespace platform
