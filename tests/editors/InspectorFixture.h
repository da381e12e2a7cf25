// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordedUsage.h"
#include "TimelineFixture.h"

#include "editors/MedieEditWndCtrl.h"
#include "toolkit/MyCustomButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QStringList>

// What the editors' tests share (InspectorFixture.cpp).
namespace editorstest {
// Loads the skin slices once per test program; false when they cannot be loaded.
bool loadSkinSlices();
// A press on a button, keys on a widget: what the user does.
void click(QAbstractButton* button);
void key(QWidget* widget, Qt::Key key, int times = 1);
// The read-out of a row.
QString shown(const AdjustRow* row);
}  // namespace editorstest

// A fresh project (`Project`: TimelineFixture with stand-in media, or LibraryFixture with the
// built-in library) with the skin slices loaded, and the media inspector opened the way the
// main window opens it: on the selected clip, as a tool window of a main window.
template <class Project>
class InspectorFixtureOn : public Project {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(editorstest::loadSkinSlices());
        Project::SetUp();
        mainWindow.resize(800, 600);
        mainWindow.show();
    }
    void TearDown() override
    {
        delete _inspector;
        Project::TearDown();
    }

    // Selects only `clip` (none for nullptr) and opens the inspector on it, shown.
    MedieEditWndCtrl& open(const std::shared_ptr<CommonClip>& clip)
    {
        Project::timeline().resetAllFocusClips();
        if (clip)
            Project::timeline().setClipFocus(clip, true, true);
        delete _inspector;
        _inspector = new MedieEditWndCtrl(&mainWindow);
        _inspector->show();
        // A window without a page has no size to be shown at.
        if (_inspector->pageView()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(_inspector));
        }
        return *_inspector;
    }
    MedieEditWndCtrl& inspector() { return *_inspector; }
    // Closes the window as its close box does.
    void closeWindow() { EXPECT_TRUE(_inspector->close()); }

    static void click(QAbstractButton* button) { editorstest::click(button); }
    static void key(QWidget* widget, Qt::Key key, int times = 1) { editorstest::key(widget, key, times); }
    static QString shown(const AdjustRow* row) { return editorstest::shown(row); }

    QWidget mainWindow;

private:
    QPointer<MedieEditWndCtrl> _inspector;
};

using InspectorFixture = InspectorFixtureOn<TimelineFixture>;
using LibraryInspectorFixture = InspectorFixtureOn<LibraryFixture>;
