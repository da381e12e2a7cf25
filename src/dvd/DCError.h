// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>

// Why a background task failed: a domain (the tool, such as "mkisofs"), a code (the tool's
// exit status; -1 when the tool never ran) and details, such as the tool's output under
// DCErrorLogKey ("Log").
struct DCError {
    QString domain;
    int code = 0;
    QVariantMap userInfo;
};
