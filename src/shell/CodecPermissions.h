// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/NotificationPayloads.h"

#include <QHash>
#include <QMutex>
#include <QString>

// Whether the media browser may use the codecs: each sender's last answer, posted with
// notice::AllowMediaBrowserUseCodec from any thread. Every call is serialised by one lock.
class CodecPermissions {
public:
    // Stores a sender's answer.
    void takeAnswer(const CodecAnswer& answer);
    // True when every sender allows (also when none answered yet), false once one refuses.
    bool allowed() const;
    QHash<QString, bool> answers() const;

private:
    mutable QMutex _mutex;
    QHash<QString, bool> _answers;
};
