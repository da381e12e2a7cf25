// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/FilterEditView.h"

#include "editors/BoolEffectParamView.h"
#include "editors/FilterEditViewDelegate.h"
#include "editors/FloatEffectParamView.h"
#include "editors/IntEffectParamView.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"

#include <QPainter>

#include <algorithm>

namespace {

// Builds one row per editable parameter of an effect clip and carries edits the other way. A row's
// signal reaches paramChanged, which puts the new value into a copy of the clip's values and hands
// that to the delegate; writing to the clip is the delegate's job. Row tags hold parameter indexes
// and tie rows to values.
constexpr int kMessageMargin = 10;

}  // namespace

FilterEditView::FilterEditView(QWidget* parent) : QWidget(parent) {}

void FilterEditView::reInitWithFilterResource(std::shared_ptr<EffectClip> clip)
{
    _isNoEditedParams = true;
    // Rebuilding deletes the old rows, so pointers taken earlier from rows() or rowWithTag are
    // invalid after this call.
    qDeleteAll(_rows);
    _rows.clear();
    _slots = 0;
    _clip = std::move(clip);
    if (_clip) {
        const int count = _clip->paramsCount();
        if (count > EffectClip::kMaxParams) {
            WriteLog(QStringLiteral("The effect \"%1\" has %2 parameters; only the first %3 can be edited")
                         .arg(_clip->name())
                         .arg(count)
                         .arg(EffectClip::kMaxParams));
        }
        // Decided by the clip's parameter count, not by the number of rows built below.
        _isNoEditedParams = count <= 0;
        for (int i = 0; i < std::min(count, EffectClip::kMaxParams); ++i) {
            const std::optional<EffectParamInfo> info = _clip->paramInfoAtIndex(i);
            if (!info)
                continue;
            const QRect frame(0, _slots * kRowPitch + 1, width(), kRowHeight);
            // Counted before the kind is looked at, so an unknown kind still uses up its place. If
            // parameter 1 of three has no description, parameter 2 takes slot 1 and sits at y =
            // 32.
            ++_slots;
            EffectParamView* row = nullptr;
            switch (info->kind) {
            case NLE_EFFECT_PARAM_INTEGER: row = new IntEffectParamView(frame, this); break;
            case NLE_EFFECT_PARAM_SWITCH: row = new BoolEffectParamView(frame, this); break;
            case NLE_EFFECT_PARAM_FRACTION: row = new FloatEffectParamView(frame, this); break;
            default: continue;  // an empty slot
            }
            // The parameter's index, not the row's position: the two differ once a parameter has
            // been skipped.
            row->setTagVal(i);
            row->initParameValue(*info);
            connect(row, &EffectParamView::changed, this, &FilterEditView::paramChanged);
            // Needed when the view is already visible: Qt leaves children added later hidden.
            row->show();
            _rows.append(row);
        }
    }
    // The minimum height is what makes the surrounding scroll area scroll when the rows do not
    // fit.
    setMinimumHeight(_rows.isEmpty() ? 0 : rowsHeight());
    update();
}

void FilterEditView::resizeEvent(QResizeEvent*)
{
    for (EffectParamView* row : std::as_const(_rows))
        row->resize(width(), kRowHeight);
}

EffectParamView* FilterEditView::rowWithTag(int tag) const
{
    const auto found =
        std::find_if(_rows.cbegin(), _rows.cend(), [tag](const EffectParamView* row) { return row->tagVal() == tag; });
    return found == _rows.cend() ? nullptr : *found;
}

void FilterEditView::updateFilterInterface()
{
    if (!_clip)
        return;
    for (EffectParamView* row : std::as_const(_rows)) {
        if (const std::optional<EffectParamInfo> info = _clip->paramInfoAtIndex(row->tagVal()))
            row->flushViewInterface(info->value);
    }
}

void FilterEditView::paramChanged(EffectParamView* row)
{
    if (!_clip)
        return;
    QList<double> values = _clip->getEffectParams();
    // A tag beyond the clip's values changes nothing, and the delegate then gets the set as it
    // was.
    if (row->tagVal() < values.size())
        values[row->tagVal()] = row->value();
    if (_delegate)
        _delegate->paramsIsChanged(this, values);
}

QString FilterEditView::message() const
{
    if (!_clip)
        return platform::LocalizedString(QStringLiteral("SelectEffectToApply"));
    if (_isNoEditedParams)
        return platform::LocalizedString(QStringLiteral("There is no parameter for this effect"));
    return {};
}

void FilterEditView::paintEvent(QPaintEvent*)
{
    const QString text = message();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(filterViewTextColor());
    painter.drawText(rect().adjusted(kMessageMargin, 0, -kMessageMargin, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}
