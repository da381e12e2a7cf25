// SPDX-License-Identifier: GPL-3.0-or-later
#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "sharing/SignInSheetModule.h"
#include "shell/DocumentSaver.h"
#include "support/ChildProcess.h"
#include "support/PrivateMounts.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/mount.h>

namespace {

// Installs the built program with cmake into a scratch folder, once for the whole suite, and tests
// the result from outside, as a desktop, a packager and a user meet it. SetUpTestSuite makes the
// tree and keeps cmake's result, which SetUp checks before each test, and the path helpers derive
// their answers from that tree's root. Expected names, versions and extensions come from the
// bundle's dictionary in the test process, so the installed files are compared with the product's
// own data. Tests that need a picture save the fixture's timeline as a project, start the
// installed program on it and read its log. The tree is shared, so a test that moves a part aside
// has to put it back before it checks its outcome.
const QString kPrefix = QStringLiteral("/usr/local");

using testsupport::ProcessResult;
using testsupport::runProcess;

// Both channels of a finished program, for the test's messages.
QString everything(const ProcessResult& result)
{
    // Output comes first, then errors, with nothing between them. Some tests also search this
    // text, where it does not matter which channel a message came on.
    return result.output + result.errors;
}

// The value of `key` in a desktop entry's lines ("Key=Value"; ';' is part of the value).
QString desktopValue(const QString& path, const QString& key)
{
    // The '=' belongs to the prefix, so "Name" matches neither "Name[de]=..." nor
    // "GenericName=...". The first match in the file wins, whatever group it stands in:
    // "Exec=dravonix-video-editor %F" gives "dravonix-video-editor %F".
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(testsupport::readFile(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    // An absent key looks the same as a key with an empty value. The comparisons in the tests fail
    // on both, because they expect some text.
    return {};
}

// Reads the dictionary in the test's own process, not the installed program's. A key without a
// text value becomes an empty string, so a wrong key shows up as a failed comparison or a missing
// path, not as an error here.
QString bundleString(const QString& key)
{
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(key).toString();
}

// value(0) gives a default value when the list is empty, so a dictionary without document types
// ends in an empty map instead of an access out of range.
QVariantMap firstDocumentType()
{
    return platform::Bundle::mainBundle()
        .objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes"))
        .toList()
        .value(0)
        .toMap();
}

// The extension carries no dot: callers write it after a name that ends in one, as in "/Holiday.".
QString documentExtension()
{
    return firstDocumentType().value(QStringLiteral("CFBundleTypeExtensions")).toList().value(0).toString();
}

// One constant ties several installed files together: the type that xdg-mime reports, the media
// type in the metainfo file and, with its slash replaced, the name of the project icon.
const QString kProjectType = QStringLiteral("application/x-dravonix-video-project");

// The mean colour of the first picture the running `editor` shows after it logged the opening
// of `project` in `log`; empty when it showed none (or ended) within a minute.
QString shownColour(testsupport::RunningProgram& editor, const QString& log, const QString& project)
{
    // Group 1 is the colour with its '#', a form QColor reads directly. A line "picture shown:
    // 640x360, mean colour #fe0000" gives "#fe0000"; the picture's size has to be there but is not
    // kept.
    const QRegularExpression shown(QStringLiteral("picture shown: \\d+x\\d+, mean colour (#[0-9a-f]{6})"));
    QString colour;
    // The result of the wait is not used, since `colour` tells the outcome: it is worked out anew
    // at each poll and stays empty when the time runs out.
    testsupport::waitUntil(
        [&] {
            const QString text = QString::fromUtf8(testsupport::readFile(log));
            // The log can hold earlier openings, as when one test starts two editors that use the
            // same log path. Searching from the last opening of this very project keeps a picture
            // logged before it from being taken for this one.
            const qsizetype opened = text.lastIndexOf(QStringLiteral("opening ") + project);
            colour = opened < 0 ? QString() : shown.match(text, opened).captured(1);
            // The end of the editor also ends the wait, so a program that stops early fails the
            // test at once and not after the full minute.
            return !colour.isEmpty() || !editor.isRunning();
        },
        60000);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. The caller therefore goes on with an empty colour and still gets
    // to end its editor.
    EXPECT_FALSE(colour.isEmpty()) << editor.output() << testsupport::readFile(log).toStdString();
    return colour;
}

// Ends the running editor as the desktop does at log-out.
void endWell(testsupport::RunningProgram& editor)
{
    // The end has to be waited for before endedWell() is asked. A failed ASSERT here leaves only
    // this helper; the calling test goes on after the call.
    editor.signal(SIGTERM);
    ASSERT_TRUE(editor.waitForEnd());
    EXPECT_TRUE(editor.endedWell()) << editor.output();
}

// The path helpers work out their answer from s_root at each call, so they can be used only
// between SetUpTestSuite and TearDownTestSuite. Tests save under the same root, hence each gives
// its project a name of its own.
class InstallTest : public TimelineFixture {
protected:
    // gtest calls this once, before the suite's first test. The install's result is only stored
    // here; SetUp judges it, so that each test reports a failed install itself.
    static void SetUpTestSuite()
    {
        // QTemporaryDir replaces the X's with characters that make the name unique, so two runs at
        // once do not share a tree. It is held by pointer so that TearDownTestSuite decides when
        // the folder goes.
        s_root =
            new QTemporaryDir(testsupport::makeScratchFolder(QStringLiteral("install")) + QStringLiteral("/XXXXXX"));
        // DESTDIR goes in front of the prefix: with a root of /tmp/ab, the file meant for
        // /usr/local/bin lands in /tmp/ab/usr/local/bin. Stripping takes out debug information,
        // which can hold source paths that the test of builder paths would find.
        s_installed = runProcess(QStringLiteral("cmake"),
                                 {QStringLiteral("--install"), QStringLiteral(EDITOR_BUILD_DIR),
                                  QStringLiteral("--strip"), QStringLiteral("--prefix"), kPrefix},
                                 {QStringLiteral("DESTDIR=") + s_root->path()});
    }
    static void TearDownTestSuite()
    {
        // Deleting the object removes the folder with all it holds. The pointer is cleared so that
        // nothing stale is left between two runs of the suite in one process.
        delete s_root;
        s_root = nullptr;
    }
    // The base fixture is set up first. A fatal failure in SetUp makes gtest skip the test's body,
    // so a failed install shows cmake's own messages and not a string of missing files.
    void SetUp() override
    {
        TimelineFixture::SetUp();
        ASSERT_EQ(s_installed.exitCode, 0) << everything(s_installed).toStdString();
    }

    // Mirrors how DESTDIR and the prefix are joined at the install. Both sides use kPrefix, so a
    // change of it moves the install and the tests' paths together.
    static QString prefix() { return s_root->path() + kPrefix; }
    static QString share() { return prefix() + QStringLiteral("/share"); }
    static QString program() { return prefix() + QStringLiteral("/bin/dravonix-video-editor"); }
    // Where the program's own libraries are installed.
    static QString moduleFolder()
    {
        // Asks the product where it looks for the sign-in module, given the folder of the program,
        // and drops the file name. The tests thus follow the program's own idea of the layout
        // instead of repeating it.
        return QFileInfo(sharing::SignInSheetModule::installedPath(QFileInfo(program()).path())).path();
    }
    static QString desktopEntry()
    {
        return share() + QStringLiteral("/applications/") + bundleString(QStringLiteral("CFBundleIdentifier"))
               + QStringLiteral(".desktop");
    }
    // The desktop's view of the installed share folder: its type database and entry cache made.
    static QStringList desktopEnvironment()
    {
        // XDG_DATA_HOME makes the installed share folder the user's data, which is looked at
        // before the system's; /usr/share stays reachable for the system's own types. The empty
        // desktop name keeps the session that runs the tests from steering xdg-mime.
        return {QStringLiteral("XDG_DATA_HOME=") + share(), QStringLiteral("XDG_DATA_DIRS=/usr/share"),
                QStringLiteral("XDG_CURRENT_DESKTOP=")};
    }
    // Has to run before a type or a default program is asked for: the first tool compiles the
    // installed type packages, the second writes the cache that leads from a type to the desktop
    // entries. A failed ASSERT leaves only this helper, not the test.
    static void makeDesktopDatabases()
    {
        ASSERT_EQ(runProcess(QStringLiteral("update-mime-database"), {share() + QStringLiteral("/mime")}).exitCode, 0);
        const QString entries = share() + QStringLiteral("/applications");
        ASSERT_EQ(runProcess(QStringLiteral("update-desktop-database"), {entries}).exitCode, 0);
    }
    // The type the desktop gives the file at `path`.
    static QString fileType(const QString& path)
    {
        // Runs with the installed share folder as its data, so the answer rests on what
        // makeDesktopDatabases() has built there. The trailing newline is trimmed to allow an
        // exact comparison with kProjectType.
        const ProcessResult type =
            runProcess(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path},
                       desktopEnvironment());
        EXPECT_EQ(type.exitCode, 0) << everything(type).toStdString();
        return type.output.trimmed();
    }
    static QString mimePackage()
    {
        return share() + QStringLiteral("/mime/packages/") + bundleString(QStringLiteral("CFBundleIdentifier"))
               + QStringLiteral(".xml");
    }
    static QString metainfo()
    {
        return share() + QStringLiteral("/metainfo/") + bundleString(QStringLiteral("CFBundleIdentifier"))
               + QStringLiteral(".metainfo.xml");
    }

    // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite and null outside
    // these two.
    static QTemporaryDir* s_root;
    // Holds the install's exit code and both of its channels until the SetUp of each test has
    // looked at them.
    static ProcessResult s_installed;
};

QTemporaryDir* InstallTest::s_root = nullptr;
ProcessResult InstallTest::s_installed;

// Sets the entry's keys against the bundle's dictionary and against the files installed beside it,
// so a renamed program or icon shows up here.
TEST_F(InstallTest, DesktopEntryIsValidAndNamesTheProgramTheIconAndTheProjectType)
{
    const ProcessResult validated = runProcess(QStringLiteral("desktop-file-validate"), {desktopEntry()});
    EXPECT_EQ(validated.exitCode, 0) << everything(validated).toStdString();
    // The validator can print warnings and hints and still end with 0, so its silence is required
    // as well as its exit code.
    EXPECT_TRUE(everything(validated).trimmed().isEmpty()) << everything(validated).toStdString();

    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Name")), bundleString(QStringLiteral("CFBundleName")));
    // %F stands for a list of files, so the desktop may hand over several projects in one start.
    // This agrees with the "[project...]" that --help shows.
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Exec")), QStringLiteral("dravonix-video-editor %F"));
    // The entry gives the icon as a bare name, without folder or suffix; the path and ".svg" are
    // added here to find the file behind it.
    const QString icon = desktopValue(desktopEntry(), QStringLiteral("Icon"));
    EXPECT_TRUE(
        QFile::exists(share() + QStringLiteral("/icons/hicolor/scalable/apps/") + icon + QStringLiteral(".svg")))
        << icon.toStdString();
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Categories")),
              QStringLiteral("AudioVideo;Video;AudioVideoEditing;"));
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("StartupNotify")), QStringLiteral("true"));
    // The list ends with ';', which would leave an empty last part. Splitting it means that a
    // keyword has to match as a whole: "videos" would not pass for "video".
    const QStringList keywords =
        desktopValue(desktopEntry(), QStringLiteral("Keywords")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_TRUE(keywords.contains(QStringLiteral("video")) && keywords.contains(QStringLiteral("editor")))
        << keywords.join(';').toStdString();
}

TEST_F(InstallTest, TheProgramAndItsProjectFilesHaveIconsAtEverySize)
{
    const QString hicolor = share() + QStringLiteral("/icons/hicolor/");
    const QString program = bundleString(QStringLiteral("CFBundleIdentifier"));
    // A type's icon is named after the type with '-' for '/', here
    // "application-x-dravonix-video-project". The copy is needed because replace() changes the
    // string it is called on and kProjectType is const.
    const QString project = QString(kProjectType).replace(QLatin1Char('/'), QLatin1Char('-'));
    EXPECT_TRUE(QFile::exists(hicolor + QStringLiteral("scalable/mimetypes/") + project + QStringLiteral(".svg")));
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        for (const QString& icon : {QStringLiteral("apps/") + program, QStringLiteral("mimetypes/") + project}) {
            // One arg() fills both places of %1, so 48 gives "48x48/", followed by "apps/" or
            // "mimetypes/", the name and ".png".
            const QString path = hicolor + QStringLiteral("%1x%1/").arg(size) + icon + QStringLiteral(".png");
            // A missing or unreadable file gives a null image of size 0x0, so the size check below
            // catches it along with a picture of the wrong size. The path in the message tells
            // which icon it was.
            const QImage picture(path);
            EXPECT_EQ(picture.size(), QSize(size, size)) << path.toStdString();
            EXPECT_TRUE(picture.hasAlphaChannel()) << path.toStdString();
        }
    }
    // The project type names its icon.
    EXPECT_TRUE(testsupport::readFile(mimePackage()).contains("<icon name=\"" + project.toUtf8() + "\"/>"));
}

// Covers both ways in which the desktop can tell a file's type: by the extension and, for a copy
// without one, by what the file holds.
TEST_F(InstallTest, ASavedProjectIsOneFileOfTheProjectTypeWithOrWithoutItsExtension)
{
    const ProcessResult wellFormed = runProcess(QStringLiteral("xmllint"), {QStringLiteral("--noout"), mimePackage()});
    EXPECT_EQ(wellFormed.exitCode, 0) << everything(wellFormed).toStdString();
    // The queries below read the databases made here, not the XML package itself. That package is
    // checked for form first, so that a broken one is reported as such.
    makeDesktopDatabases();
    const QString project = s_root->path() + QStringLiteral("/Holiday.") + documentExtension();
    ASSERT_EQ(DocumentSaver(timeline()).save(project), DocumentSaver::Result::Saved);
    ASSERT_TRUE(QFileInfo(project).isFile());
    // A copy of the same bytes with no extension leaves the desktop nothing but the content to go
    // by. QFile::copy does not overwrite, so the name has to be unused in the shared root.
    const QString bare = s_root->path() + QStringLiteral("/Holiday");
    ASSERT_TRUE(QFile::copy(project, bare));

    EXPECT_EQ(fileType(project), kProjectType);
    EXPECT_EQ(fileType(bare), kProjectType) << "found by its content";
    const ProcessResult handler =
        runProcess(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), kProjectType},
                   desktopEnvironment());
    // xdg-mime answers with the bare file name of the desktop entry, so the folder is dropped from
    // the expected path before the comparison.
    EXPECT_EQ(handler.output.trimmed(), QFileInfo(desktopEntry()).fileName());

    // The type's description is the document type's name.
    EXPECT_TRUE(testsupport::readFile(mimePackage())
                    .contains("<comment>"
                              + firstDocumentType().value(QStringLiteral("CFBundleTypeName")).toString().toUtf8()
                              + "</comment>"));
}

TEST_F(InstallTest, TheSoftwareCentreDescriptionIsValidAndNamesTheProgram)
{
    // --no-net keeps the validator from following web addresses, so the test needs no network. The
    // screenshots are checked further down against the pictures in the source tree.
    const ProcessResult validated = runProcess(QStringLiteral("appstreamcli"),
                                               {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo()});
    EXPECT_EQ(validated.exitCode, 0) << everything(validated).toStdString();
    const QString text = QString::fromUtf8(testsupport::readFile(metainfo()));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<launchable type=\"desktop-id\">") + QFileInfo(desktopEntry()).fileName()))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<mediatype>") + kProjectType)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<release version=\"") + bundleString(QStringLiteral("CFBundleVersion"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")));
    EXPECT_TRUE(testsupport::readFile(share() + QStringLiteral("/doc/dravonix-video-editor/LICENSE"))
                    .contains("GNU GENERAL PUBLIC LICENSE"));

    // Every screenshot it names is one of the committed pictures.
    const QRegularExpression image(QStringLiteral("<image>[^<]*/([^/<]+\\.png)</image>"));
    // Counts the matches so that the loop cannot pass by finding nothing: a metainfo file without
    // a matching image element fails the last check.
    int screenshots = 0;
    // The part before the last slash is skipped and only the file name is captured:
    // "<image>a/b/main.png</image>" gives "main.png". The counter goes up once for each match that
    // the body takes with next().
    for (auto match = image.globalMatch(text); match.hasNext(); ++screenshots) {
        const QString name = match.next().captured(1);
        // The image is null when the file is missing and also when it cannot be decoded, so one
        // check covers both.
        EXPECT_FALSE(QImage(QStringLiteral(EDITOR_SOURCE_DIR "/app/desktop/screenshots/") + name).isNull())
            << name.toStdString();
    }
    EXPECT_GE(screenshots, 1);
}

TEST_F(InstallTest, TheManualPageIsWellFormedAndDescribesTheProgram)
{
    const QString page = share() + QStringLiteral("/man/man1/dravonix-video-editor.1");
    // -ww turns on all of groff's warnings and -z drops the formatted page, so what is left to
    // read is complaints. Warnings need not change the exit code, which is why the error channel
    // has to be empty too.
    const ProcessResult formatted = runProcess(
        QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page});
    EXPECT_EQ(formatted.exitCode, 0) << everything(formatted).toStdString();
    EXPECT_TRUE(formatted.errors.trimmed().isEmpty()) << everything(formatted).toStdString();
    // lexgrog reads the page's NAME section as the index behind whatis does. A page can format
    // well and still fail here, if that section lacks the "name - description" form.
    const ProcessResult whatis = runProcess(QStringLiteral("lexgrog"), {page});
    EXPECT_EQ(whatis.exitCode, 0) << everything(whatis).toStdString();
    EXPECT_TRUE(whatis.output.contains(QStringLiteral("dravonix-video-editor - edit videos")))
        << everything(whatis).toStdString();
}

TEST_F(InstallTest, HelpAndVersionAnswerWithoutADisplay)
{
    // A display the program cannot reach: the application proper would stop at once.
    const QStringList noDisplay{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="),
                                QStringLiteral("WAYLAND_DISPLAY=")};
    const ProcessResult version = runProcess(program(), {QStringLiteral("--version")}, noDisplay);
    EXPECT_EQ(version.exitCode, 0) << everything(version).toStdString();
    // The whole output has to be the name, one space and the version, apart from white space at
    // the ends: a name X and a version 1.2 make "X 1.2". More text on this channel would fail the
    // test.
    EXPECT_EQ(version.output.trimmed(), bundleString(QStringLiteral("CFBundleName")) + QLatin1Char(' ')
                                            + bundleString(QStringLiteral("CFBundleVersion")));
    const ProcessResult help = runProcess(program(), {QStringLiteral("--help")}, noDisplay);
    EXPECT_EQ(help.exitCode, 0) << everything(help).toStdString();
    for (const char* shown : {"Usage: dravonix-video-editor", "--version", "[project...]"})
        EXPECT_TRUE(help.output.contains(QLatin1String(shown))) << shown << "\n" << everything(help).toStdString();
}

// A mistake on the command line is answered as with a display, before the application would
// need one; the toolkit's own options are no mistake.
TEST_F(InstallTest, CommandLineMistakesAnswerWithoutADisplay)
{
    const QStringList noDisplay{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="),
                                QStringLiteral("WAYLAND_DISPLAY=")};
    // Each case gives the arguments, the exit code and a text to be found on either channel. In
    // the second case toolkit options with and without a value stand before the wrong one, which
    // has to be named all the same; in the third they must leave --version working, with status 0.
    const struct {
        QStringList arguments;
        int status;
        const char* said;
    } cases[] = {
        {{QStringLiteral("--no-such-option")}, 1, "Unknown option 'no-such-option'."},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse"),
          QStringLiteral("--no-such-option"), QStringLiteral("Trip.dvproj")},
         1,
         "Unknown option 'no-such-option'."},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-qwindowtitle=Trip"),
          QStringLiteral("--version")},
         0,
         "Dravonix Video Editor"},
    };
    for (const auto& c : cases) {
        // The arguments go into the messages of the checks below, which would otherwise look alike
        // for all the cases.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessResult answered = runProcess(program(), c.arguments, noDisplay);
        EXPECT_EQ(answered.exitCode, c.status) << everything(answered).toStdString();
        EXPECT_TRUE(everything(answered).contains(QLatin1String(c.said))) << everything(answered).toStdString();
    }
}

// The web engine comes with the sign-in module, which the program loads when a sheet is first
// needed.
TEST_F(InstallTest, TheSignInModuleIsInstalledWhereTheProgramLoadsItAndHasTheWebEngine)
{
    // readelf lists only what the file itself asks for, not what its libraries need in turn. That
    // tells which file brings the web engine in, which ldd's full list would not.
    const auto needed = [](const QString& file) {
        return runProcess(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), file}).output;
    };
    const QString module = sharing::SignInSheetModule::installedPath(QFileInfo(program()).path());
    ASSERT_TRUE(QFileInfo::exists(module)) << module.toStdString();
    EXPECT_TRUE(needed(module).contains(QStringLiteral("libQt6WebEngineWidgets")));
    // The program is its start-up library.
    ASSERT_TRUE(needed(program()).contains(QStringLiteral("libdravonix-startup.so")));
    // The program file links to the start-up library, so the libraries needed from the start are
    // listed there and not in the program. The library is looked for in the sign-in module's
    // folder.
    const QString programNeeds = needed(QFileInfo(module).path() + QStringLiteral("/libdravonix-startup.so"));
    // Checked before the absence below: if readelf failed and gave no text, the missing web engine
    // would prove nothing.
    ASSERT_TRUE(programNeeds.contains(QStringLiteral("libQt6Widgets"))) << programNeeds.toStdString();
    // The name is left open at its end, so it covers the web engine's core library as well as its
    // widgets.
    EXPECT_FALSE(programNeeds.contains(QStringLiteral("libQt6WebEngine")));
}

// The program is its start-up library, and loads the rest of the editor from its module once the
// start-up window shows: both from where they are installed, beside the sign-in module.
TEST_F(InstallTest, TheInstalledProgramMapsItsStartupLibraryAndEditorModuleFromWhereTheyAreInstalled)
{
    // The kernel lists mapped files by their resolved paths, so links and ".." parts are taken out
    // of the folder before it is compared with them.
    const QString folder =
        QFileInfo(QFileInfo(sharing::SignInSheetModule::installedPath(QFileInfo(program()).path())).path())
            .canonicalFilePath();
    testsupport::RunningProgram editor(
        program(), {}, {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("SDL_AUDIODRIVER=dummy")});
    // Kept outside the wait so that the checks below read the same snapshot that ended it.
    QByteArray maps;
    // The editor's module is mapped only some time after the start, so the map is read again and
    // again until its name turns up or a minute has passed.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            maps = testsupport::readFile(QStringLiteral("/proc/%1/maps").arg(editor.processId()));
            return maps.contains("libdravonix-editor.so");
        },
        60000))
        << editor.output();
    // The folder and the name are looked for as one path, so a library of the same name mapped
    // from elsewhere does not count.
    for (const char* library : {"/libdravonix-startup.so", "/libdravonix-editor.so"})
        EXPECT_TRUE(maps.contains((folder + QLatin1String(library)).toUtf8())) << library << "\n" << maps.toStdString();
    endWell(editor);
}

// What a packager checks: no installed name holds a character that a shell or a packaging tool
// takes for a pattern, and no installed file carries a path of the build or source tree (a
// program would look there, and the path leaks the builder's folders).
TEST_F(InstallTest, InstalledFilesNameNoPatternAndCarryNoPathOfTheBuildOrSourceTree)
{
    // Each tree is looked for as configured and with its links resolved, since a build can record
    // either form. If /work/build is a link to /data/build, both are searched for; where the two
    // are equal, one is dropped.
    QStringList builderPaths;
    for (const QString& folder : {QStringLiteral(EDITOR_BUILD_DIR), QStringLiteral(EDITOR_SOURCE_DIR)})
        builderPaths << QDir::cleanPath(folder) << QDir(folder).canonicalPath();
    builderPaths.removeDuplicates();
    int files = 0;
    // Hidden takes in names that start with a dot, and System takes in links whose target is
    // missing, which would otherwise be passed over.
    QDirIterator entries(s_root->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        // The set is '*', '?', '[', ']' and the backslash. It is checked before the skip below, so
        // names of folders and links count too.
        EXPECT_FALSE(entry.fileName().contains(QRegularExpression(QStringLiteral("[*?\\[\\]\\\\]"))))
            << entry.filePath().toStdString();
        // isFile() follows a link to its target, so links are left out separately. Only regular
        // files are read and counted.
        if (!entry.isFile() || entry.isSymLink())
            continue;
        ++files;
        const QByteArray content = testsupport::readFile(entry.filePath());
        for (const QString& path : builderPaths)
            EXPECT_FALSE(content.contains(path.toUtf8()))
                << entry.filePath().toStdString() << " names " << path.toStdString();
    }
    // Guards against passing on an empty or nearly empty tree, where the loop would have found
    // nothing to complain about.
    EXPECT_GT(files, 100);
    // The libraries as the packagers' tool reads them.
    for (const QString& library : {QStringLiteral("libdravonix-startup.so"), QStringLiteral("libdravonix-editor.so"),
                                   QStringLiteral("libdravonix-sign-in.so")}) {
        const QString path = moduleFolder() + QLatin1Char('/') + library;
        // -a makes strings read the whole file and not only some of its sections. Its exit code is
        // checked first, because a failed run would give no text and so no match.
        const ProcessResult strings = runProcess(QStringLiteral("strings"), {QStringLiteral("-a"), path});
        ASSERT_EQ(strings.exitCode, 0) << everything(strings).toStdString();
        for (const QString& builderPath : builderPaths)
            EXPECT_FALSE(strings.output.contains(builderPath)) << library.toStdString();
    }
}

// The private libraries find the program's start-up library beside themselves, as the
// packagers' tools (dpkg-shlibdeps) and the dynamic loader do: the editor's module needs it;
// the sign-in module takes what it shares with it from the program that loads it.
TEST_F(InstallTest, ThePrivateLibrariesFindTheStartupLibraryBesideThemselves)
{
    // needsStartup is used twice per library: for what the file asks for and for what the loader
    // finds. Both are compared for equality, so a link that turns up in the sign-in module fails
    // as much as one missing from the editor's.
    const struct {
        const char* library;
        bool needsStartup;
    } cases[] = {{"libdravonix-editor.so", true}, {"libdravonix-sign-in.so", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        const QString path = moduleFolder() + QLatin1Char('/') + QLatin1String(c.library);
        const ProcessResult dynamic = runProcess(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), path});
        ASSERT_EQ(dynamic.exitCode, 0) << everything(dynamic).toStdString();
        // $ORIGIN is the folder that the library itself lies in, so the lookup works under the
        // scratch root as well as under the real prefix. A further folder in the runpath would
        // break the match.
        EXPECT_TRUE(dynamic.output.contains(QStringLiteral("Library runpath: [$ORIGIN]")))
            << dynamic.output.toStdString();
        EXPECT_EQ(dynamic.output.contains(QStringLiteral("[libdravonix-startup.so]")), c.needsStartup)
            << dynamic.output.toStdString();
        // The library path is emptied so that a setting of the test's own environment cannot help
        // ldd to find what the runpath ought to find.
        const ProcessResult found = runProcess(QStringLiteral("ldd"), {path}, {QStringLiteral("LD_LIBRARY_PATH=")});
        EXPECT_FALSE(found.output.contains(QStringLiteral("not found"))) << everything(found).toStdString();
        EXPECT_EQ(found.output.contains(QStringLiteral("libdravonix-startup.so => ") + moduleFolder()
                                        + QStringLiteral("/libdravonix-startup.so")),
                  c.needsStartup)
            << everything(found).toStdString();
    }
}

// Every picture, sound and clip installed with the resources is accounted for in the note on
// where they come from, which is installed beside them.
TEST_F(InstallTest, TheShippedMediaComeWithTheNoteOnWhereTheyComeFrom)
{
    const QString resources = share() + QStringLiteral("/dravonix-video-editor/resources");
    const QString note = QString::fromUtf8(testsupport::readFile(resources + QStringLiteral("/MEDIA-ORIGIN.md")));
    ASSERT_FALSE(note.isEmpty()) << resources.toStdString();
    // Only these suffixes count as media; other files, the note itself among them, are passed
    // over. The suffix is put in lower case first, so "PNG" is checked too.
    const QStringList media = {QStringLiteral("svg"), QStringLiteral("png"), QStringLiteral("pgm"),
                               QStringLiteral("mp4"), QStringLiteral("mpg"), QStringLiteral("wav")};
    QStringList unaccounted;
    QDirIterator files(resources, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (!media.contains(QFileInfo(path).suffix().toLower()))
            continue;
        ++count;
        const QString relative = QDir(resources).relativeFilePath(path);
        // The note may account for a whole top folder at once: "sounds/rain/a.wav" is looked up as
        // "`sounds/", while a file directly in the resources, such as "logo.png", is looked up by
        // its own name. The backtick ties the match to the start of a quoted name.
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        const QString named = relative.contains(QLatin1Char('/')) ? top + QLatin1Char('/') : top;
        if (!note.contains(QLatin1Char('`') + named))
            unaccounted.append(relative);
    }
    // With no media found the list would be empty as well, so the count shows that the walk really
    // went through the installed resources.
    EXPECT_GT(count, 100);
    EXPECT_TRUE(unaccounted.isEmpty()) << unaccounted.join(QLatin1Char('\n')).toStdString();
}

// An installed program whose module is missing says so and stops: it never falls back to the
// copy in the build tree.
TEST_F(InstallTest, AnInstalledProgramWithoutItsModuleStopsAndNeverLoadsAnotherCopy)
{
    const QString module = moduleFolder() + QStringLiteral("/libdravonix-editor.so");
    // The new name stays in the same folder, so the rename is a move within one file system and
    // can be undone by the reverse one.
    const QString aside = module + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(module, aside));
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440), 2000);
    const QString project = s_root->path() + QStringLiteral("/Alone.") + documentExtension();
    ASSERT_EQ(DocumentSaver(timeline()).save(project), DocumentSaver::Result::Saved);
    const ProcessResult started =
        runProcess(program(), {project},
                   {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("SDL_AUDIODRIVER=dummy")}, 30000);
    // Put back before the outcome is checked, since the other tests use the same tree and would
    // miss the module if this test ended first.
    ASSERT_TRUE(QFile::rename(aside, module));

    // 2 tells a broken installation apart from a mistake on the command line, which ends with 1.
    // The message has to give the installed path, which shows where the program looked.
    EXPECT_EQ(started.exitCode, 2) << everything(started).toStdString();
    EXPECT_TRUE(started.errors.contains(QStringLiteral("its module cannot be loaded: no ") + module))
        << everything(started).toStdString();
}

// With the build and source trees out of its reach (empty file systems mounted over them, in a
// mount namespace of the test's own), the installed program starts and shows a project's
// picture.
TEST_F(InstallTest, TheInstalledProgramWorksWithTheBuildAndSourceTreesOutOfReach)
{
    // A true result ends the test in this process; the mounts below are made only where it is
    // false.
    if (testsupport::rerunWithPrivateMounts())
        return;
    // The clip is placed and the project saved while both trees can still be read; after the
    // mounts their files are hidden from this process as well.
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440), 2000);
    const QString project = s_root->path() + QStringLiteral("/Away.") + documentExtension();
    ASSERT_EQ(DocumentSaver(timeline()).save(project), DocumentSaver::Result::Saved);
    // "empty" is only a label, as a tmpfs has no device behind it. Mounting over a folder hides
    // what it holds without deleting it. A failed mount stops the test, which would otherwise run
    // with the tree still in reach.
    for (const char* tree : {EDITOR_BUILD_DIR, EDITOR_SOURCE_DIR})
        ASSERT_EQ(::mount("empty", tree, "tmpfs", 0, "size=64k"), 0) << tree << ": " << std::strerror(errno);
    // CMake keeps this file at the top of a build folder, so its absence shows that the mount
    // really covers the tree.
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral(EDITOR_BUILD_DIR "/CMakeCache.txt")));

    testsupport::RunningProgram editor(
        program(), {project}, {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("SDL_AUDIODRIVER=dummy")});
    const QString colour = shownColour(
        editor, StateFolder() + QStringLiteral("/Logs/") + ProductFolderName + QStringLiteral(".log"), project);
    EXPECT_TRUE(rendertest::near(QColor(colour), Qt::red, 48)) << colour.toStdString();
    endWell(editor);
}

// The face-off's cascade is looked for where the OpenCV built against says its data are, by its
// CMake package or by its pkg-config file, whatever its prefix (a stand-in OpenCV in a folder of
// its own here, which nothing else would find).
TEST_F(InstallTest, OpenCVsDataIsFoundWhereItsOwnConfigurationSays)
{
    enum class Route { CMakePackage, PkgConfig };
    for (const Route route : {Route::CMakePackage, Route::PkgConfig}) {
        const bool package = route == Route::CMakePackage;
        SCOPED_TRACE(package ? "CMake package" : "pkg-config");
        // Each route gets a prefix of its own, so the second cannot succeed on files that the
        // first has left behind.
        const QString prefix = s_root->path() + (package ? QStringLiteral("/app-cmake") : QStringLiteral("/app-pc"));
        const QString cascade =
            prefix + QStringLiteral("/share/opencv4/haarcascades/haarcascade_frontalface_default.xml");
        ASSERT_TRUE(testsupport::writeFile(cascade, "<opencv_storage/>"));
        QStringList arguments = {QStringLiteral("-S"), QStringLiteral(EDITOR_SOURCE_DIR "/tests/install/opencv-data"),
                                 QStringLiteral("-B"), prefix + QStringLiteral("/lookup")};
        QStringList environment;
        if (package) {
            // The package file climbs three folders from its own place: lib/cmake/opencv4 under
            // the prefix leads back to the prefix, which becomes the install path.
            ASSERT_TRUE(testsupport::writeFile(
                prefix + QStringLiteral("/lib/cmake/opencv4/OpenCVConfig.cmake"),
                "get_filename_component(OpenCV_INSTALL_PATH \"${CMAKE_CURRENT_LIST_DIR}/../../..\" REALPATH)\n"));
            // OpenCV_DIR names the folder of the package file itself, so CMake looks there before
            // it searches the system.
            arguments << QStringLiteral("-DOpenCV_DIR=") + prefix + QStringLiteral("/lib/cmake/opencv4");
        } else {
            // The `prefix` variable is what leads to the data on this route; Name, Description and
            // Version are fields that a pkg-config file has to have.
            ASSERT_TRUE(testsupport::writeFile(prefix + QStringLiteral("/lib/pkgconfig/opencv4.pc"),
                                               "prefix=" + prefix.toUtf8()
                                                   + "\nName: OpenCV\nDescription: stand-in\nVersion: 4.6.0\n"));
            environment << QStringLiteral("PKG_CONFIG_PATH=") + prefix + QStringLiteral("/lib/pkgconfig");
        }
        const ProcessResult configured = runProcess(QStringLiteral("cmake"), arguments, environment);
        ASSERT_EQ(configured.exitCode, 0) << everything(configured).toStdString();
        // The comparison is exact: the lookup has to write the full path of the cascade and
        // nothing after it, not even a newline.
        EXPECT_EQ(QString::fromUtf8(testsupport::readFile(prefix + QStringLiteral("/lookup/found.txt"))), cascade);
    }
}

TEST_F(InstallTest, TheUserGuideIsInstalledWhereHelpOpensIt)
{
    const QString resources = share() + QStringLiteral("/dravonix-video-editor/resources");
    // Asks the program's own function for the link, so the test follows the place where the guide
    // is looked for instead of repeating a path.
    const QUrl guide = platform::DesktopServices::guideLink(resources);
    // A link to the web would fail here, and toLocalFile() below gives an empty path for a link
    // that is not a local file.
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
    // Only the top folder is renamed, which takes the whole of the resources away in one step and
    // brings them back the same way.
    ASSERT_TRUE(QDir().rename(resources, aside));
    const ProcessResult started = runProcess(program(), {}, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    // As with the missing module, the shared tree is made whole again before the checks, so that a
    // failure here does not spread to later tests.
    ASSERT_TRUE(QDir().rename(aside, resources));

    EXPECT_EQ(started.exitCode, 2) << everything(started).toStdString();
    EXPECT_TRUE(started.errors.contains(QStringLiteral("resources folder ") + resources))
        << everything(started).toStdString();
}

TEST_F(InstallTest, InstalledProgramOpensAOneFileProjectAndAnOlderFolderProjectAndShowsTheirPicture)
{
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440), 2000);
    // Each form is a name and whether the project is a folder. The names differ, so the second
    // save does not meet the first project, and the log tells the two openings apart.
    const std::pair<const char*, bool> forms[] = {{"Red", false}, {"Older", true}};
    for (const auto& [name, olderFolder] : forms) {
        SCOPED_TRACE(name);
        const QString project =
            s_root->path() + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('.') + documentExtension();
        if (olderFolder) {
            // A folder that already stands at the path makes the saver keep to the folder form;
            // with nothing there it writes a single file. The check after the save confirms which
            // of the two came out.
            ASSERT_TRUE(QDir().mkdir(project));
        }
        ASSERT_EQ(DocumentSaver(timeline()).save(project), DocumentSaver::Result::Saved);
        ASSERT_EQ(QFileInfo(project).isDir(), olderFolder);

        testsupport::RunningProgram editor(
            program(), {project},
            {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("SDL_AUDIODRIVER=dummy")});
        const QString colour = shownColour(
            editor, StateFolder() + QStringLiteral("/Logs/") + ProductFolderName + QStringLiteral(".log"), project);
        EXPECT_TRUE(rendertest::near(QColor(colour), Qt::red, 48)) << colour.toStdString();
        // The first editor has ended before the second starts, so the two never run side by side.
        endWell(editor);
    }
}

TEST_F(InstallTest, AStartAndAnOpenWriteNothingOutsideTheDesktopsFoldersAndTheChosenOne)
{
    // A home of its own: the desktop's folders inside it, and a folder the user keeps projects in.
    // The runtime folder (the program's socket) is a short path of its own, as the desktop's
    // is: a socket's path has at most 107 bytes.
    const QString home = s_root->path() + QStringLiteral("/home");
    // The order counts: the program's environment and the log's path below pick these folders by
    // index, 0 to 3 for configuration, data, state and cache.
    const QStringList desktopFolders = {home + QStringLiteral("/.config"), home + QStringLiteral("/.local/share"),
                                        home + QStringLiteral("/.local/state"), home + QStringLiteral("/.cache")};
    // Declared before the editor and so destroyed after it: the folder for the socket outlives the
    // program that uses it.
    const QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/run-XXXXXX"));
    ASSERT_TRUE(runtime.isValid());
    const QString chosen = home + QStringLiteral("/Projects");
    // Also makes the home folder on the way. The desktop's four folders are not made here, so
    // those that exist after the run are the program's doing.
    ASSERT_TRUE(QDir().mkpath(chosen));
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440), 2000);
    const QString project = chosen + QStringLiteral("/Trip.") + documentExtension();
    ASSERT_EQ(DocumentSaver(timeline()).save(project), DocumentSaver::Result::Saved);

    testsupport::RunningProgram editor(
        program(), {project},
        {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("SDL_AUDIODRIVER=dummy"),
         QStringLiteral("HOME=") + home, QStringLiteral("XDG_CONFIG_HOME=") + desktopFolders[0],
         QStringLiteral("XDG_DATA_HOME=") + desktopFolders[1], QStringLiteral("XDG_STATE_HOME=") + desktopFolders[2],
         QStringLiteral("XDG_CACHE_HOME=") + desktopFolders[3], QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()});
    // The program is given its own state folder, so the log's path is built from that and not from
    // StateFolder(), which the other tests ask in their own process.
    const QString log = desktopFolders[2] + QStringLiteral("/Quillmere/") + ProductFolderName + QStringLiteral("/Logs/")
                        + ProductFolderName + QStringLiteral(".log");
    EXPECT_FALSE(shownColour(editor, log, project).isEmpty());
    // The program has ended before the files are listed, so what it writes on its way out is
    // counted too.
    endWell(editor);

    QStringList outside;
    // Hidden is needed because the desktop's folders start with a dot; without it the walk would
    // pass them by. Only files are listed here, the folders follow below.
    QDirIterator files(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The slash keeps a neighbour with a longer name out: "Projects2/a" does not count as
        // being inside "Projects".
        const auto inside = [&](const QString& folder) { return path.startsWith(folder + QLatin1Char('/')); };
        if (!inside(chosen) && std::none_of(desktopFolders.begin(), desktopFolders.end(), inside))
            outside.append(path);
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
    // No output folder is made before it is used (the cache folder only when something is cached).
    const QStringList made = QDir(home).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The walk above sees files only, so an empty folder would slip through it. This looks at the
    // folders directly in the home; ".local" stands for both the data and the state folder.
    for (const QString& folder : made) {
        EXPECT_TRUE((QStringList{QStringLiteral(".cache"), QStringLiteral(".config"), QStringLiteral(".local"),
                                 QStringLiteral("Projects")})
                        .contains(folder))
            << folder.toStdString();
    }
}

}  // namespace
