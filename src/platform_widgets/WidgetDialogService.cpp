// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_widgets/WidgetDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

// Shows alerts and folder choosers as Qt Widgets dialogs over the active window. Both methods
// block in exec() until the user closes the dialog, so they must run on the GUI thread.
void WidgetDialogService::showAlert(const AlertText& alert)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    box.addButton(alert.button, QMessageBox::AcceptRole);
    box.exec();
}

QString WidgetDialogService::chooseFolder(const PanelStart& start)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(start.folder);
    if (!start.selected.isEmpty())
        dialog.selectFile(start.selected);
    // Cancelling gives an empty string, which is how the caller tells it from a chosen folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace platform
