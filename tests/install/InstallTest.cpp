// SPDX-License-Identifier: GPL-3.0-or-later
#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "support/ChildProcess.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>

namespace {

const QString kPrefix = QStringLiteral("/usr/local");

using testsupport::ProcessResult;
using testsupport::runProcess;

// Both channels of a finished program, for the test's messages.
QString everything(const ProcessResult& result)
{
    return result.output + result.errors;
}

// The value of `key` in a desktop entry's lines ("Key=Value"; ';' is part of the value).
QString desktopValue(const QString& path, const QString& key)
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(testsupport::readFile(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QString bundleString(const QString& key)
{
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(key).toString();
}

QVariantMap firstDocumentType()
{
    return platform::Bundle::mainBundle()
        .objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes"))
        .toList()
        .value(0)
        .toMap();
}

class InstallTest : public TimelineFixture {
protected:
    static void SetUpTestSuite()
    {
        s_root =
            new QTemporaryDir(testsupport::makeScratchFolder(QStringLiteral("install")) + QStringLiteral("/XXXXXX"));
        s_installed = runProcess(
            QStringLiteral("cmake"),
            {QStringLiteral("--install"), QStringLiteral(EDITOR_BUILD_DIR), QStringLiteral("--prefix"), kPrefix},
            {QStringLiteral("DESTDIR=") + s_root->path()});
    }
    static void TearDownTestSuite()
    {
        delete s_root;
        s_root = nullptr;
    }
    void SetUp() override
    {
        TimelineFixture::SetUp();
        ASSERT_EQ(s_installed.exitCode, 0) << everything(s_installed).toStdString();
    }

    static QString prefix() { return s_root->path() + kPrefix; }
    static QString share() { return prefix() + QStringLiteral("/share"); }
    static QString program() { return prefix() + QStringLiteral("/bin/dravonix-video-editor"); }
    static QString desktopEntry()
    {
        return share() + QStringLiteral("/applications/") + bundleString(QStringLiteral("CFBundleIdentifier"))
               + QStringLiteral(".desktop");
    }
    // The desktop's view of the installed share folder: its type database and entry cache made.
    static QStringList desktopEnvironment()
    {
        return {QStringLiteral("XDG_DATA_HOME=") + share(), QStringLiteral("XDG_DATA_DIRS=/usr/share"),
                QStringLiteral("XDG_CURRENT_DESKTOP=")};
    }

    static QTemporaryDir* s_root;
    static ProcessResult s_installed;
};

QTemporaryDir* InstallTest::s_root = nullptr;
ProcessResult InstallTest::s_installed;

TEST_F(InstallTest, DesktopEntryIsValidAndNamesTheProgramTheIconAndTheProjectType)
{
    const ProcessResult validated = runProcess(QStringLiteral("desktop-file-validate"), {desktopEntry()});
    EXPECT_EQ(validated.exitCode, 0) << everything(validated).toStdString();
    EXPECT_TRUE(everything(validated).trimmed().isEmpty()) << everything(validated).toStdString();

    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Name")), bundleString(QStringLiteral("CFBundleName")));
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Exec")), QStringLiteral("dravonix-video-editor %F"));
    const QString icon = desktopValue(desktopEntry(), QStringLiteral("Icon"));
    EXPECT_TRUE(
        QFile::exists(share() + QStringLiteral("/icons/hicolor/scalable/apps/") + icon + QStringLiteral(".svg")))
        << icon.toStdString();
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Categories")),
              QStringLiteral("AudioVideo;Video;AudioVideoEditing;"));
}

TEST_F(InstallTest, SavedProjectIsOfTheProjectTypeAndOpensWithTheEditor)
{
    const QString mime = share() + QStringLiteral("/mime");
    ASSERT_EQ(runProcess(QStringLiteral("update-mime-database"), {mime}).exitCode, 0);
    ASSERT_EQ(
        runProcess(QStringLiteral("update-desktop-database"), {share() + QStringLiteral("/applications")}).exitCode, 0);
    const QString extension =
        firstDocumentType().value(QStringLiteral("CFBundleTypeExtensions")).toList().value(0).toString();
    const QString project = s_root->path() + QStringLiteral("/Holiday.") + extension;
    ASSERT_TRUE(timeline().saveToFile(project)) << timeline().lastProjectFileError().toStdString();

    const ProcessResult type =
        runProcess(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), project},
                   desktopEnvironment());
    ASSERT_EQ(type.exitCode, 0) << everything(type).toStdString();
    EXPECT_EQ(type.output.trimmed(), QStringLiteral("application/x-dravonix-video-project"));

    const ProcessResult handler =
        runProcess(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("default"), type.output.trimmed()}, desktopEnvironment());
    EXPECT_EQ(handler.output.trimmed(), QFileInfo(desktopEntry()).fileName());

    // The type's description is the document type's name.
    const QByteArray package =
        testsupport::readFile(mime + QStringLiteral("/packages/") + bundleString(QStringLiteral("CFBundleIdentifier"))
                              + QStringLiteral(".xml"));
    EXPECT_TRUE(package.contains("<comment>"
                                 + firstDocumentType().value(QStringLiteral("CFBundleTypeName")).toString().toUtf8()
                                 + "</comment>"));
}

TEST_F(InstallTest, TheUserGuideIsInstalledWhereHelpOpensIt)
{
    const QString resources = share() + QStringLiteral("/dravonix-video-editor/resources");
    const QUrl guide = platform::DesktopServices::guideLink(resources);
    ASSERT_TRUE(guide.isLocalFile()) << resources.toStdString();
    QFile page(guide.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Dravonix Video Editor: user guide</title>")));
    EXPECT_TRUE(text.contains(QStringLiteral("Export and share")));
}

TEST_F(InstallTest, ProgramWithoutItsResourcesSaysSoAndStops)
{
    const QString resources = share() + QStringLiteral("/dravonix-video-editor/resources");
    const QString aside = resources + QStringLiteral(".aside");
    ASSERT_TRUE(QDir().rename(resources, aside));
    const ProcessResult started = runProcess(program(), {}, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    ASSERT_TRUE(QDir().rename(aside, resources));

    EXPECT_EQ(started.exitCode, 2) << everything(started).toStdString();
    EXPECT_TRUE(started.errors.contains(QStringLiteral("resources folder ") + resources))
        << everything(started).toStdString();
}

TEST_F(InstallTest, InstalledProgramOpensAOneClipProjectAndShowsItsPicture)
{
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440), 2000);
    const QString extension =
        firstDocumentType().value(QStringLiteral("CFBundleTypeExtensions")).toList().value(0).toString();
    const QString project = s_root->path() + QStringLiteral("/Red.") + extension;
    ASSERT_TRUE(timeline().saveToFile(project)) << timeline().lastProjectFileError().toStdString();

    testsupport::RunningProgram editor(
        program(), {project}, {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("SDL_AUDIODRIVER=dummy")});
    const QString log = StateFolder() + QStringLiteral("/Logs/") + ProductFolderName + QStringLiteral(".log");
    const QRegularExpression shown(QStringLiteral("picture shown: \\d+x\\d+, mean colour (#[0-9a-f]{6})"));
    QString colour;
    const bool seen = testsupport::waitUntil(
        [&] {
            const QString text = QString::fromUtf8(testsupport::readFile(log));
            const qsizetype opened = text.indexOf(QStringLiteral("opening ") + project);
            colour = opened < 0 ? QString() : shown.match(text, opened).captured(1);
            return !colour.isEmpty() || !editor.isRunning();
        },
        60000);
    ASSERT_TRUE(seen && !colour.isEmpty()) << editor.output() << testsupport::readFile(log).toStdString();
    EXPECT_TRUE(rendertest::near(QColor(colour), Qt::red, 48)) << colour.toStdString();

    editor.signal(SIGTERM);
    ASSERT_TRUE(editor.waitForEnd());
    EXPECT_TRUE(editor.endedWell()) << editor.output();
}

}  // namespace
