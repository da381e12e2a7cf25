// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class FilterEditView;

// What a FilterEditView tells its owner. The default does nothing.
class FilterEditViewDelegate {
public:
    virtual ~FilterEditViewDelegate() = default;

    // The user changed a parameter: the whole value set, in parameter order.
    virtual void paramsIsChanged(FilterEditView* view, const QList<double>& values) {}
};
