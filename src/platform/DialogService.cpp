// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogService.h"

#include <QtDebug>

namespace platform {
namespace {

// Until a service is installed, alerts become log warnings that return at once, and a folder
// request gives the empty text that means cancelled; current() chooses between this fallback and
// the installed pointer.
class HeadlessDialogService : public DialogService {
public:
    void showAlert(const AlertText& alert) override
    {
        qWarning().noquote() << "alert:" << alert.message << alert.informative;
    }
    QString chooseFolder(const PanelStart&) override { return {}; }
};

DialogService* g_installed = nullptr;

}  // namespace

DialogService& DialogService::current()
{
    static HeadlessDialogService headless;
    return g_installed ? *g_installed : headless;
}

void DialogService::install(DialogService* service)
{
    g_installed = service;
}

}  // namespace platform
