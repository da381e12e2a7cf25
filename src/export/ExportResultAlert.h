// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// An alert the progress window shows at the end of an export in place of the task list:
// the conversion's or the upload's result. With `supportLink` it offers the link to the
// support team.
struct ExportResultAlert {
    QString message;
    QString informativeText;
    bool supportLink = false;
};
