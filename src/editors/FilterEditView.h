// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class EffectClip;
class EffectParamView;
class FilterEditViewDelegate;

// The rows of an effect clip's parameters, one every 31 points from the top: a slider row for
// whole-number and fractional parameters, a check-box row for switches. A parameter the
// effect does not describe takes no room; one of an unknown kind leaves an empty slot. Only
// the first EffectClip::kMaxParams parameters get rows (the clip holds no more values).
// Without a clip, or with no parameter, it shows a message instead. Every change a row
// reports goes to the delegate as the clip's whole value set with that value in it.
class FilterEditView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowPitch = 31;
    static constexpr int kRowHeight = 30;

    explicit FilterEditView(QWidget* parent = nullptr);

    // Not owned; may be null.
    void setDelegate(FilterEditViewDelegate* delegate) { _delegate = delegate; }

    // Builds the rows again for `clip` (or none for null).
    void reInitWithFilterResource(std::shared_ptr<EffectClip> clip);
    // Puts every parameter's current value back into its row.
    void updateFilterInterface();

    const QList<EffectParamView*>& rows() const { return _rows; }
    // The row of parameter `tag`, or null.
    EffectParamView* rowWithTag(int tag) const;
    bool isNoEditedParams() const { return _isNoEditedParams; }
    // The message shown in place of rows; empty when there are rows.
    QString message() const;
    // The height the rows need.
    int rowsHeight() const { return _slots * kRowPitch + 1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paramChanged(EffectParamView* row);

    FilterEditViewDelegate* _delegate = nullptr;
    std::shared_ptr<EffectClip> _clip;
    QList<EffectParamView*> _rows;
    int _slots = 0;
    bool _isNoEditedParams = true;
};
