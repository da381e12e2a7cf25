// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IEffectResource.h"
#include "model/clips/CommonClip.h"

#include <QList>
#include <QString>

#include <optional>

// How an effect describes one of its parameters.
struct EffectParamInfo {
    QString name;
    int kind = NLE_EFFECT_PARAM_INTEGER;  // NLEEffectParamKind: integer, switch or fraction
    double minimum = 0;
    double value = 0;  // the clip's current value
    double maximum = 0;
    friend bool operator==(const EffectParamInfo&, const EffectParamInfo&) = default;
};

// A clip of the effect track (type 5): a filter over the picture for the clip's span. Its
// parameters are described by its effect; their values belong to the clip (a library effect
// is shared by every clip that uses it). Without an effect there are no parameters, and the
// setter records undo and notifies without changing anything.
class EffectClip : public ClipOfClass<EffectClip> {
public:
    // The most parameters an effect clip holds values for.
    static constexpr int kMaxParams = 12;

    using ClipOfClass::ClipOfClass;

    // The clip's parameters (the effect's descriptions with the clip's values), or null when
    // its resource is no effect.
    ComPtr<IEffectResource> effectResourcePointer() const;
    int paramsCount() const;
    // Parameter `index`, or an empty description when there is no such parameter.
    EffectParamInfo getParamsInfoAtIndex(int index) const;
    // Parameter `index`, or nothing when the effect does not describe it.
    std::optional<EffectParamInfo> paramInfoAtIndex(int index) const;
    // The values of the first paramsCount() parameters (at most kMaxParams).
    QList<double> getEffectParams() const;
    // Undoable: gives the parameters these values in order (the engine keeps each in its
    // parameter's range; parameters without a value here keep theirs).
    void setEffectParams(QList<double> values);
};
