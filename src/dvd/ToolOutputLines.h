// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

// Cuts a tool's output, read in chunks of any size, into lines. A line ends at "\n" or "\r"
// (status lines that rewrite themselves end with "\r"); the unfinished end of a chunk waits
// for the next one. Lines are decoded as UTF-8; empty lines are dropped.
class ToolOutputLines {
public:
    QStringList feed(const QByteArray& chunk);

private:
    // A "line" longer than this without an end is not a status line: it is dropped.
    static constexpr qsizetype kMaxLineLength = qsizetype{64} * 1024;

    QByteArray _partial;
};
