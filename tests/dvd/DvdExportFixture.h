// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExportFakes.h"
#include "FakeDiscDriveMonitor.h"
#include "TimelineExportFixture.h"

#include "dvd/DVDExportSteps.h"
#include "dvd/DVDPageViewController.h"
#include "export/ExportWndController.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class ExportProgressWndController;

namespace dvdtest {

// The Share window showing its DVD page, with the DVD steps plugged in, over the project of
// TimelineExportFixture; exports run for real (MLT, dvdauthor, genisoimage, xorriso), with
// pseudo-drives instead of disc burners and fakes for the desktop's answers.
class DvdExportFixture : public exporttest::TimelineExportFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Chooses the one output `type` in the page, going to `outputs`.
    void chooseOutput(DVDPageViewController::OutputType type);
    // Presses the window's start button and waits for the export's end; false when the button
    // is disabled or the export does not end in time.
    bool exportAndWait();
    ExportProgressWndController& progress() const;
    QList<QPair<QString, bool>> results() const;

    exporttest::FakePower power;
    exporttest::FakeDesktop desktop;
    exporttest::FakeSound sound;
    exporttest::FakeModalRunner runner;
    FakeDiscDriveMonitor monitor;
    std::unique_ptr<ExportWndController> window;
    std::unique_ptr<DVDExportSteps> steps;
    DVDPageViewController* page = nullptr;
    QString outputs;
};

}  // namespace dvdtest
