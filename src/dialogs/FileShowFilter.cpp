/*
 * Decides row by row what a file dialog's views show, by handing the file info at column 0 of a
 * source row to the rule.
 */
#include "dialogs/FileShowFilter.h"

#include <QFileSystemModel>

FileShowFilter::FileShowFilter(Rule rule, QObject* parent) : QSortFilterProxyModel(parent), _rule(std::move(rule)) {}

bool FileShowFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return true;
    return _rule(files->fileInfo(files->index(sourceRow, 0, sourceParent)));
}
