// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform_widgets/WidgetDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

void WidgetDialogService::showAlert(const QString& message, const QString& informative, const QString& button)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(message);
    box.setInformativeText(informative);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

QString WidgetDialogService::chooseFolder(const QString& folder, const QString& selected)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(folder);
    if (!selected.isEmpty())
        dialog.selectFile(selected);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace platform
