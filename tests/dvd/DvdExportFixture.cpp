// SPDX-License-Identifier: GPL-3.0-or-later
#include "DvdExportFixture.h"

#include "export/ExportPipeline.h"
#include "export/ExportProgressWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QLineEdit>
#include <QTest>

namespace dvdtest {
namespace {

// Puts up a real Share window on its DVD page and works it as a user would. The window is created
// first because the steps and the page are built on it. A test calls chooseOutput, which fills the
// page and refreshes the start button, then exportAndWait, which clicks that button, and last
// reads the outcome through results.
constexpr int kExportTimeoutMs = 180'000;

}  // namespace

void DvdExportFixture::SetUp()
{
    TimelineExportFixture::SetUp();
    g_dicPreferences.insert(PreOpenOutputFolderKey, false);
    window = std::make_unique<ExportWndController>();
    steps = std::make_unique<DVDExportSteps>(window.get());
    page = new DVDPageViewController(window.get());
    page->setDelegate(window.get());
    window->setDVDPage(page);
    window->setDVDSteps(steps.get());
    window->show();
    window->showDVDPage();
    outputs = folder(QStringLiteral("outputs"));
}

void DvdExportFixture::TearDown()
{
    // The steps were constructed with a pointer to the window, so they are released before it.
    steps.reset();
    window.reset();
    TimelineExportFixture::TearDown();
}

void DvdExportFixture::chooseOutput(DVDPageViewController::OutputType type)
{
    page->selectOutputType(type);
    // All three path fields get the same folder, so no output type needs a case of its own.
    for (QLineEdit* field : {page->folderPathField(), page->mediaPathField(), page->isoPathField()})
        field->setText(outputs);
    window->freshCanStartExport();
}

bool DvdExportFixture::exportAndWait()
{
    if (!window->okButton()->isEnabled())
        return false;
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    // True means only that the export came to its end; whether its tasks succeeded is told by
    // results().
    return testsupport::waitUntil([&] { return window->isExportFinished(); }, kExportTimeoutMs);
}

ExportProgressWndController& DvdExportFixture::progress() const
{
    return window->exportPipeline().progressWindow();
}

QList<QPair<QString, bool>> DvdExportFixture::results() const
{
    return progress().taskResults();
}

}  // namespace dvdtest
