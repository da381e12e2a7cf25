// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantMap>

// Whether the media browser may use the codecs: each sender's last answer, posted with
// AllowMediaBrowserUseCodecNotification from any thread ("SenderID" and "Allow" in the user
// information). Every call is serialised by one lock.
class CodecPermissions {
public:
    static const QString kSenderIdKey;
    static const QString kAllowKey;

    // Stores the answer of a notice's user information; one lacking either key is ignored.
    void takeAnswer(const QVariantMap& userInfo);
    // True when every sender allows (also when none answered yet), false once one refuses.
    bool allowed() const;
    QHash<QString, bool> answers() const;

private:
    mutable QMutex _mutex;
    QHash<QString, bool> _answers;
};
