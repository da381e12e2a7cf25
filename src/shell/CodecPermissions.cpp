// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CodecPermissions.h"

#include <QMutexLocker>

#include <algorithm>

// Answers live in a hash keyed by sender, so a repeated answer overwrites the earlier one, and
// both readers take the same lock as the writer.
void CodecPermissions::takeAnswer(const CodecAnswer& answer)
{
    QMutexLocker lock(&_mutex);
    _answers.insert(answer.senderId, answer.allow);
}

bool CodecPermissions::allowed() const
{
    QMutexLocker lock(&_mutex);
    return std::all_of(_answers.cbegin(), _answers.cend(), [](bool allow) { return allow; });
}

QHash<QString, bool> CodecPermissions::answers() const
{
    QMutexLocker lock(&_mutex);
    return _answers;
}
