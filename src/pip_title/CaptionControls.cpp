// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/CaptionControls.h"

#include <QObject>

#include <algorithm>

// Tells whether every control of the set is present, and holds the signal connections of the set's
// current user, cutting the old ones before new ones are stored.
bool CaptionControls::isComplete() const
{
    return text && fontFamily && fontSize && textColor && borderColor && bold && italic
           && std::all_of(alignment.begin(), alignment.end(),
                          [](const QAbstractButton* button) { return button != nullptr; });
}

void CaptionControls::bind(std::vector<QMetaObject::Connection> connections)
{
    // Overwriting the list first would leave the old connections live with no handle to cut them.
    unbind();
    _bound = std::move(connections);
}

void CaptionControls::unbind()
{
    for (const QMetaObject::Connection& connection : _bound)
        QObject::disconnect(connection);
    _bound.clear();
}
