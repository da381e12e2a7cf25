// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordedUsage.h"
#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "model/clips/PIPClip.h"
#include "pip_title/PIPWndController.h"

#include <QPointer>
#include <QStringList>

#include <functional>

// A still placement: centre (x, y) and size as fractions of the frame, y from the top.
QVariantMap pipPlacement(double x, double y, double width, double height);

// A project with a generated blue main clip and a picture-in-picture clip over its top-left
// quarter showing the media file `picture` gives, and the inspector opened on that clip the
// way the main window opens it (the window is deleted after the test, the project's shape set
// back to 16:9).
class PIPInspectorFixture : public LibraryFixture {
protected:
    static constexpr int kRenderTimeout = 20'000;

    explicit PIPInspectorFixture(std::function<QString()> picture) : _picture(std::move(picture)) {}
    void SetUp() override;
    void TearDown() override;

    // Opens the inspector on the clip and shows it (application-modal with `modal`).
    PIPWndController& open(bool modal = false);
    static void click(QWidget* widget);
    // The inspector's preview at (x, y), fractions of its picture; whether it comes to show
    // `colour` there.
    QColor previewAt(double x, double y) const;
    bool previewShows(double x, double y, const QColor& colour) const;

    std::shared_ptr<PIPClip> clip;
    QPointer<PIPWndController> window;

private:
    std::function<QString()> _picture;
};
