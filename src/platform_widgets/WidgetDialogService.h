// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DialogService.h"

namespace platform {

// Alerts and folder choosers as Qt Widgets dialogs, modal to the active window. The program
// installs it at start (DialogService::install).
class WidgetDialogService : public DialogService {
public:
    void showAlert(const AlertText& alert) override;
    QString chooseFolder(const PanelStart& start) override;
};

}  // namespace platform
