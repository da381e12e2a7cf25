#pragma once

#include <QFileInfo>
#include <QSortFilterProxyModel>

#include <functional>

// The proxy between a file dialog's file system model and its views that keeps only the
// entries a rule lets through. Rows that are not file system entries are kept.
class FileShowFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Rule = std::function<bool(const QFileInfo& entry)>;

    explicit FileShowFilter(Rule rule, QObject* parent = nullptr);

    // Applies the rule again to every row (after the rule's inputs changed).
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Rule _rule;
};
