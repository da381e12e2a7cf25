// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CodecPermissions.h"

#include <QMutexLocker>

#include <algorithm>

const QString CodecPermissions::kSenderIdKey = QStringLiteral("SenderID");
const QString CodecPermissions::kAllowKey = QStringLiteral("Allow");

void CodecPermissions::takeAnswer(const QVariantMap& userInfo)
{
    const QVariant sender = userInfo.value(kSenderIdKey);
    const QVariant allow = userInfo.value(kAllowKey);
    if (!sender.isValid() || !allow.isValid())
        return;
    QMutexLocker lock(&_mutex);
    _answers.insert(sender.toString(), allow.toBool());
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
