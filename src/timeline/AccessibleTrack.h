// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/AccessibleControl.h"

#include <QAccessibleTableInterface>
#include <QList>

class ClipView;
class TrackView;

// A track row as assistive tools read it: a list whose items are its views from left to right,
// so its clips in time order whatever their stacking, and a table of one column whose rows are
// those clips, through which tools read and change the selection (the desktop's accessibility
// bus offers a list's selection through that table). Selecting a row adds its clip to the
// selection as a Ctrl+click does; unselecting takes it out.
class AccessibleTrack : public AccessibleControl, public QAccessibleTableInterface {
public:
    AccessibleTrack(TrackView* row, Parts parts);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return selectedRowCount(); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return int(clips().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override { return setRowSelected(row, true); }
    bool selectColumn(int column) override { return false; }
    bool unselectRow(int row) override { return setRowSelected(row, false); }
    bool unselectColumn(int column) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override {}

private:
    // The row's views as tools see them, left to right.
    QList<QWidget*> children() const;
    // Its clip views, left to right.
    QList<ClipView*> clips() const;
    bool setRowSelected(int row, bool selected);
};
