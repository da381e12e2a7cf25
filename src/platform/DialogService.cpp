// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogService.h"

#include <QtDebug>

namespace platform {
namespace {

class HeadlessDialogService : public DialogService {
public:
    void showAlert(const QString& message, const QString& informative, const QString&) override
    {
        qWarning().noquote() << "alert:" << message << informative;
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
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
