// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Looks at property-list data before libplist reads it. libplist aborts the process on a
// string or a dictionary key that holds a NUL character, reads, frees and converts nesting
// by recursion (a deep enough file overflows the stack), and reads a binary object once for
// every reference to it (a small file can stand for an enormous tree). Data that would do any
// of that, or is not a well-formed property list of either format, is refused with a reason.
class PropertyListCheck {
public:
    // The deepest nesting taken: the root value is at level 1, what it holds at level 2...
    static constexpr int kMaxDepth = 256;
    // The most values taken, counting a binary object once for each reference to it.
    static constexpr qint64 kMaxValues = 250'000;
    // The largest list taken, in bytes: a larger file is refused before it is read.
    static constexpr qint64 kMaxBytes = qint64{16} * 1024 * 1024;

    // Why a list of `bytes` bytes must not be read at all, or an empty text when it may.
    static QString sizeProblem(qint64 bytes);

    // Why libplist must not read `data` (XML or binary), or an empty text when it may.
    static QString problem(const QByteArray& data);

private:
    static QString xmlProblem(const QByteArray& data);
    static QString binaryProblem(const QByteArray& data);
};

}  // namespace platform
