// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportModalRunner.h"

#include <QDialog>

namespace {

// Keeps the runner that dialogs go through; null means the built-in default. The pointer is not
// owned, so an installed runner has to outlive its use.
ExportModalRunner* g_installed = nullptr;

}  // namespace

int ExportModalRunner::runModal(QDialog& dialog)
{
    return dialog.exec();
}

ExportModalRunner& ExportModalRunner::current()
{
    static ExportModalRunner standard;
    return g_installed ? *g_installed : standard;
}

void ExportModalRunner::install(ExportModalRunner* runner)
{
    g_installed = runner;
}
