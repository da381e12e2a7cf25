// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FilePanelLayout.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

namespace {

// The detail view's columns after the name: size, type and date modified.
constexpr int kFirstFittedColumn = 1;

}  // namespace

void FilePanelLayout::apply(QFileDialog& panel)
{
    panel.resize(kOpeningSize);
    auto* details = panel.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* entries = panel.findChild<QFileSystemModel*>();
    if (!details || !entries)
        return;
    QObject::connect(entries, &QFileSystemModel::directoryLoaded, details, [details, entries] {
        for (int column = kFirstFittedColumn; column < entries->columnCount(); ++column)
            details->resizeColumnToContents(column);
    });
}
