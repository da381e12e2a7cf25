// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the project document's sheets on the main window, for a person to look at (not
// a test): the save prompt over an edited project, the Save As panel, the alert of a save that
// failed (a read-only project) with its reason, the question asked when the project's name
// leads to another file than the one saved (a link put in its place), the alert listing the
// media files an opened project misses (details shown), the open panel and the Add Video
// Files… panel (in the folder of the project's clip, its columns read whole).
//
//   documents_look [FOLDER]    writes FOLDER/save-prompt.png, save-as-panel.png,
//                              save-failed.png, other-file-prompt.png, missing-files.png,
//                              open-panel.png and add-video-files-panel.png (FOLDER defaults
//                              to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER documents_look (with SCREENSHOT_WM=openbox
// for the sheets' frames)

#include "RenderFixtures.h"

#include "dialogs/InfoAlertController.h"
#include "dialogs/WindowSheet.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DocumentSheets.h"
#include "shell/MainWndController.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A main-track clip over a copy of a generated movie in `folder`; answers the copy's path.
QString placeClip(const QString& folder, const QString& colour, int64_t position)
{
    QString copy = QDir(folder).filePath(QStringLiteral("%1 clip.mp4").arg(colour));
    QFile::copy(rendertest::mediaFile(colour, 440, 2000), copy);
    const ComPtr<INLEResource> resource = rendertest::fileResource(copy, 2000);
    ComPtr<IClip> picture, sound;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, sound.put());
    auto audio = AudioClip::clipWithPointer(sound.get());
    audio->setClipType(ClipType::Audio);
    auto clip = std::make_shared<VideoClip>(picture.get(), audio);
    clip->setClipType(ClipType::Video);
    CommonTimeline::defaultCommonTimeline().addClip(
        clip, CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0}), position);
    return copy;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/documents-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    CommonTimeline::defaultCommonTimeline().initService();
    const QString projects = testsupport::makeScratchFolder(QStringLiteral("Projects"));
    g_dicPreferences.insert(LastProjectSaveFolderKey, projects);

    MainWndController& controller = MainWndController::shareMainWndController();
    controller.window()->setGeometry(40, 40, 1280, 820);
    controller.showMainWndAfterStartWndClosed();
    DocumentSheets& sheets = controller.documents();

    placeClip(projects, QStringLiteral("red"), 0);
    const QString lost = placeClip(projects, QStringLiteral("blue"), 2000);
    notice::ProjectContentDidChanged.post({}, {true});
    QTest::qWait(300);

    controller.clickNewDocument();
    testsupport::LookCamera camera;
    camera.photograph(QStringLiteral("save-prompt"), 500);
    QTest::keyClick(sheets.savePrompt(), Qt::Key_Return);  // Save: never saved, so Save As
    QTest::qWait(300);
    camera.photograph(QStringLiteral("save-as-panel"), 500);
    QTest::keyClick(sheets.panel(), Qt::Key_Escape);
    QTest::qWait(200);

    const QString saved = QDir(projects).filePath(QStringLiteral("Holiday.dvproj"));
    bool written = sheets.document().saveDocumentByPath(saved);
    QFile::setPermissions(saved, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    written = !sheets.document().saveDocumentByPath(saved) && written;  // read-only: refused
    if (InfoAlertController* alert = sheets.alert()) {
        camera.photograph(QStringLiteral("save-failed"), 500);
        alert->btnFirst()->click();
    } else {
        written = false;
    }
    QFile::setPermissions(saved, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QTest::qWait(200);

    // A link to another file put in the saved project's place: Save asks first.
    const QString notes = QDir(projects).filePath(QStringLiteral("Narration notes.txt"));
    const QString aside = saved + QStringLiteral(".aside");
    written = QFile::rename(saved, aside) && QFile::link(notes, saved) && written;
    testsupport::writeFile(notes, "Read slowly.");
    controller.clickSaveDocument();
    if (QMessageBox* prompt = sheets.otherFilePrompt()) {
        camera.photograph(QStringLiteral("other-file-prompt"), 500);
        prompt->escapeButton()->click();
    } else {
        written = false;
    }
    written = QFile::remove(saved) && QFile::rename(aside, saved) && written;
    QTest::qWait(200);
    QFile::remove(lost);
    controller.clickNewDocument();
    controller.openDocumentWithPath(saved);
    testsupport::waitUntil([&] { return sheets.alert() != nullptr; }, 30'000);
    if (InfoAlertController* alert = sheets.alert()) {
        QTest::mouseClick(alert->btnShowDetails(), Qt::LeftButton);
        camera.photograph(QStringLiteral("missing-files"), 500);
        alert->btnSecond()->click();
    } else {
        written = false;
    }
    QTest::qWait(200);

    // File ▸ Open and File ▸ Add Video Files…, sheets of the main window too, through the
    // application delegate as the menu reaches them.
    auto delegate = std::make_unique<Video_EditorAppDelegate>();
    delegate->initWindows();
    delegate->applicationDidFinishLaunching();
    delegate->startupWndController()->window()->hide();
    sheets.openDocument();
    QTest::qWait(300);
    camera.photograph(QStringLiteral("open-panel"), 500);
    if (sheets.panel())
        sheets.panel()->reject();
    QTest::qWait(200);
    platform::UserDefaults::standardUserDefaults().setObject(projects, LastVideoFolderKey);  // its clip's folder
    delegate->addVideoFiles();
    QTest::qWait(300);
    camera.photograph(QStringLiteral("add-video-files-panel"), 500);
    if (auto* panel = qobject_cast<QDialog*>(WindowSheet::attachedSheet(controller.window())))
        panel->reject();
    QTest::qWait(200);
    delegate.reset();
    MainWndController::releaseShareMainWndController();
    CommonTimeline::defaultCommonTimeline().releaseObjects();
    return written ? camera.exitCode() : 1;
}
