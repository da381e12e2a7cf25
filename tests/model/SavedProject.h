// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>

class CommonTimeline;

// The project as the engine writes it to a project file (through ISerialize), for tests that
// compare the whole project before and after edits:
//     const SavedProject before(timeline());
//     ... edit, undo ...
//     EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
class SavedProject {
public:
    // Saves the timeline's program to a file in a fresh temporary folder and reads it back;
    // a failed save fails the running test and leaves the text empty.
    explicit SavedProject(const CommonTimeline& timeline);

    const QByteArray& text() const { return _text; }

private:
    QByteArray _text;
};

// Success when both saved files are the same byte for byte; otherwise the first line where
// they differ, with a few lines of each around it.
::testing::AssertionResult sameProject(const SavedProject& expected, const SavedProject& actual);
