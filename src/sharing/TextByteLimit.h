// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sharing {

// `text` without its last characters until its UTF-8 form has at most `maxBytes` bytes; a
// character of several bytes (or a surrogate pair) goes whole. A negative limit keeps the text.
QString textWithinByteLimit(QString text, int maxBytes);

}  // namespace sharing
