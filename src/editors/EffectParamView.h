// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

struct EffectParamInfo;
class QLabel;

// The colour of every text of the effect editor: the application setting
// "EditViewTitleColors" ("Red", "Green", "Blue" from 0 to 1), opaque.
QColor filterViewTextColor();

// One parameter row of the effect editor (30 points high): a right-aligned name label ending
// in ":" and a control. Each change the user makes is reported to `changed` with the row;
// the row's tag is its parameter's index.
class EffectParamView : public QWidget {
    Q_OBJECT

public:
    EffectParamView(const QRect& frame, QWidget* parent);

    int tagVal() const { return _tagVal; }
    void setTagVal(int tag) { _tagVal = tag; }
    QLabel* infoLabel() const { return _infoLabel; }

    // Fills the row from the parameter's description.
    virtual void initParameValue(const EffectParamInfo& info) = 0;
    // Shows `value` in the control and its label.
    virtual void flushViewInterface(double value) = 0;
    // The value the control shows.
    virtual double value() const = 0;

    // Widens `label` to its text when that is wider (by `factor`), keeping its right edge
    // when `left`, else its left edge.
    static void changeFrameSizeByStr(QLabel* label, bool left, double factor = 1.0);

signals:
    void changed(EffectParamView* row);

protected:
    // A label of the row's style at `frame` (top-left coordinates).
    QLabel* makeLabel(const QRect& frame, Qt::Alignment alignment);
    void setName(const QString& name);
    // The offset of the controls from the row's bottom: (height - 20) / 2.
    int base() const { return (height() - 20) / 2; }
    // A rectangle given from the row's bottom left, as Qt places it.
    QRect fromBottom(int x, int y, int width, int height) const;

private:
    QLabel* _infoLabel = nullptr;
    int _tagVal = 0;
};
