// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Counts the project-changed notices that mark the project edited, from its making to its end.
class EditedMarks {
public:
    EditedMarks();

    int count() const { return _count; }

private:
    int _count = 0;
    QObject _context;
};
