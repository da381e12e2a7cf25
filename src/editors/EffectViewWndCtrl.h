// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/FilterEditViewDelegate.h"
#include "timeline/TimelineUndoGroup.h"
#include "toolkit/LocalizableWindow.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class EffectClip;
class FilterEditView;
class ImageButton;
class MySeparatorLine;
class QScrollArea;

// The "Effect Inspector": a window (not modal) with a row per parameter of an effect clip,
// between two separator lines, with Reset and Return. Every change goes to the clip at once
// (setEffectParams) and the preview is refreshed; Reset writes back the values the rows were
// built from. The window is laid out for 8 rows and shrinks by 31 points for each row fewer
// (186 points and no Reset for none); more rows scroll. Everything done while it is open is
// one undo step, ended when it closes (a visit that changed nothing leaves no step).
class EffectViewWndCtrl : public LocalizableWindow<QWidget>, public FilterEditViewDelegate {
    Q_OBJECT

public:
    static constexpr int kLaidOutRows = 8;
    static constexpr int kNoParamsShrink = 186;

    // `clip` may be null (the window then says to select an effect).
    explicit EffectViewWndCtrl(std::shared_ptr<EffectClip> clip, QWidget* parent = nullptr);
    ~EffectViewWndCtrl() override;

    const std::shared_ptr<EffectClip>& editClip() const { return _editClip; }
    const QList<double>& paramOriginal() const { return _paramOriginal; }
    FilterEditView* filterEditView() const { return _filterEditView; }
    QScrollArea* scrollArea() const { return _scrollArea; }
    MySeparatorLine* lineTop() const { return _lineTop; }
    MySeparatorLine* lineBelow() const { return _lineBelow; }
    ImageButton* resetButton() const { return _btnReset; }
    ImageButton* returnButton() const { return _btnReturn; }

    // Builds the rows again from the clip and takes a new snapshot of its values.
    void reInitWithFilterResource();
    // Fits the window to the number of rows.
    void updateViewUI();
    void resetAction();
    void returnAction();

    void paramsIsChanged(FilterEditView* view, const QList<double>& values) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void endEditing();

    std::shared_ptr<EffectClip> _editClip;
    QList<double> _paramOriginal;
    // The visit's undo step, open from the start of the visit to its end.
    std::optional<TimelineUndoGroup> _undoGroup;
    bool _changed = false;

    FilterEditView* _filterEditView = nullptr;
    QScrollArea* _scrollArea = nullptr;
    MySeparatorLine* _lineTop = nullptr;
    MySeparatorLine* _lineBelow = nullptr;
    ImageButton* _btnReset = nullptr;
    ImageButton* _btnReturn = nullptr;
};
